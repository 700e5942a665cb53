// SPDX-License-Identifier: GPL-3.0-or-later
#include "clues.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <numeric>

namespace puzzle {

namespace {

// Converts clues between JSON and Clue values, tests them against an arrangement, searches for the
// arrangements that satisfy a puzzle, and words clues in Russian. Headings are plain strings, and
// entityOf resolves one to a column or to a row of a grid before a check needs its place.
// satisfies() and solutions() share one path: placeAll resolves the headings, holds() turns them
// into columns and rows, and holdsAt decides. findSentences works on text instead: it matches
// shortened word beginnings against the story and fills in `says`, which wordsOf prefers to the
// words describe() builds.
const char *const kKinds[] = {"is", "not", "less", "diff", "next", "apart", "between", "either", "oneother"};
// The place of a word in kKinds is the number of its ClueKind: clueFromJson casts the index and
// clueToJson indexes by the kind. Both lists must keep the same order, with "between" at index 6
// as ClueKind::Between is.
constexpr int kKindCount = int(sizeof kKinds / sizeof *kKinds);

} // namespace

// Columns are searched first, then the grids in order, so a heading that stands in two places
// resolves to the first one found. An unknown name gives valid == false and leaves the indices at
// -1.
Entity entityOf(const Puzzle &p, const QString &name)
{
    Entity e;
    if (const int c = int(p.columns.indexOf(name)); c >= 0) {
        e.valid = e.column = true;
        e.c = c;
        return e;
    }
    for (int g = 0; g < p.rows.size(); ++g)
        if (const int r = int(p.rows[g].indexOf(name)); r >= 0) {
            e.valid = true;
            e.g = g;
            e.r = r;
            return e;
        }
    return e;
}

// For Diff the sign matters: with by = 1, rows 3 and 2 fit and rows 2 and 3 do not. Between needs
// a third row, so it ends in false here and is judged in holdsAt.
bool related(ClueKind kind, int ra, int rb, int by)
{
    switch (kind) {
    case ClueKind::Less:
        return ra < rb;
    case ClueKind::Diff:
        return ra - rb == by;
    case ClueKind::Next:
        return ra - rb == 1 || rb - ra == 1;
    case ClueKind::Apart:
        return ra != rb && ra - rb != 1 && rb - ra != 1;
    default:
        break;
    }
    return false;
}

QStringList headingsOf(const Clue &c)
{
    return QStringList{c.a, c.b} + c.more;
}

// For these kinds Clue::grid decides which rows are compared; for the rest the headings alone say
// where to look.
bool ordering(ClueKind kind)
{
    return kind == ClueKind::Less || kind == ClueKind::Diff || kind == ClueKind::Next || kind == ClueKind::Apart
        || kind == ClueKind::Between;
}

bool holdsAt(const Clue &c, const int *col, const int *row)
{
    return holdsAt(c.kind, c.by, col, row);
}

// Two headings go together when they stand in the same column, so Is, Not, Either and OneOther
// compare columns alone. The arrays must hold a value for each heading of the kind: three for
// Between and Either, four for OneOther, else two.
bool holdsAt(ClueKind kind, int by, const int *col, const int *row)
{
    switch (kind) {
    case ClueKind::Is:
        return col[0] == col[1];
    case ClueKind::Not:
        return col[0] != col[1];
    case ClueKind::Less:
    case ClueKind::Diff:
    case ClueKind::Next:
    case ClueKind::Apart:
        // A child and the child's own thing from another grid share a column, and comparing the
        // two is false whatever the kind.
        return col[0] != col[1] && related(kind, row[0], row[1], by);
    case ClueKind::Between:
        // Strict on both sides, and B and C may come in either order: rows 1, 3, 0 hold because 0
        // < 1 < 3, while a row equal to B's or C's fails.
        return std::min(row[1], row[2]) < row[0] && row[0] < std::max(row[1], row[2]);
    case ClueKind::Either:
        // Exactly one of the two equalities must be true. If A and B stood in one column, both
        // would agree and the clue would fail.
        return (col[0] == col[2]) != (col[1] == col[2]);
    case ClueKind::OneOther:
        return col[0] != col[1] && ((col[2] == col[0] && col[3] == col[1]) || (col[2] == col[1] && col[3] == col[0]));
    }
    return false;
}

bool clueFromJson(const QJsonObject &o, Clue *clue)
{
    int found = -1;
    for (int k = 0; k < kKindCount; ++k)
        if (o.contains(QLatin1String(kKinds[k]))) {
            // Two kinds in one object are ambiguous, so the object is refused and no kind wins by
            // its order.
            if (found >= 0)
                return false;
            found = k;
        }
    if (found < 0)
        return false;
    const ClueKind kind = ClueKind(found);
    // every heading in the order headingsOf gives: the names, then what "with" names
    QJsonArray headings = o[QLatin1String(kKinds[found])].toArray();
    const QJsonValue with = o[QStringLiteral("with")];
    // Appended even when "with" is missing: the value is then not a string, and the check below
    // refuses the clue.
    if (kind == ClueKind::Either)
        headings << with;
    if (kind == ClueKind::OneOther)
        for (const QJsonValue &v : with.toArray())
            headings << v;
    // Counted after "with" is added: 2 + 1 for Either, 2 + 2 for OneOther, three names for
    // Between.
    const int count = kind == ClueKind::Between || kind == ClueKind::Either ? 3 : kind == ClueKind::OneOther ? 4 : 2;
    if (headings.size() != count)
        return false;
    QStringList all;
    for (const QJsonValue &v : headings) {
        if (!v.isString())
            return false;
        all << v.toString();
    }
    // *clue is written from here on, after the last check that can fail, so a refused object
    // leaves it untouched. Whether the headings exist and the grid is in range is settled in
    // placeAll.
    clue->kind = kind;
    clue->a = all[0];
    clue->b = all[1];
    clue->more = all.mid(2);
    clue->grid = o[QStringLiteral("grid")].toInt(1);
    clue->by = o[QStringLiteral("by")].toInt(0);
    clue->says = o[QStringLiteral("says")].toString();
    return true;
}

QJsonObject clueToJson(const Clue &c)
{
    QJsonArray names{c.a, c.b};
    // The third heading of Between goes among the names, while those of Either and OneOther go
    // under "with"; clueFromJson reads back the same split.
    if (c.kind == ClueKind::Between)
        names << c.more.value(0);
    QJsonObject o{{QLatin1String(kKinds[int(c.kind)]), names}};
    if (c.kind == ClueKind::Either)
        o[QStringLiteral("with")] = c.more.value(0);
    if (c.kind == ClueKind::OneOther)
        o[QStringLiteral("with")] = QJsonArray::fromStringList(c.more);
    if (c.kind == ClueKind::Diff)
        o[QStringLiteral("by")] = c.by;
    // Grid 1 is left out because clueFromJson takes 1 when the key is missing.
    if (ordering(c.kind) && c.grid != 1)
        o[QStringLiteral("grid")] = c.grid;
    if (!c.says.isEmpty())
        o[QStringLiteral("says")] = c.says;
    return o;
}

namespace {

// a clue with its headings found once: what an assignment is checked against
struct Placed {
    // Points into the puzzle's clue list, so a Placed is good only while that list is alive and
    // unchanged.
    const Clue *clue;
    QList<Entity> entities;
    int lastGrid = 0; // the last grid whose rows the clue needs
};

// Stops with false at an unknown heading, or at a comparison whose grid is outside 1..rows.size().
// `out` may then hold the clues placed so far, and the callers drop it.
bool placeAll(const Puzzle &p, QList<Placed> *out)
{
    for (const Clue &c : p.clues) {
        Placed one{&c, {}, 0};
        for (const QString &h : headingsOf(c)) {
            const Entity e = entityOf(p, h);
            if (!e.valid)
                return false;
            one.entities << e;
            one.lastGrid = std::max(one.lastGrid, e.column ? 0 : e.g);
        }
        if (ordering(c.kind)) {
            if (c.grid < 1 || c.grid > p.rows.size())
                return false;
            // A comparison of two columns names no grid through its headings, yet it needs the
            // rows of its own grid: with grid 2, lastGrid rises from 0 to 1.
            one.lastGrid = std::max(one.lastGrid, c.grid - 1);
        }
        *out << one;
    }
    return true;
}

bool holds(const Placed &one, const Assignment &a)
{
    int col[4] = {0, 0, 0, 0}, row[4] = {0, 0, 0, 0};
    const int g = one.clue->grid - 1;
    for (int i = 0; i < one.entities.size() && i < 4; ++i) {
        const Entity &e = one.entities[i];
        // A row's column is found by looking up who has it: with a[0] = {2, 0, 1}, row 0 belongs
        // to column 1. A comparison then reads that column in the clue's own grid, so a thing of
        // one grid is compared through its owner's row in another.
        col[i] = e.column ? e.c : int(a[e.g].indexOf(e.r));
        if (ordering(one.clue->kind))
            row[i] = a[g][col[i]];
    }
    return holdsAt(*one.clue, col, row);
}

} // namespace

bool satisfies(const Puzzle &p, const Assignment &a)
{
    QList<Placed> placed;
    // A clue that cannot be placed makes the whole puzzle unsatisfied; solutions() answers the
    // same case with an empty list.
    if (!placeAll(p, &placed))
        return false;
    for (const Placed &one : placed)
        if (!holds(one, a))
            return false;
    return true;
}

// Goes depth-first over the grids, trying the n! row orders for each. Five columns and two grids
// make 120 * 120 = 14400 arrangements, but an order that fails on the first grid drops 120 of them
// at once. A limit of 2 is enough to tell a single answer from several.
QList<Assignment> solutions(const Puzzle &p, int limit)
{
    QList<Assignment> found;
    QList<Placed> placed;
    if (!placeAll(p, &placed))
        return found;
    const int n = int(p.columns.size());
    QList<QList<int>> perms;
    QList<int> perm(n);
    // next_permutation visits every order only when it starts from the sorted one, which iota
    // provides.
    std::iota(perm.begin(), perm.end(), 0);
    do
        perms << perm;
    while (std::next_permutation(perm.begin(), perm.end()));
    // each clue checked as soon as the grids it needs are filled in
    QList<QList<const Placed *>> due(p.rows.size());
    for (const Placed &one : placed)
        due[one.lastGrid] << &one;
    Assignment a(p.rows.size());
    std::function<void(int)> walk = [&](int g) {
        if (found.size() >= limit)
            return;
        if (g == p.rows.size()) {
            found << a;
            return;
        }
        for (const QList<int> &pr : perms) {
            // Entries beyond g may be left from an earlier branch; the clues due at g do not look
            // at them.
            a[g] = pr;
            if (std::all_of(due[g].begin(), due[g].end(), [&](const Placed *one) { return holds(*one, a); }))
                walk(g + 1);
            // Without this check the loop would go on through the remaining orders after a deeper
            // call has reached the limit.
            if (found.size() >= limit)
                return;
        }
    };
    walk(0);
    return found;
}

namespace {

enum class Case { Genitive, Instrumental };

// A name in a case, by the endings of Russian first names ("Дима" -> "Димы",
// "Димой"; "Катя" -> "Кати", "Катей"; "Антон" -> "Антона", "Антоном"); a
// heading of more words, or one that is not a name, stays as it is, quoted.
QString declined(const QString &name, Case c)
{
    thread_local const QRegularExpression word(QStringLiteral("^\\p{Lu}\\p{Ll}+$")); // one per thread: the game and the training worker both tell clues
    if (!word.match(name).hasMatch())
        return QStringLiteral("«%1»").arg(name);
    // The pattern asks for a capital and at least one small letter, so the name has two characters
    // and `before` exists.
    const QChar last = name.back(), before = name[name.size() - 2];
    const QString hushing = QStringLiteral("ж ш щ ч ц").remove(QLatin1Char(' '));
    // After these letters the genitive is spelled with "и": "Саша" gives "Саши", while "Дима"
    // gives "Димы". "ц" is absent here and takes "ы", though it counts as hushing for "ей" and
    // "ем".
    const QString velar = QStringLiteral("г к х ж ш щ ч").remove(QLatin1Char(' '));
    const QString stem = name.chopped(1);
    const bool genitive = c == Case::Genitive;
    if (last == QChar(u'а'))
        return stem + (genitive ? (velar.contains(before) ? QStringLiteral("и") : QStringLiteral("ы"))
                                : (hushing.contains(before) ? QStringLiteral("ей") : QStringLiteral("ой")));
    if (last == QChar(u'я'))
        return stem + (genitive ? QStringLiteral("и") : QStringLiteral("ей"));
    if (last == QChar(u'й') || last == QChar(u'ь'))
        return stem + (genitive ? QStringLiteral("я") : QStringLiteral("ем"));
    if (QStringLiteral("е ё и о у ы э ю").contains(last))
        return name; // names in these letters are not declined
    return name + (genitive ? QStringLiteral("а") : hushing.contains(last) ? QStringLiteral("ем") : QStringLiteral("ом"));
}

// "2 строки", "5 строк"
QString rows(int n)
{
    // 11 to 14 are tested before the last digit: 12 ends in 2 but takes "строк", while 22 takes
    // "строки".
    const int tens = n % 100, units = n % 10;
    const QString form = tens >= 11 && tens <= 14 ? QStringLiteral("строк")
                       : units == 1               ? QStringLiteral("строку")
                       : units >= 2 && units <= 4 ? QStringLiteral("строки")
                                                  : QStringLiteral("строк");
    return n == 1 ? QStringLiteral("одну строку") : QStringLiteral("%1 %2").arg(n).arg(form);
}

} // namespace

QString describe(const Clue &c)
{
    // the grid of a comparison named only where the puzzle may have two
    const QString table = c.grid > 1 ? QStringLiteral(" (во 2-й таблице)") : QString();
    switch (c.kind) {
    case ClueKind::Is:
        return QStringLiteral("%1 — %2: да").arg(c.a, c.b);
    case ClueKind::Not:
        return QStringLiteral("%1 — %2: нет").arg(c.a, c.b);
    case ClueKind::Less:
        return QStringLiteral("у %1 строка выше, чем у %2%3").arg(declined(c.a, Case::Genitive), declined(c.b, Case::Genitive), table);
    case ClueKind::Diff:
        // The arguments are passed in one call, so the placeholders may stand out of order, and a
        // "%" inside a heading is not taken for one.
        return QStringLiteral("у %1 строка на %3 ниже, чем у %2%4")
            .arg(declined(c.a, Case::Genitive), declined(c.b, Case::Genitive), rows(c.by), table);
    case ClueKind::Next:
        return QStringLiteral("%1 рядом с %2%3").arg(c.a, declined(c.b, Case::Instrumental), table);
    case ClueKind::Apart:
        return QStringLiteral("%1 не рядом с %2%3").arg(c.a, declined(c.b, Case::Instrumental), table);
    case ClueKind::Between:
        return QStringLiteral("у %1 строка между строками %2 и %3%4")
            .arg(declined(c.a, Case::Genitive), declined(c.b, Case::Genitive), declined(c.more.value(0), Case::Genitive), table);
    case ClueKind::Either:
        return QStringLiteral("%1 — либо %2, либо %3").arg(c.more.value(0), c.a, c.b);
    case ClueKind::OneOther:
        return QStringLiteral("из %1 и %2 один — %3, другой — %4").arg(c.a, c.b, c.more.value(0), c.more.value(1));
    }
    return {};
}

QString wordsOf(const Clue &c)
{
    if (c.says.isEmpty())
        return describe(c);
    // quoted inside a sentence: without its full stop
    return c.says.endsWith(QLatin1Char('.')) ? c.says.chopped(1) : c.says;
}

namespace {

// the beginnings a heading's words have in any case: "Ваня" -> "ван",
// "Кошка" -> "кош", "3-й этаж" -> "трет", "этаж"
QStringList stems(const QString &heading)
{
    // an ordinal's beginning stays in every case: "перв" of "первый", "первом"
    static const QStringList ordinals = {QStringLiteral("первый").left(4), QStringLiteral("второй").left(4), QStringLiteral("третий").left(4),
                                         QStringLiteral("четвёртый").left(4), QStringLiteral("пятый").left(3)};
    static const QString endings = QStringLiteral("а е ё и о у ы э ю я й ь").remove(QLatin1Char(' '));
    QStringList out;
    for (QString word : heading.toLower().split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
        thread_local const QRegularExpression ordinal(QStringLiteral("^([1-5])-[а-я]+$"));
        if (const auto m = ordinal.match(word); m.hasMatch()) {
            out << ordinals[m.captured(1).toInt() - 1];
            continue;
        }
        // Shortening stops at three letters, so that a beginning does not become too general.
        // "кошка" loses "а" and then "к", which leaves "кош"; "этаж" keeps its end because a vowel
        // stands before the "ж".
        while (word.size() > 3 && endings.contains(word.back()))
            word.chop(1);
        // a vowel that comes and goes: "рыбки" and "рыбок", "кошка" and "кошек"
        if (word.size() > 3 && !endings.contains(word.back()) && !endings.contains(word[word.size() - 2]))
            word.chop(1);
        out << word;
    }
    return out;
}

// whether a sentence (in lower case) has a word beginning with each stem
bool names(const QString &sentence, const QStringList &wordStems)
{
    for (const QString &stem : wordStems) {
        bool found = false;
        // A hit inside a word does not count, and the search goes on from the next character:
        // "рот" is not found in "ворот".
        for (qsizetype at = sentence.indexOf(stem); at >= 0 && !found; at = sentence.indexOf(stem, at + 1))
            found = at == 0 || !sentence[at - 1].isLetterOrNumber();
        if (!found)
            return false;
    }
    // Without this a heading that gave no stems would match whatever sentence it met.
    return !wordStems.isEmpty();
}

} // namespace

void findSentences(Puzzle &p, const QString &story)
{
    // the story's sentences, without its opening line (that names everything) and its question
    QStringList sentences;
    thread_local const QRegularExpression end(QStringLiteral("(?<=[.!?])\\s+"));
    const QStringList lines = story.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(1))
        for (const QString &s : line.split(end, Qt::SkipEmptyParts))
            if (!s.trimmed().endsWith(QLatin1Char('?')))
                sentences << s.trimmed();
    // Runs parallel to `sentences`: matching uses index i here, and the original spelling is
    // quoted from the other list.
    QStringList lower;
    for (const QString &s : sentences)
        lower << s.toLower();
    for (Clue &c : p.clues) {
        if (!c.says.isEmpty())
            continue;
        QList<QStringList> headings;
        for (const QString &h : headingsOf(c))
            headings << stems(h);
        QStringList found;
        for (int i = 0; i < sentences.size(); ++i)
            if (std::all_of(headings.begin(), headings.end(), [&](const QStringList &h) { return names(lower[i], h); }))
                found << sentences[i];
        // Two matching sentences leave the clue without one, even when their text is the same. One
        // sentence may serve several clues.
        if (found.size() == 1)
            c.says = found.first();
    }
}

} // namespace puzzle

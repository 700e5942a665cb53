// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator.h"

#include "toolkit/error.h"

#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <random>

namespace puzzle {

using toolkit::Error;

namespace {

// Makes logic-grid puzzles with a single answer from a JSON object of names and themes, and tells
// them as Russian stories. generate() checks the themes and the request; then one Maker draws
// words, a hidden answer and true clues, uses Answers to cut the clues down to those needed, and
// has Teller put them into sentences. A draw whose story is too long or whose reasoning gets
// another grade is dropped, and the next one continues the same random sequence. Column c, name c
// and entry c of an answer's grid mean the same child throughout.
const QString kNom = QStringLiteral("nom");

// Reads the theme's JSON on demand. A missing key gives false, an empty list or an empty string
// and not an error, so checkThemes has to run before these values are relied on.
struct Theme {
    QString name;
    QJsonObject def;
    bool ordered() const { return def[QStringLiteral("ordered")].toBool(); }
    QJsonArray things() const { return def[QStringLiteral("things")].toArray(); }
    QString pattern(const char *key) const { return def[QLatin1String(key)].toString(); }
};

// The themes come in the object's key order, not in that of the file's text. Maker shuffles from
// this starting order, so rearranging the themes in the file does not change what a seed picks.
QList<Theme> themesOf(const QJsonObject &themes)
{
    QList<Theme> out;
    const QJsonObject all = themes[QStringLiteral("themes")].toObject();
    for (auto it = all.begin(); it != all.end(); ++it)
        out << Theme{it.key(), it.value().toObject()};
    return out;
}

// the words of one puzzle: the names (columns) and each grid's things (rows)
struct Words {
    // names[c] tells column c, and things[g][r] tells row r of grid g; the Puzzle built beside it
    // must keep the same indices.
    QList<QJsonObject> names;
    QList<QList<QJsonObject>> things; // per grid
    QList<Theme> themes;              // per grid
};

// Falls back to the nominative when the word has no text for the case.
QString form(const QJsonObject &word, const QString &wordCase)
{
    const QString f = word[wordCase].toString();
    return f.isEmpty() ? word[kNom].toString() : f;
}

// "Аня, Оля и Катя"
QString list(const QStringList &forms)
{
    if (forms.size() < 2)
        return forms.join(QString());
    QStringList first = forms;
    const QString last = first.takeLast();
    return first.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

// Anything but "f" counts as a boy here; checkThemes admits "f" and "m" alone.
bool girl(const QJsonObject &name)
{
    return name[QStringLiteral("gender")].toString() == QLatin1String("f");
}

// what a sentence may say of a person: a name, or the one who has a thing
// of a grid (and then whether that one is a girl, from the answer)
struct Who {
    QJsonObject name; // a person named
    // -1 marks a named person. From 0 on, `thing` and `female` carry the meaning and `name` stays
    // empty.
    int grid = -1;    // else: the one who has this thing of this grid
    QJsonObject thing;
    bool female = false;
};

// words that agree with who is meant: "каждый"/"каждая", "один"/"одна", "тот"/"та"
QString agreeing(const QString &word, bool female, const QString &wordCase)
{
    static const QHash<QString, QStringList> forms{
        // nom, gen, dat, ins; masculine then feminine
        {QStringLiteral("each"), {QStringLiteral("каждый"), QStringLiteral("каждого"), QStringLiteral("каждому"), QStringLiteral("каждым"),
                                  QStringLiteral("каждая"), QStringLiteral("каждой"), QStringLiteral("каждой"), QStringLiteral("каждой")}},
        {QStringLiteral("one"), {QStringLiteral("один"), QStringLiteral("одного"), QStringLiteral("одному"), QStringLiteral("одним"),
                                 QStringLiteral("одна"), QStringLiteral("одной"), QStringLiteral("одной"), QStringLiteral("одной")}},
        {QStringLiteral("other"), {QStringLiteral("другой"), QStringLiteral("другого"), QStringLiteral("другому"), QStringLiteral("другим"),
                                   QStringLiteral("другая"), QStringLiteral("другой"), QStringLiteral("другой"), QStringLiteral("другой")}},
        {QStringLiteral("that"), {QStringLiteral("тот"), QStringLiteral("того"), QStringLiteral("тому"), QStringLiteral("тем"),
                                  QStringLiteral("та"), QStringLiteral("той"), QStringLiteral("той"), QStringLiteral("той")}},
    };
    static const QStringList cases{kNom, QStringLiteral("gen"), QStringLiteral("dat"), QStringLiteral("ins")};
    // An unknown case falls back to the nominative. The feminine forms start four places later:
    // "one" for a girl in "dat" is at 2 + 4 = 6, "одной".
    const int at = std::max(0, int(cases.indexOf(wordCase)));
    return forms.value(word).value(at + (female ? 4 : 0));
}

// the children of a story, as a group: "ребята", "девочки", "мальчики"
QString kids(const QList<QJsonObject> &people, const QString &wordCase)
{
    // One child of the other gender is enough to turn the group into "ребята".
    const bool girls = std::all_of(people.begin(), people.end(), girl);
    const bool boys = std::none_of(people.begin(), people.end(), girl);
    static const QStringList cases{kNom, QStringLiteral("gen"), QStringLiteral("dat"), QStringLiteral("ins")};
    static const QStringList mixed{QStringLiteral("ребята"), QStringLiteral("ребят"), QStringLiteral("ребятам"), QStringLiteral("ребятами")};
    static const QStringList f{QStringLiteral("девочки"), QStringLiteral("девочек"), QStringLiteral("девочкам"), QStringLiteral("девочками")};
    static const QStringList m{QStringLiteral("мальчики"), QStringLiteral("мальчиков"), QStringLiteral("мальчикам"), QStringLiteral("мальчиками")};
    const int at = std::max(0, int(cases.indexOf(wordCase)));
    return (girls ? f : boys ? m : mixed).value(at);
}

QString capital(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

// Fills a sentence pattern: each {what:form} by what `value` gives for it;
// then the commas a clause left before a full stop or another comma go.
QString fill(const QString &pattern, const std::function<QString(const QString &, const QString &)> &value)
{
    // The pattern is scanned and not the result, so braces inside an inserted word stay plain
    // text. An insertion without a case, such as {a}, asks for "nom".
    thread_local const QRegularExpression token(QStringLiteral("\\{(\\w+)(?::(\\w+))?\\}"));
    QString out;
    qsizetype at = 0;
    for (auto it = token.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += pattern.mid(at, m.capturedStart() - at);
        out += value(m.captured(1), m.captured(2).isEmpty() ? kNom : m.captured(2));
        at = m.capturedEnd();
    }
    out += pattern.mid(at);
    // A clause from subject() brings its own closing comma, which has to go before a full stop,
    // another comma or a dash: "та, которая любит бананы,." ends as "та, которая любит бананы.".
    out.replace(QStringLiteral(",."), QStringLiteral("."));
    out.replace(QStringLiteral(",,"), QStringLiteral(","));
    out.replace(QStringLiteral(", —"), QStringLiteral(" —"));
    // The first letter is raised even for a fragment, which is why subject() lowers what it builds
    // with fill().
    return capital(out);
}

// Tells the clues of one puzzle in its themes' words.
class Teller {
public:
    // Keeps references, so the puzzle, the words and the answer must outlive the Teller. The
    // answer serves to find the owner of a thing, and through the owner the gender of the words.
    Teller(const Puzzle &p, const Words &w, const Assignment &answer) : m_p(p), m_w(w), m_answer(answer) {}

    // a heading as what a sentence says of a person
    Who who(const QString &heading) const
    {
        Who out;
        const int c = int(m_p.columns.indexOf(heading));
        if (c >= 0) {
            out.name = m_w.names[c];
            return out;
        }
        for (int g = 0; g < m_p.rows.size(); ++g)
            if (const int r = int(m_p.rows[g].indexOf(heading)); r >= 0) {
                out.grid = g;
                out.thing = m_w.things[g][r];
                // When the answer has no such grid the owner stays unknown, and the sentence uses
                // the masculine forms.
                const int owner = g < m_answer.size() ? int(m_answer[g].indexOf(r)) : -1;
                out.female = owner >= 0 && girl(m_w.names[owner]);
                return out;
            }
        throw Error(QStringLiteral("В задаче нет «%1»").arg(heading));
    }

    // a person in a case: "Маша", "хозяйки кошки", "тот, кто любит бананы,"
    QString subject(const Who &w, const QString &wordCase) const
    {
        if (w.grid < 0)
            return form(w.name, wordCase);
        const Theme &t = m_w.themes[w.grid];
        const auto thing = [&](const QString &what, const QString &f) {
            return what == QLatin1String("b") ? form(w.thing, f) : QString();
        };
        // A theme with "owner" says "хозяйка кошки" in the wanted case; without it the pronoun is
        // followed by the clause from "rel". Gender picks the form in both.
        const QJsonObject owner = t.def[QStringLiteral("owner")].toObject();
        const QString gender = w.female ? QStringLiteral("f") : QStringLiteral("m");
        if (!owner.isEmpty())
            return owner[gender].toObject()[wordCase].toString() + QLatin1Char(' ')
                + fill(owner[QStringLiteral("of")].toString(), thing).toLower();
        // Just the first letter of this clause is lowered, so a capital inside it survives; the
        // owner's text above is lowered whole.
        const QString clause = fill(t.def[QStringLiteral("rel")].toObject()[gender].toString(), thing);
        return agreeing(QStringLiteral("that"), w.female, wordCase) + QStringLiteral(", ") + clause.left(1).toLower() + clause.mid(1)
            + QLatin1Char(',');
    }

    // a pattern of grid g's theme with its people and things
    QString say(int g, const char *key, const QList<Who> &people, const QList<QJsonObject> &things) const
    {
        const Theme &t = m_w.themes[g];
        const QString pattern = t.pattern(key);
        // {b} is a person in comparisons and in "either", "oneother", "between"; a thing elsewhere
        const bool bPerson = people.size() > 1 && QLatin1String(key) != QLatin1String("none");
        return fill(pattern, [&](const QString &what, const QString &f) -> QString {
            if (what == QLatin1String("a"))
                return subject(people.value(0), f);
            if (what == QLatin1String("b"))
                return bPerson ? subject(people[1], f) : form(things.value(0), f);
            // With three people {c} is the third of them. With one, as in "or", it is the second
            // thing, since {b} took the first. With two, as in "either" and "oneother", it is the
            // first thing.
            if (what == QLatin1String("c"))
                return people.size() > 2 ? subject(people[2], f) : form(things.value(people.size() == 1 ? 1 : 0), f);
            if (what == QLatin1String("d"))
                return form(things.value(1), f);
            if (what == QLatin1String("bs")) {
                QStringList forms;
                for (const QJsonObject &x : things)
                    forms << form(x, f);
                // "не на первом, не на втором и не на третьем"; "ни груши, ни сливы"
                const QString joiner = t.def[QStringLiteral("joiner")].toString(QStringLiteral(", ни "));
                const QString last = forms.size() > 1 ? forms.takeLast() : QString();
                // The joiner in full belongs before the last form. Between the others its " и "
                // becomes ", ", so " и не на " with three forms gives "первом, не на втором и не
                // на третьем". A single form gets no joiner, because `last` is then empty.
                const QString comma = joiner.startsWith(QStringLiteral(" и ")) ? QStringLiteral(", ") + joiner.mid(3) : joiner;
                return forms.join(comma) + (last.isEmpty() ? QString() : joiner + last);
            }
            if (what == QLatin1String("as")) {
                QStringList forms;
                for (const Who &x : people)
                    forms << subject(x, f);
                return forms.join(t.def[QStringLiteral("none_joiner")].toString(QStringLiteral(", ни ")));
            }
            if (what == QLatin1String("one") || what == QLatin1String("other")) {
                // of two people: feminine when both are girls
                const int first = QLatin1String(key) == QLatin1String("between") ? 1 : 0;
                // In "between" the pair is people 1 and 2, the two on either side, because person
                // 0 is the one in the middle.
                const bool female = people.size() > first + 1 && female_(people[first]) && female_(people[first + 1]);
                return agreeing(what, female, f);
            }
            // An insertion not handled above may still be one of the opening's; a name unknown
            // there too gives an empty text.
            return opening(g, what, f);
        });
    }

    // the opening's and the question's insertions
    QString opening(int g, const QString &what, const QString &f) const
    {
        const bool girls = std::all_of(m_w.names.begin(), m_w.names.end(), girl);
        if (what == QLatin1String("people")) {
            QStringList forms;
            for (const QJsonObject &n : m_w.names)
                forms << form(n, f);
            return list(forms);
        }
        if (what == QLatin1String("things")) {
            QStringList forms;
            for (const QJsonObject &t : m_w.things[g])
                forms << form(t, f);
            return list(forms);
        }
        // Taken from Words, where Maker has already cut the things to the grid's size: with size
        // 3, the third.
        if (what == QLatin1String("last"))
            return form(m_w.things[g].last(), f);
        if (what == QLatin1String("each"))
            return agreeing(QStringLiteral("each"), girls, f);
        if (what == QLatin1String("kids"))
            return kids(m_w.names, f);
        return {};
    }

    QString pattern(int g, const char *key) const { return fill(m_w.themes[g].pattern(key), [&](const QString &what, const QString &f) { return opening(g, what, f); }); }

    // one clue in one sentence; `flip` tells a clue of two things from its second
    QString sentence(const Clue &c, bool extreme, bool flip) const
    {
        // The headings must exist in the puzzle, because the indices found here are used without a
        // check. The kind picks the pattern, and the grid of the thing or of the comparison picks
        // the theme that tells it.
        const Entity a = entityOf(m_p, c.a), b = entityOf(m_p, c.b);
        switch (c.kind) {
        case ClueKind::Is:
        case ClueKind::Not: {
            if (!a.column && !b.column) { // the one who has a thing of one grid, and a thing of the other
                // A link between two grids can be told from either end. Unflipped, the owner of
                // A's thing has or lacks B's, in the words of B's theme; flipped, the roles and
                // the theme change over.
                const Entity &o = flip ? a : b;
                return say(o.g, c.kind == ClueKind::Is ? "is" : "not", {who(flip ? c.b : c.a)}, {m_w.things[o.g][o.r]});
            }
            // The child may be the clue's first or second heading; the sentence is built around
            // the child in both cases.
            const Entity &col = a.column ? a : b, &row = a.column ? b : a;
            const Who person = who(m_p.columns[col.c]);
            // In an ordered theme row 0 may be told by "first" and row n - 1 by "last", patterns
            // that take no thing. Other rows, and a Not, go on to the plain wording.
            if (c.kind == ClueKind::Is && extreme && m_w.themes[row.g].ordered() && (row.r == 0 || row.r == m_p.columns.size() - 1))
                return say(row.g, row.r == 0 ? "first" : "last", {person}, {});
            return say(row.g, c.kind == ClueKind::Is ? "is" : "not", {person}, {m_w.things[row.g][row.r]});
        }
        case ClueKind::Less:
            return say(c.grid - 1, "less", {who(c.a), who(c.b)}, {});
        case ClueKind::Diff:
            // "diff2" tells whatever is not 1, so `by` has to be 1 or 2; Maker makes no other
            // differences.
            return say(c.grid - 1, c.by == 1 ? "diff1" : "diff2", {who(c.a), who(c.b)}, {});
        case ClueKind::Next:
            return say(c.grid - 1, "next", {who(c.a), who(c.b)}, {});
        case ClueKind::Apart:
            return say(c.grid - 1, "apart", {who(c.a), who(c.b)}, {});
        case ClueKind::Between:
            return say(c.grid - 1, "between", {who(c.a), who(c.b), who(c.more.value(0))}, {});
        case ClueKind::Either: {
            // The third heading tells two uses apart: a column there means one child and two
            // things, a row means two children and one thing.
            const Entity t = entityOf(m_p, c.more.value(0));
            if (t.column) // one person, and either of two things
                return say(a.g, "or", {who(c.more.value(0))}, {m_w.things[a.g][a.r], m_w.things[b.g][b.r]});
            return say(t.g, "either", {who(c.a), who(c.b)}, {m_w.things[t.g][t.r]});
        }
        case ClueKind::OneOther: {
            const Entity s = entityOf(m_p, c.more.value(0)), t = entityOf(m_p, c.more.value(1));
            return say(s.g, "oneother", {who(c.a), who(c.b)}, {m_w.things[s.g][s.r], m_w.things[t.g][t.r]});
        }
        }
        return {};
    }

private:
    static bool female_(const Who &w) { return w.grid < 0 ? girl(w.name) : w.female; }

    const Puzzle &m_p;
    const Words &m_w;
    const Assignment &m_answer;
};

// Every answer of a puzzle's size at once, for telling quickly which clues
// leave one answer: an answer is a permutation per grid, numbered.
class Answers {
public:
    Answers(int n, int grids) : m_n(n), m_grids(grids)
    {
        // The arrays hold five entries, the largest size generate() accepts. For a smaller n the
        // tail keeps its values and takes no part, because next_permutation gets the first n
        // alone.
        std::array<qint8, 5> perm{0, 1, 2, 3, 4};
        do {
            std::array<qint8, 5> inv{};
            // perm gives the row of a column and inv the column of a row: for {2, 0, 1} the
            // inverse is {1, 2, 0}.
            for (int c = 0; c < n; ++c)
                inv[perm[c]] = qint8(c);
            m_perm << perm;
            m_inv << inv;
        } while (std::next_permutation(perm.begin(), perm.begin() + n));
        m_count = int(m_perm.size());
        // One number per combination of row orders: size 3 gives 6 answers or 36 with two grids,
        // size 5 gives 120 or 14400.
        for (int g = 0; g < grids; ++g)
            m_total *= m_count;
    }

    int total() const { return m_total; }
    int perms() const { return m_count; }

    // a clue with its headings as indices
    struct Compiled {
        ClueKind kind;
        int by = 0;
        int grid = 0;
        int k = 0;
        std::array<qint8, 4> col{}, g{}, r{}; // col >= 0: a column; else a row r of grid g
        int grids = 0;                         // bit per grid the clue looks at
    };

    // Looks the headings up once, so that holds() can run over thousands of answers without
    // comparing strings. The headings must exist in the puzzle.
    Compiled compile(const Puzzle &p, const Clue &c) const
    {
        Compiled out;
        out.kind = c.kind;
        out.by = c.by;
        // A Clue counts grids from 1, the tables here from 0.
        out.grid = c.grid - 1;
        const QStringList hs = headingsOf(c);
        out.k = int(hs.size());
        for (int i = 0; i < out.k; ++i) {
            const Entity e = entityOf(p, hs[i]);
            out.col[i] = qint8(e.column ? e.c : -1);
            out.g[i] = qint8(e.g);
            out.r[i] = qint8(e.r);
            if (!e.column)
                out.grids |= 1 << e.g;
        }
        if (ordering(c.kind))
            out.grids |= 1 << out.grid;
        return out;
    }

    // the permutation of grid g in answer a
    int permOf(int a, int g) const { return g == 0 ? a % m_count : a / m_count; }

    bool holds(const Compiled &c, int a) const
    {
        int col[4], row[4] = {0, 0, 0, 0};
        for (int i = 0; i < c.k; ++i) {
            // A thing stands in the column of the child who has it in this answer, read from the
            // inverse order. Entries of col past k stay unset; holdsAt reads no further than the
            // kind's own headings.
            col[i] = c.col[i] >= 0 ? c.col[i] : m_inv[permOf(a, c.g[i])][c.r[i]];
            if (ordering(c.kind))
                row[i] = m_perm[permOf(a, c.grid)][col[i]];
        }
        return holdsAt(c.kind, c.by, col, row);
    }

    // The reverse of permOf: the numbers of the row orders are digits in base m_count, grid 0
    // lowest. With size 3, orders 2 and 1 give 2 + 1 * 6 = 8, and 8 % 6 and 8 / 6 give them back.
    int index(const Assignment &answer) const
    {
        int a = 0, scale = 1;
        for (int g = 0; g < m_grids; ++g) {
            std::array<qint8, 5> perm{0, 1, 2, 3, 4};
            for (int c = 0; c < m_n; ++c)
                perm[c] = qint8(answer[g][c]);
            int i = 0;
            // The search has no bound of its own: it ends because a grid of an answer is a
            // permutation of 0..n-1 and so stands in the table.
            while (!std::equal(perm.begin(), perm.begin() + m_n, m_perm[i].begin()))
                ++i;
            a += i * scale;
            scale *= m_count;
        }
        return a;
    }

private:
    int m_n, m_grids, m_count = 0, m_total = 1;
    QList<std::array<qint8, 5>> m_perm, m_inv;
};

class Maker {
public:
    // Holds the request by reference, so the request must outlive the Maker. The level is mixed
    // into the seed: seed 7 starts the generator from 30, 31 or 32 for levels 2, 3 and 4, and seed
    // 8 from 34, 35 or 36. Raises an Error when the names or themes cannot serve the request.
    Maker(const QJsonObject &themes, const Request &r)
        : m_r(r), m_random(r.seed * 4u + quint32(r.level)), m_answers(r.size, r.level == 3 ? 2 : 1)
    {
        for (const QJsonValue &n : themes[QStringLiteral("names")].toArray())
            m_names << n.toObject();
        m_themes = themesOf(themes);
        if (m_names.size() < r.size)
            throw Error(QStringLiteral("В файле тем меньше %1 имён").arg(r.size));
        if (!r.theme.isEmpty() && std::none_of(m_themes.begin(), m_themes.end(), [&](const Theme &t) { return t.name == r.theme; }))
            throw Error(QStringLiteral("В файле тем нет темы «%1»").arg(r.theme));
        // A theme fits when it has enough things for the grid and is allowed. An empty r.themes
        // allows them all, and the theme asked for by name gets in even when that list leaves it
        // out.
        for (const Theme &t : m_themes)
            if (t.things().size() >= r.size && (r.themes.isEmpty() || r.themes.contains(t.name) || t.name == r.theme))
                m_fit << t;
        if (m_fit.size() < (r.level == 3 ? 2 : 1))
            throw Error(QStringLiteral("В файле тем нет подходящей темы для таблицы %1 x %1").arg(r.size));
        // The name is known to exist by now and is exempt from the list of allowed themes, so its
        // absence from m_fit means too few things.
        if (!r.theme.isEmpty() && std::none_of(m_fit.begin(), m_fit.end(), [&](const Theme &t) { return t.name == r.theme; }))
            throw Error(QStringLiteral("В теме «%1» меньше %2 заголовков для таблицы %2 x %2").arg(r.theme).arg(r.size));
    }

    // Draws whole puzzles until one passes the tests, and raises an Error after 5000 attempts. A
    // failed draw is not repaired; the random sequence has moved on, and the next attempt starts
    // with new words.
    Generated make()
    {
        for (int attempt = 0; attempt < 5000; ++attempt) {
            Words w = words();
            Puzzle p;
            for (const QJsonObject &n : w.names)
                p.columns << n[kNom].toString();
            for (const auto &grid : w.things) {
                QStringList rows;
                for (const QJsonObject &t : grid)
                    rows << t[QStringLiteral("heading")].toString();
                p.rows << rows;
            }
            Assignment answer;
            // The hidden answer: a random row order for each grid. clues() then builds its
            // statements from it.
            for (int g = 0; g < p.rows.size(); ++g) {
                QList<int> rows(m_r.size);
                std::iota(rows.begin(), rows.end(), 0);
                shuffle(rows);
                answer << rows;
            }
            if (!clues(p, w, answer))
                continue;
            Generated out = made(p, w, answer);
            // a story the question box shows whole: six lines at 1024 x 768 (Level 3
            // on the larger screens); two 5 x 5 grids take more than a box holds, and scroll
            int lines = 0;
            // Rounds up: at 95 letters a line, 95 letters take one line, and 96 take (96 + 94) /
            // 95 = 2.
            for (const QString &l : out.story)
                lines += int((l.size() + lineWidth() - 1) / lineWidth());
            if (!(m_r.level == 3 && m_r.size == 5) && lines > 6)
                continue;
            // The difficulty limits which clues may be drawn, but the grade reason() finds is what
            // counts: a puzzle that turns out easier than asked for is dropped too.
            out.reasoning = reason(out.puzzle);
            if (!out.reasoning.solved || out.reasoning.grade != m_r.difficulty)
                continue;
            return out;
        }
        QString why = QStringLiteral("Не удалось составить задачу сложности «%1» уровня %2 с таблицей %3 x %3")
                          .arg(gradeName(m_r.difficulty)).arg(m_r.level).arg(m_r.size);
        const Theme *named = nullptr;
        for (const Theme &t : m_fit)
            if (t.name == m_r.theme)
                named = &t;
        // The longer advice is for one case: a named theme without order, one grid, and a
        // difficulty other than easy. The themes it lists come from m_fit, so they have enough
        // things for this size and are allowed.
        if (named && !named->ordered() && m_r.difficulty != Grade::Easy && m_r.level != 3)
            why += QStringLiteral(": в теме «%1» нет порядка, сравнивать в ней нечего, и такая задача требует столько условий, "
                                  "что её рассказ не помещается на экране; такую задачу дают темы с порядком: %2")
                       .arg(m_r.theme, orderedNames().join(QStringLiteral(", ")));
        else
            why += QStringLiteral(": попробуйте другую сложность, размер или тему");
        throw Error(why);
    }

private:
    // the same draws on every platform: mt19937's numbers are fixed by the standard
    int pick(int n) { return int(m_random() % quint32(n)); }
    // Fisher-Yates from the end: position i is swapped with one of 0..i. It is written out because
    // the standard leaves open how std::shuffle uses its generator. A list of n items takes n - 1
    // draws, so one more shuffle shifts what is drawn after it.
    template<typename T>
    void shuffle(QList<T> &list)
    {
        for (int i = int(list.size()) - 1; i > 0; --i)
            list.swapItemsAt(i, pick(i + 1));
    }

    // the letters of one line of the question box, about: Level 3's box is wider
    int lineWidth() const { return m_r.level == 3 ? 140 : 95; }

    QStringList orderedNames() const
    {
        QStringList out;
        for (const Theme &t : m_fit)
            if (t.ordered())
                out << t.name;
        return out;
    }

    // Draws the children, the themes and the things of one attempt. The order of these draws is
    // part of what a seed means: moving a shuffle or a pick changes the puzzles the seed gives.
    Words words()
    {
        Words w;
        QList<QJsonObject> names = m_names;
        shuffle(names);
        w.names = names.mid(0, m_r.size);
        // the named theme, the other grid's any other; harder puzzles of one grid like an order to compare
        QList<Theme> fit = m_fit;
        shuffle(fit);
        QList<Theme> chosen;
        // The named theme goes in before the others, so the loop below fills the places that are
        // left and cannot crowd it out.
        for (const Theme &t : fit)
            if (t.name == m_r.theme)
                chosen << t;
        // pick(4) != 0 holds three times in four, and the draw is made just when the first two
        // conditions hold. The wish for order applies to the themes still to be chosen; a named
        // theme stays whether ordered or not.
        const bool wantOrder = m_r.level != 3 && m_r.difficulty != Grade::Easy && pick(4) != 0;
        for (const Theme &t : fit)
            if (chosen.size() < (m_r.level == 3 ? 2 : 1) && t.name != m_r.theme && (!wantOrder || t.ordered()))
                chosen << t;
        // Without the swap a named theme would stand in the first grid each time.
        if (m_r.level == 3 && pick(2))
            std::swap(chosen[0], chosen[1]);
        for (const Theme &t : chosen) {
            QList<QJsonObject> things;
            for (const QJsonValue &v : t.things())
                things << v.toObject();
            // An unordered theme gives a random choice of its things. An ordered one gives its
            // first ones without gaps, because neighbouring rows must be neighbours in the theme
            // too: size 3 takes things 0, 1 and 2.
            if (!t.ordered()) {
                shuffle(things);
                things = things.mid(0, m_r.size);
                // the things in the order of the file, as a child lists them
                std::sort(things.begin(), things.end(), [&](const QJsonObject &x, const QJsonObject &y) {
                    return rank(t, x) < rank(t, y);
                });
            } else {
                things = things.mid(0, m_r.size);
            }
            w.things << things;
            w.themes << t;
        }
        return w;
    }

    // Finds the thing by comparing whole objects; headings differ within a theme, so no two of its
    // things are equal.
    static int rank(const Theme &t, const QJsonObject &thing)
    {
        const QJsonArray all = t.things();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].toObject() == thing)
                return i;
        return 0;
    }

    // Every true clue the difficulty allows, the harder kinds drawn first
    // for the harder puzzles; clues are added while they rule out answers
    // until one is left, then each one not needed is taken away.
    bool clues(Puzzle &p, const Words &w, const Assignment &answer)
    {
        // On success p.clues holds the clues that pin down `answer`. On false it is left as it
        // was, and make() starts another attempt.
        const int n = m_r.size;
        const int grids = int(p.rows.size());
        const Grade d = m_r.difficulty;
        struct Candidate {
            Clue clue;
            int weight; // the lower, the sooner drawn
        };
        // In Either and OneOther the headings are put in order by std::min and std::max, so that
        // their order does not show which one fits: if child 3 has the thing and child 1 does not,
        // the clue still names child 1 first.
        QList<Candidate> pool;
        // the harder puzzles draw what says least first: who has what is drawn last
        const auto add = [&](const Clue &c, int level) {
            // Above easy, an outright "this child has this thing" is pushed back by 700: drawn as
            // 250 it sorts as 950. The other weights run from 0 to 999, so it can still come
            // before some of them. A clue whose level is above the difficulty stays out and uses
            // up no draw.
            const bool outright = c.kind == ClueKind::Is && p.columns.contains(c.a);
            if (level <= int(d))
                pool << Candidate{c, int(m_random() % 1000) + (d != Grade::Easy && outright ? 700 : 0)};
        };
        // The column that has row r in grid g: the inverse of answer[g][c].
        const auto owner = [&](int g, int r) { return int(answer[g].indexOf(r)); };
        for (int g = 0; g < grids; ++g) {
            // The whole table as clues: of the n * n pairs of a grid, n are Is and the rest Not,
            // so size 4 gives 4 and 12.
            for (int c = 0; c < n; ++c)
                for (int r = 0; r < n; ++r)
                    add(Clue{answer[g][c] == r ? ClueKind::Is : ClueKind::Not, p.columns[c], p.rows[g][r], {}, 1, 0, {}}, 0);
            // either: of two people exactly one has the thing
            for (int r = 0; r < n; ++r)
                for (int x = 0; x < n; ++x)
                    if (x != owner(g, r))
                        add(Clue{ClueKind::Either, p.columns[std::min(x, owner(g, r))], p.columns[std::max(x, owner(g, r))], {p.rows[g][r]}, 1, 0, {}}, 1);
            // a person has either this thing or that
            for (int x = 0; x < n; ++x)
                for (int r = 0; r < n; ++r)
                    if (r != answer[g][x])
                        add(Clue{ClueKind::Either, p.rows[g][std::min(r, answer[g][x])], p.rows[g][std::max(r, answer[g][x])], {p.columns[x]}, 1, 0, {}},
                            1);
            // of two people one has this, the other that
            for (int x = 0; x < n; ++x)
                for (int y = x + 1; y < n; ++y)
                    add(Clue{ClueKind::OneOther, p.columns[x], p.columns[y],
                             {p.rows[g][std::min(answer[g][x], answer[g][y])], p.rows[g][std::max(answer[g][x], answer[g][y])]}, 1, 0, {}},
                        1);
            // What follows speaks of rows before, after and next to each other, which has a
            // meaning just in an ordered theme.
            if (!w.themes[g].ordered())
                continue;
            // comparisons of two people, or of a person and the one who has a thing of the other grid
            QList<QPair<QString, int>> who; // a heading and its column
            for (int c = 0; c < n; ++c)
                who << qMakePair(p.columns[c], c);
            // With two grids a child can also be named by a thing of the other grid, so for size 3
            // `who` grows from 3 entries to 6.
            for (int h = 0; h < grids; ++h)
                if (h != g)
                    for (int r = 0; r < n; ++r)
                        who << qMakePair(p.rows[h][r], owner(h, r));
            for (const auto &[xa, x] : who)
                for (const auto &[ya, y] : who) {
                    // Skips a child compared with itself, even under two names, and pairs in which
                    // neither side is a child's name.
                    if (x == y || (xa != p.columns[x] && ya != p.columns[y]))
                        continue;
                    const int level = xa == p.columns[x] && ya == p.columns[y] ? 1 : 2;
                    // Negative when x stands before y. Rows 0 and 2 give -2, hence Less; the
                    // turned pair gives 2, hence Diff by 2; and one of the two turns also gives
                    // Apart.
                    const int diff = answer[g][x] - answer[g][y];
                    if (diff < 0)
                        add(Clue{ClueKind::Less, xa, ya, {}, g + 1, 0, {}}, level);
                    if (diff == 1 || diff == 2)
                        add(Clue{ClueKind::Diff, xa, ya, {}, g + 1, diff, {}}, level);
                    // Next and Apart read the same both ways, and the loops meet each pair twice;
                    // xa < ya keeps one of the two.
                    if (diff == 1 || diff == -1)
                        if (xa < ya)
                            add(Clue{ClueKind::Next, xa, ya, {}, g + 1, 0, {}}, level);
                    if ((diff > 1 || diff < -1) && xa < ya)
                        add(Clue{ClueKind::Apart, xa, ya, {}, g + 1, 0, {}}, level);
                }
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y)
                    for (int z = y + 1; z < n; ++z) {
                        // z starts after y because the two outer children are interchangeable, so
                        // the mirrored clue is not added.
                        const int rx = answer[g][x], ry = answer[g][y], rz = answer[g][z];
                        if (x != y && x != z && std::min(ry, rz) < rx && rx < std::max(ry, rz))
                            add(Clue{ClueKind::Between, p.columns[x], p.columns[y], {p.columns[z]}, g + 1, 0, {}}, 2);
                    }
        }
        // Links between the grids: two things go together when the same child has both. These are
        // the clues that name no child.
        if (grids == 2)
            for (int r1 = 0; r1 < n; ++r1)
                for (int r2 = 0; r2 < n; ++r2)
                    add(Clue{owner(0, r1) == owner(1, r2) ? ClueKind::Is : ClueKind::Not, p.rows[0][r1], p.rows[1][r2], {}, 1, 0, {}}, 1);
        // Weights can be equal. A stable sort keeps such clues in the order they were added, so
        // their order does not hang on the library's sorting.
        std::stable_sort(pool.begin(), pool.end(), [](const Candidate &x, const Candidate &y) { return x.weight < y.weight; });

        // added while they rule out answers, until one is left
        const int truth = m_answers.index(answer);
        // Starts with the number of every possible answer. A chosen clue removes at least one, and
        // the true answer survives because the clues were built from it.
        QList<int> left(m_answers.total());
        std::iota(left.begin(), left.end(), 0);
        QList<Answers::Compiled> chosen;
        QList<Clue> said;
        for (const Candidate &c : pool) {
            const Answers::Compiled one = m_answers.compile(p, c.clue);
            QList<int> kept;
            for (int a : left)
                if (m_answers.holds(one, a))
                    kept << a;
            // A clue that rules out nothing after those before it is passed over.
            if (kept.size() == left.size())
                continue;
            left = kept;
            chosen << one;
            said << c.clue;
            // The masks below give one bit of a quint64 to each chosen clue, hence at most 64.
            if (left.size() == 1 || chosen.size() == 64)
                break;
        }
        // Several answers can be left when the pool runs out or the 64 places are used up.
        if (left.size() != 1 || left.first() != truth)
            return false;
        // which chosen clues each answer breaks; a clue may go while no other answer breaks only clues gone
        QList<quint64> broken(m_answers.total(), 0);
        // Sets bit i of broken[a] when answer a breaks chosen clue i. The true answer's mask stays
        // 0, which is why the search below leaves it out.
        for (int i = 0; i < chosen.size(); ++i)
            for (int a = 0; a < m_answers.total(); ++a)
                if (!(broken[a] >> i & 1) && !m_answers.holds(chosen[i], a))
                    broken[a] |= quint64(1) << i;
        quint64 gone = 0;
        // Tries to drop clues from the last chosen to the first. If an answer breaks clues 1 and
        // 4, clue 4 can go while 1 stays, since 10010 & ~10000 leaves 00010. Clue 1 must then
        // stay, as nothing else would rule that answer out.
        for (int i = int(chosen.size()) - 1; i >= 0; --i) {
            const quint64 without = gone | quint64(1) << i;
            bool other = false;
            for (int a = 0; a < m_answers.total() && !other; ++a)
                other = a != truth && (broken[a] & ~without) == 0;
            if (!other)
                gone = without;
        }
        QList<Clue> kept;
        for (int i = 0; i < said.size(); ++i)
            if (!(gone >> i & 1))
                kept << said[i];
        // "below" and "next to" of one pair are "one floor below"
        for (int i = 0; i < kept.size(); ++i)
            for (int j = 0; j < kept.size(); ++j) {
                const Clue &less = kept[i], &next = kept[j];
                if (less.kind == ClueKind::Less && next.kind == ClueKind::Next && less.grid == next.grid
                    && ((next.a == less.a && next.b == less.b) || (next.a == less.b && next.b == less.a))) {
                    // A before B and next to B is the same as B one row after A. The headings
                    // change places because Diff asks that the first row minus the second equal
                    // `by`. Nothing is lost in meaning, so the answer stays the only one.
                    kept[i] = Clue{ClueKind::Diff, less.b, less.a, {}, less.grid, 1, {}};
                    kept.removeAt(j);
                    // Ends the outer loop as well: an item has just been removed, and the
                    // references and indices into the list no longer fit.
                    i = kept.size();
                    break;
                }
            }
        // in a natural order: what goes together, what does not, then the
        // rest; each group in the order the names were introduced
        const auto rank = [&](const Clue &c) {
            // The hundreds separate the three groups, and the column number, far below 100, orders
            // each group inside. A clue that starts from a thing gets n and so follows those that
            // start from a child.
            const int kind = c.kind == ClueKind::Is ? 0 : c.kind == ClueKind::Not ? 1 : 2;
            const int who = p.columns.contains(c.a) ? int(p.columns.indexOf(c.a)) : int(p.columns.size());
            return kind * 100 + who;
        };
        std::stable_sort(kept.begin(), kept.end(), [&](const Clue &x, const Clue &y) { return rank(x) < rank(y); });
        p.clues = kept;
        return true;
    }

    // Builds the story, the question object, the clues with their sentences and the theme names.
    // The wording takes random draws too, so a puzzle rejected afterwards has still moved the
    // sequence on.
    Generated made(const Puzzle &p, const Words &w, const Assignment &answer)
    {
        const Teller teller(p, w, answer);
        const int clueCount = int(p.clues.size());
        Generated out;
        out.story << teller.pattern(0, "opening");
        for (int g = 1; g < w.themes.size(); ++g)
            out.story.last() += QLatin1Char(' ') + teller.pattern(g, "also");
        // An empty entry means the clue is not told yet; the grouping loop and the one after it
        // both depend on that.
        QStringList said(p.clues.size()); // the sentence that tells each clue
        const auto gridOf = [&](const QString &h) {
            const Entity e = entityOf(p, h);
            return e.column ? -1 : e.g;
        };
        const auto rowOf = [&](const QString &h) { return entityOf(p, h).r; };
        // What one person (or the one who has a thing) does not have is said
        // once, and so is what several people do not have: the largest
        // group first, a tie either way; each sentence where its first
        // clue stands.
        QMap<int, QString> told; // by the place of its first clue
        // A round tells one group and marks at least two clues in `said`, so the loop ends once no
        // group of two is left. Groups are counted afresh each time because one Not can belong to
        // a child's group and to a thing's, and telling the one shrinks the other.
        for (;;) {
            QList<int> best;
            bool bestIsPerson = true;
            for (int i = 0; i < clueCount; ++i) {
                const Clue &c = p.clues[i];
                if (!said[i].isEmpty() || c.kind != ClueKind::Not)
                    continue;
                QList<int> person, thing;
                for (int j = 0; j < clueCount; ++j) {
                    const Clue &x = p.clues[j];
                    if (!said[j].isEmpty() || x.kind != ClueKind::Not)
                        continue;
                    // The things must come from one grid, because the sentence is told by a single
                    // theme.
                    if (x.a == c.a && gridOf(x.b) == gridOf(c.b))
                        person << j;
                    // Both subjects must be children, so clues that link two things stay out of
                    // this kind of group.
                    if (x.b == c.b && gridOf(x.a) < 0 && gridOf(c.a) < 0)
                        thing << j;
                }
                if (person.size() > best.size()) {
                    best = person;
                    bestIsPerson = true;
                }
                // A tie between groups of two or more is settled by a draw, and the draw is made
                // just on such a tie.
                if (thing.size() > best.size() || (thing.size() >= 2 && thing.size() == best.size() && pick(2) == 0)) {
                    best = thing;
                    bestIsPerson = false;
                }
            }
            if (best.size() < 2)
                break;
            const Clue &first = p.clues[best.first()];
            const int grid = gridOf(first.b);
            QString sentence;
            if (bestIsPerson) {
                // Things are listed by row, and children below by column. The reference `first`
                // was taken before the sort and still names the right subject, since it refers to
                // a clue and not to a place in `best`.
                std::sort(best.begin(), best.end(), [&](int x, int y) { return rowOf(p.clues[x].b) < rowOf(p.clues[y].b); });
                QList<QJsonObject> things;
                for (int j : best)
                    things << w.things[grid][rowOf(p.clues[j].b)];
                sentence = teller.say(grid, "not_many", {teller.who(first.a)}, things);
            } else {
                std::sort(best.begin(), best.end(), [&](int x, int y) { return p.columns.indexOf(p.clues[x].a) < p.columns.indexOf(p.clues[y].a); });
                QList<Who> people;
                for (int j : best)
                    people << teller.who(p.clues[j].a);
                sentence = teller.say(grid, "none", people, {w.things[grid][rowOf(first.b)]});
            }
            for (int j : best)
                said[j] = sentence;
            // After the sort the first entry need not be the earliest clue, so the smallest place
            // is looked up: for clues 5, 2 and 4 the sentence stands at 2.
            told[*std::min_element(best.begin(), best.end())] = sentence;
        }
        for (int i = 0; i < clueCount; ++i)
            if (said[i].isEmpty()) {
                said[i] = teller.sentence(p.clues[i], pick(2) == 0, pick(2) == 0);
                told[i] = said[i];
            }
        // QMap gives its values by rising key, which puts the sentences in the order of the clues.
        const QStringList sentences = told.values();
        // sentences gathered into lines as long as the question box's
        QString line;
        // A sentence is not split, and one longer than the line gets a line of its own. The 1 is
        // the space between: 50 and 44 letters make 95 and still fit a line of 95.
        for (const QString &text : sentences) {
            if (!line.isEmpty() && line.size() + 1 + text.size() > lineWidth()) {
                out.story << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + text;
        }
        if (!line.isEmpty())
            out.story << line;
        out.story << (w.themes.size() == 2 ? teller.pattern(0, "question") + QLatin1Char(' ') + teller.pattern(1, "question_also")
                                           : teller.pattern(0, "question"));

        auto grid = [&](int g) {
            QJsonArray solution;
            // The question counts rows from 1 and the answer from 0: {2, 0, 1} is written as [3,
            // 1, 2].
            for (int c = 0; c < p.columns.size(); ++c)
                solution << answer[g][c] + 1;
            return QJsonObject{{QStringLiteral("columns"), QJsonArray::fromStringList(p.columns)},
                               {QStringLiteral("rows"), QJsonArray::fromStringList(p.rows[g])},
                               {QStringLiteral("solution"), solution}};
        };
        const int grade = int(m_r.difficulty); // the grade it is kept for
        QJsonObject q;
        // Level 3 keeps its two grids in objects of their own. At the other levels the fields of
        // the single grid lie in the question itself, beside the keys added below.
        if (m_r.level == 3) {
            q[QStringLiteral("grid1")] = grid(0);
            q[QStringLiteral("grid2")] = grid(1);
        } else {
            q = grid(0);
        }
        if (m_r.level == 4)
            q[QStringLiteral("kind")] = QStringLiteral("#table");
        else
            q[QStringLiteral("vrem")] = 60 * m_r.size * int(p.rows.size()) + 30 * grade;
        // For size 4 and a grade number of 1 this is 20 + 5 = 25; with one grid, vrem above is 60
        // * 4 * 1 + 30 = 270.
        q[QStringLiteral("och")] = 5 * m_r.size + 5 * grade;
        q[QStringLiteral("vopr")] = QJsonArray::fromStringList(out.story);
        out.question = q;
        out.puzzle = p;
        for (int i = 0; i < clueCount; ++i) {
            // Clues told together receive the same sentence. With `says` filled in, wordsOf quotes
            // the story, and clueToJson carries the sentence along.
            out.puzzle.clues[i].says = said[i];
            out.clues << clueToJson(out.puzzle.clues[i]);
        }
        for (const Theme &t : w.themes)
            out.themes << t.name;
        return out;
    }

    const Request &m_r;
    std::mt19937 m_random;
    Answers m_answers;
    QList<QJsonObject> m_names;
    QList<Theme> m_themes, m_fit;
};

} // namespace

// Leaves *grade as it was when the word is not the name of a grade.
bool difficultyOf(const QString &word, Grade *grade)
{
    for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard})
        if (gradeName(g) == word) {
            *grade = g;
            return true;
        }
    return false;
}

namespace {

// What a pattern may insert. Person insertions ({people}, {a}, {as}, and {b}
// or {c} where they name people) take a name's form, or the pronoun's and
// the owner's for the one who has a thing; thing insertions a thing's form.
struct PatternRule {
    // The key under which Teller looks the pattern up. A pattern newly used there needs a row in
    // kPatterns too, or checkThemes will not ask themes for it.
    const char *key;
    // When true, the pattern is asked of ordered themes alone, since Maker makes no comparisons in
    // the others.
    bool orderedOnly;
    const char *people; // insertions of people, space-separated
    const char *things; // insertions of things
    const char *agreed; // insertions of words that agree: each, kids, one, other
};

// Must agree with the people and things Teller::sentence and made() pass to say(): {b} is a child
// in "either" but a thing in "or".
const PatternRule kPatterns[] = {
    {"opening", false, "people", "things last", "each kids"},
    {"also", false, "", "things last", "each kids"},
    {"question", false, "", "", "each kids"},
    {"question_also", false, "", "", "each kids"},
    {"is", false, "a", "b", ""},
    {"not", false, "a", "b", ""},
    {"not_many", false, "a", "bs", ""},
    {"none", false, "as", "b", ""},
    {"either", false, "a b", "c", ""},
    {"or", false, "a", "b c", ""},
    {"oneother", false, "a b", "c d", "one other"},
    {"less", true, "a b", "", ""},
    {"diff1", true, "a b", "", ""},
    {"diff2", true, "a b", "", ""},
    {"next", true, "a b", "", ""},
    {"apart", true, "a b", "", ""},
    {"first", true, "a", "", ""},
    {"last", true, "a", "", ""},
    {"between", true, "a b c", "", "one other"},
};

// The pronouns in agreeing() exist in these four cases, so a person can be put in no other. Things
// may have further forms.
const QStringList kPersonCases{QStringLiteral("nom"), QStringLiteral("gen"), QStringLiteral("dat"), QStringLiteral("ins")};

// readThemes looks for the opening words "Файл тем," to put the file's name in, so the two texts
// must change together.
Error themesError(const QString &where, const QString &what)
{
    return Error(QStringLiteral("Файл тем, %1: %2").arg(where, what));
}

// the words' forms: every word has a non-empty text for the field
void requireForm(const QJsonArray &words, const QString &field, const QString &where)
{
    // A word that is not an object counts as one without forms and is refused here as well.
    for (int i = 0; i < words.size(); ++i)
        if (words[i].toObject()[field].toString().trimmed().isEmpty())
            throw themesError(QStringLiteral("%1[%2]").arg(where).arg(i), QStringLiteral("нет формы «%1»").arg(field));
}

// one pattern: known insertions only, each with a form every word it names has
void checkPattern(const QString &pattern, const QString &where, const QStringList &people, const QStringList &things,
                  const QStringList &agreed, const QJsonArray &names, const QJsonArray &thingList, const QString &theme)
{
    thread_local const QRegularExpression insertion(QStringLiteral("\\{([^{}]*)\\}"));
    if (pattern.trimmed().isEmpty())
        throw themesError(where, QStringLiteral("нет образца предложения"));
    // The expression below passes over a brace that has no partner, so the counts are compared
    // first. "{}" would be an insertion with no name.
    if (pattern.count(QLatin1Char('{')) != pattern.count(QLatin1Char('}')) || pattern.contains(QStringLiteral("{}")))
        throw themesError(where, QStringLiteral("скобки «{ }» не закрыты"));
    for (auto m = insertion.globalMatch(pattern); m.hasNext();) {
        const QRegularExpressionMatch one = m.next();
        // Split at the first colon: "{a:gen}" gives "a" and "gen", while "{a}" gives an empty form
        // that stands for "nom".
        const QString what = one.captured(1).section(QLatin1Char(':'), 0, 0);
        const QString form = one.captured(1).section(QLatin1Char(':'), 1);
        const QString field = form.isEmpty() ? kNom : form;
        if (people.contains(what) || agreed.contains(what)) {
            // A case outside the four is refused even if the names have a form for it, because the
            // same place may be filled by a pronoun.
            if (!kPersonCases.contains(field))
                throw themesError(where, QStringLiteral("вставка «%1» здесь неизвестна").arg(one.captured(0)));
            if (people.contains(what))
                requireForm(names, field, QStringLiteral("names"));
        } else if (things.contains(what)) {
            // The form may have whatever name the theme likes, as long as each of its things has
            // it; otherwise form() would put the nominative in without a word.
            requireForm(thingList, field, theme + QStringLiteral(", things"));
        } else {
            throw themesError(where, QStringLiteral("вставка «%1» здесь неизвестна").arg(one.captured(0)));
        }
    }
}

} // namespace

void checkThemes(const QJsonObject &themes)
{
    // Raises an Error at the first problem, naming the place in the file's structure. Three names
    // and three things are enough to pass; whether there are enough for a larger grid is checked
    // by Maker.
    const QJsonArray names = themes[QStringLiteral("names")].toArray();
    if (names.size() < 3)
        throw themesError(QStringLiteral("names"), QStringLiteral("нужен список хотя бы из трёх имён"));
    requireForm(names, kNom, QStringLiteral("names"));
    requireForm(names, QStringLiteral("gen"), QStringLiteral("names"));
    // Names become column headings, and entityOf returns the first match, so a second child of the
    // same name could not be told from the first.
    QSet<QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        const QJsonObject n = names[i].toObject();
        const QString gender = n[QStringLiteral("gender")].toString();
        if (gender != QLatin1String("f") && gender != QLatin1String("m"))
            throw themesError(QStringLiteral("names[%1]").arg(i), QStringLiteral("«gender» должен быть \"f\" или \"m\""));
        const QString name = n[kNom].toString();
        if (seen.contains(name))
            throw themesError(QStringLiteral("names[%1]").arg(i), QStringLiteral("имя «%1» уже есть").arg(name));
        seen.insert(name);
    }
    const QJsonObject all = themes[QStringLiteral("themes")].toObject();
    if (all.isEmpty())
        throw themesError(QStringLiteral("themes"), QStringLiteral("нет ни одной темы"));
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QString theme = QStringLiteral("тема «%1»").arg(it.key());
        const QJsonObject def = it.value().toObject();
        // The type is checked because toBool() turns a value of another type into false, and the
        // theme would then pass as unordered.
        if (def.contains(QStringLiteral("ordered")) && !def[QStringLiteral("ordered")].isBool())
            throw themesError(theme, QStringLiteral("«ordered» должно быть true или false"));
        const bool ordered = def[QStringLiteral("ordered")].toBool();
        const QJsonArray things = def[QStringLiteral("things")].toArray();
        if (things.size() < 3)
            throw themesError(theme, QStringLiteral("в «things» нужно хотя бы три предмета"));
        requireForm(things, QStringLiteral("heading"), theme + QStringLiteral(", things"));
        QSet<QString> headings;
        for (const QJsonValue &t : things) {
            const QString heading = t[QStringLiteral("heading")].toString();
            if (headings.contains(heading))
                throw themesError(theme, QStringLiteral("заголовок «%1» дважды").arg(heading));
            headings.insert(heading);
        }
        const auto split = [](const char *s) { return QString::fromLatin1(s).split(QLatin1Char(' '), Qt::SkipEmptyParts); };
        for (const PatternRule &rule : kPatterns) {
            if (rule.orderedOnly && !ordered)
                continue;
            const QString key = QString::fromLatin1(rule.key);
            checkPattern(def[key].toString(), QStringLiteral("%1, «%2»").arg(theme, key), split(rule.people), split(rule.things),
                         split(rule.agreed), names, things, theme);
        }
        // the one who has a thing: "хозяйка кошки", else "та, которая любит бананы"
        const QJsonObject owner = def[QStringLiteral("owner")].toObject();
        for (const QString &gender : {QStringLiteral("m"), QStringLiteral("f")}) {
            // The same choice as in Teller::subject: "owner" takes the place of "rel", so "rel" is
            // asked just of themes without an owner.
            if (!owner.isEmpty()) {
                for (const QString &c : kPersonCases)
                    if (owner[gender].toObject()[c].toString().trimmed().isEmpty())
                        throw themesError(QStringLiteral("%1, «owner»").arg(theme), QStringLiteral("нет формы «%1.%2»").arg(gender, c));
                checkPattern(owner[QStringLiteral("of")].toString(), QStringLiteral("%1, «owner»").arg(theme), {}, {QStringLiteral("b")}, {},
                             names, things, theme);
            } else {
                checkPattern(def[QStringLiteral("rel")].toObject()[gender].toString(), QStringLiteral("%1, «rel.%2»").arg(theme, gender), {},
                             {QStringLiteral("b")}, {}, names, things, theme);
            }
        }
        if (def.contains(QStringLiteral("age")) && (!def[QStringLiteral("age")].isDouble() || def[QStringLiteral("age")].toInt() < 5))
            throw themesError(theme, QStringLiteral("«age» — возраст, с которого тема годится, число от 5"));
        for (const char *joiner : {"joiner", "none_joiner"})
            if (def.contains(QLatin1String(joiner)) && !def[QLatin1String(joiner)].isString())
                throw themesError(theme, QStringLiteral("«%1» должен быть строкой").arg(QLatin1String(joiner)));
    }
}

QJsonObject readThemes(const QByteArray &text, const QString &fileName)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(text, &e);
    if (e.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("Файл тем %1 не читается как JSON в UTF-8: %2 (байт %3)").arg(fileName, e.errorString()).arg(e.offset));
    if (!d.isObject())
        throw Error(QStringLiteral("Файл тем %1: ожидается объект с «names» и «themes»").arg(fileName));
    // checkThemes does not know the file's name, so its Error is caught and raised again with the
    // name in the text.
    try {
        checkThemes(d.object());
    } catch (const Error &problem) {
        throw Error(problem.text().replace(QStringLiteral("Файл тем,"), QStringLiteral("Файл тем %1,").arg(fileName)));
    }
    return d.object();
}

QList<Generated> generate(const QJsonObject &themes, const Request &r)
{
    // Runs on each call, also for themes that readThemes has checked, because Maker and Teller
    // read the JSON without checks of their own.
    checkThemes(themes);
    if (r.level < 2 || r.level > 4)
        throw Error(QStringLiteral("Задачи с таблицами есть на уровнях 2, 3 и в Прозорлине (4), а не на уровне %1").arg(r.level));
    // Has to come before the Maker is built: the arrays in its Answers have room for five columns.
    if (r.size < 3 || r.size > 5)
        throw Error(QStringLiteral("Размер таблицы — от 3 до 5, а не %1").arg(r.size));
    if (r.count < 1)
        throw Error(QStringLiteral("Сколько задач составить? Нужно число от 1"));
    // One Maker serves the whole batch, and its random sequence runs on from puzzle to puzzle. The
    // count takes no part in the seed, so a larger batch begins with the same puzzles. If one
    // cannot be made, the Error ends the call and those already made are lost.
    Maker maker(themes, r);
    QList<Generated> out;
    for (int i = 0; i < r.count; ++i)
        out << maker.make();
    return out;
}

QStringList themeNames(const QJsonObject &themes, bool ordered)
{
    QStringList out;
    for (const Theme &t : themesOf(themes))
        if (t.ordered() == ordered)
            out << t.name;
    return out;
}

QStringList themesForAge(const QJsonObject &themes, int age)
{
    QStringList out;
    // A theme without "age" counts as one from 7, so at age 6 it is left out.
    for (const Theme &t : themesOf(themes))
        if (t.def[QStringLiteral("age")].toInt(7) <= age)
            out << t.name;
    return out;
}

QString tell(const QJsonObject &themes, const QStringList &gridThemes, const QStringList &people, const Assignment &answer,
             const Clue &clue)
{
    checkThemes(themes);
    Words w;
    Puzzle p;
    for (const QString &nom : people) {
        bool known = false;
        for (const QJsonValue &n : themes[QStringLiteral("names")].toArray())
            if (n.toObject()[kNom].toString() == nom) {
                // Names and columns are filled in the order of `people`, because Teller takes
                // names[c] for column c.
                w.names << n.toObject();
                known = true;
            }
        if (!known)
            throw Error(QStringLiteral("В файле тем нет имени «%1»").arg(nom));
        p.columns << nom;
    }
    const QList<Theme> all = themesOf(themes);
    for (const QString &name : gridThemes) {
        const auto t = std::find_if(all.begin(), all.end(), [&](const Theme &x) { return x.name == name; });
        if (t == all.end())
            throw Error(QStringLiteral("В файле тем нет темы «%1»").arg(name));
        w.themes << *t;
        QList<QJsonObject> things;
        QStringList rows;
        // All the theme's things become rows in the file's order, so there may be more rows than
        // children. `answer` has to number its rows the same way.
        for (const QJsonValue &v : t->things()) {
            things << v.toObject();
            rows << v.toObject()[QStringLiteral("heading")].toString();
        }
        w.things << things;
        p.rows << rows;
    }
    // Done before the sentence is told, since Teller::sentence uses the indices of the headings
    // directly.
    for (const QString &h : headingsOf(clue))
        if (!entityOf(p, h).valid)
            throw Error(QStringLiteral("В файле тем нет «%1»").arg(h));
    p.clues = {clue};
    // With `extreme` off the thing is named even in the first or last row, and with `flip` off a
    // clue of two things starts from its first. The Teller is a temporary, and what it refers to
    // lives until the sentence is returned.
    return Teller(p, w, answer).sentence(clue, false, false);
}

} // namespace puzzle

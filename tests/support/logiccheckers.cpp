// SPDX-License-Identifier: GPL-3.0-or-later
#include "logiccheckers.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <numeric>
#include <queue>
#include <set>
#include <vector>

namespace checkers {

namespace {

// Lets a checker record its reason and leave in one statement. The empty list alone does not prove
// failure, since judgeChoice also gives one when no variant is right; the text in error tells the
// two apart. The pointer is written without a test, so it must not be null.
QStringList fail(QString *error, const QString &what)
{
    *error = what;
    return {};
}

QString lowerFirst(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toLower();
    return s;
}

// the texts of the variants at `rights` (indices from 0)
QStringList judgeChoice(const puzzle::Task &t, const QList<int> &rights)
{
    QStringList out;
    for (int i : rights)
        out << t.variants.value(i);
    return out;
}

// Maps three grammatical forms of a name to one index, so a child named in the nominative in one
// place and in the genitive or instrumental in another compares equal. Callers look names up with
// a default of -1 for a word that is no name. If two entries share a form, the later one wins.
struct People {
    QHash<QString, int> byForm[3]; // nom, gen, ins -> index in the themes file
    explicit People(const puzzle::TaskData &d)
    {
        const QJsonArray names = d.themes[QStringLiteral("names")].toArray();
        for (int i = 0; i < names.size(); ++i) {
            byForm[0].insert(names[i][QStringLiteral("nom")].toString(), i);
            byForm[1].insert(names[i][QStringLiteral("gen")].toString(), i);
            byForm[2].insert(names[i][QStringLiteral("ins")].toString(), i);
        }
    }
};

} // namespace

// A variant is odd when some group holds all the other variants but not it. Take sparrow, crow,
// tit and cat, with birds placed under animals: the first three are in birds and animals, the cat
// only in animals, so birds singles out index 3. Animals holds all four and singles out none.
// Every variant that can be odd is returned, so an ambiguous task shows as more than one answer.
QStringList oddWord(const puzzle::Task &t, const puzzle::TaskData &data, QString *error)
{
    // every group a word is in: its own and those above it
    QHash<QString, QString> parent;
    // Maps each word to the group that lists it directly; a word listed in two groups keeps the
    // last one read.
    QHash<QString, QString> home;
    for (const QJsonValue &g : data.words[QStringLiteral("categories")].toArray()) {
        parent.insert(g[QStringLiteral("id")].toString(), g[QStringLiteral("parent")].toString());
        for (const QJsonValue &w : g[QStringLiteral("words")].toArray())
            home.insert(w.toString(), g[QStringLiteral("id")].toString());
    }
    QList<QSet<QString>> in;
    for (const QString &v : t.variants) {
        // The lookup is case-sensitive, so a variant's capital first letter has to go before it is
        // sought in the words file.
        const QString w = lowerFirst(v);
        if (!home.contains(w))
            return fail(error, QStringLiteral("«%1» is not in the words file").arg(w));
        QSet<QString> groups;
        // Climbs from the word's own group to the top, where the parent id is empty or unknown.
        // The parent links must not form a ring, or the climb would not end.
        for (QString g = home.value(w); !g.isEmpty(); g = parent.value(g))
            groups.insert(g);
        in << groups;
    }
    QSet<QString> everyGroup(parent.keyBegin(), parent.keyEnd());
    QList<int> rights;
    for (int i = 0; i < t.variants.size(); ++i)
        for (const QString &g : std::as_const(everyGroup)) {
            bool others = true;
            for (int j = 0; j < t.variants.size(); ++j)
                others = others && (j == i || in[j].contains(g));
            if (others && !in[i].contains(g)) {
                rights << i;
                // One such group is enough; going on could add the same variant twice.
                break;
            }
        }
    return judgeChoice(t, rights);
}

// Tries every order of the children, keeps those that agree with all the comparisons and collects
// who stands at the asked place. If A is above B and above C, the orders ABC and ACB remain: first
// place gives only A, second gives both B and C, and both are returned. Comparisons that
// contradict each other leave no order, hence an empty result with no error text.
QStringList ordering(const puzzle::Task &t, const puzzle::TaskData &data, QString *error)
{
    const People people(data);
    static const QRegularExpression said(QStringLiteral("^(\\S+) (выше|ниже|старше|младше|бегает быстрее|бегает медленнее) (\\S+)\\.$"));
    static const QStringList more{QStringLiteral("выше"), QStringLiteral("старше"), QStringLiteral("бегает быстрее")};
    QList<int> kids;
    for (const QString &v : t.variants) {
        if (!people.byForm[0].contains(v))
            return fail(error, QStringLiteral("variant «%1» is no name").arg(v));
        kids << people.byForm[0].value(v);
    }
    QList<std::pair<int, int>> above; // (more, less)
    for (const QString &line : t.story) {
        const auto m = said.match(line);
        // Lines that compare nobody, such as the introduction and the question, are passed over;
        // the test for an empty list below catches a story made only of these.
        if (!m.hasMatch())
            continue;
        // The word after a Russian comparative stands in the genitive, so the second name is
        // sought in another form than the first.
        const int a = people.byForm[0].value(m.captured(1), -1), b = people.byForm[1].value(m.captured(3), -1);
        if (a < 0 || b < 0 || !kids.contains(a) || !kids.contains(b))
            return fail(error, QStringLiteral("«%1»: not two children of the story").arg(line));
        // Turns the pair round for "ниже", "младше" and "медленнее", so that the first of a pair
        // is the one with more, whatever the wording.
        above << (more.contains(m.captured(2)) ? std::pair{a, b} : std::pair{b, a});
    }
    if (above.isEmpty())
        return fail(error, QStringLiteral("no comparison in the story"));
    const QString q = t.story.last();
    // Counted from 0. With four children "выше всех" is place 0 and "ниже всех" place 3; second
    // place is 1 counting from the tallest and 2 counting from the shortest. The question must be
    // the last line of the story.
    int place; // from the most
    const int n = int(kids.size());
    if (q.contains(QStringLiteral("всех")))
        place = q.contains(QStringLiteral("выше")) || q.contains(QStringLiteral("старше")) || q.contains(QStringLiteral("быстрее")) ? 0 : n - 1;
    else if (q.contains(QStringLiteral("на втором месте")))
        place = q.contains(QStringLiteral("высокого")) || q.contains(QStringLiteral("старшего")) || q.contains(QStringLiteral("быстрого")) ? 1 : n - 2;
    else
        return fail(error, QStringLiteral("unknown question «%1»").arg(q));
    QList<int> order = kids;
    // next_permutation stops once it wraps round to the sorted order, so starting from any other
    // order would leave some arrangements untried.
    std::sort(order.begin(), order.end());
    QSet<int> asked;
    do {
        bool ok = true;
        for (const auto &[a, b] : std::as_const(above))
            ok = ok && order.indexOf(a) < order.indexOf(b);
        if (ok)
            asked.insert(order[place]);
    } while (std::next_permutation(order.begin(), order.end()));
    QList<int> rights;
    for (int i = 0; i < n; ++i)
        if (asked.contains(kids[i]))
            rights << i;
    return judgeChoice(t, rights);
}

// Supposes in turn that each child did it, counts the true statements and keeps the children for
// whom the count is the one the story gives. Then it holds the explanation to the same reckoning,
// case by case. Two numberings run side by side: statements in the order they are spoken, and
// children in the order of the variants; speaker leads from the first to the second.
QStringList truth(const puzzle::Task &t, const puzzle::TaskData &data, QString *error)
{
    const People people(data);
    static const QRegularExpression said(QStringLiteral("^(\\S+) сказала?: «(.+)»\\.$"));
    QList<int> kids;
    for (const QString &v : t.variants)
        kids << people.byForm[0].value(v, -1);
    if (kids.contains(-1))
        return fail(error, QStringLiteral("a variant is no name"));
    const int n = int(kids.size());
    QList<int> speaker;
    QStringList words;
    // How many told the truth, -1 until a line says so. Stories that count liars are turned round:
    // with three children "солгал только один" gives 2 and "двое из них солгали" gives 1.
    int truthful = -1;
    for (const QString &line : t.story) {
        const auto m = said.match(line);
        if (m.hasMatch()) {
            // A name that is unknown or not among the variants becomes -1 here, because kids is
            // already known to hold no -1; the test after the loop rejects it.
            speaker << int(kids.indexOf(people.byForm[0].value(m.captured(1), -1)));
            words << m.captured(2);
        }
        if (line.contains(QStringLiteral("правду сказал только один")))
            truthful = 1;
        else if (line.contains(QStringLiteral("солгал только один")))
            truthful = n - 1;
        else if (line.contains(QStringLiteral("двое из них сказали правду")))
            truthful = 2;
        else if (line.contains(QStringLiteral("двое из них солгали")))
            truthful = n - 2;
    }
    if (truthful < 0 || speaker.size() != n || speaker.contains(-1))
        return fail(error, QStringLiteral("the story does not say who said what, or how many told the truth"));
    // whether child i's words are true when c did it
    std::function<bool(int, int, int)> holds = [&](int i, int c, int depth) -> bool {
        const QString w = words[i];
        const int me = speaker[i];
        // Children may judge one another's words, so this function can call itself in a ring.
        // There are only n statements, so a chain deeper than n has come back to one of them, and
        // it is cut off as false.
        if (depth > n)
            return false;
        // The two phrases with "я" must be compared before the pattern for names, which would also
        // match them, take "я" for an unknown child and answer the same for every culprit.
        if (w == QStringLiteral("Это не я"))
            return c != me;
        if (w == QStringLiteral("Это я"))
            return c == me;
        static const QRegularExpression other(QStringLiteral("^Это (не )?(\\S+)$"));
        static const QRegularExpression judge(QStringLiteral("^(\\S+) говорит (не)?правду$"));
        if (const auto m = other.match(w); m.hasMatch()) {
            const int who = int(kids.indexOf(people.byForm[0].value(m.captured(2), -1)));
            return m.captured(1).isEmpty() ? c == who : c != who;
        }
        if (const auto m = judge.match(w); m.hasMatch()) {
            // Goes from the name to the child's position and from there to the number of that
            // child's statement, because holds takes a statement number first and a child position
            // second.
            const int who = int(speaker.indexOf(int(kids.indexOf(people.byForm[0].value(m.captured(1), -1)))));
            const bool theirs = who >= 0 && holds(who, c, depth + 1);
            return m.captured(2).isEmpty() ? theirs : !theirs;
        }
        return false;
    };
    QList<int> rights;
    // With A «Это не я», B «Это A», C «Это не я» and one truthful child: if A did it, B and C are
    // right, two in all; if B did it, A and C are right, again two; if C did it, only A is right.
    // So only C is kept.
    for (int c = 0; c < n; ++c) {
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += holds(i, c, 0);
        if (count == truthful)
            rights << c;
    }
    // the explanation's cases: "Если вазу разбил Петя, то правду сказали
    // Ваня и Коля, ..." says of each child who told the truth (or who lied)
    static const QRegularExpression supposed(QStringLiteral("Если .* (\\S+), то (.+?)(, а по условию| — всё сходится)"));
    // The explanation has to suppose every child. A set counts a repeated case once, so its size
    // can be compared with n at the end.
    QSet<int> tried;
    for (const QString &sentence : t.explanation.split(QStringLiteral(". "))) {
        const auto m = supposed.match(sentence);
        if (!m.hasMatch())
            continue;
        const int c = int(kids.indexOf(people.byForm[0].value(m.captured(1), -1)));
        if (c < 0)
            return fail(error, QStringLiteral("the explanation supposes «%1», who is not in the story").arg(m.captured(1)));
        tried.insert(c);
        const QString clause = m.captured(2);
        const bool liars = clause.contains(QStringLiteral("солгал"));
        // Collected as child positions, like truly below, so the two sets can be compared. Words
        // of the clause that are no names, such as "правду" or "и", are looked up as -1 and
        // skipped, and "никто" leaves the set empty.
        QSet<int> named;
        if (clause.contains(QStringLiteral(" все")))
            for (int i = 0; i < n; ++i)
                named.insert(speaker[i]);
        else if (!clause.contains(QStringLiteral("никто")))
            for (const QString &w : clause.split(QRegularExpression(QStringLiteral("[ ,]+"))))
                if (const int who = int(kids.indexOf(people.byForm[0].value(w, -1))); who >= 0)
                    named.insert(who);
        // The children whose words are true, or false if the clause speaks of liars. The sets must
        // be equal, so leaving out a child is as wrong as naming one too many.
        QSet<int> truly;
        for (int i = 0; i < n; ++i)
            if (holds(i, c, 0) != liars)
                truly.insert(speaker[i]);
        if (named != truly)
            return fail(error, QStringLiteral("the explanation says wrongly who %1 if %2 did it").arg(liars ? "lied" : "told the truth", kids.size() > c ? m.captured(1) : QString()));
        // A case may end in "сходится" exactly when the count above kept this child.
        if (m.captured(3).contains(QStringLiteral("сходится")) != rights.contains(c))
            return fail(error, QStringLiteral("the explanation's case «%1» ends wrongly").arg(m.captured(1)));
    }
    if (tried.size() != n)
        return fail(error, QStringLiteral("the explanation tries %1 of %2 children").arg(tried.size()).arg(n));
    return judgeChoice(t, rights);
}

// Tries every way of making the speakers knights or liars, as a mask with bit i set when islander
// i is a knight, and keeps the ways in which each one's words are true exactly when that one is a
// knight. The variants are read as masks of the same kind and compared with what is left. Only
// those who speak count as islanders, numbered in the order of their lines.
QStringList knights(const puzzle::Task &t, const puzzle::TaskData &data, QString *error)
{
    const People people(data);
    static const QRegularExpression said(QStringLiteral("^(\\S+) сказала?: «(.+)»\\.$"));
    QList<int> kids, speakers;
    QStringList words;
    for (const QString &line : t.story)
        if (const auto m = said.match(line); m.hasMatch()) {
            kids << people.byForm[0].value(m.captured(1), -1);
            words << m.captured(2);
        }
    const int n = int(kids.size());
    if (n < 2 || kids.contains(-1))
        return fail(error, QStringLiteral("no islanders speak"));
    // Form 0 serves plain names; form 2, the instrumental, serves the name after "Мы с".
    const auto index = [&](const QString &name, int form) { return int(kids.indexOf(people.byForm[form].value(name, -1))); };
    // whether the words of islander i are true when `knight` says who is a knight
    const auto value = [&](int i, unsigned knight) -> int {
        const auto k = [&](int j) { return bool(knight & (1u << j)); };
        const int count = std::popcount(knight);
        const QString w = words[i];
        static const QRegularExpression is(QStringLiteral("^(\\S+) — (рыцарь|лжец)$"));
        static const QRegularExpression pair(QStringLiteral("^Мы (?:с (\\S+) )?(?:оба|обе) (рыцари|лжецы)$"));
        if (const auto m = is.match(w); m.hasMatch()) {
            const int j = index(m.captured(1), 0);
            // The result has three values: 1 for true, 0 for false and -1 for words that cannot be
            // read, which the caller turns into an error.
            return j < 0 ? -1 : k(j) == (m.captured(2) == QStringLiteral("рыцарь"));
        }
        if (const auto m = pair.match(w); m.hasMatch()) {
            // Without a name, "Мы оба" points to the other islander only when there are two, and 1
            // - i swaps 0 and 1. With more islanders it would be unclear who is meant, so the
            // words count as unknown.
            const int j = m.captured(1).isEmpty() ? (n == 2 ? 1 - i : -1) : index(m.captured(1), 2);
            if (j < 0)
                return -1;
            return m.captured(2) == QStringLiteral("рыцари") ? k(i) && k(j) : !k(i) && !k(j);
        }
        if (w == QStringLiteral("Один из нас рыцарь, а другой — лжец") && n == 2)
            return k(0) != k(1);
        if (w == QStringLiteral("Среди нас ровно один рыцарь"))
            return count == 1;
        if (w == QStringLiteral("Среди нас ровно два рыцаря"))
            return count == 2;
        if (w == QStringLiteral("Мы все лжецы"))
            return count == 0;
        if (w == QStringLiteral("Мы все рыцари"))
            return count == n;
        if (w == QStringLiteral("Среди нас есть лжец"))
            return count < n;
        return -1;
    };
    QList<unsigned> solutions;
    // Say A claims «Мы оба лжецы» and B claims «A — лжец». Mask 0 makes A's words true though A is
    // a liar; masks 1 and 3 make them false though A is a knight. Mask 2 fits both, so B alone is
    // a knight and a variant «Только B», read as 1 << 1, is right.
    for (unsigned m = 0; m < (1u << n); ++m) {
        bool ok = true;
        for (int i = 0; i < n; ++i) {
            const int v = value(i, m);
            if (v < 0)
                return fail(error, QStringLiteral("unknown words «%1»").arg(words[i]));
            // The loop goes on after a mismatch, so words that cannot be read are reported even
            // when the mask is already ruled out.
            ok = ok && bool(v) == bool(m & (1u << i));
        }
        if (ok)
            solutions << m;
    }
    QList<int> rights;
    for (int v = 0; v < t.variants.size(); ++v) {
        const QString text = t.variants[v];
        unsigned set = 0;
        if (text == QStringLiteral("Никто"))
            set = 0;
        else if (text == QStringLiteral("Оба") || text == QStringLiteral("Обе") || text == QStringLiteral("Все трое"))
            set = (1u << n) - 1;
        else
            for (const QString &name : QString(text).remove(QStringLiteral("Только ")).split(QRegularExpression(QStringLiteral(",? и |, ")))) {
                const int j = index(name, 0);
                if (j < 0)
                    return fail(error, QStringLiteral("variant «%1» names no islander").arg(text));
                set |= 1u << j;
            }
        // a variant is right when it says the knights of every way that fits
        if (!solutions.isEmpty() && std::all_of(solutions.begin(), solutions.end(), [&](unsigned s) { return s == set; }))
            rights << v;
    }
    // No way means that the words contradict each other, several mean that they do not settle who
    // is who. Past this point solutions.front() is the one truth the explanation is measured
    // against.
    if (solutions.size() != 1)
        return fail(error, QStringLiteral("%1 ways fit the words").arg(solutions.size()));
    // the explanation: its supposition is wrong, and what it says after
    // "Значит, ..." of who is who (outside the quoted words) is right
    {
        QString plain = t.explanation;
        // Quoted words may be a liar's, so they must not be taken for claims of the explanation
        // itself.
        plain.remove(QRegularExpression(QStringLiteral("«[^»]*»")));
        static const QRegularExpression claim(QStringLiteral("((?:[А-ЯЁ][а-яё]+(?:, | и )?)+) — (рыцар|лжец)"));
        const qsizetype turn = plain.indexOf(QStringLiteral("Значит, "));
        if (!plain.startsWith(QStringLiteral("Пусть ")) || turn < 0)
            return fail(error, QStringLiteral("the explanation does not suppose and turn"));
        for (auto m = claim.globalMatch(plain); m.hasNext();) {
            const auto one = m.next();
            const bool knight = one.captured(2) == QStringLiteral("рыцар");
            // "Пусть " takes six characters, so a claim straight after it starts at position 6,
            // below the bound.
            const bool first = one.capturedStart() < 12; // the supposition
            if (!first && one.capturedStart() < turn)
                continue; // what follows from the wrong supposition
            for (const QString &name : one.captured(1).split(QRegularExpression(QStringLiteral(", | и ")), Qt::SkipEmptyParts)) {
                const int j = index(name, 0);
                // The pattern takes any capitalised words joined by commas, so "Значит, Петя —
                // лжец" is caught from "Значит" on. That word is no islander and is passed over;
                // the claim starts at turn itself and so is still checked.
                if (j < 0)
                    continue;
                const bool is = solutions.front() & (1u << j);
                // The two tests are opposite: the supposition has to be refuted by the solution,
                // while claims after the turn have to agree with it.
                if (first ? is == knight : is != knight)
                    return fail(error, QStringLiteral("the explanation says wrongly that %1 is a %2").arg(name, knight ? "knight" : "liar"));
            }
        }
    }
    return judgeChoice(t, rights);
}

namespace {

// the fewest moves from `start` to a state that `goal` accepts, by a
// breadth-first search over states written as vectors
int fewest(const std::vector<int> &start, const std::function<std::vector<std::vector<int>>(const std::vector<int> &)> &moves,
           const std::function<bool(const std::vector<int> &)> &goal)
{
    // Holds each state's distance from the start, set when the state is first queued. The queue
    // hands states out in order of distance, so the first one that meets the goal has the fewest
    // moves; a start that already meets it gives 0.
    std::map<std::vector<int>, int> seen{{start, 0}};
    std::queue<std::vector<int>> todo;
    todo.push(start);
    while (!todo.empty()) {
        const auto s = todo.front();
        todo.pop();
        if (goal(s))
            return seen[s];
        for (const auto &n : moves(s))
            if (seen.emplace(n, seen[s] + 1).second)
                todo.push(n);
    }
    // Every reachable state was tried and none met the goal. This end is reached only if the
    // states are finite in number, as with jugs of whole litres or people on two banks.
    return -1;
}

// With a tap each jug can also be filled or emptied; without one, liquid is only poured between
// jugs and the total stays the same. Some results equal the state they came from, such as pouring
// from an empty jug; the search drops them as already seen.
std::vector<std::vector<int>> jugMoves(const std::vector<int> &s, const std::vector<int> &cap, bool tap)
{
    std::vector<std::vector<int>> out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (tap) {
            auto f = s;
            f[i] = cap[i];
            out.push_back(f);
            auto e = s;
            e[i] = 0;
            out.push_back(e);
        }
        for (size_t j = 0; j < s.size(); ++j)
            if (i != j) {
                auto p = s;
                // Pouring stops when the source is empty or the target full. With jugs of 3 and 5
                // holding 3 and 4, only 1 fits, which leaves 2 and 5.
                const int d = std::min(s[i], cap[j] - s[j]);
                p[i] -= d;
                p[j] += d;
                out.push_back(p);
            }
    }
    return out;
}

} // namespace

// Recognises the kind of story by its wording, finds the fewest moves by search, and for the
// two-jug and the farmer stories follows the explanation step by step. Unlike the other checkers
// it returns the number itself as text, not the text of a variant. Jugs of 3 and 5 with 4 to
// measure give 6: (0,5), (3,2), (0,2), (2,0), (2,5), (3,4).
QStringList moves(const puzzle::Task &t, const puzzle::TaskData &, QString *error)
{
    const QString story = t.story.join(QLatin1Char(' '));
    int answer = -1;
    static const QRegularExpression two(QStringLiteral("маленький на (\\d+) \\S+ и большой на (\\d+) .*ровно (\\d+) "));
    static const QRegularExpression three(QStringLiteral("Большой кувшин на (\\d+) \\S+ полон молока, а средний на (\\d+) \\S+ и маленький на (\\d+) "));
    if (const auto m = two.match(story); m.hasMatch()) {
        const std::vector<int> cap{m.captured(1).toInt(), m.captured(2).toInt()};
        const int goal = m.captured(3).toInt();
        answer = fewest({0, 0}, [&](const auto &s) { return jugMoves(s, cap, true); },
                        [&](const auto &s) { return s[0] == goal || s[1] == goal; });
    } else if (const auto m = three.match(story); m.hasMatch()) {
        // Nothing is added or poured away here, and the goal is half of the big jug in each of two
        // jugs. Jugs of 8, 5 and 3 go from (8,0,0) to (4,4,0) in 7 pourings.
        const std::vector<int> cap{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
        answer = fewest({cap[0], 0, 0}, [&](const auto &s) { return jugMoves(s, cap, false); },
                        [&](const auto &s) { return std::count(s.begin(), s.end(), cap[0] / 2) == 2; });
    } else if (story.contains(QStringLiteral("Крестьянину"))) {
        // bits: farmer, the eater, the eaten-and-eater, the eaten; a set bit: across
        answer = fewest({0},
                        [](const auto &s) {
                            std::vector<std::vector<int>> out;
                            const int x = s[0], farmer = x & 1;
                            // 0 means that the farmer crosses alone, 1 to 3 name the passenger's
                            // bit. A passenger on the other bank cannot be taken.
                            for (int take = 0; take < 4; ++take) {
                                if (take && ((x >> take) & 1) != farmer)
                                    continue;
                                // Flips the farmer and the passenger together. From 0, taking 2
                                // gives 5, which is allowed; taking 1 gives 3 and leaves the
                                // middle one with the one it eats, so that state is dropped.
                                const int y = x ^ 1 ^ (take ? 1 << take : 0);
                                const int f = y & 1, a = (y >> 1) & 1, b = (y >> 2) & 1, c = (y >> 3) & 1;
                                if ((a == b && b != f) || (b == c && b != f))
                                    continue;
                                out.push_back({y});
                            }
                            return out;
                        },
                        [](const auto &s) { return s[0] == 15; });
    } else if (story.contains(QStringLiteral("двое сыновей"))) {
        const QString before = story.section(QStringLiteral(" и двое сыновей"), 0, 0);
        // Grown-ups are counted by the commas before the sons: "папа, мама и двое сыновей" gives
        // 2.
        const int grown = int(before.split(QStringLiteral(", ")).size());
        // (grown-ups across, children across, boat across)
        answer = fewest({0, 0, 0},
                        [grown](const auto &s) {
                            std::vector<std::vector<int>> out;
                            const int sign = s[2] ? -1 : 1;
                            // Those on the bank where the boat is; only they can board. The boat
                            // carries one grown-up or one or two children, never both kinds. One
                            // grown-up takes 5 crossings: two children over, one back, the
                            // grown-up over, a child back, two children over.
                            const int g = s[2] ? s[0] : grown - s[0], c = s[2] ? s[1] : 2 - s[1];
                            if (g > 0)
                                out.push_back({s[0] + sign, s[1], 1 - s[2]});
                            for (int k = 1; k <= std::min(c, 2); ++k)
                                out.push_back({s[0], s[1] + sign * k, 1 - s[2]});
                            return out;
                        },
                        [grown](const auto &s) { return s[0] == grown && s[1] == 2; });
    } else {
        return fail(error, QStringLiteral("a story the checker does not know"));
    }
    if (answer < 0)
        return fail(error, QStringLiteral("no way at all"));
    // the way the explanation tells: every state one move from the one
    // before, as many moves as the answer
    static const QRegularExpression state(QStringLiteral("\\((\\d+(?: и \\d+)+)\\)"));
    QList<QList<int>> states;
    for (auto m = state.globalMatch(t.explanation); m.hasNext();) {
        QList<int> s;
        for (const QString &v : m.next().captured(1).split(QStringLiteral(" и ")))
            s << v.toInt();
        states << s;
    }
    if (const auto m = two.match(story); m.hasMatch()) {
        const std::vector<int> cap{m.captured(1).toInt(), m.captured(2).toInt()};
        // The explanation writes only the states after each move, so the empty start is added, and
        // a way of answer moves then has answer + 1 states.
        states.prepend({0, 0});
        if (states.size() != answer + 1 || !states.last().contains(m.captured(3).toInt()))
            return fail(error, QStringLiteral("the explanation's way does not reach the goal in %1 moves").arg(answer));
        for (int i = 1; i < states.size(); ++i) {
            const auto next = jugMoves(std::vector<int>(states[i - 1].begin(), states[i - 1].end()), cap, true);
            if (std::find(next.begin(), next.end(), std::vector<int>(states[i].begin(), states[i].end())) == next.end())
                return fail(error, QStringLiteral("the explanation's move %1 is no move").arg(i));
        }
    } else if (story.contains(QStringLiteral("Крестьянину"))) {
        // the explanation's trips: what goes across and what comes back
        static const QRegularExpression who(QStringLiteral("Крестьянину нужно перевезти через реку (.+), (.+) и (.+)\\."));
        // The story must name the three in the order eater, middle one, eaten, since captures 1 to
        // 3 become bits 1 to 3 as in the search.
        const auto names = who.match(t.story.first());
        static const QRegularExpression trip(QStringLiteral("(везёт на тот берег|привозит обратно|возвращается один|плывёт на тот берег один) ?([^.]*?)(?: и |\\.)"));
        // Here a set bit means the starting bank, the reverse of the search. The test for who gets
        // eaten only compares banks with one another, so it works either way.
        int here = 0b1111, trips = 0;
        for (auto m = trip.globalMatch(t.explanation); m.hasNext();) {
            const auto one = m.next();
            // The farmer is in every trip, so bit 0 is set from the start. If no passenger is
            // recognised, moved stays 1, and the wording must then say "один"; a misspelt
            // passenger is caught by this too.
            int moved = 1;
            for (int k = 1; k <= 3; ++k)
                if (one.captured(2).trimmed() == names.captured(k))
                    moved |= 1 << k;
            if (one.captured(1).contains(QStringLiteral("один")) != (moved == 1))
                return fail(error, QStringLiteral("trip %1 is told wrong").arg(trips + 1));
            here ^= moved;
            ++trips;
            const int f = here & 1, a = (here >> 1) & 1, b = (here >> 2) & 1, c = (here >> 3) & 1;
            if ((a == b && b != f) || (b == c && b != f))
                return fail(error, QStringLiteral("after trip %1 someone is eaten").arg(trips));
        }
        if (here != 0 || trips != answer)
            return fail(error, QStringLiteral("the explanation's %1 trips do not bring everyone across").arg(trips));
    }
    return {QString::number(answer)};
}

// Gathers every word that stands to c as b stands to a, under any relation that links a to b, and
// returns the variants among them. If the pairs are cat–kitten and dog–puppy, then "cat : kitten =
// dog : ?" gives puppy. When several relations link a to b, the words of each are accepted, so an
// ambiguous task shows as several answers.
QStringList analogy(const puzzle::Task &t, const puzzle::TaskData &data, QString *error)
{
    static const QRegularExpression line(QStringLiteral("^(.+) : (.+) = (.+) : \\?$"));
    QString a, b, c;
    for (const QString &l : t.story)
        if (const auto m = line.match(l); m.hasMatch()) {
            a = m.captured(1);
            b = m.captured(2);
            c = m.captured(3);
        }
    if (a.isEmpty())
        return fail(error, QStringLiteral("no «a : b = c : ?» line"));
    // the relations that link a to b, and every word they link c to
    QSet<QString> fits;
    for (const QJsonValue &r : data.words[QStringLiteral("relations")].toArray()) {
        // A symmetric relation also holds with its pairs turned round; in the others the order
        // matters, and kitten : cat would not match cat–kitten.
        const bool both = r[QStringLiteral("symmetric")].toBool();
        std::set<std::pair<QString, QString>> links;
        for (const QJsonValue &p : r[QStringLiteral("pairs")].toArray()) {
            links.insert({p[QStringLiteral("a")].toString(), p[QStringLiteral("b")].toString()});
            if (both)
                links.insert({p[QStringLiteral("b")].toString(), p[QStringLiteral("a")].toString()});
        }
        if (!links.count({a, b}))
            continue;
        for (const auto &[x, y] : links)
            if (x == c)
                fits.insert(y);
    }
    QList<int> rights;
    // Variants are compared exactly as written, capitals included, with no lowering of the first
    // letter as in oddWord.
    for (int i = 0; i < t.variants.size(); ++i)
        if (fits.contains(t.variants[i]))
            rights << i;
    return judgeChoice(t, rights);
}

} // namespace checkers

// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of task beyond the grids, made from hundreds of fresh seeds of
// each difficulty and judged by a checker of the test's own that shares no
// code with the kind: brute force over the cases, the rules of a family
// tried one by one. Then the telling of hand-picked cases (plural forms,
// declined names) and every text through hunspell.
#include "support/logiccheckers.h"

#include "puzzle/tasks/counting.h"
#include "puzzle/tasks/forsure.h"
#include "puzzle/tasks/oddnumber.h"
#include "puzzle/tasks/sequence.h"
#include "puzzle/tasks/sets.h"
#include "puzzle/tasks/task.h"
#include "puzzle/tasks/weighing.h"
#include "puzzle/tasks/words.h"
#include "toolkit/error.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>

using puzzle::Grade;
using puzzle::Task;
using puzzle::TaskAnswer;

// Lets a Grade travel in a QVariant, which is how Qt Test keeps the columns of a table.
Q_DECLARE_METATYPE(puzzle::Grade)

namespace {

// Seeds tried for one kind at one difficulty. Each of them makes its task twice, the second time
// to compare.
const int kTasksPerRow = 500;

// A file that can't be opened or parsed gives an empty object and no error here; initTestCase()
// turns that into a failure.
QJsonObject readJson(const QString &name)
{
    QFile f(QStringLiteral(SOURCE_DIR "assets/bank/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Read once at the first call and kept for the whole run, so the generators, the checkers and the
// spelling test work from the same themes and words.
const puzzle::TaskData &data()
{
    static const puzzle::TaskData d{readJson(QStringLiteral("themes.json")), readJson(QStringLiteral("words.json"))};
    return d;
}

// Takes each run of digits as a number, in the order of the text, and leaves signs and words out:
// "3 · 4 = 12" gives 3, 4, 12. Checkers compare this list with the params, so the order in the
// story matters.
QList<qint64> numbersIn(const QString &text)
{
    QList<qint64> out;
    static const QRegularExpression number(QStringLiteral("\\d+"));
    for (auto it = number.globalMatch(text); it.hasNext();)
        out << it.next().captured().toLongLong();
    return out;
}

// "right" counts the variants from 1, hence the minus one. A number out of range gives an empty
// string and no crash.
QString answerOf(const Task &t)
{
    return t.answer == TaskAnswer::Choice ? t.variants.value(t.right - 1) : t.typed;
}

// What is not an array gives an empty list, and an element that is not a number gives 0.
QList<int> intsOf(const QJsonValue &v)
{
    QList<int> out;
    for (const QJsonValue &x : v.toArray())
        out << x.toInt();
    return out;
}

// A checker: every answer that is right under the kind's rules, found
// without the kind's code (for a choice, among the variants; for a typed
// answer, the answers the cases allow), or an error saying what it could
// not read.
using Checker = std::function<QStringList(const Task &, QString *error)>;

// --- number sequences: each rule of the family tried on the shown numbers
// with a variant put after them
bool constantStep(const QList<qint64> &s)
{
    // Compares each step with the first one, beginning at the third number. One or two numbers
    // therefore pass with nothing to compare, and followsARule() has to demand enough of them
    // itself.
    for (qsizetype i = 2; i < s.size(); ++i)
        if (s[i] - s[i - 1] != s[1] - s[0])
            return false;
    return true;
}

// Takes the differences and asks for a constant step among them: 1, 2, 4, 7, 11, 16 gives 1, 2, 3,
// 4, 5. A row with a constant step passes too, its change being 0.
bool constantChangeOfStep(const QList<qint64> &s)
{
    QList<qint64> d;
    for (qsizetype i = 1; i < s.size(); ++i)
        d << s[i] - s[i - 1];
    return constantStep(d);
}

bool constantRatio(const QList<qint64> &s)
{
    // Falling rows are tested by multiplying as well, so no division can round: 81, 27, 9 fits r =
    // 3, since 27 · 3 = 81 and 9 · 3 = 27. Zeros are refused because 0 · r = 0 would fit any
    // ratio.
    for (qint64 r = 2; r <= 10; ++r) {
        bool up = true, down = true;
        for (qsizetype i = 1; i < s.size(); ++i) {
            up = up && s[i - 1] != 0 && s[i - 1] * r == s[i];
            down = down && s[i] != 0 && s[i] * r == s[i - 1];
        }
        if (up || down)
            return true;
    }
    return false;
}

// Splits by position and wants a constant step in both rows: 1, 10, 3, 20, 5, 30, 7, 40 gives 1,
// 3, 5, 7 and 10, 20, 30, 40. Positions count from 0, so "odd" holds the second, the fourth and so
// on.
bool twoRows(const QList<qint64> &s)
{
    QList<qint64> odd, even;
    for (qsizetype i = 0; i < s.size(); ++i)
        (i % 2 ? odd : even) << s[i];
    return constantStep(odd) && constantStep(even);
}

bool repeating(const QList<qint64> &s, qsizetype shown)
{
    // p is the length of the group. It goes up to half of the shown numbers, so that two whole
    // groups are visible, while the comparison also takes in the variant at the end: 1, 2, 3, 1,
    // 2, 3 and then 1 fits p = 3.
    for (qsizetype p = 1; 2 * p <= shown; ++p) {
        bool all = true;
        for (qsizetype i = p; i < s.size(); ++i)
            all = all && s[i] == s[i - p];
        if (all)
            return true;
    }
    return false;
}

// whether the shown numbers, then v, follow one rule the shown numbers
// already make visible (three numbers for a step or a ratio, four for a
// growing step, three in each row, two whole groups)
bool followsARule(const QList<qint64> &shown, qint64 v)
{
    const QList<qint64> s = shown + QList<qint64>{v};
    const qsizetype n = shown.size();
    // The minimums keep chance out. With three shown numbers there is a fourth for any of them
    // that makes the change of step constant, so such a rule could be seen in whatever is shown;
    // the fourth shown number is what confirms it.
    return (n >= 3 && constantStep(s)) || (n >= 4 && constantChangeOfStep(s)) || (n >= 3 && constantRatio(s))
           || (n >= 6 && twoRows(s)) || repeating(s, n);
}

// Collects all the variants that continue the row, not just the first. generated() wants exactly
// one, equal to the task's answer, so a task with two possible continuations fails.
QStringList checkSequence(const Task &t, QString *error)
{
    const QString line = t.story.value(0);
    if (!line.contains(QStringLiteral("…"))) {
        *error = QStringLiteral("no row of numbers in the story");
        return {};
    }
    const QList<qint64> shown = numbersIn(line);
    QStringList right;
    for (const QString &v : t.variants)
        if (followsARule(shown, v.toLongLong()))
            right << v;
    // a wrong variant fits no rule even with one more number to go on
    for (const QString &v : t.variants) {
        // The same rules without their minimums. Take 1, 2, 3, 1, 2 with the variant 3: five shown
        // numbers allow groups of two at most, but with the variant counted as shown the group 1,
        // 2, 3 repeats.
        const QList<qint64> s = shown + QList<qint64>{v.toLongLong()};
        // Such a variant goes into the list with a note, so the comparison in generated() fails
        // and its message tells why.
        if (!right.contains(v) && (constantStep(s) || constantChangeOfStep(s) || constantRatio(s) || twoRows(s) || repeating(s, s.size())))
            right << v + QStringLiteral(" (with one more shown)");
    }
    return right;
}

// --- the odd one out among numbers: every property of the family and its
// opposite; a number alone outside one of them could be the odd one
QStringList checkOddNumber(const Task &t, QString *error)
{
    // Kept in the order of the variants, because the positions gathered in "outside" below are
    // used to look the variants up.
    QList<qint64> numbers;
    for (const QString &v : t.variants) {
        bool ok = false;
        numbers << v.toLongLong(&ok);
        if (!ok)
            *error = QStringLiteral("a variant is not a number: ") + v;
    }
    // The story has to show the same numbers in the same order as the variants.
    if (numbersIn(t.story.value(0)) != numbers)
        *error = QStringLiteral("the story does not show the variants");
    auto digits = [](qint64 n) { return QString::number(n); };
    // Each entry is a yes or no question about one number. The lambdas copy k, length and the
    // digits helper, since they are called after the loops that made them have ended.
    QList<std::function<bool(qint64)>> family;
    for (int k : {2, 3, 4, 5, 6, 9, 10})
        family << [k](qint64 n) { return n % k == 0; };
    for (int length : {1, 2, 3})
        family << [=](qint64 n) { return digits(n).size() == length; };
    // All digits the same, as in 77. A single digit is left out, or every one-digit number would
    // have this property.
    family << [=](qint64 n) { const QString d = digits(n); return d.size() > 1 && d.count(d[0]) == d.size(); };
    // Digits strictly rising from left to right: 147 has the property, 144 and a single digit do
    // not.
    family << [=](qint64 n) {
        const QString d = digits(n);
        for (qsizetype i = 1; i < d.size(); ++i)
            if (d[i] <= d[i - 1])
                return false;
        return d.size() > 1;
    };
    // The mirror of the property before it: digits strictly falling, as in 741.
    family << [=](qint64 n) {
        const QString d = digits(n);
        for (qsizetype i = 1; i < d.size(); ++i)
            if (d[i] >= d[i - 1])
                return false;
        return d.size() > 1;
    };
    QStringList odd;
    for (const auto &property : family)
        for (bool holds : {true, false}) {
            // The positions of the numbers that break the property, or with holds = false, of
            // those that have it. For 3, 5, 8, 7, 9 and divisibility by 2 the second pass leaves 8
            // alone outside.
            QList<int> outside;
            for (int i = 0; i < numbers.size(); ++i)
                if (property(numbers[i]) != holds)
                    outside << i;
            // A number singled out by several properties is listed once. If two properties single
            // out different numbers, both are listed, and generated() fails the task as having
            // more than one answer.
            if (outside.size() == 1 && !odd.contains(t.variants[outside[0]]))
                odd << t.variants[outside[0]];
        }
    return odd;
}

// --- for sure without looking: every handful that can be drawn; the answer
// is one more than the largest handful that misses the goal
QStringList checkForSure(const Task &t, QString *error)
{
    // The checker works from the numbers in the params and makes sure that the story tells the
    // same ones. The colour must be a valid position in the counts even for goals that do not use
    // it.
    const QList<int> counts = intsOf(t.params[QStringLiteral("counts")]);
    const QString goal = t.params[QStringLiteral("goal")].toString();
    const int colour = t.params[QStringLiteral("colour")].toInt();
    if (counts.size() < 2 || colour < 0 || colour >= counts.size()) {
        *error = QStringLiteral("no counts");
        return {};
    }
    QList<qint64> told = numbersIn(t.story.value(0));
    if (told != QList<qint64>(counts.begin(), counts.end()))
        *error = QStringLiteral("the story tells other counts");
    // How many things of each colour are in the handful, beginning with none. The loop goes
    // through all combinations from 0 up to counts[i]: 2 · 3 · 6 = 36 handfuls for the counts 1,
    // 2, 5.
    QList<int> x(counts.size(), 0);
    int largestMiss = -1;
    while (true) {
        int sum = 0, colours = 0;
        bool pair = false, three = false, each = true;
        for (int i = 0; i < x.size(); ++i) {
            sum += x[i];
            colours += x[i] > 0;
            pair = pair || x[i] >= 2;
            three = three || x[i] >= 3;
            each = each && x[i] > 0;
        }
        // Whether this handful reaches the goal. "oneof" and "twoof" look at the asked colour
        // alone, the other goals at the whole handful.
        bool got = false;
        if (goal == QLatin1String("pair"))
            got = pair;
        else if (goal == QLatin1String("three"))
            got = three;
        else if (goal == QLatin1String("oneof"))
            got = x[colour] >= 1;
        else if (goal == QLatin1String("twoof"))
            got = x[colour] >= 2;
        else if (goal == QLatin1String("different"))
            got = colours >= 2;
        else if (goal == QLatin1String("each"))
            got = each;
        else
            *error = QStringLiteral("unknown goal ") + goal;
        // The largest unlucky handful decides. For the counts 1, 2, 5 and the goal "pair" it is
        // one of each colour, 3 things, so the answer is 4. The empty handful misses all these
        // goals, so largestMiss is at least 0 after the first step.
        if (!got)
            largestMiss = std::max(largestMiss, sum);
        int i = 0;
        // Counts like an odometer: colours that are at their full number go back to 0 and the next
        // one goes up. When all of them were full, i reaches the end and the last handful has been
        // seen.
        while (i < x.size() && x[i] == counts[i])
            x[i++] = 0;
        if (i == x.size())
            break;
        ++x[i];
    }
    int total = 0;
    for (int c : counts)
        total += c;
    // When even everything together misses the goal, one more than the largest miss is more than
    // there is. The empty list then can't match the task's answer.
    if (largestMiss + 1 > total)
        return {}; // no handful is sure
    return {QString::number(largestMiss + 1)};
}

// --- sets: every way to fill the four parts of two circles that agrees with
// what the story gives; the asked number must come out the same in all
QStringList checkSets(const Task &t, QString *error)
{
    // "given" holds the numbers the story tells under their keys, and "ask" is the key of the
    // number that is asked for.
    const QJsonObject given = t.params[QStringLiteral("given")].toObject();
    const QString ask = t.params[QStringLiteral("ask")].toString();
    if (given.isEmpty()) {
        *error = QStringLiteral("nothing given");
        return {};
    }
    // The search limit: the parts are tried from 0 up to the largest given number.
    int bound = 0;
    for (auto it = given.begin(); it != given.end(); ++it) {
        bound = std::max(bound, it.value().toInt());
        // A given number has to be found somewhere in the story, but a zero may go without a
        // digit.
        if (!numbersIn(t.story.join(QLatin1Char(' '))).contains(it.value().toInt()) && it.value().toInt() != 0)
            *error = QStringLiteral("the story does not tell ") + it.key();
    }
    QSet<int> answers;
    // A key that is not given agrees with any value, so the calls below limit just what the story
    // really tells.
    auto agrees = [&](const char *key, int value) {
        return !given.contains(QLatin1String(key)) || given[QLatin1String(key)].toInt() == value;
    };
    const bool totalGiven = given.contains(QLatin1String("total"));
    for (int onlyA = 0; onlyA <= bound; ++onlyA)
        for (int onlyB = 0; onlyB <= bound; ++onlyB)
            for (int both = 0; both <= bound; ++both) {
                // a given total leaves one count for those who do neither
                const int first = totalGiven ? given[QLatin1String("total")].toInt() - onlyA - onlyB - both : 0;
                // With a total the loop runs once: 25 − 10 − 7 − 5 leaves 3 for "neither". When
                // the three parts already exceed the total, that count is negative and is skipped
                // below. Without a total all values up to the bound are tried.
                for (int neither = first; neither <= (totalGiven ? first : bound); ++neither) {
                    const int total = onlyA + onlyB + both + neither;
                    if (neither < 0 || !agrees("total", total) || !agrees("a", onlyA + both) || !agrees("b", onlyB + both)
                        || !agrees("both", both) || !agrees("neither", neither) || !agrees("onlyA", onlyA))
                        continue;
                    // The numbers a question may ask for. A key outside this table is an error,
                    // not a silent 0.
                    const QHash<QString, int> parts{{QStringLiteral("total"), total}, {QStringLiteral("a"), onlyA + both},
                                                    {QStringLiteral("onlyA"), onlyA},  {QStringLiteral("both"), both},
                                                    {QStringLiteral("neither"), neither}};
                    if (!parts.contains(ask))
                        *error = QStringLiteral("unknown question ") + ask;
                    // Only different values are kept. Two of them mean that the story does not
                    // settle the question, none that its numbers contradict each other; either way
                    // the comparison in generated() fails.
                    answers << parts.value(ask);
                }
            }
    QStringList out;
    for (int a : answers)
        out << QString::number(a);
    return out;
}

// --- weighings: the fewest weighings by trying every first weighing (k
// against k) and the worst of its three outcomes
int fewestWeighings(int n)
{
    // memo[n] is the fewest weighings for n things of which one differs in a known direction. None
    // or one thing needs no weighing. The list stays between calls and is filled from small to
    // large, so the smaller counts are ready when a larger one needs them.
    static QList<int> memo{0, 0};
    while (memo.size() <= n) {
        const int m = int(memo.size());
        int best = m;
        // With k things on each pan the odd one is among k when a pan moves, or among the m − 2k
        // left aside when they balance. For 9 and k = 3 both are 3, which gives 2 weighings. For
        // 10 and k = 3 the rest is 4, which needs 2 more, so 3 in all.
        for (int k = 1; 2 * k <= m; ++k)
            best = std::min(best, 1 + std::max(memo[k], memo[m - 2 * k]));
        memo << best;
    }
    return memo[n];
}

// Two questions are known: the fewest weighings for a count of things, and the most things for a
// number of weighings. The second is answered by searching with the first.
QStringList checkWeighing(const Task &t, QString *error)
{
    const QString ask = t.params[QStringLiteral("ask")].toString();
    const QString story = t.story.join(QLatin1Char(' '));
    if (ask == QLatin1String("fewest")) {
        const int n = t.params[QStringLiteral("items")].toInt();
        // The count of things has to be the first number in the story.
        if (numbersIn(story).value(0) != n)
            *error = QStringLiteral("the story tells another count");
        return {QString::number(fewestWeighings(n))};
    }
    if (ask == QLatin1String("most")) {
        const int k = t.params[QStringLiteral("weighings")].toInt();
        if (!numbersIn(story).contains(k))
            *error = QStringLiteral("the story does not tell the weighings");
        int most = 0;
        // Keeps the last count that can be done in k weighings: 81 for 4, 243 for 5. The search
        // stops at 300, so it covers up to 5 weighings; a kind that asks for more would need a
        // higher limit.
        for (int n = 1; n <= 300; ++n)
            if (fewestWeighings(n) <= k)
                most = n;
        return {QString::number(most)};
    }
    *error = QStringLiteral("unknown question ") + ask;
    return {};
}

// --- counting: every outfit, order, pair or number written out and counted
QStringList checkCounting(const Task &t, QString *error)
{
    const QString rule = t.params[QStringLiteral("rule")].toString();
    const QString story = t.story.join(QLatin1Char(' '));
    const int n = t.params[QStringLiteral("n")].toInt();
    // the people a story names, for the rules of people
    int named = 0;
    // Counts the people whose name stands in the story in the nominative. The Unicode option makes
    // \b treat Cyrillic as letters, so «Оля» is not found inside «Коля».
    for (const puzzle::Person &p : puzzle::peopleOf(data()))
        named += story.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(p.nom), QRegularExpression::UseUnicodePropertiesOption))
                     ? 1
                     : 0;
    long count = 0;
    if (rule == QLatin1String("outfits")) {
        const QList<int> sizes = intsOf(t.params[QStringLiteral("sizes")]);
        if (numbersIn(story) != QList<qint64>(sizes.begin(), sizes.end()))
            *error = QStringLiteral("the story tells other numbers of clothes");
        // One position for each sort of clothes, counted like the handfuls in checkForSure(), but
        // from 0 to size − 1, since one of each sort is put on. Sizes 3 and 4 give 12.
        QList<int> pick(sizes.size(), 0);
        while (true) {
            ++count;
            int i = 0;
            while (i < pick.size() && pick[i] == sizes[i] - 1)
                pick[i++] = 0;
            if (i == pick.size())
                break;
            ++pick[i];
        }
    } else if (rule == QLatin1String("lineup")) {
        if (named != n)
            *error = QStringLiteral("the story names %1 people, not %2").arg(named).arg(n);
        // next_permutation() goes on from the present order to the last one, so the list has to
        // start sorted for all orders to be seen. The first order is counted before the first
        // call: 3 people give 6.
        QList<int> order;
        for (int i = 0; i < n; ++i)
            order << i;
        do
            ++count;
        while (std::next_permutation(order.begin(), order.end()));
    } else if (rule == QLatin1String("handshakes") || rule == QLatin1String("pairs") || rule == QLatin1String("games")
               || rule == QLatin1String("captain")) {
        // In "pairs" the people are named, so the names are counted; the other three rules tell
        // the number in digits.
        if (rule == QLatin1String("pairs") ? named != n : !numbersIn(story).contains(n))
            *error = QStringLiteral("the story does not tell %1").arg(n);
        // For a captain the two places differ, so (i, j) and (j, i) both count; in the other rules
        // they are the same pair and i < j counts it once. For 11 that is 110 against 55.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                count += rule == QLatin1String("captain") ? i != j : i < j;
    } else if (rule == QLatin1String("numbers")) {
        const QList<int> digits = intsOf(t.params[QStringLiteral("digits")]);
        const bool repeat = t.params[QStringLiteral("repeat")].toBool();
        if (numbersIn(story) != QList<qint64>(digits.begin(), digits.end()))
            *error = QStringLiteral("the story tells other digits");
        // Starting at 10 keeps 0 out of the first place. The digits 0, 3, 5 without repeating give
        // 30, 35, 50 and 53, so 4.
        for (int v = 10; v <= 99; ++v)
            count += digits.contains(v / 10) && digits.contains(v % 10) && (repeat || v / 10 != v % 10);
    } else if (rule == QLatin1String("flags")) {
        // Ordered choices of three different colours: 24 for n = 4, and 0 when there are fewer
        // than three.
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b)
                for (int c = 0; c < n; ++c)
                    count += a != b && b != c && a != c;
    } else {
        *error = QStringLiteral("unknown rule ") + rule;
    }
    // After an unknown rule this is 0, but generated() looks at the error first.
    return {QString::number(count)};
}

// a checker of the word and reasoning kinds (tests/support/logiccheckers),
// which reads the words and themes files as well
Checker judged(QStringList (*check)(const Task &, const puzzle::TaskData &, QString *))
{
    // Wraps a checker that also wants the data into the common shape. data() is called when the
    // check runs, not when the table is built.
    return [check](const Task &t, QString *error) { return check(t, data(), error); };
}

// kind id -> its checker
const QHash<QString, Checker> &kindCheckers()
{
    // The key is the id that puzzle::taskKinds() gives. A kind added there needs an entry here, or
    // registry() and generated() fail for it.
    static const QHash<QString, Checker> table{
        {QStringLiteral("oddword"), judged(checkers::oddWord)},
        {QStringLiteral("ordering"), judged(checkers::ordering)},
        {QStringLiteral("truth"), judged(checkers::truth)},
        {QStringLiteral("knights"), judged(checkers::knights)},
        {QStringLiteral("moves"), judged(checkers::moves)},
        {QStringLiteral("analogy"), judged(checkers::analogy)},
        {QStringLiteral("sequence"), checkSequence},
        {QStringLiteral("oddnumber"), checkOddNumber},
        {QStringLiteral("forsure"), checkForSure},
        {QStringLiteral("sets"), checkSets},
        {QStringLiteral("weighing"), checkWeighing},
        {QStringLiteral("counting"), checkCounting},
    };
    return table;
}

// Splits at the spaces after a full stop, an exclamation or a question mark. The lookbehind leaves
// the mark with its sentence, and a dot with no space after it does not split.
QStringList sentencesOf(const QString &text)
{
    static const QRegularExpression end(QStringLiteral("(?<=[.!?])\\s+"));
    return text.trimmed().split(end, Qt::SkipEmptyParts);
}

// what is wrong with the shape of a task (empty when nothing)
QString shapeProblem(const Task &t, const puzzle::TaskKind &kind, Grade grade)
{
    if (t.kind != kind.id || t.grade != grade || t.answer != kind.answer)
        return QStringLiteral("kind, grade or answer type is not the one asked");
    if (t.story.isEmpty() || std::any_of(t.story.begin(), t.story.end(), [](const QString &l) { return l.trimmed().isEmpty(); }))
        return QStringLiteral("an empty story line");
    if (t.hint.trimmed().isEmpty() || t.explanation.trimmed().isEmpty())
        return QStringLiteral("no hint or no explanation");
    if (t.answer == TaskAnswer::Choice) {
        if (t.variants.size() < 2 || t.variants.size() > 8)
            return QStringLiteral("%1 variants").arg(t.variants.size());
        // The set drops repeated variants, so a difference in size means that one stands there
        // twice.
        if (QSet<QString>(t.variants.begin(), t.variants.end()).size() != t.variants.size())
            return QStringLiteral("a variant twice");
        if (t.right < 1 || t.right > t.variants.size())
            return QStringLiteral("the right variant %1 is out of range").arg(t.right);
    } else if (t.typed.trimmed().isEmpty() || !t.variants.isEmpty()) {
        return QStringLiteral("a typed task without its answer, or with variants");
    }
    const QStringList sentences = sentencesOf(t.explanation);
    if (sentences.size() < 2 || sentences.size() > 6)
        return QStringLiteral("%1 sentences in the explanation").arg(sentences.size());
    const QString answer = answerOf(t);
    bool numeric = false;
    answer.toLongLong(&numeric);
    if (numeric) {
        // The last number of the last sentence has to be the answer: «Значит, нарядов 3 · 4 = 12.»
        // ends at 12. Words may follow the number. A sentence without numbers gives −1 here.
        if (numbersIn(sentences.back()).value(numbersIn(sentences.back()).size() - 1, -1) != answer.toLongLong())
            return QStringLiteral("the explanation does not end at the answer %1").arg(answer);
    } else if (!sentences.back().contains(answer, Qt::CaseInsensitive)) {
        // An answer in words has to stand somewhere in the last sentence, with capitals ignored,
        // since it may begin a sentence in one place and not in the other.
        return QStringLiteral("the explanation does not end at the answer %1").arg(answer);
    }
    if (t.effort <= 0)
        return QStringLiteral("no effort");
    return {};
}

QString told(const Task &t)
{
    // All the values go into one arg() call, which replaces the marks in a single pass, so a
    // percent sign with a digit inside a task's text is left alone.
    return QStringLiteral("story: %1\nvariants: %2 (right %3), typed: %4\nhint: %5\nexplanation: %6\nparams: %7")
        .arg(t.story.join(QStringLiteral(" / ")), t.variants.join(QStringLiteral(", ")), QString::number(t.right), t.typed,
             t.hint, t.explanation, QString::fromUtf8(QJsonDocument(t.params).toJson(QJsonDocument::Compact)));
}

// Compares field by field, so a field added to Task has to be added here too. Otherwise two tasks
// from one seed could differ in it without being noticed.
bool same(const Task &a, const Task &b)
{
    return a.kind == b.kind && a.grade == b.grade && a.story == b.story && a.answer == b.answer && a.variants == b.variants
           && a.right == b.right && a.typed == b.typed && a.hint == b.hint && a.explanation == b.explanation
           && a.params == b.params && a.effort == b.effort;
}

// words hunspell does not know, less the project's allowed names and every
// form of the themes file's names (which that file answers for)
QStringList misspelled(const QSet<QString> &words)
{
    // Names are allowed in all six cases, so a declined name in a story is not reported.
    QSet<QString> allowed;
    for (const puzzle::Person &p : puzzle::peopleOf(data()))
        allowed << p.nom << p.gen << p.dat << p.acc << p.ins << p.prep;
    // One word to a line, with anything after # taken as a remark. Without the file just the names
    // are allowed.
    QFile f(QStringLiteral(SOURCE_DIR "tests/checks/spelling-allow.txt"));
    if (f.open(QIODevice::ReadOnly))
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
            if (const QString w = line.section(QLatin1Char('#'), 0, 0).trimmed(); !w.isEmpty())
                allowed << w;
    QProcess hunspell;
    // With -l hunspell prints only the words it does not know, one on a line.
    hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-d"), QStringLiteral("ru_RU"), QStringLiteral("-l")});
    // A missing hunspell comes back as if it were a bad word, so the test fails instead of passing
    // with nothing checked.
    if (!hunspell.waitForStarted())
        return {QStringLiteral("(hunspell does not start)")};
    hunspell.write(QStringList(words.begin(), words.end()).join(QLatin1Char('\n')).toUtf8());
    // Tells hunspell that the input is over; without it the program would wait for more words and
    // not finish.
    hunspell.closeWriteChannel();
    hunspell.waitForFinished(60000);
    QStringList out;
    for (const QString &w : QString::fromUtf8(hunspell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!allowed.contains(w) && w.size() > 1)
            out << w;
    return out;
}

void addWords(QSet<QString> *words, const Task &t)
{
    // Russian words, with hyphens inside a word kept. Ё and ё are named apart because in Unicode
    // they lie outside the range from А to я.
    static const QRegularExpression word(QStringLiteral("[А-Яа-яЁё]+(?:-[А-Яа-яЁё]+)*"));
    for (const QString &text : t.story + t.variants + QStringList{t.typed, t.hint, t.explanation})
        for (auto it = word.globalMatch(text); it.hasNext();)
            *words << it.next().captured();
}

} // namespace

// Qt Test runs initTestCase() first and skips the other tests when it fails. generated() judges
// what random seeds give, while the later tests hold fixed cases against exact wording.
class TstTasks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void registry();
    void generated_data();
    void generated();
    void typedAsChoice();
    void pluralForms_data();
    void pluralForms();
    void inWords_data();
    void inWords();
    void people();
    void telling_data();
    void telling();
};

void TstTasks::initTestCase()
{
    // readJson() gives an empty object for a file it can't read, and the later tests would then
    // fail in ways harder to understand.
    QVERIFY2(!data().themes.isEmpty(), "the themes file is read");
}

// Holds the list of kinds to what the other tests rely on: ids used once, something to make tasks
// with, and a checker for each kind.
void TstTasks::registry()
{
    QSet<QString> ids;
    for (const puzzle::TaskKind &k : puzzle::taskKinds()) {
        QVERIFY2(!ids.contains(k.id), qPrintable(k.id));
        ids << k.id;
        QVERIFY(!k.name.isEmpty());
        QVERIFY2(k.age >= 6 && k.age <= 14, qPrintable(k.id));
        QVERIFY(bool(k.make));
        // Compares addresses: the lookup has to give the very entry of the list and not a copy.
        QCOMPARE(puzzle::taskKind(k.id), &k);
        QVERIFY2(kindCheckers().contains(k.id), qPrintable(QStringLiteral("no checker for ") + k.id));
    }
    // A floor, so that a list that has shrunk or is empty does not pass just because the loop had
    // little to do.
    QVERIFY(ids.size() >= 6);
    QCOMPARE(puzzle::taskKind(QStringLiteral("no such kind")), nullptr);
}

// One row for each kind at each of the three difficulties, named after both, so that a single one
// can be run from the command line.
void TstTasks::generated_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Grade>("grade");
    for (const puzzle::TaskKind &k : puzzle::taskKinds())
        for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard})
            QTest::newRow(qPrintable(k.id + QLatin1Char(' ') + puzzle::gradeName(g))) << k.id << g;
}

void TstTasks::generated()
{
    QFETCH(QString, kind);
    QFETCH(Grade, grade);
    const puzzle::TaskKind *k = puzzle::taskKind(kind);
    QVERIFY(k);
    // value() gives an empty function for an unknown kind, and calling that would throw; the next
    // line stops the test before.
    const Checker check = kindCheckers().value(kind);
    QVERIFY2(bool(check), "the kind has a checker");
    // fresh seeds each run; MYSLEBOR_TASK_SEED repeats a run that failed
    const quint32 base = qEnvironmentVariableIsSet("MYSLEBOR_TASK_SEED")
                             ? quint32(qEnvironmentVariableIntValue("MYSLEBOR_TASK_SEED"))
                             : QRandomGenerator::global()->generate();
    QSet<QString> words;
    QHash<QString, Grade> gradeOfParams;
    QSet<QString> stories;
    for (int i = 0; i < kTasksPerRow; ++i) {
        // Unsigned addition wraps round to 0 past the largest value, so any base will do.
        const quint32 seed = base + quint32(i);
        // Names both the seed that failed and the base to set for repeating the run.
        const QString where = QStringLiteral("seed %1 (MYSLEBOR_TASK_SEED=%2): ").arg(seed).arg(base);
        Task t;
        try {
            t = k->make(data(), grade, seed);
        } catch (const toolkit::Error &e) {
            QFAIL(qPrintable(where + e.text()));
        }
        // The task has to depend on the data, the difficulty and the seed alone. A second call
        // that differs means that some other state or randomness gets in.
        QVERIFY2(same(t, k->make(data(), grade, seed)), qPrintable(where + QStringLiteral("the same seed, another task")));
        const QString problem = shapeProblem(t, *k, grade);
        QVERIFY2(problem.isEmpty(), qPrintable(where + problem + QLatin1Char('\n') + told(t)));
        QString error;
        const QStringList right = check(t, &error);
        // The error is looked at before the answers, since a checker that could not read the task
        // may return an empty or a meaningless list.
        QVERIFY2(error.isEmpty(), qPrintable(where + error + QLatin1Char('\n') + told(t)));
        // The lists must be equal, so this fails when the checker finds another answer, none, or a
        // second one beside the right one.
        QVERIFY2(right == QStringList{answerOf(t)},
                 qPrintable(where + QStringLiteral("right by the checker: %1\n").arg(right.join(QStringLiteral(", "))) + told(t)));
        const QString params = QString::fromUtf8(QJsonDocument(t.params).toJson(QJsonDocument::Compact));
        QVERIFY2(!t.params.isEmpty(), qPrintable(where + QStringLiteral("no params")));
        // The compact JSON serves as the key. QJsonObject keeps its keys sorted, so equal params
        // give equal text.
        gradeOfParams.insert(params, grade);
        // The variants are part of what counts as different, since in some tasks the story stays
        // the same and the variants change.
        stories << t.story.join(QLatin1Char('\n')) + t.variants.join(QLatin1Char('\n'));
        addWords(&words, t);
    }
    // many different tasks, not a few again and again
    QVERIFY2(stories.size() >= 20, qPrintable(QStringLiteral("%1 different stories").arg(stories.size())));
    // the params of one difficulty are not those of another
    for (Grade other : {Grade::Easy, Grade::Medium, Grade::Hard}) {
        if (other == grade)
            continue;
        // Makes the first 100 tasks of each other difficulty from the same base and looks for
        // their params among those of this row. Sharing one set of params would mean that the
        // difficulties overlap.
        for (int i = 0; i < 100; ++i) {
            const Task t = k->make(data(), other, base + quint32(i));
            const QString params = QString::fromUtf8(QJsonDocument(t.params).toJson(QJsonDocument::Compact));
            QVERIFY2(!gradeOfParams.contains(params),
                     qPrintable(QStringLiteral("params %1 in two difficulties").arg(params)));
        }
    }
    // The words of all the tasks are checked together, so hunspell runs once for the row and not
    // once for each task.
    const QStringList bad = misspelled(words);
    QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("unknown words: ") + bad.join(QStringLiteral(", "))));
}

void TstTasks::typedAsChoice()
{
    // every typed kind asked with variants, as Level 1 asks: one right variant, the typed answer
    int asked = 0;
    // Fixed seeds from 1 to 100, unlike generated(), so this test gives the same result each time.
    for (const puzzle::TaskKind &k : puzzle::taskKinds()) {
        if (k.answer != TaskAnswer::Typed)
            continue;
        for (Grade g : {Grade::Easy, Grade::Medium, Grade::Hard})
            for (quint32 seed = 1; seed <= 100; ++seed) {
                const Task typed = k.make(data(), g, seed);
                const Task t = puzzle::asChoice(typed);
                const QString where = k.id + QStringLiteral(" seed %1: ").arg(seed) + told(t);
                QCOMPARE(t.answer, TaskAnswer::Choice);
                QVERIFY2(t.variants.size() >= 3 && t.variants.size() <= 8, qPrintable(where));
                QCOMPARE(QSet<QString>(t.variants.begin(), t.variants.end()).size(), t.variants.size());
                // The typed answer stands among the variants once, and "right" points at it.
                // Together with the check for repeats this leaves a single right choice.
                QCOMPARE(t.variants.count(typed.typed), 1);
                QCOMPARE(t.variants.value(t.right - 1), typed.typed);
                // The request to write the answer has to go from the story, because now a variant
                // is picked.
                QVERIFY2(!t.story.join(QLatin1Char(' ')).contains(QStringLiteral("Напиши ответ")), qPrintable(where));
                QCOMPARE(t.explanation, typed.explanation);
                // Asked twice about one task, asChoice() has to give the same variants in the same
                // order.
                QVERIFY(same(t, puzzle::asChoice(typed)));
                ++asked;
            }
    }
    // 900 is three kinds by three difficulties by 100 seeds, so at least three typed kinds must
    // have been met in the loop.
    QVERIFY(asked >= 900);
    // a typed answer that is no number cannot be asked so
    Task word;
    word.answer = TaskAnswer::Typed;
    word.typed = QStringLiteral("Лук");
    QVERIFY_THROWS_EXCEPTION(toolkit::Error, puzzle::asChoice(word));
}

// The last digit picks the form, unless the last two are 11 to 14: 21 is «литр» and 22 «литра»,
// but 11, 12, 111 and 112 take «литров». Zero goes with the many, and −1 is told like 1.
void TstTasks::pluralForms_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    const QList<std::pair<qint64, const char *>> rows{
        {0, "0 литров"},     {1, "1 литр"},       {2, "2 литра"},      {4, "4 литра"},   {5, "5 литров"},
        {11, "11 литров"},   {12, "12 литров"},   {14, "14 литров"},   {21, "21 литр"},  {22, "22 литра"},
        {25, "25 литров"},   {101, "101 литр"},   {111, "111 литров"}, {112, "112 литров"}, {1001, "1001 литр"},
        {-1, "-1 литр"},
    };
    // The expected text is also the name of the row.
    for (const auto &[n, text] : rows)
        QTest::newRow(text) << n << QString::fromUtf8(text);
}

void TstTasks::pluralForms()
{
    QFETCH(qint64, n);
    QFETCH(QString, text);
    // The forms go in the order for 1, for 2 to 4, and for 5 and more.
    QCOMPARE(puzzle::counted(n, QStringLiteral("литр"), QStringLiteral("литра"), QStringLiteral("литров")), text);
}

// The gender is a number here, turned into puzzle::Gender in the test: 0, 1 and 2 stand for
// masculine, feminine and neuter, so the rows depend on the order of that enum. It changes the
// words for 1 and 2 at the end of a number, as in «двадцать одна», but not 12 or 312.
void TstTasks::inWords_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("gender");
    QTest::addColumn<QString>("words");
    QTest::newRow("0") << 0 << 0 << QStringLiteral("ноль");
    QTest::newRow("1 m") << 1 << 0 << QStringLiteral("один");
    QTest::newRow("1 f") << 1 << 1 << QStringLiteral("одна");
    QTest::newRow("1 n") << 1 << 2 << QStringLiteral("одно");
    QTest::newRow("2 f") << 2 << 1 << QStringLiteral("две");
    QTest::newRow("12") << 12 << 1 << QStringLiteral("двенадцать");
    QTest::newRow("21 f") << 21 << 1 << QStringLiteral("двадцать одна");
    QTest::newRow("40") << 40 << 0 << QStringLiteral("сорок");
    QTest::newRow("105") << 105 << 0 << QStringLiteral("сто пять");
    QTest::newRow("999") << 999 << 0 << QStringLiteral("девятьсот девяносто девять");
    QTest::newRow("312 f") << 312 << 1 << QStringLiteral("триста двенадцать");
    QTest::newRow("242 f") << 242 << 1 << QStringLiteral("двести сорок две");
}

void TstTasks::inWords()
{
    QFETCH(int, n);
    QFETCH(int, gender);
    QFETCH(QString, words);
    QCOMPARE(puzzle::inWords(n, puzzle::Gender(gender)), words);
}

void TstTasks::people()
{
    // the forms the themes file leaves out, made from the name's ending
    QHash<QString, puzzle::Person> byName;
    // Keyed by the nominative, the form that the rows below begin with.
    for (const puzzle::Person &p : puzzle::peopleOf(data()))
        byName.insert(p.nom, p);
    // The endings behave differently: а becomes у, я becomes ю, and a consonant takes а; the last
    // form ends in е for all of these. «Илья» is a boy's name declined by its я, so the ending
    // decides and not the gender.
    const QList<QStringList> rows{
        // nom, acc, prep
        {QStringLiteral("Маша"), QStringLiteral("Машу"), QStringLiteral("Маше")},
        {QStringLiteral("Коля"), QStringLiteral("Колю"), QStringLiteral("Коле")},
        {QStringLiteral("Егор"), QStringLiteral("Егора"), QStringLiteral("Егоре")},
        {QStringLiteral("Илья"), QStringLiteral("Илью"), QStringLiteral("Илье")},
        {QStringLiteral("Артём"), QStringLiteral("Артёма"), QStringLiteral("Артёме")},
    };
    for (const QStringList &r : rows) {
        // Checked before byName[...], which would otherwise put in an empty person and hide that
        // the name is gone.
        QVERIFY2(byName.contains(r[0]), qPrintable(r[0]));
        QCOMPARE(byName[r[0]].acc, r[1]);
        QCOMPARE(byName[r[0]].prep, r[2]);
    }
    QVERIFY(byName[QStringLiteral("Маша")].girl);
    QVERIFY(!byName[QStringLiteral("Егор")].girl);
    // One name stands alone, while in a longer list «и» replaces the last comma.
    QCOMPARE(puzzle::listed({QStringLiteral("Аня")}), QStringLiteral("Аня"));
    QCOMPARE(puzzle::listed({QStringLiteral("Аня"), QStringLiteral("Оля"), QStringLiteral("Катя")}), QStringLiteral("Аня, Оля и Катя"));
}

// Each row holds a task told from a structure filled in by hand, the part of it to look at, and a
// piece of text that must stand there. No seed takes part, so the numbers in the structures have
// to agree with each other.
void TstTasks::telling_data()
{
    QTest::addColumn<Task>("task");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("text");
    // The person comes from the themes file with all the declined forms. An unknown name gives an
    // empty person, and the expected text then does not match.
    auto person = [](const QString &nom) {
        for (const puzzle::Person &p : puzzle::peopleOf(data()))
            if (p.nom == nom)
                return p;
        return puzzle::Person{};
    };
    {
        puzzle::Sequence s;
        s.rule = puzzle::Sequence::Step;
        s.shown = {2, 5, 8, 11};
        s.next = 14;
        s.step = 3;
        QTest::newRow("a step") << puzzle::tellSequence(s, Grade::Easy) << "explanation"
                                << "Каждое число больше предыдущего на 3: 2, 5, 8, 11. Значит, дальше 11 + 3 = 14.";
        // The step is negative, but the text says «меньше» and tells its size without the sign: 18
        // − 4 = 14.
        s.shown = {30, 26, 22, 18};
        s.next = 14;
        s.step = -4;
        QTest::newRow("a step down") << puzzle::tellSequence(s, Grade::Medium) << "explanation"
                                     << "Каждое число меньше предыдущего на 4: 30, 26, 22, 18. Значит, дальше 18 − 4 = 14.";
        // The steps are 1, 2, 3 and 4, each larger by growth = 1, so the next one is 5 and 11 + 5
        // = 16.
        puzzle::Sequence g;
        g.rule = puzzle::Sequence::Growing;
        g.shown = {1, 2, 4, 7, 11};
        g.next = 16;
        g.step = 1;
        g.growth = 1;
        QTest::newRow("a growing step") << puzzle::tellSequence(g, Grade::Medium) << "explanation"
                                        << "Числа растут на 1, 2, 3 и 4. Каждый шаг на 1 больше предыдущего. "
                                           "Следующий шаг — 5, и 11 + 5 = 16. Значит, дальше 16.";
        // Seven numbers are shown, four of the first row and three of the second, so the next
        // belongs to the second: 30 + step2 = 40.
        puzzle::Sequence i;
        i.rule = puzzle::Sequence::Interleaved;
        i.shown = {1, 10, 3, 20, 5, 30, 7};
        i.next = 40;
        i.step = 2;
        i.step2 = 10;
        QTest::newRow("two rows") << puzzle::tellSequence(i, Grade::Hard) << "explanation"
                                  << "Здесь два ряда через одно: 1, 3, 5, 7 и 10, 20, 30. В первом ряду каждое число больше "
                                     "предыдущего на 2, во втором — больше предыдущего на 10. Следующее число из второго ряда. "
                                     "Значит, дальше 30 + 10 = 40.";
    }
    {
        // The flag tells whether the other numbers have the property, and the last field is the
        // position of the odd one, counted from 0. Here the others are not even and position 2 is
        // the 8; in the next rows the flag is true and the odd one lacks the property.
        puzzle::OddNumber o{QStringLiteral("even"), false, {3, 5, 8, 7, 9}, 2};
        QTest::newRow("odd ones and one even") << puzzle::tellOddNumber(o, Grade::Easy) << "explanation"
                                               << "Числа 3, 5, 7 и 9 нечётные, а 8 чётное. Значит, лишнее 8.";
        puzzle::OddNumber d{QStringLiteral("times3"), true, {12, 18, 20, 27}, 2};
        QTest::newRow("a multiple") << puzzle::tellOddNumber(d, Grade::Medium) << "explanation"
                                    << "Числа 12, 18 и 27 делятся на 3, а 20 не делится. Значит, лишнее 20.";
        puzzle::OddNumber one{QStringLiteral("digits1"), true, {4, 15, 7}, 1};
        QTest::newRow("one digit") << puzzle::tellOddNumber(one, Grade::Easy) << "explanation"
                                   << "Числа 4 и 7 однозначные, а число 15 — нет. Значит, лишнее 15.";
    }
    {
        // The counts 1, 2 and 5 need three different forms of the noun and the colour in one
        // sentence. The unluckiest handful has one sock of each of the three colours, hence 3 + 1
        // = 4.
        puzzle::ForSure f;
        f.goal = puzzle::ForSure::Pair;
        f.thing = 0;
        f.counts = {1, 2, 5};
        f.colours = {0, 1, 4};
        QTest::newRow("1 носок, 2 носка, 5 носков") << puzzle::tellForSure(f, Grade::Medium) << "story"
                                                  << "В ящике лежат носки: 1 красный, 2 синих и 5 белых.";
        QTest::newRow("two socks of one colour") << puzzle::tellForSure(f, Grade::Medium) << "story"
                                                 << "чтобы среди них наверняка были два носка одного цвета?";
        QTest::newRow("4 носка") << puzzle::tellForSure(f, Grade::Medium) << "explanation" << "Значит, нужно достать 4 носка.";
        // The same counts with a feminine noun: «1 красная, 2 синие», and «две конфеты» where the
        // socks had «два носка».
        f.thing = 3;
        f.counts = {1, 2, 5};
        QTest::newRow("1 красная, 2 синие, 5 белых") << puzzle::tellForSure(f, Grade::Medium) << "story"
                                                     << "В пакете лежат конфеты: 1 красная, 2 синие и 5 белых.";
        QTest::newRow("две конфеты") << puzzle::tellForSure(f, Grade::Medium) << "story" << "были две конфеты одного цвета?";
        f.goal = puzzle::ForSure::OneOf;
        // colour is a position in counts and colours, not a number of a colour: 2 means the third
        // entry, the white ones. The others are 1 + 2 = 3, and the next sweet must be white.
        f.colour = 2;
        QTest::newRow("one white sweet") << puzzle::tellForSure(f, Grade::Easy) << "story" << "была хотя бы одна белая конфета?";
        QTest::newRow("will be white") << puzzle::tellForSure(f, Grade::Easy) << "explanation"
                                       << "сначала попадутся все красные и синие конфеты, а их 3. Следующая конфета точно будет белой.";
        // All 21 of the first colour may come out before one of the second, so 22 are needed, and
        // 22 takes «карандаша».
        f.thing = 1;
        f.counts = {21, 3};
        f.colours = {0, 1};
        f.colour = 1;
        QTest::newRow("21 карандаш") << puzzle::tellForSure(f, Grade::Easy) << "explanation" << "Значит, нужно достать 22 карандаша.";
        // In the worst case the colour with the fewest balls, 3 yellow ones, comes last: first go
        // 4 + 6 = 10 of the others.
        f.goal = puzzle::ForSure::Each;
        f.thing = 2;
        f.counts = {4, 6, 3};
        f.colours = {0, 1, 3};
        QTest::newRow("each colour") << puzzle::tellForSure(f, Grade::Hard) << "story"
                                     << "было хотя бы по одному шарику каждого цвета?";
        QTest::newRow("all but yellow") << puzzle::tellForSure(f, Grade::Hard) << "explanation"
                                        << "все шарики, кроме жёлтых, а их 10. Следующий шарик точно будет жёлтым";
    }
    {
        // The structure holds the four separate parts, while the story tells their sums: 10 + 5 =
        // 15, 7 + 5 = 12 and 25 in all. In the two circles together there are 22, which leaves 3.
        puzzle::Sets s;
        s.ask = puzzle::Sets::NeitherFromAll;
        s.onlyA = 10;
        s.onlyB = 7;
        s.both = 5;
        s.neither = 3;
        QTest::newRow("25 учеников") << puzzle::tellSets(s, Grade::Medium) << "story" << "В классе 25 учеников.";
        QTest::newRow("15 ходят, 12 ходят") << puzzle::tellSets(s, Grade::Medium) << "story"
                                            << "15 из них ходят в бассейн, 12 ходят на шахматы, а 5 ходят и в бассейн, и на шахматы.";
        QTest::newRow("neither") << puzzle::tellSets(s, Grade::Medium) << "explanation"
                                 << "Остальные не ходят ни в бассейн, ни на шахматы: 25 − 22 = 3. Значит, таких учеников 3.";
        // With 21 and with 1 the verb is singular, «любит», where 15 and 12 above had the plural.
        s.onlyA = 20;
        s.onlyB = 0;
        s.both = 1;
        s.neither = 0;
        s.topic = 1;
        QTest::newRow("21 ученик любит") << puzzle::tellSets(s, Grade::Medium) << "story"
                                          << "21 из них любит яблоки, 1 любит груши, а 1 любит и яблоки, и груши.";
        // The parts make 2 + 2 = 4 for the first circle. The 21 in "neither" again wants a
        // singular verb, this time with «не» and «ни».
        s.ask = puzzle::Sets::TotalFromAll;
        s.onlyA = 2;
        s.onlyB = 3;
        s.both = 2;
        s.neither = 21;
        QTest::newRow("4 ученика класса любят") << puzzle::tellSets(s, Grade::Medium) << "story"
                                                << "4 ученика класса любят яблоки";
        QTest::newRow("ещё 21 ученик") << puzzle::tellSets(s, Grade::Medium) << "story"
                                        << "Ещё 21 ученик не любит ни яблоки, ни груши.";
    }
    {
        // Nine split evenly, three on each pan and three aside, so each weighing leaves a third:
        // 9, 3, 1.
        puzzle::Weighing w;
        w.items = 9;
        QTest::newRow("9 монет") << puzzle::tellWeighing(w, Grade::Easy) << "story"
                                 << "На столе 9 монет. Они одинаковые на вид, но одна из них фальшивая: она легче остальных.";
        QTest::newRow("2 взвешивания") << puzzle::tellWeighing(w, Grade::Easy) << "explanation" << "Значит, нужно 2 взвешивания.";
        QTest::newRow("по 3 монеты") << puzzle::tellWeighing(w, Grade::Easy) << "explanation"
                                     << "Положи на каждую чашу по 3 монеты, а 3 оставь на столе.";
        // One more than 9 takes a third weighing. The explanation has to say why two are not
        // enough: they can end in just 3 · 3 = 9 ways.
        w.items = 10;
        QTest::newRow("10: 3 взвешивания") << puzzle::tellWeighing(w, Grade::Medium) << "explanation"
                                           << "Меньше не обойтись: за 2 взвешивания весы дают только 3 · 3 = 9 разных ответов, а монет 10. "
                                              "Значит, нужно 3 взвешивания.";
        // With two things nothing is left aside, so the text has no part about the table. The odd
        // one is heavier here, and one ball on a pan is told in words, not as a digit.
        w.items = 2;
        w.thing = 2;
        w.lighter = false;
        QTest::newRow("по одному шарику") << puzzle::tellWeighing(w, Grade::Easy) << "explanation"
                                          << "Положи на каждую чашу по одному шарику. Весы покажут, где он: на тяжёлой чаше. "
                                             "Значит, нужно 1 взвешивание.";
        QTest::newRow("1 шарик тяжелее") << puzzle::tellWeighing(w, Grade::Easy) << "story"
                                          << "но один из них тяжелее остальных.";
        // 21, 21 and 19 make 61. The 21 takes the singular, «по 21 монете».
        w.items = 61;
        w.thing = 0;
        QTest::newRow("по 21 монете") << puzzle::tellWeighing(w, Grade::Hard) << "explanation" << "по 21 монете, а 19 оставь";
        // The most for 4 weighings is 3 · 3 · 3 · 3 = 81. The number is needed in two cases,
        // «больше 81 монеты» and «81 монету проверить».
        w.ask = puzzle::Weighing::Most;
        w.weighings = 4;
        QTest::newRow("81 монету") << puzzle::tellWeighing(w, Grade::Hard) << "explanation"
                                   << "больше 81 монеты не проверить. А 81 монету проверить можно";
        QTest::newRow("за 4 взвешивания") << puzzle::tellWeighing(w, Grade::Hard) << "story" << "чтобы за 4 взвешивания наверняка";
    }
    {
        // The same structure is used for the rows that follow, and each sets just what changes.
        // Whatever was set before stays, as with the three people shared by the pairs and the
        // line-up.
        puzzle::Counting c;
        c.rule = puzzle::Counting::Outfits;
        c.people = {person(QStringLiteral("Катя"))};
        c.sizes = {3, 4};
        QTest::newRow("у Кати") << puzzle::tellCounting(c, Grade::Easy) << "story"
                                << "У Кати 3 кофты и 4 юбки. Сколько разных нарядов она может составить, если наденет одну кофту и одну юбку?";
        QTest::newRow("12 нарядов") << puzzle::tellCounting(c, Grade::Easy) << "explanation"
                                    << "К каждой кофте можно надеть любую из 4 юбок. Значит, нарядов 3 · 4 = 12.";
        // A boy's name changes the pronoun and the clothes. With three sorts the explanation goes
        // in two steps: 2 · 3 = 6 pairs, then 2 scarves for each.
        c.people = {person(QStringLiteral("Егор"))};
        c.sizes = {2, 3, 2};
        QTest::newRow("у Егора") << puzzle::tellCounting(c, Grade::Medium) << "story"
                                 << "У Егора 2 футболки, 3 кепки и 2 шарфа. Сколько разных нарядов он может составить, "
                                    "если наденет одну футболку, одну кепку и один шарф?";
        QTest::newRow("любой из 2 шарфов") << puzzle::tellCounting(c, Grade::Medium) << "explanation"
                                           << "Это 2 · 3 = 6 пар. К каждой такой паре подойдёт любой из 2 шарфов.";
        // Each of the 3 people pairs with 2 others, which makes 6, and every pair is counted
        // twice, so 3. The example pair also needs the names in the instrumental.
        c.rule = puzzle::Counting::Pairs;
        c.people = {person(QStringLiteral("Аня")), person(QStringLiteral("Егор")), person(QStringLiteral("Илья"))};
        QTest::newRow("Аня с Егором") << puzzle::tellCounting(c, Grade::Easy) << "explanation"
                                      << "каждая пара посчитана дважды: Аня с Егором и Егор с Аней. Значит, пар 6 : 2 = 3.";
        c.rule = puzzle::Counting::Lineup;
        QTest::newRow("3 ребят") << puzzle::tellCounting(c, Grade::Easy) << "explanation"
                                 << "Первым может встать любой из 3 ребят. Вторым — любой из 2 оставшихся, третьим — последний. "
                                    "Значит, всего 3 · 2 · 1 = 6 способов.";
        // 4 takes «друга» and 5 «друзей», and the explanation for 5 tells of the 4 others.
        c.rule = puzzle::Counting::Handshakes;
        c.n = 4;
        QTest::newRow("4 друга") << puzzle::tellCounting(c, Grade::Easy) << "story" << "Встретились 4 друга, и каждый";
        c.n = 5;
        QTest::newRow("5 друзей") << puzzle::tellCounting(c, Grade::Medium) << "explanation"
                                  << "Каждый из 5 друзей пожал руку 4 другим.";
        // 11 ends in 1 but takes the form for many, both here and for the players in the next
        // rows.
        c.rule = puzzle::Counting::Games;
        c.n = 11;
        QTest::newRow("11 команд") << puzzle::tellCounting(c, Grade::Hard) << "story" << "В турнире 11 команд.";
        c.rule = puzzle::Counting::Captain;
        c.n = 11;
        QTest::newRow("11 игроков") << puzzle::tellCounting(c, Grade::Hard) << "explanation" << "любой из 11 игроков.";
        // 0 can't stand first, so there are 2 choices for the first digit; for the second, 0 is
        // allowed again but the used digit is not, so 2 more. checkCounting() finds the same 4 by
        // writing the numbers out.
        c.rule = puzzle::Counting::Numbers;
        c.digits = {0, 3, 5};
        c.repeat = false;
        QTest::newRow("0 не первой") << puzzle::tellCounting(c, Grade::Hard) << "explanation"
                                     << "Первой цифрой может быть любая, кроме 0: их 2. Второй — любая из 2 оставшихся, и 0 тоже. "
                                        "Значит, чисел 2 · 2 = 4.";
    }
}

void TstTasks::telling()
{
    QFETCH(Task, task);
    QFETCH(QString, where);
    QFETCH(QString, text);
    // Anything but "story" means the explanation. The story's lines are joined with spaces, so an
    // expected piece may run over the end of a line.
    const QString told = where == QLatin1String("story") ? task.story.join(QLatin1Char(' ')) : task.explanation;
    // A piece is enough: the rows fix the forms and the sums they are about and leave the rest of
    // the text free.
    QVERIFY2(told.contains(text), qPrintable(told));
}

// The tests work on text and files alone, so a QCoreApplication without a display will do.
QTEST_GUILESS_MAIN(TstTasks)
#include "tst_tasks.moc"

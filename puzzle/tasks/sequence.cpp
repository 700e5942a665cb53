// SPDX-License-Identifier: GPL-3.0-or-later
#include "sequence.h"

#include "dice.h"
#include "words.h"
#include "toolkit/error.h"

#include <QSet>

namespace puzzle {

namespace {

QString joined(const QList<qint64> &numbers)
{
    QStringList out;
    for (qint64 n : numbers)
        out << QString::number(n);
    return out.join(QStringLiteral(", "));
}

// what comes next under each simple rule the numbers fit: a constant step,
// a constant change of the step (over at least two changes), a constant
// ratio, two interleaved rows of constant steps (each of three numbers or
// more), a group repeated at least twice
QSet<qint64> nextUnderEveryRule(const QList<qint64> &t)
{
    // A set merges rules that agree: 2, 4, 6, 8, 10, 12 fits both a constant step and two
    // interleaved rows, but both give 14, so one value remains. The generator accepts a row only
    // when this set holds exactly its intended next number, and uses an empty set to show that a
    // wrong answer continues no rule.
    QSet<qint64> out;
    const qsizetype n = t.size();
    if (n < 3)
        return out;
    QList<qint64> d;
    for (qsizetype i = 1; i < n; ++i)
        d << t[i] - t[i - 1];
    if (std::all_of(d.begin(), d.end(), [&](qint64 x) { return x == d[0]; }))
        out << t.back() + d[0];
    // Four numbers give three steps and so two changes to compare; with three numbers a single
    // change would always fit. For 1, 2, 4, 7 the steps are 1, 2, 3, and the next is 7 + 3 + 1 =
    // 11. A constant step passes too, with a change of 0, and adds the same value as above.
    if (n >= 4) {
        bool same = true;
        for (qsizetype i = 2; i < d.size(); ++i)
            same = same && d[i] - d[i - 1] == d[1] - d[0];
        if (same)
            out << t.back() + d.back() + (d[1] - d[0]);
    }
    // Rows may grow or shrink: 3, 6, 12 gives 24, and 48, 24, 12 gives 6. Zeros are excluded
    // because a row of zeros would fit every ratio.
    for (qint64 r = 2; r <= 10; ++r) {
        bool up = true, down = true;
        for (qsizetype i = 1; i < n; ++i) {
            up = up && t[i - 1] != 0 && t[i] == t[i - 1] * r;
            down = down && t[i] != 0 && t[i - 1] == t[i] * r;
        }
        if (up)
            out << t.back() * r;
        // A shrinking row such as 27, 9, 3, 1 has no whole next number, so it adds nothing.
        if (down && t.back() % r == 0)
            out << t.back() / r;
    }
    if (n >= 6) {
        // `from` is the first index of a row, 0 or 1. Its first step, t[from + 2] - t[from], is
        // the measure for the later ones, so checking starts at its third number.
        auto arithmetic = [&](qsizetype from) {
            for (qsizetype i = from + 4; i < n; i += 2)
                if (t[i] - t[i - 2] != t[from + 2] - t[from])
                    return false;
            return true;
        };
        // The next number belongs to the row of the number two places back. In 1, 10, 3, 20, 5, 30
        // that is 5, whose row moves by 5 - 3, so the next is 7.
        if (arithmetic(0) && arithmetic(1))
            out << t[n - 2] + (t[n - 2] - t[n - 4]);
    }
    // The group must fit at least twice, but the last copy may be cut short: 3, 7, 3, 7, 3 has
    // period 2 and goes on with the number two from the end, 7.
    for (qsizetype p = 1; 2 * p <= n; ++p) {
        bool repeats = true;
        for (qsizetype i = p; i < n; ++i)
            repeats = repeats && t[i] == t[i - p];
        if (repeats)
            out << t[n - p];
    }
    return out;
}

QString change(qint64 d)
{
    // The sign is told by the word, so the number is printed without it: -4 reads as less by 4.
    // `d` is expected not to be 0.
    return d > 0 ? QStringLiteral("больше предыдущего на %1").arg(d) : QStringLiteral("меньше предыдущего на %1").arg(-d);
}

Sequence drawSequence(Grade grade, Dice &dice)
{
    Sequence s;
    // The rule is drawn from this list, and a repeated entry raises its share: on easy, Step takes
    // two places of three.
    QList<Sequence::Rule> rules;
    switch (grade) {
    case Grade::Easy: rules = {Sequence::Step, Sequence::Step, Sequence::Pattern}; break;
    case Grade::Medium: rules = {Sequence::Step, Sequence::Growing, Sequence::Times, Sequence::Pattern}; break;
    default: rules = {Sequence::Step, Sequence::Growing, Sequence::Times, Sequence::Interleaved}; break;
    }
    s.rule = dice.pick(rules);
    // Each case must leave one number more than is to be shown; the last is split off as the
    // answer after the switch.
    QList<qint64> all; // shown, then next
    switch (s.rule) {
    case Sequence::Step: {
        // easy: up by 1..5; medium: up by 6..10 or down by 2..6; hard: by 11..25 or down by 7..25
        const int count = dice.between(4, 5);
        const bool down = grade != Grade::Easy && dice.chance(50);
        const qint64 size = grade == Grade::Easy ? dice.between(1, 5)
                            : grade == Grade::Medium ? (down ? dice.between(2, 6) : dice.between(6, 10))
                                                     : (down ? dice.between(7, 25) : dice.between(11, 25));
        s.step = down ? -size : size;
        // A falling row starts at size * count or higher, so that after `count` steps it is still
        // not negative. With size 6 and count 5 it starts at 30 at least and ends at 0 or above.
        all << (down ? size * count + dice.between(0, grade == Grade::Medium ? 20 : 60)
                     : dice.between(grade == Grade::Easy ? 0 : 1, grade == Grade::Easy ? 10 : grade == Grade::Medium ? 30 : 100));
        for (int i = 0; i < count; ++i)
            all << all.back() + s.step;
        break;
    }
    case Sequence::Growing: {
        s.growth = grade == Grade::Medium ? 1 : dice.between(2, 3);
        s.step = dice.between(1, grade == Grade::Medium ? 3 : 5);
        all << dice.between(0, grade == Grade::Medium ? 10 : 30);
        // `d` grows after each use. From 0 with step 1 and growth 2 come 0, 1, 4, 9, 16 and then
        // 25.
        qint64 d = s.step;
        for (int i = 0; i < 5; ++i, d += s.growth)
            all << all.back() + d;
        break;
    }
    case Sequence::Times: {
        // medium doubles, hard triples
        s.ratio = grade == Grade::Medium ? 2 : 3;
        // Tripling gets one number fewer to keep the values small: at most 4 * 81 = 324, against 6
        // * 32 = 192 for doubling.
        const int count = s.ratio == 3 ? 4 : 5;
        all << dice.between(1, grade == Grade::Medium ? 6 : 4);
        for (int i = 0; i < count; ++i)
            all << all.back() * s.ratio;
        break;
    }
    case Sequence::Interleaved: {
        s.step = dice.between(1, 5);
        s.step2 = dice.between(2, 12) * (dice.chance(30) ? -1 : 1);
        const qint64 a = dice.between(1, 20);
        const int count = dice.between(6, 7);
        // A falling second row starts high enough to stay positive. `count / 2 + 1` is 4 for both
        // counts, and the row falls at most three times: with step2 -5 it starts at 20 or more and
        // ends at 5 or more.
        const qint64 b = s.step2 < 0 ? -s.step2 * (count / 2 + 1) + dice.between(0, 20) : dice.between(1, 30);
        // Even places belong to the first row and odd ones to the second. The loop includes i ==
        // count, the place of the answer, so six shown numbers ask for the first row and seven for
        // the second.
        for (int i = 0; i <= count; ++i)
            all << (i % 2 == 0 ? a + s.step * (i / 2) : b + s.step2 * (i / 2));
        break;
    }
    case Sequence::Pattern: {
        s.period = grade == Grade::Easy ? dice.between(2, 3) : 4;
        QList<qint64> group;
        // The numbers of a group differ, so the row can't be constant or have a shorter period.
        // The ranges are wider than the period, so the loop can always find another value.
        while (group.size() < s.period) {
            const qint64 v = dice.between(1, grade == Grade::Easy ? 9 : 20);
            if (!group.contains(v))
                group << v;
        }
        // Between two full groups and one number short of three are shown, so the repetition can
        // be seen and nextUnderEveryRule recognises it.
        const int count = 2 * s.period + dice.between(0, s.period - 1);
        for (int i = 0; i <= count; ++i)
            all << group[i % s.period];
        break;
    }
    }
    s.next = all.takeLast();
    s.shown = all;
    return s;
}

// the plausible mistakes: off by one, the rule misapplied
QList<qint64> mistakes(const Sequence &s)
{
    // The candidates are raw: they may be negative, repeat each other or equal the right answer,
    // and the caller filters them. At least two shown numbers are needed.
    const QList<qint64> &t = s.shown;
    const qint64 last = t.back(), before = t[t.size() - 2];
    QList<qint64> out;
    switch (s.rule) {
    // For 5, 8, 11, 14 with the answer 17 these are 18, 16, 11 (the step taken the wrong way) and
    // 20 (one step too far).
    case Sequence::Step: out = {s.next + 1, s.next - 1, last - s.step, s.next + s.step}; break;
    case Sequence::Growing: out = {last + (last - before), s.next + 1, s.next - 1, s.next + s.growth}; break;
    // For 2, 4, 8, 16, 32 with the answer 64 these are 48 (the last step added again), 66, 62 and
    // 96 (the ratio one too large).
    case Sequence::Times: out = {last + (last - before), s.next + s.ratio, s.next - s.ratio, last * (s.ratio + 1)}; break;
    case Sequence::Interleaved: {
        // the next of the other row, and the right step taken from the last number
        out = {last + s.step, last + s.step2, s.next + 1, s.next - 1};
        break;
    }
    case Sequence::Pattern:
        // The numbers of the group itself are the likeliest slips. The answer is among them and is
        // dropped by the caller; with period 2 that leaves just one, so `next + 1` is needed for a
        // second.
        for (qint64 v : t)
            if (!out.contains(v))
                out << v;
        out << s.next + 1;
        break;
    }
    return out;
}

} // namespace

Task tellSequence(const Sequence &s, Grade grade)
{
    // Only the wording, params and effort are filled in here, from `s` alone. The answer variants
    // are added afterwards by the kind's make.
    Task task;
    task.kind = QStringLiteral("sequence");
    task.grade = grade;
    task.story = {QStringLiteral("Продолжи ряд чисел: %1, …").arg(joined(s.shown))};
    const QString next = QString::number(s.next);
    const qint64 last = s.shown.back();
    QJsonObject params;
    switch (s.rule) {
    case Sequence::Step:
        params = {{QStringLiteral("rule"), QStringLiteral("step")}, {QStringLiteral("step"), s.step}};
        task.hint = s.step > 0 ? QStringLiteral("Сравни соседние числа: на сколько каждое больше предыдущего?")
                               : QStringLiteral("Сравни соседние числа: на сколько каждое меньше предыдущего?");
        // The operator carries the sign and the step is printed as its absolute value, so a
        // falling row reads as a subtraction, not as adding a negative number.
        task.explanation = QStringLiteral("Каждое число %1: %2. Значит, дальше %3 %4 %5 = %6.")
                               .arg(change(s.step), joined(s.shown), QString::number(last),
                                    s.step > 0 ? QStringLiteral("+") : QStringLiteral("−"), QString::number(qAbs(s.step)), next);
        // Effort rises by one for going down, for a size over 5 and for a size over 10: a step of
        // 3 gives 1, a step of -12 gives 4.
        task.effort = 1 + (s.step < 0 ? 1 : 0) + (qAbs(s.step) > 5 ? 1 : 0) + (qAbs(s.step) > 10 ? 1 : 0);
        break;
    case Sequence::Growing: {
        QList<qint64> steps;
        for (qsizetype i = 1; i < s.shown.size(); ++i)
            steps << s.shown[i] - s.shown[i - 1];
        // This must equal the answer minus the last shown number, or the sum in the explanation
        // would be wrong.
        const qint64 coming = steps.back() + s.growth;
        params = {{QStringLiteral("rule"), QStringLiteral("growing")}, {QStringLiteral("growth"), s.growth}};
        task.hint = QStringLiteral("Выпиши, на сколько каждое число больше предыдущего. Как меняются эти шаги?");
        task.explanation = QStringLiteral("Числа растут на %1. Каждый шаг на %2 больше предыдущего. Следующий шаг — %3, "
                                          "и %4 + %3 = %5. Значит, дальше %5.")
                               .arg(listedNumbers(steps), QString::number(s.growth), QString::number(coming),
                                    QString::number(last), next);
        task.effort = 3 + int(s.growth);
        break;
    }
    case Sequence::Times:
        params = {{QStringLiteral("rule"), QStringLiteral("times")}, {QStringLiteral("ratio"), s.ratio}};
        task.hint = QStringLiteral("Во сколько раз каждое число больше предыдущего?");
        // Any ratio other than 2 is worded as threefold, so a new ratio in drawSequence needs its
        // own word here.
        task.explanation = QStringLiteral("Каждое число %1 больше предыдущего: %2. Значит, дальше %3 · %4 = %5.")
                               .arg(s.ratio == 2 ? QStringLiteral("вдвое") : QStringLiteral("втрое"), joined(s.shown),
                                    QString::number(last), QString::number(s.ratio), next);
        task.effort = 3 + int(s.ratio);
        break;
    case Sequence::Interleaved: {
        QList<qint64> first, second;
        for (qsizetype i = 0; i < s.shown.size(); ++i)
            (i % 2 == 0 ? first : second) << s.shown[i];
        // An odd count of shown numbers ends in the first row, so the second one is next. The step
        // and the last number in the explanation must come from that same row.
        const bool secondNext = s.shown.size() % 2 == 1;
        const qint64 step = secondNext ? s.step2 : s.step;
        params = {{QStringLiteral("rule"), QStringLiteral("interleaved")}, {QStringLiteral("step"), s.step},
                  {QStringLiteral("step2"), s.step2}};
        task.hint = QStringLiteral("Посмотри на числа через одно.");
        task.explanation = QStringLiteral("Здесь два ряда через одно: %1 и %2. В первом ряду каждое число %3, во втором — %4. "
                                          "Следующее число из %5 ряда. Значит, дальше %6 %7 %8 = %9.")
                               .arg(joined(first), joined(second), change(s.step), change(s.step2),
                                    secondNext ? QStringLiteral("второго") : QStringLiteral("первого"),
                                    QString::number((secondNext ? second : first).back()),
                                    step > 0 ? QStringLiteral("+") : QStringLiteral("−"), QString::number(qAbs(step)), next);
        task.effort = 7;
        break;
    }
    case Sequence::Pattern: {
        // The period starts at the first number, so the leading `period` numbers are one whole
        // group.
        const QList<qint64> group = s.shown.mid(0, s.period);
        params = {{QStringLiteral("rule"), QStringLiteral("pattern")}, {QStringLiteral("period"), s.period}};
        task.hint = QStringLiteral("Найди числа, которые повторяются.");
        task.explanation = QStringLiteral("Числа повторяются одной и той же группой: %1, потом снова %1. "
                                          "После %2 в группе идёт %3. Значит, дальше %3.")
                               .arg(joined(group), QString::number(last), next);
        task.effort = s.period - 1;
        break;
    }
    }
    params[QStringLiteral("shown")] = int(s.shown.size());
    task.params = params;
    task.answer = TaskAnswer::Choice;
    return task;
}

TaskKind sequenceKind()
{
    TaskKind k;
    k.id = QStringLiteral("sequence");
    k.name = QStringLiteral("Числовые ряды");
    k.age = 7;
    k.answer = TaskAnswer::Choice;
    k.make = [](const TaskData &, Grade grade, quint32 seed) {
        // The dice live outside the loop: each attempt goes on with the same stream, so retries
        // differ and a seed still leads to one task.
        Dice dice(seed);
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const Sequence s = drawSequence(grade, dice);
            const QSet<qint64> fits = nextUnderEveryRule(s.shown);
            // This drops rows where some rule leads to a different number, as well as rows that
            // fit no rule.
            if (fits != QSet<qint64>{s.next})
                continue;
            QList<qint64> wrong;
            // A wrong answer must not itself complete a row that obeys a rule. It is tested as
            // part of the row because one more number can reach the length a rule needs, such as
            // five shown numbers becoming the six that interleaved rows require.
            for (qint64 w : mistakes(s))
                if (w >= 0 && w != s.next && !fits.contains(w) && nextUnderEveryRule(s.shown + QList<qint64>{w}).isEmpty()
                    && !wrong.contains(w))
                    wrong << w;
            const int count = grade == Grade::Easy ? 2 : 3;
            // Too few distinct mistakes means a new row rather than fewer variants.
            if (wrong.size() < count)
                continue;
            // Shuffling before the cut varies which mistakes are offered, not just their order.
            dice.shuffle(wrong);
            Task task = tellSequence(s, grade);
            QStringList texts;
            for (qint64 w : wrong.mid(0, count))
                texts << QString::number(w);
            setVariants(task, QString::number(s.next), texts, dice);
            return task;
        }
        throw toolkit::Error(QStringLiteral("Не получилось придумать числовой ряд."));
    };
    return k;
}

} // namespace puzzle

// SPDX-License-Identifier: GPL-3.0-or-later
#include "oddnumber.h"

#include "dice.h"
#include "words.h"
#include "toolkit/error.h"

#include <functional>

namespace puzzle {

namespace {

// Digits from left to right: 305 gives 3, 0, 5. Zero gives an empty list, so it counts as having
// no digits.
QList<int> digitsOf(qint64 n)
{
    QList<int> out;
    for (; n > 0; n /= 10)
        out.prepend(int(n % 10));
    return out;
}

// One way in which numbers can differ: a test together with the sentences that explain it. In
// these %1 stands for the other numbers, %2 for the odd one and %3 for a divisor.
struct Property {
    QString id;
    std::function<bool(qint64)> test;
    // «Числа %1 …, а %2 …»: when the others have it, and when the odd one has it (empty: not asked that way)
    QString othersHave, oddHas;
    QString hint;
};

// The list is built once and kept, so references to its entries stay valid. An id added here also
// needs a place in the effort order in tellOddNumber.
const QList<Property> &properties()
{
    // The divisor is put into the id and the hint at once, but stays as %3 in the two sentences;
    // tellOddNumber reads it back from the id.
    auto times = [](qint64 k) {
        return Property{QStringLiteral("times%1").arg(k), [k](qint64 n) { return n % k == 0; },
                        QStringLiteral("Числа %1 делятся на %3, а %2 не делится."),
                        QStringLiteral("Числа %1 не делятся на %3, а %2 делится."),
                        QStringLiteral("Попробуй разделить каждое число на %1. Где получится без остатка?").arg(k)};
    };
    // The empty `oddHas` means that no Ask may use these properties with `others` false, or the
    // explanation would lack its first sentence. The same goes for "rising" and "falling".
    auto digits = [](int count, const QString &adjective) {
        return Property{QStringLiteral("digits%1").arg(count),
                        [count](qint64 n) { return digitsOf(n).size() == count; },
                        QStringLiteral("Числа %1 ") + adjective + QStringLiteral(", а число %2 — нет."),
                        QString(), QStringLiteral("Сосчитай, сколько цифр в каждом числе.")};
    };
    static const QList<Property> all{
        {QStringLiteral("even"), [](qint64 n) { return n % 2 == 0; }, QStringLiteral("Числа %1 чётные, а %2 нечётное."),
         QStringLiteral("Числа %1 нечётные, а %2 чётное."), QStringLiteral("Какие из этих чисел делятся на 2 без остатка?")},
        times(3),
        times(4),
        times(5),
        times(6),
        times(9),
        times(10),
        digits(1, QStringLiteral("однозначные")),
        digits(2, QStringLiteral("двузначные")),
        digits(3, QStringLiteral("трёхзначные")),
        {QStringLiteral("samedigits"),
         [](qint64 n) {
             const QList<int> d = digitsOf(n);
             // A single digit would pass trivially, so two are required: 77 has the property, 7
             // has not.
             return d.size() >= 2 && std::all_of(d.begin(), d.end(), [&](int x) { return x == d[0]; });
         },
         QStringLiteral("В числах %1 все цифры одинаковые, а в числе %2 — нет."),
         QStringLiteral("В числах %1 есть разные цифры, а в числе %2 все цифры одинаковые."),
         QStringLiteral("Посмотри на цифры каждого числа.")},
        {QStringLiteral("rising"),
         [](qint64 n) {
             const QList<int> d = digitsOf(n);
             // Strictly rising: 139 passes, 122 fails on the repeated 2. "falling" mirrors this,
             // and both turn down single digits.
             for (qsizetype i = 1; i < d.size(); ++i)
                 if (d[i] <= d[i - 1])
                     return false;
             return d.size() >= 2;
         },
         QStringLiteral("В числах %1 цифры идут по возрастанию, а в числе %2 — нет."), QString(),
         QStringLiteral("Посмотри, в каком порядке идут цифры в каждом числе.")},
        {QStringLiteral("falling"),
         [](qint64 n) {
             const QList<int> d = digitsOf(n);
             for (qsizetype i = 1; i < d.size(); ++i)
                 if (d[i] >= d[i - 1])
                     return false;
             return d.size() >= 2;
         },
         QStringLiteral("В числах %1 цифры идут по убыванию, а в числе %2 — нет."), QString(),
         QStringLiteral("Посмотри, в каком порядке идут цифры в каждом числе.")},
    };
    return all;
}

// A plain search by id; an unknown id throws, so callers need not check what they get.
const Property &propertyOf(const QString &id)
{
    for (const Property &p : properties())
        if (p.id == id)
            return p;
    throw toolkit::Error(QStringLiteral("Нет такого свойства чисел: %1.").arg(id));
}

// what a grade asks: a property, which way, and the numbers it draws from
struct Ask {
    QString property;
    // True: the other numbers have the property and the odd one lacks it. False: only the odd one
    // has it.
    bool others;
    qint64 low, high;
};

// Each range must hold enough different numbers on both sides of its property, as the maker needs
// four or five without repeats. "times10" from 1 to 90, for instance, has nine that fit.
QList<Ask> asksOf(Grade grade)
{
    const QString even = QStringLiteral("even");
    switch (grade) {
    case Grade::Easy:
        return {{even, true, 1, 20}, {even, false, 1, 20}, {QStringLiteral("digits1"), true, 1, 20},
                {QStringLiteral("digits2"), true, 1, 40}, {QStringLiteral("times10"), true, 1, 90}};
    case Grade::Medium:
        return {{QStringLiteral("times3"), true, 1, 60},  {QStringLiteral("times4"), true, 1, 60},
                {QStringLiteral("times5"), true, 1, 100}, {QStringLiteral("times5"), false, 1, 100},
                {QStringLiteral("samedigits"), true, 10, 99}, {QStringLiteral("digits3"), true, 10, 400}};
    default:
        return {{QStringLiteral("times9"), true, 10, 200},  {QStringLiteral("times6"), true, 10, 150},
                {QStringLiteral("times9"), false, 10, 200}, {QStringLiteral("rising"), true, 10, 999},
                {QStringLiteral("falling"), true, 10, 999}, {QStringLiteral("samedigits"), false, 10, 999}};
    }
}

// the numbers outside a property, or inside it (`inside`), by index
QList<int> outside(const QList<qint64> &numbers, const Property &p, bool inside)
{
    // With `inside` false this collects the places of numbers that fail the test, with true those
    // that pass. For 12, 15, 18, 20 and "times3" that is place 3, or places 0, 1 and 2.
    QList<int> out;
    for (int i = 0; i < numbers.size(); ++i)
        if (p.test(numbers[i]) == inside)
            out << i;
    return out;
}

} // namespace

QStringList oddNumberProperties()
{
    QStringList out;
    for (const Property &p : properties())
        out << p.id;
    return out;
}

// Throws when the property is unknown, as propertyOf does.
bool hasOddNumberProperty(const QString &property, qint64 n)
{
    return propertyOf(property).test(n);
}

// Turns ready numbers into a task without checking that the puzzle is fair; the maker below does
// that first. `o.odd` must be a valid index into `o.numbers`.
Task tellOddNumber(const OddNumber &o, Grade grade)
{
    const Property &p = propertyOf(o.property);
    Task task;
    task.kind = QStringLiteral("oddnumber");
    task.grade = grade;
    QStringList shown;
    QList<qint64> others;
    for (int i = 0; i < o.numbers.size(); ++i) {
        shown << QString::number(o.numbers[i]);
        if (i != o.odd)
            others << o.numbers[i];
    }
    const QString odd = QString::number(o.numbers[o.odd]);
    task.story = {QStringLiteral("Какое число лишнее: %1?").arg(shown.join(QStringLiteral(", ")))};
    task.hint = p.hint;
    QString told = o.others ? p.othersHave : p.oddHas;
    // Has to be done by hand, as the call below fills only %1 and %2. The id is cut after its five
    // letters, so "times10" gives "10"; sentences without %3 are left as they are.
    told.replace(QStringLiteral("%3"), p.id.mid(5)); // the divisor of "times3", ...
    task.explanation = told.arg(listedNumbers(others), odd)
                       + QStringLiteral(" Значит, лишнее %1.").arg(odd);
    task.params = {{QStringLiteral("property"), o.property}, {QStringLiteral("others"), o.others},
                   {QStringLiteral("numbers"), int(o.numbers.size())}};
    // From easiest to hardest to spot; the place in this list goes into the effort.
    static const QStringList order{QStringLiteral("even"), QStringLiteral("digits1"), QStringLiteral("digits2"),
                                   QStringLiteral("times10"), QStringLiteral("times5"), QStringLiteral("samedigits"),
                                   QStringLiteral("times3"), QStringLiteral("times4"), QStringLiteral("digits3"),
                                   QStringLiteral("times6"), QStringLiteral("times9"), QStringLiteral("rising"),
                                   QStringLiteral("falling")};
    // "times3" is at place 6, so with five numbers and `others` true the effort is 1 + 6 + 0 + 5 -
    // 4 = 8. Asking the other way round adds one.
    task.effort = 1 + int(order.indexOf(o.property)) + (o.others ? 0 : 1) + int(o.numbers.size()) - 4;
    task.answer = TaskAnswer::Choice;
    task.variants = shown;
    // Counted from 1, while `o.odd` counts from 0.
    task.right = o.odd + 1;
    return task;
}

TaskKind oddNumberKind()
{
    TaskKind k;
    k.id = QStringLiteral("oddnumber");
    k.name = QStringLiteral("Лишнее число");
    k.age = 7;
    k.answer = TaskAnswer::Choice;
    k.make = [](const TaskData &, Grade grade, quint32 seed) {
        Dice dice(seed);
        const QList<Ask> asks = asksOf(grade);
        const int count = grade == Grade::Easy ? 4 : 5;
        // Draws whole sets until one has a single clear answer; each attempt picks its Ask anew,
        // so one that is hard to fill does not block the rest.
        for (int attempt = 0; attempt < 5000; ++attempt) {
            const Ask &ask = dice.pick(asks);
            const Property &p = propertyOf(ask.property);
            // others: all having (or all lacking) the property; the odd one the other way
            OddNumber o{ask.property, ask.others, {}, 0};
            QList<qint64> numbers;
            // The limit on tries ends an attempt that finds too few numbers.
            for (int tries = 0; numbers.size() < count && tries < 400; ++tries) {
                const qint64 n = dice.between(int(ask.low), int(ask.high));
                // The first number found becomes the odd one, so it must be on the opposite side
                // of the property from all the rest.
                const bool wanted = numbers.size() == 0 ? !ask.others : ask.others;
                if (p.test(n) == wanted && !numbers.contains(n))
                    numbers << n;
            }
            if (numbers.size() < count)
                continue;
            // Remembered by value, because shuffling changes its place. The numbers are all
            // different, so indexOf finds the right one afterwards.
            const qint64 oddOne = numbers.front();
            dice.shuffle(numbers);
            o.numbers = numbers;
            o.odd = int(numbers.indexOf(oddOne));
            // no number but the odd one is alone on its side of any property
            bool alone = true;
            // Rules out a second defensible answer. In 12, 18, 24, 15, 20 the 20 is odd for not
            // dividing by 3, but 15 is the only number that is not even, so the set is dropped.
            // The odd one itself may stand alone in several ways.
            for (const Property &q : properties())
                for (bool inside : {false, true}) {
                    const QList<int> out = outside(numbers, q, inside);
                    if (out.size() == 1 && out[0] != o.odd)
                        alone = false;
                }
            if (!alone)
                continue;
            return tellOddNumber(o, grade);
        }
        throw toolkit::Error(QStringLiteral("Не получилось придумать лишнее число."));
    };
    return k;
}

} // namespace puzzle

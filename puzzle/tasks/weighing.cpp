// SPDX-License-Identifier: GPL-3.0-or-later
#include "weighing.h"

#include "dice.h"
#include "words.h"
#include "toolkit/error.h"

namespace puzzle {

namespace {

// Russian changes the noun's ending with the preposition and the number, so each thing carries its
// forms ready made. The rows below are filled by position, so the order of the fields matters.
struct Thing {
    Noun noun;          // монета, монеты, монет
    QString genOne;     // (из) 21 монеты
    QString datOne;     // (по) 21 монете
    QString accOne;     // (взять) 21 монету
    QString odd;        // «одна из них фальшивая: она», «один из них»
    QString found;      // «фальшивую монету», «лёгкий шарик» (with %1 for the adjective)
    bool female = true;
    QString accMany;    // (разделить) монеты
};

const Thing &thingOf(int i)
{
    static const QList<Thing> things{
        {{QStringLiteral("монета"), QStringLiteral("монеты"), QStringLiteral("монет"), Gender::Feminine},
         QStringLiteral("монеты"), QStringLiteral("монете"), QStringLiteral("монету"),
         QStringLiteral("одна из них фальшивая: она"), QStringLiteral("фальшивую монету"), true, QStringLiteral("монеты")},
        {{QStringLiteral("бусина"), QStringLiteral("бусины"), QStringLiteral("бусин"), Gender::Feminine},
         QStringLiteral("бусины"), QStringLiteral("бусине"), QStringLiteral("бусину"),
         QStringLiteral("одна из них"), QStringLiteral("%1 бусину"), true, QStringLiteral("бусины")},
        {{QStringLiteral("шарик"), QStringLiteral("шарика"), QStringLiteral("шариков"), Gender::Masculine},
         QStringLiteral("шарика"), QStringLiteral("шарику"), QStringLiteral("шарик"),
         QStringLiteral("один из них"), QStringLiteral("%1 шарик"), false, QStringLiteral("шарики")},
    };
    return things[qBound(0, i, int(things.size()) - 1)];
}

QString genitive(qint64 n, const Thing &t) // «не больше 3 монет», «больше 81 монеты»
{
    // After «больше» the noun is genitive whatever the number: singular for 81, plural for 3,
    // where plain counting would give «3 монеты».
    return QStringLiteral("%1 %2").arg(n).arg(takesOne(n) ? t.genOne : t.noun.many);
}

QString accusative(qint64 n, const Thing &t) // «взять 21 монету», «взять 27 монет»
{
    return QStringLiteral("%1 %2").arg(n).arg(takesOne(n) ? t.accOne : plural(n, t.noun));
}

QString byEach(qint64 n, const Thing &t) // «по одной монете», «по 3 монеты», «по 21 монете»
{
    // Arises with three things, one to a pan; the number is then written as a word that agrees in
    // gender.
    if (n == 1)
        return t.female ? QStringLiteral("по одной ") + t.datOne : QStringLiteral("по одному ") + t.datOne;
    return QStringLiteral("по %1 %2").arg(n).arg(takesOne(n) ? t.datOne : plural(n, t.noun));
}

QString foundOne(const Thing &t, bool lighter)
{
    const QString adjective = t.female ? (lighter ? QStringLiteral("лёгкую") : QStringLiteral("тяжёлую"))
                                       : (lighter ? QStringLiteral("лёгкий") : QStringLiteral("тяжёлый"));
    // The coin's phrase already has its adjective and no %1; arg would leave such a text as it is
    // but log a warning, hence the test.
    return t.found.contains(QStringLiteral("%1")) ? t.found.arg(adjective) : t.found;
}

qint64 power3(int k)
{
    qint64 p = 1;
    while (k-- > 0)
        p *= 3;
    return p;
}

// the fewest weighings for n: the smallest k with 3^k >= n
int fewest(int n)
{
    // Whole-number powers avoid the rounding of logarithms near exact powers. For 10 things 1, 3
    // and 9 fall short and 27 is enough, giving 3; for a single thing the result is 0.
    int k = 0;
    while (power3(k) < n)
        ++k;
    return k;
}

QString times3(int k) // "3 · 3 = 9"
{
    // Needs k of at least 1, since with 0 there would be no factor before the equals sign. A
    // single 3 is written without a result.
    QStringList threes;
    for (int i = 0; i < k; ++i)
        threes << QStringLiteral("3");
    return k == 1 ? QStringLiteral("3") : threes.join(QStringLiteral(" · ")) + QStringLiteral(" = %1").arg(power3(k));
}

} // namespace

// Both questions rest on one fact: a weighing has three outcomes, so k weighings tell apart at
// most 3^k things. Fewest goes from the number of things to k, the other branch from the weighings
// to the number of things.
Task tellWeighing(const Weighing &w, Grade grade)
{
    const Thing &t = thingOf(w.thing);
    const QString heavier = w.lighter ? QStringLiteral("легче") : QStringLiteral("тяжелее");
    const QString weighings = QStringLiteral("взвешивание"), weighings2 = QStringLiteral("взвешивания"),
                  weighings5 = QStringLiteral("взвешиваний");
    Task task;
    task.kind = QStringLiteral("weighing");
    task.grade = grade;
    task.answer = TaskAnswer::Typed;
    const QString odd = QStringLiteral("Они одинаковые на вид, но %1 %2 остальных.").arg(t.odd, heavier);
    if (w.ask == Weighing::Fewest) {
        const int k = fewest(w.items);
        task.story = {QStringLiteral("На столе %1. %2").arg(counted(w.items, t.noun), odd),
                      QStringLiteral("Есть чашечные весы без гирь."),
                      QStringLiteral("За какое наименьшее число взвешиваний можно наверняка найти %1? Напиши ответ числом.")
                          .arg(foundOne(t, w.lighter))};
        task.typed = QString::number(k);
        task.hint = QStringLiteral("Подумай: на сколько частей можно разделить %1 одним взвешиванием?").arg(t.accMany);
        // Rounding up puts about a third on each pan and leaves no more than that on the table.
        // Ten things split into 4, 4 and 2; four split into 2, 2 and 0, which is why the sentences
        // below have a form without the table. At least two things are needed, as one would make
        // `table` negative.
        const int pan = (w.items + 2) / 3, table = w.items - 2 * pan;
        QStringList chain;
        // Follows the worst case, where the odd one is in the largest group: 10, 4, 2, 1. The
        // number of steps equals k, so the chain shows that k weighings are enough.
        for (int n = w.items; n > 1; n = (n + 2) / 3)
            chain << QString::number(n);
        chain << QStringLiteral("1");
        QStringList e;
        e << (table > 0 ? QStringLiteral("Положи на каждую чашу %1, а %2 оставь на столе.")
                              .arg(byEach(pan, t), QString::number(table))
                        : QStringLiteral("Положи на каждую чашу %1.").arg(byEach(pan, t)));
        const QString pan2 = w.lighter ? QStringLiteral("лёгкой") : QStringLiteral("тяжёлой");
        const QString it = t.female ? QStringLiteral("она") : QStringLiteral("он");
        e << (table > 0 ? QStringLiteral("Весы покажут, где %1: на %2 чаше или, если чаши в равновесии, на столе.").arg(it, pan2)
                        : QStringLiteral("Весы покажут, где %1: на %2 чаше.").arg(it, pan2));
        // Shows that fewer will not do: for 10 things two weighings give 9 answers, one too few.
        // With k = 1 this is left out, as times3 cannot take 0.
        if (k >= 2) {
            e << QStringLiteral("Так с каждым взвешиванием %1 остаётся всё меньше: %2.").arg(t.noun.many, chain.join(QStringLiteral(", ")));
            const QString answers = times3(k - 1) + QLatin1Char(' ')
                                    + plural(power3(k - 1), Noun{QStringLiteral("разный ответ"), QStringLiteral("разных ответа"),
                                                                 QStringLiteral("разных ответов")});
            e << QStringLiteral("Меньше не обойтись: за %1 весы дают только %2, а %3 %4.")
                     .arg(counted(k - 1, weighings, weighings2, weighings5), answers, t.noun.many, QString::number(w.items));
        }
        e << QStringLiteral("Значит, нужно %1.").arg(counted(k, weighings, weighings2, weighings5));
        task.explanation = e.join(QLatin1Char(' '));
        task.params = {{QStringLiteral("ask"), QStringLiteral("fewest")}, {QStringLiteral("items"), w.items},
                       {QStringLiteral("lighter"), w.lighter}};
        // An exact power of three splits into equal thirds all the way down, so other numbers cost
        // one more: 27 gives 6, but 10 gives 7.
        task.effort = 2 * k + (w.items == power3(k) ? 0 : 1);
    } else {
        const qint64 most = power3(w.weighings);
        // remove changes a string in place, so it works on a copy of t.odd. « из них» is cut
        // because the sentence already opens with «Среди».
        task.story = {QStringLiteral("Среди одинаковых на вид %1 %2 %3 остальных.")
                          .arg(t.noun.many, QString(t.odd).remove(QStringLiteral(" из них")), heavier),
                      QStringLiteral("Есть чашечные весы без гирь."),
                      QStringLiteral("Какое наибольшее число %1 можно взять, чтобы за %2 наверняка найти %3? "
                                     "Напиши ответ числом.")
                          .arg(t.noun.many, counted(w.weighings, weighings, weighings2, weighings5), foundOne(t, w.lighter))};
        task.typed = QString::number(most);
        task.hint = QStringLiteral("Сколько разных ответов могут дать весы за одно взвешивание?");
        // arg fills each place that has the same number, so %1 and %5 can both appear twice. Three
        // weighings give 27 things: 9 on each pan and 9 left over, then thirds of 3, then single
        // ones.
        task.explanation =
            QStringLiteral("Каждое взвешивание даёт три ответа: левая чаша %1, правая чаша %1 или чаши в равновесии. "
                           "За %2 получится %3 разных ответов, поэтому больше %4 не проверить. "
                           "А %5 проверить можно: каждый раз клади на чаши по трети %6. Значит, можно взять %5.")
                .arg(heavier, counted(w.weighings, weighings, weighings2, weighings5), times3(w.weighings),
                     genitive(most, t), accusative(most, t), t.noun.many);
        task.params = {{QStringLiteral("ask"), QStringLiteral("most")}, {QStringLiteral("weighings"), w.weighings},
                       {QStringLiteral("lighter"), w.lighter}};
        task.effort = 2 * w.weighings + 3;
    }
    return task;
}

TaskKind weighingKind()
{
    TaskKind k;
    k.id = QStringLiteral("weighing");
    k.name = QStringLiteral("Взвешивания");
    k.age = 9;
    k.answer = TaskAnswer::Typed;
    k.make = [](const TaskData &, Grade grade, quint32 seed) {
        Dice dice(seed);
        Weighing w;
        w.thing = dice.between(0, 2);
        w.lighter = dice.chance(70);
        // The ranges end at powers of three: 3 to 9 things take one or two weighings, 10 to 27
        // take three, and 28 to 81 take four.
        switch (grade) {
        case Grade::Easy: w.items = dice.between(3, 9); break;
        case Grade::Medium: w.items = dice.between(10, 27); break;
        default:
            if (dice.chance(50)) {
                w.ask = Weighing::Most;
                w.weighings = dice.between(2, 4);
            } else {
                w.items = dice.between(28, 81);
            }
            break;
        }
        // Keeps the two fields in agreement; for Fewest, tellWeighing works the number out again
        // from the items and does not read this one.
        if (w.ask == Weighing::Fewest)
            w.weighings = fewest(w.items);
        return tellWeighing(w, grade);
    };
    return k;
}

} // namespace puzzle

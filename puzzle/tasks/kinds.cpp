// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice.h"
#include "logickinds.h"
#include "task.h"

#include "toolkit/error.h"

#include <algorithm>

namespace puzzle {

// each kind's entry, defined in its own file
TaskKind sequenceKind();
TaskKind oddNumberKind();
TaskKind forSureKind();
TaskKind setsKind();
TaskKind weighingKind();
TaskKind countingKind();

const QList<TaskKind> &taskKinds()
{
    // in the order a course meets them: by the age each is offered from, and
    // at one age words and numbers before comparisons, counting before sets
    static const QList<TaskKind> kinds{
        tasks::oddWordKind(),  // 6
        sequenceKind(),        // 7
        oddNumberKind(),       // 7
        tasks::orderingKind(), // 7
        tasks::analogyKind(),  // 7
        tasks::truthKind(),    // 8
        forSureKind(),         // 8
        countingKind(),        // 8
        setsKind(),            // 9
        weighingKind(),        // 9
        tasks::movesKind(),    // 9
        tasks::knightsKind(),  // 10
    };
    return kinds;
}

const TaskKind *taskKind(const QString &id)
{
    for (const TaskKind &k : taskKinds())
        if (k.id == id)
            return &k;
    return nullptr;
}

Task asChoice(const Task &typed)
{
    bool number = false;
    const qint64 n = typed.typed.toLongLong(&number);
    if (typed.answer != TaskAnswer::Typed || !number)
        throw toolkit::Error(QStringLiteral("Задачу с ответом «%1» не задать с вариантами ответа").arg(typed.typed));
    Task t = typed;
    // «Напиши ответ числом.» asks for the typing, which a choice does not
    static const QString typing = QStringLiteral(" Напиши ответ числом.");
    for (QString &line : t.story)
        if (line.endsWith(typing))
            line.chop(typing.size());
    // the slips drawn by the task's own text, so that one task is always asked alike
    quint32 seed = 2166136261u;
    for (QChar c : t.story.join(QLatin1Char('\n')))
        seed = (seed ^ c.unicode()) * 16777619u;
    QList<qint64> slips;
    for (qint64 v : {n - 1, n + 1, n - 2, n + 2})
        if (v >= 0)
            slips << v;
    Dice dice(seed);
    dice.shuffle(slips);
    QList<qint64> shown = slips.mid(0, 3);
    shown << n;
    std::sort(shown.begin(), shown.end());
    t.answer = TaskAnswer::Choice;
    t.typed.clear();
    t.variants.clear();
    for (qint64 v : shown)
        t.variants << QString::number(v);
    t.right = int(shown.indexOf(n)) + 1;
    return t;
}

} // namespace puzzle

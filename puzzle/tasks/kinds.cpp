// SPDX-License-Identifier: GPL-3.0-or-later
#include "logickinds.h"
#include "task.h"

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

} // namespace puzzle

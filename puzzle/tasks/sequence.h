// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "task.h"

// Number sequences: what comes next in a row of numbers made by one simple
// rule: a constant step, a step that grows, doubling (or tripling), two
// rows interleaved, or a group that repeats.
namespace puzzle {

struct Sequence {
    enum Rule { Step, Growing, Times, Interleaved, Pattern };
    Rule rule = Step;
    QList<qint64> shown; // the numbers the child sees
    qint64 next = 0;     // the answer
    qint64 step = 0;     // Step: the difference (negative: down); Growing: the first step;
                         // Interleaved: the step of the first row
    qint64 growth = 0;   // Growing: how much the step grows each time
    qint64 ratio = 0;    // Times: 2 or 3
    qint64 step2 = 0;    // Interleaved: the step of the second row
    int period = 0;      // Pattern: the length of the group that repeats
};

// the story, hint and explanation of a sequence (no variants yet)
Task tellSequence(const Sequence &s, Grade grade);

TaskKind sequenceKind();

} // namespace puzzle

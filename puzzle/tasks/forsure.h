// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "task.h"

// For sure without looking: socks, pencils, balls or sweets of a few colours
// in a box; how many must you take without looking to be sure of two of one
// colour, one of a colour, two of different colours, one of each colour,
// three of one colour, two of a colour. The answer is the worst case and
// one more.
namespace puzzle {

struct ForSure {
    enum Goal { Pair, OneOf, Different, Each, Three, TwoOf };
    Goal goal = Pair;
    int thing = 0;      // 0 socks, 1 pencils, 2 balls, 3 sweets
    QList<int> counts;  // how many of each colour (2 to 4 colours)
    QList<int> colours; // the colours, by index into the kind's list
    int colour = 0;     // OneOf, TwoOf: which of the counts is asked for
};

// the number the worst case needs, one more than the most that can miss the goal
int forSureAnswer(const ForSure &f);
// the story, hint, explanation and typed answer
Task tellForSure(const ForSure &f, Grade grade);

TaskKind forSureKind();

} // namespace puzzle

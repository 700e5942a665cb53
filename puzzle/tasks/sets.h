// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "task.h"

// Sets and Euler circles: a class, two things its pupils do (the pool and
// chess, apples and pears, skates and skis) and how many do each, both or
// neither; one of these asked.
namespace puzzle {

struct Sets {
    enum Case {
        OnlyFromOne,      // a, both -> only a
        OneFromOnly,      // only a, both -> a
        NeitherFromAll,   // total, a, b, both -> neither
        BothFromEveryone, // total, a, b, everyone does one at least -> both
        TotalFromAll,     // a, b, both, neither -> total
        BothFromNeither,  // total, a, b, neither -> both
        OnlyFromNeither,  // total, a, b, neither -> only a
    };
    Case ask = OnlyFromOne;
    int topic = 0;
    // the pupils in each part of the circles
    int onlyA = 0, onlyB = 0, both = 0, neither = 0;
};

// the story, hint, explanation and typed answer
Task tellSets(const Sets &s, Grade grade);

TaskKind setsKind();

} // namespace puzzle

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "task.h"

// Weighings: one coin (bead, ball) of many is lighter or heavier than the
// others; a balance without weights. How many weighings find it for sure,
// or how many coins can K weighings sort out.
namespace puzzle {

struct Weighing {
    enum Ask { Fewest, Most };
    Ask ask = Fewest;
    int items = 9;     // Fewest: how many coins
    int weighings = 2; // Most: how many weighings; Fewest: the answer
    int thing = 0;     // 0 coins, 1 beads, 2 balls
    bool lighter = true;
};

// the story, hint, explanation and typed answer
Task tellWeighing(const Weighing &w, Grade grade);

TaskKind weighingKind();

} // namespace puzzle

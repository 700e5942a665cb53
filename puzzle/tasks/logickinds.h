// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "task.h"

// The kinds about words and reasoning, each in its own file.
namespace puzzle::tasks {

TaskKind oddWordKind();  // "oddword": the odd one out among words
TaskKind orderingKind(); // "ordering": who is tallest, second, ... from comparisons
TaskKind truthKind();    // "truth": who did it, when only some tell the truth
TaskKind knightsKind();  // "knights": knights always tell the truth, liars always lie
TaskKind movesKind();    // "moves": pourings and crossings in the fewest moves
TaskKind analogyKind();  // "analogy": word : word = word : ?

} // namespace puzzle::tasks

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a right answer after hints is worth. The levels and «Тренировка»
// each keep a rule of their own; both stand here, side by side, so that a
// change to one is made knowing the other.
namespace game {

// A level's question: its points halved for each hint, at least 1 once a
// hint was taken; without hints its points as they stand.
int levelPoints(int points, int hints);

// A training puzzle: its points halved for each hint, and at least 1 after
// every halving; without hints its points as they stand.
int trainingPoints(int points, int hints);

} // namespace game

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// What a question may hold and still be playable: the editor, the source
// builder and the integrity check all keep to these.
namespace game::limits {

constexpr int leastVariants = 1;
constexpr int mostVariants = 8;
constexpr int leastGrid = 2;
constexpr int mostGrid = 5;
constexpr int leastPoints = 1;
constexpr int mostPoints = 1000;
constexpr int mostTime = 3600; // seconds: one hour

// The least time a question of a level may have: what the hardest setting
// takes away, so that the countdown never starts at or below zero. Прозорлин
// has one countdown for the whole game and no time per question.
constexpr int leastTime(int level) { return level == 1 ? 10 : level == 2 || level == 3 ? 20 : 0; }

// A grid's stored solution names a row for each column: 1..size, or the
// two rows past the grid that a grid with no "+" in a column gives.
constexpr bool solutionRowFits(qint64 row, qint64 size) { return row >= 1 && row <= size + 2; }

inline constexpr const char *kindOne = "#one";
inline constexpr const char *kindTable = "#table";
inline constexpr const char *kindText = "#text";

} // namespace game::limits

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "key.h"

// "Подсказка": what a teacher says to a child stuck on a grid, from the
// marks the child has made. It never fills a cell: the child does.
namespace puzzle {

struct Hint {
    enum class Kind {
        Mistake, // a mark that contradicts the answer
        Step,    // the next step of the reasoning
        Named,   // no step to show: one cell of the answer named
        Done,    // every cell marked, and rightly
    };
    Kind kind = Kind::Done;
    QList<Cell> cells; // to frame on the grid
    QString text;      // for the status memo
};

// The hint for the marks (one GridMarks per grid) of a puzzle whose answer
// is `answer` (per grid, per column: the row from 0). Its clues may be
// empty (a puzzle typed by hand): then only the check, else one cell.
Hint hint(const Puzzle &p, const Assignment &answer, const QList<GridMarks> &marks);

} // namespace puzzle

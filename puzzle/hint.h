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

// What the hints of one question cost: the same marks give the same hint, so
// asking again without a new mark is not a new hint and is paid for once.
class HintTally {
public:
    // true when a hint for these marks is a new one (and so is counted)
    bool isNew(const QList<GridMarks> &marks)
    {
        if (m_asked && marks == m_last)
            return false;
        m_asked = true;
        m_last = marks;
        return true;
    }
    void reset()
    {
        m_asked = false;
        m_last.clear();
    }

private:
    bool m_asked = false;
    QList<GridMarks> m_last;
};

} // namespace puzzle

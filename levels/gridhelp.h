// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/hint.h"

#include <QList>

#include <functional>

class LogicGrid;

namespace levels {

// Help on the grids, for the levels and «Тренировка» alike: a hint's cells
// framed, and the right answer put on the grids with the child's mistakes
// framed. The screen says which grids the puzzle is answered on.
class GridHelp {
public:
    explicit GridHelp(std::function<QList<LogicGrid *>()> grids) : m_grids(std::move(grids)) {}

    // The hint's cells framed (a mistake in red), every other frame gone.
    void showHint(const puzzle::Hint &h) const;
    // the keyboard on the hint's first cell
    void focusHint(const puzzle::Hint &h) const;

    // Which cells the right answer frames: each screen keeps its own rule.
    enum class Mistakes {
        // the levels' «Почему?»: every cell that is not as the answer has
        // it, an empty one too; the selection cleared so the frames are seen whole
        EveryCellOtherwise,
        // «Тренировка»'s «Почему?»: the cells the child marked otherwise
        MarkedOtherwise,
    };
    // The right answer on the grids: per grid, per column, the row (from 1)
    // of its "+"; "-" in every other cell.
    void showAnswer(const QList<QList<int>> &rows, Mistakes framed) const;

private:
    std::function<QList<LogicGrid *>()> m_grids;
};

} // namespace levels

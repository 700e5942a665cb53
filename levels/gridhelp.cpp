// SPDX-License-Identifier: GPL-3.0-or-later
#include "gridhelp.h"

#include "screen/logicgrid.h"

namespace levels {

// Frames a hint's cells and writes the right answer into the grids. The list of grids is asked
// from m_grids() in each call, and a grid number beyond that list is passed over. showHint clears
// the older frames before it sets its own, while focusHint only moves the selection and the
// keyboard.
void GridHelp::showHint(const puzzle::Hint &h) const
{
    const QList<LogicGrid *> grids = m_grids();
    for (LogicGrid *g : grids)
        g->clearFrames();
    const auto frame = h.kind == puzzle::Hint::Kind::Mistake ? LogicGrid::Frame::Mistake : LogicGrid::Frame::Hint;
    for (const puzzle::Cell &c : h.cells)
        if (c.grid < grids.size())
            grids[c.grid]->frameCell(c.column, c.row, frame);
}

void GridHelp::focusHint(const puzzle::Hint &h) const
{
    const QList<LogicGrid *> grids = m_grids();
    if (h.cells.isEmpty() || h.cells.first().grid >= grids.size())
        return;
    LogicGrid *g = grids[h.cells.first().grid];
    g->selectCell(h.cells.first().column, h.cells.first().row);
    g->setFocus();
}

void GridHelp::showAnswer(const QList<QList<int>> &rows, Mistakes framed) const
{
    const QList<LogicGrid *> grids = m_grids();
    for (int g = 0; g < grids.size() && g < rows.size(); ++g) {
        LogicGrid *grid = grids[g];
        // The child's marks are taken before the loop writes over them; the frames compare with
        // this copy.
        const puzzle::GridMarks given = grid->marks();
        grid->clearFrames();
        if (framed == Mistakes::EveryCellOtherwise)
            grid->clearSelection();
        for (int c = 1; c <= grid->size(); ++c)
            for (int r = 1; r <= grid->size(); ++r) {
                // Rows count from 1, so a column missing from the answer gives 0 and gets no "+".
                const bool plus = rows[g].value(c - 1) == r;
                grid->setCell(c, r, plus ? QStringLiteral("+") : QStringLiteral("-"));
                const puzzle::Sign had = given.at(c, r);
                const bool otherwise = had != (plus ? puzzle::Sign::Plus : puzzle::Sign::Minus);
                // An empty cell where "-" belongs is framed under EveryCellOtherwise but not under
                // MarkedOtherwise.
                if (framed == Mistakes::EveryCellOtherwise ? otherwise : had != puzzle::Sign::Empty && otherwise)
                    grid->frameCell(c, r, LogicGrid::Frame::Mistake);
            }
    }
}

} // namespace levels

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/logicgrid.h"

#include <QList>

// Marks a grid as a player would: "+" at the given row of each column (0: no
// "+" in that column), then "-" in every other answer cell.
inline void mark(LogicGrid *g, const QList<int> &plusRow)
{
    g->clearAll();
    for (int c = 1; c <= plusRow.size(); ++c)
        if (plusRow[c - 1] > 0) {
            g->selectCell(c, plusRow[c - 1]);
            g->plus();
        }
    g->fillEmpty(QStringLiteral("-"));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/gridmarks.h"

#include <QStringList>

// A grid's marks from rows of text, row by row from the top: '+', '-', or
// '.' for an empty cell.
inline puzzle::GridMarks gridFromRows(const QStringList &rows)
{
    puzzle::GridMarks m(int(rows.size()));
    for (int r = 1; r <= rows.size(); ++r)
        for (int c = 1; c <= rows.size(); ++c) {
            const QChar ch = rows[r - 1][c - 1];
            m.set(c, r, ch == QLatin1Char('+') ? puzzle::Sign::Plus : ch == QLatin1Char('-') ? puzzle::Sign::Minus : puzzle::Sign::Empty);
        }
    return m;
}

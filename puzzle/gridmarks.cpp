// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/gridmarks.h"

namespace puzzle {

// Fills, judges and reads back one grid's marks by scanning cells from 1 to m_n. The checks are
// independent: matches lets a column without a plus pass, so a blank grid matches whatever the
// solution.
void GridMarks::fillEmpty(Sign s)
{
    for (Sign &cell : m_cells)
        if (cell == Sign::Empty)
            cell = s;
}

bool GridMarks::complete() const
{
    return !m_cells.contains(Sign::Empty);
}

QString GridMarks::onePlusProblem() const
{
    for (int r = 1; r <= m_n; ++r) {
        int pluses = 0;
        for (int c = 1; c <= m_n; ++c)
            if (at(c, r) == Sign::Plus && ++pluses == 2)
                return QStringLiteral("В вашей таблице более одного плюса в строке!");
        if (pluses == 0)
            return QStringLiteral("В вашей таблице нет ни одного плюса в строке!");
    }
    for (int c = 1; c <= m_n; ++c) {
        int pluses = 0;
        for (int r = 1; r <= m_n; ++r)
            if (at(c, r) == Sign::Plus && ++pluses == 2)
                return QStringLiteral("В вашей таблице более одного плюса в столбце!");
        if (pluses == 0)
            return QStringLiteral("В вашей таблице нет ни одного плюса в столбце!");
    }
    return QString();
}

int GridMarks::solutionOf(int c) const
{
    for (int r = 1; r <= m_n; ++r)
        if (at(c, r) == Sign::Plus)
            return r;
    // Rows run from 1 to m_n, so with three rows the answer 5 cannot be mistaken for a real one.
    return m_n + 2;
}

bool GridMarks::matches(const QList<int> &solution) const
{
    // A solution shorter than the grid yields 0 there, which no row equals, so a plus in such a
    // column fails.
    for (int c = 1; c <= m_n; ++c)
        for (int r = 1; r <= m_n; ++r)
            if (at(c, r) == Sign::Plus && r != solution.value(c - 1))
                return false;
    return true;
}

} // namespace puzzle

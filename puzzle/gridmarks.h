// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The marks of a logic grid as a value, and the rules a grid answer is
// judged by. No widget and no table: the grid widget shows such a value,
// the game judges it.
namespace puzzle {

enum class Sign { Empty, Plus, Minus };

class GridMarks {
public:
    explicit GridMarks(int n = 0) : m_n(n), m_cells(n * n, Sign::Empty) {}
    int size() const { return m_n; }

    // column c and row r from 1, as on the screen
    Sign at(int c, int r) const { return m_cells[(c - 1) * m_n + (r - 1)]; }
    void set(int c, int r, Sign s) { m_cells[(c - 1) * m_n + (r - 1)] = s; }
    void clear() { m_cells.fill(Sign::Empty); }
    void fillEmpty(Sign s);

    // no cell is empty
    bool complete() const;
    // one "+" in every row, then in every column: the first failure's message, or ""
    QString onePlusProblem() const;
    // the row of the first "+" in column c from the top; size + 2 when there is none
    int solutionOf(int c) const;
    // every "+" stands in its column's solution row (solution[c - 1], from 1)
    bool matches(const QList<int> &solution) const;

    bool operator==(const GridMarks &) const = default;

private:
    int m_n;
    QList<Sign> m_cells; // column by column
};

} // namespace puzzle

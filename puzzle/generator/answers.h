// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/clues.h"

#include <QList>

#include <array>

namespace puzzle::generator {

// Every answer of a puzzle's size at once, for telling quickly which clues
// leave one answer: an answer is a permutation per grid, numbered.
class Answers {
public:
    Answers(int n, int grids) : m_n(n), m_grids(grids)
    {
        std::array<qint8, 5> perm{0, 1, 2, 3, 4};
        do {
            std::array<qint8, 5> inv{};
            for (int c = 0; c < n; ++c)
                inv[perm[c]] = qint8(c);
            m_perm << perm;
            m_inv << inv;
        } while (std::next_permutation(perm.begin(), perm.begin() + n));
        m_count = int(m_perm.size());
        for (int g = 0; g < grids; ++g)
            m_total *= m_count;
    }

    int total() const { return m_total; }
    int perms() const { return m_count; }

    // a clue with its headings as indices
    struct Compiled {
        ClueKind kind;
        int by = 0;
        int grid = 0;
        int k = 0;
        std::array<qint8, 4> col{}, g{}, r{}; // col >= 0: a column; else a row r of grid g
        int grids = 0;                         // bit per grid the clue looks at
    };

    Compiled compile(const Puzzle &p, const Clue &c) const
    {
        Compiled out;
        out.kind = c.kind;
        out.by = c.by;
        out.grid = c.grid - 1;
        const QStringList hs = headingsOf(c);
        out.k = int(hs.size());
        for (int i = 0; i < out.k; ++i) {
            const Entity e = entityOf(p, hs[i]);
            out.col[i] = qint8(e.column ? e.c : -1);
            out.g[i] = qint8(e.g);
            out.r[i] = qint8(e.r);
            if (!e.column)
                out.grids |= 1 << e.g;
        }
        if (ordering(c.kind))
            out.grids |= 1 << out.grid;
        return out;
    }

    // the permutation of grid g in answer a
    int permOf(int a, int g) const { return g == 0 ? a % m_count : a / m_count; }

    bool holds(const Compiled &c, int a) const
    {
        int col[4], row[4] = {0, 0, 0, 0};
        for (int i = 0; i < c.k; ++i) {
            col[i] = c.col[i] >= 0 ? c.col[i] : m_inv[permOf(a, c.g[i])][c.r[i]];
            if (ordering(c.kind))
                row[i] = m_perm[permOf(a, c.grid)][col[i]];
        }
        return holdsAt(c.kind, c.by, col, row);
    }

    int index(const Assignment &answer) const
    {
        int a = 0, scale = 1;
        for (int g = 0; g < m_grids; ++g) {
            std::array<qint8, 5> perm{0, 1, 2, 3, 4};
            for (int c = 0; c < m_n; ++c)
                perm[c] = qint8(answer[g][c]);
            int i = 0;
            while (!std::equal(perm.begin(), perm.begin() + m_n, m_perm[i].begin()))
                ++i;
            a += i * scale;
            scale *= m_count;
        }
        return a;
    }

private:
    int m_n, m_grids, m_count = 0, m_total = 1;
    QList<std::array<qint8, 5>> m_perm, m_inv;
};

} // namespace puzzle::generator

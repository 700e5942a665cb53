// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include <QSet>

namespace puzzle {

namespace {

// The grids as a child marks them: which cells may still hold "+".
class Solver {
public:
    explicit Solver(const Puzzle &p) : m_p(p), m_n(int(p.columns.size())), m_used(int(p.clues.size()), false)
    {
        m_cand = QList<QList<QList<bool>>>(p.rows.size(), QList<QList<bool>>(m_n, QList<bool>(m_n, true)));
        m_placed = QList<QList<QList<bool>>>(p.rows.size(), QList<QList<bool>>(m_n, QList<bool>(m_n, false)));
        m_by = QList<QList<QList<int>>>(p.rows.size(), QList<QList<int>>(m_n, QList<int>(m_n, kOnGrid)));
        m_cause = QList<QList<QList<Cell>>>(p.rows.size(), QList<QList<Cell>>(m_n, QList<Cell>(m_n)));
        m_plusBy = m_by;
        for (const Clue &c : p.clues) {
            QList<Entity> all;
            for (const QString &h : headingsOf(c))
                all << entityOf(p, h);
            m_entities << all;
        }
    }

    bool record = true;
    bool telling = false; // each step names the marks it leans on, each trial only the links it needs
    bool contradiction = false;
    Grade grade = Grade::Easy;
    int effort = 0;
    QList<Step> steps;

    // A column with one open cell is not enough: plus() must have been called for it. Otherwise a
    // grid narrowed down by minuses would end without the step that announces its last plus.
    bool solved() const
    {
        for (int g = 0; g < m_cand.size(); ++g)
            for (int c = 0; c < m_n; ++c)
                if (rowsOf(g, c) != 1 || !m_placed[g][c][m_cand[g][c].indexOf(true)])
                    return false; // every "+" said
        return true;
    }

    // Rows count from 0. It is meaningful once solved() holds; before that a column yields its
    // first open row, or -1 when none is left.
    Assignment result() const
    {
        Assignment a;
        for (int g = 0; g < m_cand.size(); ++g) {
            QList<int> rows;
            for (int c = 0; c < m_n; ++c)
                rows << int(m_cand[g][c].indexOf(true));
            a << rows;
        }
        return a;
    }

    // one step of the easiest kind that still helps; false when none does
    bool step(bool allowTrial)
    {
        // The order is what makes the step the easiest: short-circuiting stops at the first kind
        // that makes progress, and the next call begins at direct() again. Clues reaching into
        // another grid are tried after those within one, and trial() is last.
        return direct() || onlyCell() || compare(false) || general(false) || compare(true) || general(true) || twoGrids()
            || (allowTrial && trial());
    }

    // the marks made before reasoning begins: "-" first, then "+"
    void seed(const QList<GridMarks> &marks)
    {
        m_seeding = true;
        for (int g = 0; g < m_cand.size() && g < marks.size(); ++g)
            for (int c = 0; c < m_n; ++c)
                for (int r = 0; r < m_n; ++r)
                    if (marks[g].size() == m_n && marks[g].at(c + 1, r + 1) == Sign::Minus)
                        m_cand[g][c][r] = false;
        for (int g = 0; g < m_cand.size() && g < marks.size(); ++g)
            for (int c = 0; c < m_n; ++c)
                for (int r = 0; r < m_n; ++r)
                    if (marks[g].size() == m_n && marks[g].at(c + 1, r + 1) == Sign::Plus)
                        plus(g, c, r);
        m_seeding = false;
        m_marks.clear();
        m_cells.clear();
        check();
    }

    // what is wrong once reasoning met a contradiction: a row or a column
    // with no cell left for its "+", or a clue the filled grid breaks
    QString clash(int *clue) const
    {
        *clue = -1;
        for (int g = 0; g < m_cand.size(); ++g)
            for (int i = 0; i < m_n; ++i) {
                if (rowsOf(g, i) == 0)
                    return QStringLiteral("в столбце «%1» не остаётся ни одной клетки для «+»").arg(m_p.columns[i]);
                if (colsOf(g, i) == 0)
                    return QStringLiteral("в строке «%1» не остаётся ни одной клетки для «+»").arg(m_p.rows[g][i]);
            }
        if (solved()) {
            const Assignment a = result();
            for (int k = 0; k < m_p.clues.size(); ++k) {
                Puzzle one = m_p;
                one.clues = {m_p.clues[k]};
                if (!satisfies(one, a)) {
                    *clue = k;
                    return QStringLiteral("не выполняется условие");
                }
            }
        }
        return QStringLiteral("условия противоречат друг другу");
    }

private:
    // Open rows left in column c; 0 is a contradiction and 1 a forced plus. colsOf() counts the
    // other way, open columns for row r.
    int rowsOf(int g, int c) const { return int(std::count(m_cand[g][c].begin(), m_cand[g][c].end(), true)); }
    int colsOf(int g, int r) const
    {
        int k = 0;
        for (int c = 0; c < m_n; ++c)
            k += m_cand[g][c][r];
        return k;
    }
    QString cell(int g, int c, int r) const { return QStringLiteral("%1 — %2").arg(m_p.columns[c], m_p.rows[g][r]); }

    void check()
    {
        for (int g = 0; g < m_cand.size(); ++g)
            for (int i = 0; i < m_n; ++i)
                if (rowsOf(g, i) == 0 || colsOf(g, i) == 0)
                    contradiction = true;
    }

    bool minus(int g, int c, int r)
    {
        if (!m_cand[g][c][r])
            return false;
        m_cand[g][c][r] = false;
        m_by[g][c][r] = now();
        m_cause[g][c][r] = Cell{g, c + 1, r + 1, Sign::Minus};
        m_marks << QStringLiteral("- ") + cell(g, c, r);
        m_cells << Cell{g, c + 1, r + 1, Sign::Minus};
        check();
        return true;
    }

    // "+" in a cell: the rest of its column and row cannot hold one
    bool plus(int g, int c, int r)
    {
        if (!m_cand[g][c][r]) {
            contradiction = true;
            return false;
        }
        bool changed = !m_placed[g][c][r];
        if (changed)
            m_plusBy[g][c][r] = now();
        m_placed[g][c][r] = true;
        const int by = now();
        const Cell cause{g, c + 1, r + 1, Sign::Plus};
        for (int i = 0; i < m_n; ++i) {
            if (i != r && m_cand[g][c][i])
                m_cand[g][c][i] = false, m_by[g][c][i] = by, m_cause[g][c][i] = cause, changed = true;
            if (i != c && m_cand[g][i][r])
                m_cand[g][i][r] = false, m_by[g][i][r] = by, m_cause[g][i][r] = cause, changed = true;
        }
        if (changed) {
            m_marks << QStringLiteral("+ ") + cell(g, c, r);
            m_cells << Cell{g, c + 1, r + 1, Sign::Plus};
        }
        check();
        return changed;
    }

    bool commit(bool changed, Strategy strategy, const QString &reason, Grade level, int clue = -1, int weight = 1)
    {
        if (changed) {
            grade = std::max(grade, level);
            effort += weight;
            if (record)
                steps << Step{strategy, reason, m_marks, m_cells, clue, {}, {}, -1,
                              telling ? usesOf(strategy, clue) : QList<Use>{}};
        }
        m_marks.clear();
        m_cells.clear();
        return changed;
    }

    // what a clue about a column and a row of a grid says outright
    bool direct()
    {
        for (int i = 0; i < m_p.clues.size(); ++i) {
            const Clue &clue = m_p.clues[i];
            if (m_used[i] || (clue.kind != ClueKind::Is && clue.kind != ClueKind::Not))
                continue;
            const Entity a = m_entities[i][0], b = m_entities[i][1];
            if (!a.valid || !b.valid || a.column == b.column)
                continue;
            m_used[i] = true;
            const Entity &col = a.column ? a : b, &row = a.column ? b : a;
            if (clue.kind == ClueKind::Is && !m_cand[row.g][col.c][row.r])
                m_broken = i, m_brokenAt = Cell{row.g, col.c + 1, row.r + 1, Sign::Minus};
            const bool changed = clue.kind == ClueKind::Is ? plus(row.g, col.c, row.r) : minus(row.g, col.c, row.r);
            if (commit(changed, Strategy::Clue, describe(clue), Grade::Easy, i) || contradiction)
                return true;
        }
        return false;
    }

    // the only cell of a row (or of a column) that can still hold "+"
    bool onlyCell()
    {
        for (int g = 0; g < m_cand.size(); ++g)
            for (int i = 0; i < m_n; ++i) {
                if (colsOf(g, i) == 1) {
                    int c = 0;
                    while (!m_cand[g][c][i])
                        ++c;
                    if (commit(plus(g, c, i), Strategy::OnlyCell,
                               QStringLiteral("в строке «%1» осталась одна свободная клетка").arg(m_p.rows[g][i]), Grade::Easy))
                        return true;
                }
                if (rowsOf(g, i) == 1) {
                    const int r = int(m_cand[g][i].indexOf(true));
                    if (commit(plus(g, i, r), Strategy::OnlyCell,
                               QStringLiteral("в столбце «%1» осталась одна свободная клетка").arg(m_p.columns[i]), Grade::Easy))
                        return true;
                }
            }
        return false;
    }

    // the (column, row) pairs a heading may still take in grid g
    QList<QPair<int, int>> pairs(const Entity &e, int g) const
    {
        // A column heading keeps its column and takes its open rows in g. A row of g keeps its row
        // and takes open columns. A row of another grid takes each column still open to it there,
        // joined with each open row of that column in g.
        QList<QPair<int, int>> out;
        for (int c = 0; c < m_n; ++c) {
            if (e.column && c != e.c)
                continue;
            if (!e.column && e.g != g && !m_cand[e.g][c][e.r])
                continue;
            for (int r = 0; r < m_n; ++r)
                if (m_cand[g][c][r] && (e.column || e.g != g || r == e.r))
                    out << qMakePair(c, r);
        }
        return out;
    }

    // drops what a heading cannot take when no partner pair relates to it
    bool prune(const Entity &e, const QList<QPair<int, int>> &mine, const QList<QPair<int, int>> &theirs, int g, const Clue &clue,
               bool first)
    {
        // A pair survives when some partner pair fits it. If the clue wants a's row smaller than
        // b's among rows 0 to 2, a in row 2 finds no partner and is struck, and in the second call
        // b loses row 0.
        bool changed = false;
        QList<bool> columnSupported(m_n, false);
        for (const auto &[c, r] : mine) {
            // Two headings of a comparison stand in different columns. The flag first says whether
            // mine belongs to the clue's first heading, so the rows reach related() in the clue's
            // order.
            bool supported = false;
            for (const auto &[c2, r2] : theirs)
                if (c2 != c && related(clue.kind, first ? r : r2, first ? r2 : r, clue.by)) {
                    supported = true;
                    break;
                }
            // For a heading from another grid one failing row proves little; its column falls when
            // none of its rows fits.
            columnSupported[c] = columnSupported[c] || supported;
            // a row of another grid already known to be this column's speaks for the column
            const bool known = !e.column && e.g != g && colsOf(e.g, e.r) == 1;
            // An unsupported pair of a heading from another grid means "not this row if this
            // column", so it may strike the cell once the column is known. minus() stands before
            // the or, since after it a true changed would skip the call.
            if (!supported && (e.column || e.g == g || known))
                changed = minus(g, c, r) || changed;
        }
        // a row of another grid: a column none of whose rows here relate is not its column
        if (!e.column && e.g != g)
            for (const auto &[c, r] : mine)
                if (!columnSupported[c])
                    changed = minus(e.g, c, e.r) || changed;
        return changed;
    }

    // comparisons: rows before, after, right after, beside
    bool compare(bool acrossGrids)
    {
        for (int i = 0; i < m_p.clues.size(); ++i) {
            const Clue &clue = m_p.clues[i];
            if (!ordering(clue.kind) || clue.kind == ClueKind::Between)
                continue;
            const Entity a = m_entities[i][0], b = m_entities[i][1];
            const int g = clue.grid - 1;
            if (!a.valid || !b.valid || g < 0 || g >= m_cand.size())
                continue;
            const bool across = (!a.column && a.g != g) || (!b.column && b.g != g);
            if (across != acrossGrids)
                continue;
            if (commit(compareMarks(i), Strategy::Comparison, describe(clue), acrossGrids ? Grade::Hard : Grade::Medium, i,
                       acrossGrids ? 4 : 3)
                || contradiction)
                return true;
        }
        return false;
    }

    // what comparison i rules out
    bool compareMarks(int i)
    {
        const Clue &clue = m_p.clues[i];
        const Entity a = m_entities[i][0], b = m_entities[i][1];
        const int g = clue.grid - 1;
        bool changed = prune(a, pairs(a, g), pairs(b, g), g, clue, true);
        return prune(b, pairs(b, g), pairs(a, g), g, clue, false) || changed;
    }

    // a clue that ties a row of one grid to a row of another
    bool twoGrids()
    {
        for (int i = 0; i < m_p.clues.size(); ++i) {
            const Clue &clue = m_p.clues[i];
            if (clue.kind != ClueKind::Is && clue.kind != ClueKind::Not)
                continue;
            const Entity a = m_entities[i][0], b = m_entities[i][1];
            if (!a.valid || !b.valid || a.column || b.column || a.g == b.g)
                continue;
            if (commit(twoGridsMarks(i), Strategy::AcrossGrids, describe(clue), Grade::Hard, i, 3) || contradiction)
                return true;
        }
        return false;
    }

    // what clue i, of a row of one grid and a row of another, rules out
    bool twoGridsMarks(int i)
    {
        const Clue &clue = m_p.clues[i];
        const Entity a = m_entities[i][0], b = m_entities[i][1];
        bool changed = false;
        {
            for (int c = 0; c < m_n; ++c) {
                if (clue.kind == ClueKind::Is) {
                    if (!m_cand[a.g][c][a.r])
                        changed = minus(b.g, c, b.r) || changed;
                    if (!m_cand[b.g][c][b.r])
                        changed = minus(a.g, c, a.r) || changed;
                } else {
                    if (colsOf(a.g, a.r) == 1 && m_cand[a.g][c][a.r])
                        changed = minus(b.g, c, b.r) || changed;
                    if (colsOf(b.g, b.r) == 1 && m_cand[b.g][c][b.r])
                        changed = minus(a.g, c, a.r) || changed;
                }
            }
        }
        return changed;
    }

    // A clue of three or four headings ("between", "either", "of the two one
    // ... the other ...") rules out every cell in which it cannot hold
    // whatever the other headings take among the cells still free.
    bool general(bool acrossGrids)
    {
        for (int i = 0; i < m_p.clues.size(); ++i) {
            const Clue &clue = m_p.clues[i];
            if (clue.kind != ClueKind::Between && clue.kind != ClueKind::Either && clue.kind != ClueKind::OneOther)
                continue;
            const QList<Entity> &es = m_entities[i];
            const int k = int(es.size());
            const int g = clue.grid - 1;
            const bool rows = ordering(clue.kind);
            if (k > 4 || std::any_of(es.begin(), es.end(), [](const Entity &e) { return !e.valid; }) || (rows && (g < 0 || g >= m_cand.size())))
                continue;
            bool across = false;
            for (const Entity &e : es)
                across = across || (!e.column && rows && e.g != g);
            if (rows && across != acrossGrids)
                continue;
            if (!rows && acrossGrids)
                continue;
            if (commit(generalMarks(i), Strategy::Condition, describe(clue), across ? Grade::Hard : Grade::Medium, i, across ? 4 : 3)
                || contradiction)
                return true;
        }
        return false;
    }

    // what clue i of three or four headings rules out
    bool generalMarks(int i)
    {
        const Clue &clue = m_p.clues[i];
        const QList<Entity> &es = m_entities[i];
        const int k = int(es.size());
        const int g = clue.grid - 1;
        const bool rows = ordering(clue.kind);
        {
            // every way the headings may stand: columns, then their rows in the clue's grid
            QList<QList<bool>> colOk(k, QList<bool>(m_n, false)), rowOk(k, QList<bool>(m_n, false));
            // per person named, per grid: whether every way the clue holds puts a
            // thing of that grid named by the clue with them, and which ("Маша
            // has either the cat or the dog": nothing else)
            const int grids = int(m_cand.size());
            QList<QList<bool>> always(k, QList<bool>(grids, true));
            QList<QList<QList<bool>>> taken(k, QList<QList<bool>>(grids, QList<bool>(m_n, false)));
            bool any = false;
            int col[4] = {0, 0, 0, 0}, row[4] = {0, 0, 0, 0};
            const auto holding = [&] {
                any = true;
                for (int x = 0; x < k; ++x) {
                    if (!es[x].column)
                        continue;
                    QList<bool> hit(grids, false);
                    for (int y = 0; y < k; ++y)
                        if (!es[y].column && col[y] == es[x].c) {
                            hit[es[y].g] = true;
                            taken[x][es[y].g][es[y].r] = true;
                        }
                    for (int h = 0; h < grids; ++h)
                        always[x][h] = always[x][h] && hit[h];
                }
            };
            std::function<void(int)> rowsFrom;
            rowsFrom = [&](int j) {
                if (j == k) {
                    if (holdsAt(clue, col, row)) {
                        for (int x = 0; x < k; ++x)
                            colOk[x][col[x]] = rowOk[x][row[x]] = true;
                        holding();
                    }
                    return;
                }
                for (int x = 0; x < j; ++x)
                    if (col[x] == col[j]) { // the same column stands in the same row
                        row[j] = row[x];
                        rowsFrom(j + 1);
                        return;
                    }
                for (int r = 0; r < m_n; ++r) {
                    if (!m_cand[g][col[j]][r] || (!es[j].column && es[j].g == g && r != es[j].r))
                        continue;
                    bool taken = false;
                    for (int x = 0; x < j; ++x)
                        taken = taken || row[x] == r;
                    if (taken)
                        continue;
                    row[j] = r;
                    rowsFrom(j + 1);
                }
            };
            std::function<void(int)> columnsFrom = [&](int j) {
                if (j == k) {
                    if (rows) {
                        rowsFrom(0);
                    } else if (holdsAt(clue, col, row)) {
                        for (int x = 0; x < k; ++x)
                            colOk[x][col[x]] = true;
                        holding();
                    }
                    return;
                }
                const Entity &e = es[j];
                for (int c = 0; c < m_n; ++c) {
                    if (e.column ? c != e.c : !m_cand[e.g][c][e.r])
                        continue;
                    // two rows of one grid never share a column
                    bool clash = false;
                    for (int x = 0; x < j; ++x)
                        clash = clash || (col[x] == c && !e.column && !es[x].column && es[x].g == e.g && es[x].r != e.r);
                    if (clash)
                        continue;
                    col[j] = c;
                    columnsFrom(j + 1);
                }
            };
            columnsFrom(0);
            bool changed = false;
            for (int x = 0; x < k && any; ++x)
                for (int h = 0; h < grids; ++h)
                    if (es[x].column && always[x][h])
                        for (int r = 0; r < m_n; ++r)
                            if (m_cand[h][es[x].c][r] && !taken[x][h][r])
                                changed = minus(h, es[x].c, r) || changed;
            for (int x = 0; x < k; ++x) {
                const Entity &e = es[x];
                if (!e.column) {
                    for (int c = 0; c < m_n; ++c)
                        if (m_cand[e.g][c][e.r] && !colOk[x][c])
                            changed = minus(e.g, c, e.r) || changed;
                } else if (rows) {
                    for (int r = 0; r < m_n; ++r)
                        if (m_cand[g][e.c][r] && !rowOk[x][r])
                            changed = minus(g, e.c, r) || changed;
                }
            }
            return changed;
        }
    }

    // trying a "+" and following the clues to a contradiction: then it is
    // "-"; of the cells that meet one, the one whose chain is shortest
    bool trial()
    {
        int best = -1, bestG = 0, bestC = 0, bestR = 0;
        for (int g = 0; g < m_cand.size(); ++g)
            for (int c = 0; c < m_n; ++c) {
                if (rowsOf(g, c) < 2)
                    continue;
                for (int r = 0; r < m_n; ++r) {
                    if (!m_cand[g][c][r])
                        continue;
                    Solver copy(*this);
                    copy.record = false;
                    copy.telling = false;
                    copy.plus(g, c, r);
                    int length = 0;
                    while (!copy.contradiction && !copy.solved() && (best < 0 || length < best) && copy.step(false))
                        ++length;
                    // a grid filled in before every clue was looked at again may still break one
                    if (!copy.contradiction && !(copy.solved() && !satisfies(m_p, copy.result())))
                        continue;
                    if (best < 0 || length < best)
                        best = length, bestG = g, bestC = c, bestR = r;
                }
            }
        if (best < 0)
            return false;
        const int g = bestG, c = bestC, r = bestR;
        if (!record)
            return commit(minus(g, c, r), Strategy::Trial, QString(), Grade::Hard, -1, 5) || true;
        // the same again, told: the chain of steps and what breaks
        Solver told(*this);
        told.record = true;
        told.steps.clear();
        told.m_base = kChain;
        told.m_broken = -1;
        told.m_supposing = true;
        told.plus(g, c, r);
        told.m_supposing = false;
        told.m_marks.clear();
        told.m_cells.clear();
        while (!told.contradiction && !told.solved() && told.step(false)) {
        }
        const int length = int(told.steps.size());
        QList<Step> links = told.steps;
        QSet<int> needed;
        int clashClue = -1;
        const QString clash = told.cause(links, &clashClue, &needed);
        if (!commit(minus(g, c, r), Strategy::Trial,
                    QStringLiteral("если поставить «+» в клетку %1, подсказки противоречат друг другу").arg(cell(g, c, r)),
                    Grade::Hard, -1, 5 + length))
            return false;
        Step &s = steps.last();
        // told, only the links the contradiction needs, each pulling in those it leans on
        for (int j = int(links.size()) - 1; j >= 0; --j) {
            if (telling && !needed.contains(kChain + j))
                continue;
            for (const Use &u : links[j].uses)
                needed.insert(u.step);
            s.chain.prepend(Link{links[j].strategy, links[j].reason, links[j].cells, links[j].clue, links[j].uses});
        }
        s.clash = clash;
        s.clashClue = clashClue;
        return true;
    }

    // the id a mark made now gets: the step being made, the trial's supposed
    // "+", or a mark already on the grid
    int now() const { return m_supposing ? kSupposed : m_seeding ? kOnGrid : m_base + int(steps.size()); }

    // what a step of this strategy and clue does alone on grids whose only
    // cells without a "+" are these; what it rules out
    bool applyOne(Strategy strategy, int clue)
    {
        switch (strategy) {
        case Strategy::Comparison:
            return compareMarks(clue);
        case Strategy::Condition:
            return generalMarks(clue);
        case Strategy::AcrossGrids:
            return twoGridsMarks(clue);
        default:
            return false;
        }
    }

    // The marks the step just made leans on: the fewest of the cells
    // ruled out before it that still give every cell it rules out (each told
    // as the mark that ruled it out: its own "-" or the "+" of its row or
    // column, and that mark's step). What a clue says outright leans on none.
    QList<Use> usesOf(Strategy strategy, int clue) const
    {
        const int id = now();
        QList<Cell> made; // the cells this step ruled out
        QList<QList<QList<bool>>> before = m_cand;
        for (int g = 0; g < m_cand.size(); ++g)
            for (int c = 0; c < m_n; ++c)
                for (int r = 0; r < m_n; ++r)
                    if (!m_cand[g][c][r] && m_by[g][c][r] == id) {
                        made << Cell{g, c, r};
                        before[g][c][r] = true;
                    }
        QList<Cell> need; // the cells ruled out before
        for (int g = 0; g < before.size(); ++g)
            for (int c = 0; c < m_n; ++c)
                for (int r = 0; r < m_n; ++r)
                    if (!before[g][c][r])
                        need << Cell{g, c, r};
        if (strategy == Strategy::OnlyCell) {
            // the other cells of the line it was the only free cell of
            const auto placed = std::find_if(m_cells.begin(), m_cells.end(), [](const Cell &x) { return x.sign == Sign::Plus; });
            if (placed == m_cells.end())
                return {};
            const int g = placed->grid, c = placed->column - 1, r = placed->row - 1;
            int free = 0; // in its row, before the step
            for (int i = 0; i < m_n; ++i)
                free += before[g][i][r];
            const bool row = free == 1;
            QList<Cell> line;
            for (const Cell &x : need)
                if (x.grid == g && (row ? x.row == r && x.column != c : x.column == c && x.row != r))
                    line << x;
            need = line;
        } else if (strategy == Strategy::Comparison || strategy == Strategy::Condition || strategy == Strategy::AcrossGrids) {
            const auto gives = [&](const QList<Cell> &out) {
                Solver f(*this);
                f.record = false;
                f.telling = false;
                f.contradiction = false;
                for (auto &grid : f.m_cand)
                    for (auto &column : grid)
                        column.fill(true);
                for (const Cell &x : out)
                    f.m_cand[x.grid][x.column][x.row] = false;
                f.applyOne(strategy, clue);
                return std::none_of(made.begin(), made.end(), [&](const Cell &x) { return f.m_cand[x.grid][x.column][x.row]; });
            };
            if (gives({}))
                return {};
            if (gives(need))
                for (int i = int(need.size()) - 1; i >= 0; --i) {
                    QList<Cell> fewer = need;
                    fewer.removeAt(i);
                    if (gives(fewer))
                        need = fewer;
                }
        } else {
            return {};
        }
        QList<Use> uses;
        for (const Cell &x : need) {
            const Use u{m_cause[x.grid][x.column][x.row], m_by[x.grid][x.column][x.row]};
            if (!uses.contains(u))
                uses << u;
        }
        std::stable_sort(uses.begin(), uses.end(), [](const Use &a, const Use &b) { return a.step < b.step; });
        return uses;
    }

    // What met the contradiction, once reasoning met one: the clue that
    // breaks (its own link taken off the chain: the marks it would make are
    // the contradiction), or else the row or column left without a "+" in
    // words; `needed` gets the ids of the marks it leans on.
    QString cause(QList<Step> &links, int *clue, QSet<int> *needed) const
    {
        *clue = -1;
        if (m_broken >= 0) { // a clue's "+" in a cell already ruled out
            *clue = m_broken;
            needed->insert(m_by[m_brokenAt.grid][m_brokenAt.column - 1][m_brokenAt.row - 1]);
            return {};
        }
        for (int g = 0; g < m_cand.size(); ++g)
            for (int i = 0; i < m_n; ++i)
                for (const bool column : {true, false}) {
                    if ((column ? rowsOf(g, i) : colsOf(g, i)) != 0)
                        continue;
                    QSet<int> ids;
                    for (int j = 0; j < m_n; ++j)
                        ids.insert(column ? m_by[g][i][j] : m_by[g][j][i]);
                    const int last = kChain + int(links.size()) - 1;
                    if (!links.isEmpty() && ids.contains(last) && links.last().clue >= 0 && links.last().strategy != Strategy::OnlyCell) {
                        *clue = links.last().clue;
                        for (const Use &u : links.last().uses)
                            needed->insert(u.step);
                        ids.remove(last);
                        links.removeLast();
                        *needed |= ids;
                        return {};
                    }
                    *needed |= ids;
                    return column ? QStringLiteral("в столбце «%1» не остаётся ни одной клетки для «+»").arg(m_p.columns[i])
                                  : QStringLiteral("в строке «%1» не остаётся ни одной клетки для «+»").arg(m_p.rows[g][i]);
                }
        // every grid filled, yet a clue broken: the "+" marks that place what it names
        int k = -1;
        const QString words = clash(&k);
        if (k < 0) {
            for (int j = 0; j < links.size(); ++j)
                needed->insert(kChain + j);
            return words;
        }
        *clue = k;
        const Assignment a = result();
        const int g = m_p.clues[k].grid - 1;
        for (const Entity &e : m_entities[k]) {
            const int column = e.column ? e.c : int(a[e.g].indexOf(e.r));
            if (!e.column)
                needed->insert(m_plusBy[e.g][column][e.r]);
            if (ordering(m_p.clues[k].kind) && g >= 0 && g < a.size())
                needed->insert(m_plusBy[g][column][a[g][column]]);
        }
        return {};
    }

    const Puzzle &m_p;
    int m_n;
    QList<QList<QList<bool>>> m_cand; // [grid][column][row]
    QList<QList<QList<bool>>> m_placed; // the "+" marks made
    QList<QList<Entity>> m_entities;
    QList<bool> m_used;
    QStringList m_marks;
    QList<Cell> m_cells;
    QList<QList<QList<int>>> m_by;     // [grid][column][row]: the id of the step that ruled the cell out (now())
    QList<QList<QList<Cell>>> m_cause; // the mark that did: the cell's own "-" or the "+" of its row or column
    QList<QList<QList<int>>> m_plusBy; // [grid][column][row]: the id of the step that put its "+"
    int m_base = 0;                    // the id of the first step: 0, or kChain for a trial's chain
    bool m_supposing = false;
    bool m_seeding = false;
    int m_broken = -1; // a clue whose "+" fell on a cell already ruled out
    Cell m_brokenAt;
};

} // namespace

QString strategyName(Strategy s)
{
    // the names, in the order of the enum
    static const char *const names[] = {"подсказка", "единственная клетка", "сравнение", "связь двух таблиц", "условие", "проба"};
    static_assert(std::size(names) == int(Strategy::Trial) + 1);
    return QString::fromUtf8(names[int(s)]);
}

QString gradeName(Grade g)
{
    switch (g) {
    case Grade::Easy:
        return QStringLiteral("лёгкая");
    case Grade::Medium:
        return QStringLiteral("средняя");
    case Grade::Hard:
        return QStringLiteral("сложная");
    case Grade::TrialAndError:
        return QStringLiteral("перебор");
    }
    return {};
}

Reasoning reason(const Puzzle &p, bool told)
{
    Solver s(p);
    s.telling = told;
    while (!s.contradiction && !s.solved() && s.step(true)) {
    }
    Reasoning out;
    out.told = told;
    out.steps = s.steps;
    out.solved = !s.contradiction && s.solved() && satisfies(p, s.result());
    out.effort = s.effort;
    out.hardest = out.solved ? s.grade : Grade::TrialAndError;
    out.nodes = out.solved ? searchNodes(p) : 0;
    out.grade = out.solved ? gradeOf(s.effort, out.nodes, int(p.columns.size()), int(p.rows.size())) : Grade::TrialAndError;
    if (out.solved)
        out.result = s.result();
    return out;
}

Grade gradeOf(int effort, long nodes, int columns, int grids)
{
    // [columns - 3][grids - 1]: the highest effort and nodes of an easy
    // puzzle; the lowest effort and nodes of a hard one
    static const int bounds[3][2][4] = {
        {{5, 11, 10, 14}, {11, 22, 24, 30}},
        {{8, 28, 16, 40}, {15, 55, 31, 100}},
        {{11, 60, 22, 110}, {20, 150, 46, 350}},
    };
    // Easy needs both figures low and Hard both high. With three columns and one grid, effort 4
    // and 10 nodes is Easy, 12 and 14 is Hard, 12 and 12 is Medium. Sizes outside the table take
    // the nearest bounds.
    const int *b = bounds[std::clamp(columns, 3, 5) - 3][std::clamp(grids, 1, 2) - 1];
    if (effort <= b[0] && nodes <= b[1])
        return Grade::Easy;
    if (effort >= b[2] && nodes >= b[3])
        return Grade::Hard;
    return Grade::Medium;
}

// A trial counts itself and each link of its chain: one trial with three links gives 4.
int stepsOf(const Reasoning &r)
{
    int n = 0;
    for (const Step &s : r.steps)
        n += 1 + int(s.chain.size());
    return n;
}

QString effortWords(const Reasoning &r)
{
    int comparisons = 0, trials = 0;
    for (const Step &s : r.steps) {
        comparisons += s.strategy == Strategy::Comparison || s.strategy == Strategy::Condition
            || s.strategy == Strategy::AcrossGrids;
        trials += s.strategy == Strategy::Trial;
    }
    return QStringLiteral("шагов: %1, сравнений: %2, проб: %3, трудность: %4, перебор: %5 узлов")
        .arg(stepsOf(r)).arg(comparisons).arg(trials).arg(r.effort).arg(r.nodes);
}

// Measures how much a plain search branches: it fills columns in order, drops a branch when a clue
// is broken and goes through all answers rather than stopping at the first. Without clues, three
// columns and one grid give 3 + 6 + 6 = 15 nodes.
long searchNodes(const Puzzle &p)
{
    const int n = int(p.columns.size()), grids = int(p.rows.size());
    QList<QList<Entity>> entities;
    for (const Clue &c : p.clues) {
        QList<Entity> es;
        for (const QString &h : headingsOf(c))
            es << entityOf(p, h);
        if (std::any_of(es.begin(), es.end(), [](const Entity &e) { return !e.valid; }) || es.size() > 4)
            return 0;
        entities << es;
    }
    // Two views of one placement, row by column and column by row; they must be set and reset
    // together.
    QList<QList<int>> row(grids, QList<int>(n, -1)), column(grids, QList<int>(n, -1)); // -1: not yet
    long nodes = 0;
    auto decided = [&](int i) { // false only when a clue is broken by what is already known
        const Clue &clue = p.clues[i];
        int col[4] = {0, 0, 0, 0}, rows[4] = {0, 0, 0, 0};
        const int g = clue.grid - 1;
        for (int x = 0; x < entities[i].size(); ++x) {
            const Entity &e = entities[i][x];
            col[x] = e.column ? e.c : column[e.g][e.r];
            // A heading not yet placed leaves the clue open, which counts as not broken.
            if (col[x] < 0)
                return true;
            if (ordering(clue.kind)) {
                if (g < 0 || g >= grids || row[g][col[x]] < 0)
                    return true;
                rows[x] = row[g][col[x]];
            }
        }
        return holdsAt(clue, col, rows);
    };
    std::function<void(int)> walk = [&](int at) {
        if (at == n * grids)
            return;
        const int g = at / n, c = at % n;
        for (int r = 0; r < n; ++r) {
            if (column[g][r] >= 0)
                continue;
            // Counted before the clues are tested, so refused rows are part of the figure.
            ++nodes;
            row[g][c] = r;
            column[g][r] = c;
            bool fine = true;
            for (int i = 0; i < p.clues.size() && fine; ++i)
                fine = decided(i);
            if (fine)
                walk(at + 1);
            row[g][c] = -1;
            column[g][r] = -1;
        }
    };
    walk(0);
    return nodes;
}

std::optional<Step> nextStep(const Puzzle &p, const QList<GridMarks> &marks)
{
    Solver s(p);
    s.telling = true;
    s.seed(marks);
    if (s.contradiction || s.solved() || !s.step(true) || s.contradiction || s.steps.isEmpty())
        return std::nullopt;
    return s.steps.last();
}

} // namespace puzzle

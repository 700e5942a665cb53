// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace puzzle {

namespace {

// The grids as a child marks them: which cells may still hold "+".
class Solver {
public:
    explicit Solver(const Puzzle &p) : m_p(p), m_n(int(p.columns.size())), m_used(int(p.clues.size()), false)
    {
        m_cand = QList<QList<QList<bool>>>(p.rows.size(), QList<QList<bool>>(m_n, QList<bool>(m_n, true)));
        m_placed = QList<QList<QList<bool>>>(p.rows.size(), QList<QList<bool>>(m_n, QList<bool>(m_n, false)));
        for (const Clue &c : p.clues) {
            QList<Entity> all;
            for (const QString &h : headingsOf(c))
                all << entityOf(p, h);
            m_entities << all;
        }
    }

    bool record = true;
    bool contradiction = false;
    Grade grade = Grade::Easy;
    int effort = 0;
    QList<Step> steps;

    bool solved() const
    {
        for (int g = 0; g < m_cand.size(); ++g)
            for (int c = 0; c < m_n; ++c)
                if (rowsOf(g, c) != 1 || !m_placed[g][c][m_cand[g][c].indexOf(true)])
                    return false; // every "+" said
        return true;
    }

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
        return direct() || onlyCell() || compare(false) || general(false) || compare(true) || general(true) || twoGrids()
            || (allowTrial && trial());
    }

    // the marks made before reasoning begins: "-" first, then "+"
    void seed(const QList<GridMarks> &marks)
    {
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
        m_placed[g][c][r] = true;
        for (int i = 0; i < m_n; ++i) {
            if (i != r && m_cand[g][c][i])
                m_cand[g][c][i] = false, changed = true;
            if (i != c && m_cand[g][i][r])
                m_cand[g][i][r] = false, changed = true;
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
                steps << Step{strategy, reason, m_marks, m_cells, clue, {}, {}, -1};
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
        bool changed = false;
        QList<bool> columnSupported(m_n, false);
        for (const auto &[c, r] : mine) {
            bool supported = false;
            for (const auto &[c2, r2] : theirs)
                if (c2 != c && related(clue.kind, first ? r : r2, first ? r2 : r, clue.by)) {
                    supported = true;
                    break;
                }
            columnSupported[c] = columnSupported[c] || supported;
            // a row of another grid already known to be this column's speaks for the column
            const bool known = !e.column && e.g != g && colsOf(e.g, e.r) == 1;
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
            const QList<QPair<int, int>> pa = pairs(a, g), pb = pairs(b, g);
            bool changed = prune(a, pa, pb, g, clue, true);
            changed = prune(b, pairs(b, g), pairs(a, g), g, clue, false) || changed;
            if (commit(changed, Strategy::Comparison, describe(clue), acrossGrids ? Grade::Hard : Grade::Medium, i,
                       acrossGrids ? 4 : 3)
                || contradiction)
                return true;
        }
        return false;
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
            bool changed = false;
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
            if (commit(changed, Strategy::AcrossGrids, describe(clue), Grade::Hard, i, 3) || contradiction)
                return true;
        }
        return false;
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
            if (commit(changed, Strategy::Condition, describe(clue), across ? Grade::Hard : Grade::Medium, i, across ? 4 : 3)
                || contradiction)
                return true;
        }
        return false;
    }

    // trying a "+" and following the clues to a contradiction: then it is "-"
    bool trial()
    {
        for (int g = 0; g < m_cand.size(); ++g)
            for (int c = 0; c < m_n; ++c) {
                if (rowsOf(g, c) < 2)
                    continue;
                for (int r = 0; r < m_n; ++r) {
                    if (!m_cand[g][c][r])
                        continue;
                    Solver copy(*this);
                    copy.record = false;
                    copy.plus(g, c, r);
                    while (!copy.contradiction && !copy.solved() && copy.step(false)) {
                    }
                    // a grid filled in before every clue was looked at again may still break one
                    if (!copy.contradiction && !(copy.solved() && !satisfies(m_p, copy.result())))
                        continue;
                    if (!record)
                        return commit(minus(g, c, r), Strategy::Trial, QString(), Grade::Hard, -1, 5) || true;
                    // the same again, told: the chain of steps and what breaks
                    Solver told(*this);
                    told.record = true;
                    told.steps.clear();
                    told.plus(g, c, r);
                    told.m_marks.clear();
                    told.m_cells.clear();
                    while (!told.contradiction && !told.solved() && told.step(false)) {
                    }
                    if (!commit(minus(g, c, r), Strategy::Trial,
                                QStringLiteral("если поставить «+» в клетку %1, подсказки противоречат друг другу").arg(cell(g, c, r)),
                                Grade::Hard, -1, 5 + int(told.steps.size())))
                        continue;
                    if (!steps.isEmpty()) {
                        Step &s = steps.last();
                        for (const Step &t : told.steps)
                            s.chain << Link{t.strategy, t.reason, t.cells, t.clue};
                        s.clash = told.clash(&s.clashClue);
                    }
                    return true;
                }
            }
        return false;
    }

    const Puzzle &m_p;
    int m_n;
    QList<QList<QList<bool>>> m_cand; // [grid][column][row]
    QList<QList<QList<bool>>> m_placed; // the "+" marks made
    QList<QList<Entity>> m_entities;
    QList<bool> m_used;
    QStringList m_marks;
    QList<Cell> m_cells;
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

Reasoning reason(const Puzzle &p)
{
    Solver s(p);
    while (!s.contradiction && !s.solved() && s.step(true)) {
    }
    Reasoning out;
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
    const int *b = bounds[std::clamp(columns, 3, 5) - 3][std::clamp(grids, 1, 2) - 1];
    if (effort <= b[0] && nodes <= b[1])
        return Grade::Easy;
    if (effort >= b[2] && nodes >= b[3])
        return Grade::Hard;
    return Grade::Medium;
}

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
    QList<QList<int>> row(grids, QList<int>(n, -1)), column(grids, QList<int>(n, -1)); // -1: not yet
    long nodes = 0;
    auto decided = [&](int i) { // false only when a clue is broken by what is already known
        const Clue &clue = p.clues[i];
        int col[4] = {0, 0, 0, 0}, rows[4] = {0, 0, 0, 0};
        const int g = clue.grid - 1;
        for (int x = 0; x < entities[i].size(); ++x) {
            const Entity &e = entities[i][x];
            col[x] = e.column ? e.c : column[e.g][e.r];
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
    s.seed(marks);
    if (s.contradiction || s.solved() || !s.step(true) || s.contradiction || s.steps.isEmpty())
        return std::nullopt;
    return s.steps.last();
}

} // namespace puzzle

// SPDX-License-Identifier: GPL-3.0-or-later
#include "hint.h"

namespace puzzle {

namespace {

// Turns a child's marks into one hint by trying answers in a fixed order and returning at the
// first that applies. Wrong marks come first, so for the compared grids what follows builds on
// marks that agree with the answer; then come the cells around a marked plus, the solver's next
// step, one named cell of the answer, and the remaining minuses. The helpers put cells and steps
// into words, and look up the clue that a wrong mark breaks by solving the whole puzzle.
QString sign(Sign s)
{
    return s == Sign::Plus ? QStringLiteral("«+»") : QStringLiteral("«-»");
}

QString cellList(const Puzzle &p, const QList<Cell> &cells)
{
    QStringList names;
    for (const Cell &c : cells)
        names << cellName(p, c);
    return (cells.size() == 1 ? QStringLiteral("в клетку ") : QStringLiteral("в клетки ")) + names.join(QStringLiteral(", "));
}

// the clue a step leans on: its own, or for a trial the one it breaks
int clueOf(const Step &s)
{
    if (s.clue >= 0)
        return s.clue;
    if (s.strategy == Strategy::Trial) {
        if (s.clashClue >= 0)
            return s.clashClue;
        for (const Link &l : s.chain)
            if (l.clue >= 0)
                return l.clue;
    }
    return -1;
}

// the step of the whole reasoning that first decides a cell, and so the clue
// a wrong mark there breaks; a cell left the only one of its line (a wrong
// "-" on a "+" no clue names) breaks the last clue that crossed out one of the others
int clueDeciding(const Puzzle &p, const Cell &wrong)
{
    const Reasoning r = reason(p);
    int lastInLine = -1;
    for (const Step &s : r.steps) {
        bool decides = false, inLine = false;
        for (const Cell &c : s.cells) {
            const bool same = c.grid == wrong.grid && c.column == wrong.column && c.row == wrong.row;
            const bool line = c.grid == wrong.grid && c.sign == Sign::Plus && (c.column == wrong.column) != (c.row == wrong.row);
            decides = decides || same || (line && wrong.sign == Sign::Plus);
            // a "+" anywhere in the grid crosses out a cell of the wrong cell's row or column
            inLine = inLine || (c.grid == wrong.grid && (c.sign == Sign::Plus || c.column == wrong.column || c.row == wrong.row));
        }
        const int clue = clueOf(s);
        if (decides)
            return clue >= 0 ? clue : lastInLine;
        if (inLine && clue >= 0)
            lastInLine = clue;
    }
    return lastInLine;
}

// the words of a step, for the memo
QString told(const Puzzle &p, const Step &s)
{
    if (s.strategy == Strategy::Trial)
        return trialWords(p, s);
    QList<Cell> plus, minus;
    for (const Cell &c : s.cells)
        (c.sign == Sign::Plus ? plus : minus) << c;
    QStringList parts;
    if (!plus.isEmpty())
        parts << QStringLiteral("ставим «+» ") + cellList(p, plus);
    if (!minus.isEmpty())
        parts << QStringLiteral("ставим «-» ") + cellList(p, minus);
    return stepWords(p, s, parts.join(QStringLiteral(", а ")));
}

} // namespace

Hint hint(const Puzzle &p, const Assignment &answer, const QList<GridMarks> &marks)
{
    const int n = int(p.columns.size());
    Hint h;
    // a mark that contradicts the answer
    for (int g = 0; g < marks.size() && g < answer.size(); ++g)
        for (int c = 1; c <= n; ++c)
            for (int r = 1; r <= n; ++r) {
                const Sign s = marks[g].at(c, r);
                const bool plusHere = answer[g].value(c - 1) == r - 1;
                if (s == Sign::Empty || (s == Sign::Plus) == plusHere)
                    continue;
                const Cell wrong{g, c, r, s};
                h.kind = Hint::Kind::Mistake;
                h.cells = {wrong};
                h.text = QStringLiteral("В клетке %1 ошибка: там не может стоять %2.").arg(cellName(p, wrong), sign(s));
                if (const int clue = p.clues.isEmpty() ? -1 : clueDeciding(p, wrong); clue >= 0)
                    h.text += QStringLiteral(" Перечитай условие «%1».").arg(wordsOf(p.clues[clue]));
                return h;
            }
    // a "+" whose row or column still has empty cells: they are all "-"
    for (int g = 0; g < marks.size(); ++g)
        for (int c = 1; c <= n; ++c)
            for (int r = 1; r <= n; ++r) {
                if (marks[g].at(c, r) != Sign::Plus)
                    continue;
                QList<Cell> empty;
                for (int i = 1; i <= n; ++i) {
                    if (i != r && marks[g].at(c, i) == Sign::Empty)
                        empty << Cell{g, c, i, Sign::Minus};
                    if (i != c && marks[g].at(i, r) == Sign::Empty)
                        empty << Cell{g, i, r, Sign::Minus};
                }
                if (empty.isEmpty())
                    continue;
                h.kind = Hint::Kind::Step;
                h.cells = empty;
                h.text = QStringLiteral("В клетке %1 стоит «+». Значит, в остальных клетках этой строки и этого столбца ставим «-».")
                             .arg(cellName(p, {g, c, r, Sign::Plus}));
                return h;
            }
    // the next step of the reasoning
    if (!p.clues.isEmpty())
        if (const std::optional<Step> s = nextStep(p, marks); s && !s->cells.isEmpty()) {
            h.kind = Hint::Kind::Step;
            h.cells = s->cells;
            h.text = told(p, *s);
            return h;
        }
    // no step to show: the first "+" of the answer not yet marked
    for (int g = 0; g < marks.size() && g < answer.size(); ++g)
        for (int c = 1; c <= n; ++c) {
            const int r = answer[g].value(c - 1) + 1;
            if (marks[g].at(c, r) == Sign::Plus)
                continue;
            h.kind = Hint::Kind::Named;
            h.cells = {Cell{g, c, r, Sign::Plus}};
            h.text = QStringLiteral("Подсказка: в клетке %1 стоит «+».").arg(cellName(p, h.cells.first()));
            return h;
        }
    // every "+" there; any empty cell left is a "-"
    for (int g = 0; g < marks.size(); ++g)
        for (int c = 1; c <= n; ++c)
            for (int r = 1; r <= n; ++r)
                if (marks[g].at(c, r) == Sign::Empty)
                    h.cells << Cell{g, c, r, Sign::Minus};
    if (!h.cells.isEmpty()) {
        h.kind = Hint::Kind::Step;
        h.text = QStringLiteral("Все «+» уже стоят: в остальных клетках ставим «-».");
        return h;
    }
    h.kind = Hint::Kind::Done;
    h.text = QStringLiteral("Все клетки отмечены верно. Нажми «Ответить».");
    return h;
}

} // namespace puzzle

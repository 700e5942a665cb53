#pragma once

#include "clues.h"
#include "gridmarks.h"

#include <optional>

// The solver: a puzzle reasoned out step by step as a child does.
namespace puzzle {

// How hard a puzzle is to reason out, by the hardest way of reasoning it needs.
enum class Grade {
    Easy,         // лёгкая: what a clue says outright, and the only empty cell of a row or column
    Medium,       // средняя: comparisons ("lives higher", "right after") within one grid
    Hard,         // сложная: chains across two grids, or trying a case to a contradiction
    TrialAndError // beyond all these: only trying answer after answer finds it
};
// "лёгкая", "средняя", "сложная", "перебор"
QString gradeName(Grade g);

// A cell of a grid: the grid from 0, the column and the row from 1, as on
// the screen, and the mark it gets.
struct Cell {
    int grid = 0;
    int column = 1;
    int row = 1;
    Sign sign = Sign::Plus;
    bool operator==(const Cell &) const = default;
};

// A step inside a trial: what a clue (or the only free cell) gives once a
// "+" is supposed.
struct Link {
    QString strategy;
    QString reason;
    QList<Cell> cells;
    int clue = -1;
};

// One step of the reasoning: which way of reasoning, from what, and the
// cells it marked ("+ Коля — Первое", "- Оля — Груша"); the clue it used
// (its place in the puzzle's list, -1 for none). A trial ("проба") also
// keeps the chain of steps that met the contradiction and the contradiction
// itself in words (and its clue, when a clue is what breaks).
struct Step {
    QString strategy;
    QString reason;
    QStringList marks;
    QList<Cell> cells;
    int clue = -1;
    QList<Link> chain;
    QString clash;
    int clashClue = -1;
};

struct Reasoning {
    bool solved = false;
    Grade grade = Grade::Easy;
    QList<Step> steps;
    Assignment result; // when solved
};

// Solves the puzzle step by step, the easiest way of reasoning first.
Reasoning reason(const Puzzle &p);

// The next step from marks already made (one GridMarks per grid, every mark
// taken as true), the easiest way of reasoning first; none when no way of
// reasoning gives a new mark.
std::optional<Step> nextStep(const Puzzle &p, const QList<GridMarks> &marks);

} // namespace puzzle

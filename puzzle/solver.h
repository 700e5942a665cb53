// SPDX-License-Identifier: GPL-3.0-or-later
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

// A way of reasoning a step takes; strategyName gives its Russian name.
enum class Strategy {
    Clue,        // подсказка: what a clue says outright
    OnlyCell,    // единственная клетка: the only free cell of a row or column
    Comparison,  // сравнение: a comparison within one grid or across two
    AcrossGrids, // связь двух таблиц: a clue joined with what the other grid holds
    Condition,   // условие: a clue of three headings (either, one-other, between)
    Trial,       // проба: a "+" supposed, and the contradiction it meets
};
// "подсказка", "единственная клетка", "сравнение", "связь двух таблиц", "условие", "проба"
QString strategyName(Strategy s);

// A cell of a grid: the grid from 0, the column and the row from 1, as on
// the screen, and the mark it gets.
struct Cell {
    int grid = 0;
    int column = 1;
    int row = 1;
    Sign sign = Sign::Plus;
    bool operator==(const Cell &) const = default;
};

// A mark a step leans on: its cell and sign, and the step (from 0) that
// made it; kOnGrid for a mark already on the grid when reasoning began (the
// child's own), kSupposed for the "+" a trial supposes, kChain + k for the
// k-th link of a trial's chain.
struct Use {
    Cell cell;
    int step = -1;
    bool operator==(const Use &) const = default;
};
inline constexpr int kOnGrid = -1;
inline constexpr int kSupposed = 999;
inline constexpr int kChain = 1000;

// A step inside a trial: what a clue (or the only free cell) gives once a
// "+" is supposed, and the marks it leans on.
struct Link {
    Strategy strategy = Strategy::Clue;
    QString reason;
    QList<Cell> cells;
    int clue = -1;
    QList<Use> uses;
};

// One step of the reasoning: which way of reasoning, from what, and the
// cells it marked ("+ Коля — Первое", "- Оля — Груша"); the clue it used
// (its place in the puzzle's list, -1 for none). A trial ("проба") also
// keeps the chain of steps that met the contradiction and the contradiction
// itself in words (and its clue, when a clue is what breaks). Told
// (`reason(p, true)`), a step also names the marks it leans on beside its
// clue, and a trial keeps only the links its contradiction needs.
struct Step {
    Strategy strategy = Strategy::Clue;
    QString reason;
    QStringList marks;
    QList<Cell> cells;
    int clue = -1;
    QList<Link> chain;
    QString clash; // a row or a column left without a "+", when that is what breaks
    int clashClue = -1;
    QList<Use> uses;
};

struct Reasoning {
    bool solved = false;
    Grade grade = Grade::Easy;   // by the effort, for the size of the puzzle
    Grade hardest = Grade::Easy; // the hardest way of reasoning it needs
    int effort = 0;              // each step weighed: 1 for what a clue says outright or the only free cell,
                                 // 3 for a comparison or a clue of three headings, 4 across two grids,
                                 // 5 and the length of its chain for a trial
    long nodes = 0;              // the nodes of a plain depth-first search (searchNodes)
    QList<Step> steps;
    Assignment result; // when solved
    bool told = false; // whether the steps name the marks they lean on
};

// Solves the puzzle step by step, the easiest way of reasoning first. Told,
// each step also names the earlier marks it leans on (the fewest that still
// give its marks) and each trial only the links that meet its contradiction:
// slower, for the key a child reads; the grade and the steps are the same.
Reasoning reason(const Puzzle &p, bool told = false);

// The grade of a puzzle of this many columns and grids by the effort of its
// reasoning and the nodes a plain search visits: easy when both are low,
// hard when both are high, else medium. The bounds are measured on
// generated puzzles so that, at every size, easier grades take fewer steps
// and fewer search nodes.
Grade gradeOf(int effort, long nodes, int columns, int grids);

// the steps a child takes: each step, and each link of a trial's chain
int stepsOf(const Reasoning &r);

// The figures a grade is made of, for a teacher: "шагов: 9, сравнений: 2,
// проб: 1, трудность: 21, перебор: 140 узлов"
QString effortWords(const Reasoning &r);

// The nodes a plain depth-first search visits to find every answer: cells
// filled one column after another in each grid, each clue checked as soon
// as what it names is known. A measure of difficulty independent of the
// solver's ways of reasoning.
long searchNodes(const Puzzle &p);

// The next step from marks already made (one GridMarks per grid, every mark
// taken as true), the easiest way of reasoning first, told; none when no way
// of reasoning gives a new mark.
std::optional<Step> nextStep(const Puzzle &p, const QList<GridMarks> &marks);

} // namespace puzzle

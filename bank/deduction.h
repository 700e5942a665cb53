#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Logic-grid puzzles as a child solves them. A puzzle has columns (the
// people, say) and one or more grids of rows (pets, floors, ...); the answer
// puts each column in exactly one row of every grid. The clues are the
// structured clues of the bank's clue files.
namespace bank::deduction {

enum class ClueKind {
    Is,   // {"is": [A, B]}: A and B go together
    Not,  // {"not": [A, B]}
    Less, // {"less": [A, B], "grid": g}: A's row in grid g comes before B's
    Diff, // {"diff": [A, B], "by": k, "grid": g}: A's row is k rows after B's
    Next, // {"next": [A, B], "grid": g}: their rows are neighbours
};

struct Clue {
    ClueKind kind = ClueKind::Is;
    QString a, b;
    int grid = 1; // from 1
    int by = 0;
    bool operator==(const Clue &) const = default;
};

// a clue in the clue files' form; false for anything else
bool clueFromJson(const QJsonObject &o, Clue *clue);
QJsonObject clueToJson(const Clue &c);

struct Puzzle {
    QStringList columns;
    QList<QStringList> rows; // per grid, as many as columns
    QList<Clue> clues;
};

// per grid, per column: the row from 0
using Assignment = QList<QList<int>>;

// whether every clue holds under an assignment
bool satisfies(const Puzzle &p, const Assignment &a);
// the assignments that satisfy every clue, at most `limit` of them (every
// arrangement tried: n! per grid)
QList<Assignment> solutions(const Puzzle &p, int limit = 2);

// How hard a puzzle is to reason out, by the hardest way of reasoning it needs.
enum class Grade {
    Easy,         // лёгкая: what a clue says outright, and the only empty cell of a row or column
    Medium,       // средняя: comparisons ("lives higher", "right after") within one grid
    Hard,         // сложная: chains across two grids, or trying a case to a contradiction
    TrialAndError // beyond all these: only trying answer after answer finds it
};
// "лёгкая", "средняя", "сложная", "перебор"
QString gradeName(Grade g);

// One step of the reasoning: which way of reasoning, from what, and the
// cells it marked ("+ Коля — Первое", "- Оля — Груша").
struct Step {
    QString strategy;
    QString reason;
    QStringList marks;
};

struct Reasoning {
    bool solved = false;
    Grade grade = Grade::Easy;
    QList<Step> steps;
    Assignment result; // when solved
};

// Solves the puzzle step by step, the easiest way of reasoning first.
Reasoning reason(const Puzzle &p);

// The steps as a teacher tells them, one sentence or two a step ("Из условия
// «…» ставим «+» в клетку «Саша — Собака». Значит, в остальных клетках …").
QStringList narrate(const Reasoning &r);

// a clue in plain words, for a teacher reading the steps
QString describe(const Clue &c);

} // namespace bank::deduction

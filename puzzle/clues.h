// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Logic-grid puzzles as values. A puzzle has columns (the people, say) and
// one or more grids of rows (pets, floors, ...); the answer puts each column
// in exactly one row of every grid. The clues are the structured clues of
// the bank's clue files.
namespace puzzle {

enum class ClueKind {
    Is,   // {"is": [A, B]}: A and B go together
    Not,  // {"not": [A, B]}
    Less, // {"less": [A, B], "grid": g}: A's row in grid g comes before B's
    Diff, // {"diff": [A, B], "by": k, "grid": g}: A's row is k rows after B's
    Next, // {"next": [A, B], "grid": g}: their rows are neighbours
    Apart,    // {"apart": [A, B], "grid": g}: two different ones whose rows are not neighbours
    Between,  // {"between": [A, B, C], "grid": g}: A's row lies between B's and C's
    Either,   // {"either": [A, B], "with": T}: exactly one of A and B goes with T
    OneOther, // {"oneother": [A, B], "with": [S, T]}: of A and B one goes with S, the other with T
};

struct Clue {
    ClueKind kind = ClueKind::Is;
    QString a, b;
    QStringList more; // the third heading of "between", what "either" and "oneother" go with
    int grid = 1; // from 1
    int by = 0;
    QString says; // the story's own sentence of the clue ({"says": ...}), when known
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

// a clue in plain words, for a teacher reading the steps
QString describe(const Clue &c);
// a clue as a child reads it, to be quoted: the story's sentence without its
// full stop, else the plain words
QString wordsOf(const Clue &c);
// Each clue that does not know its sentence looks for it in the story: the
// one sentence that names both its headings (names in any case: "Вани",
// "кошку", "на третьем этаже" for "3-й этаж"). Clues whose sentence cannot be
// told for certain stay without one.
void findSentences(Puzzle &p, const QString &story);

// What a heading of a puzzle is: a column, or a row of one grid.
struct Entity {
    bool valid = false;
    bool column = false;
    int c = -1;    // the column
    int g = -1;    // the grid of a row
    int r = -1;    // the row
};

Entity entityOf(const Puzzle &p, const QString &name);

// whether rows ra and rb of a grid stand as an ordering clue of this kind says
bool related(ClueKind kind, int ra, int rb, int by);

// every heading a clue names, in order: A, B, then the rest
QStringList headingsOf(const Clue &c);
// whether a clue compares rows of its grid (less, diff, next, apart, between)
bool ordering(ClueKind kind);
// whether a clue holds when its headings (in the order headingsOf gives)
// stand in these columns and, in the clue's grid, in these rows
bool holdsAt(const Clue &c, const int *columns, const int *rows);
bool holdsAt(ClueKind kind, int by, const int *columns, const int *rows);

} // namespace puzzle

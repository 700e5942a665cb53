// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/question.h"
#include "store.h"

#include <QJsonArray>
#include <QStringList>

// The structured clues of the grid puzzles, kept in the bank beside their
// questions: a table of our own, "clues" (the question number and its clue
// list as JSON text), in the banks of Levels 2, 3 and Прозорлин. A bank
// made before the table existed has no clues; the table is made the first
// time clues are written to it.
namespace bank {

// whether the level's bank keeps clues (Levels 2, 3 and 4)
bool keepsClues(int level);

// The clue list of a question; empty when it has none.
QJsonArray readClues(Connection &c, int number);
// Inside the caller's unit of work: the question's clue list stored (an
// empty list stores nothing).
void writeClues(Connection &c, int number, const QJsonArray &clues);
// Inside the caller's unit of work: the clue lists of that question number
// and after removed.
void removeCluesFrom(Connection &c, int number);
// Inside the caller's unit of work: the question's clue list replaced by
// this one (an empty list leaves it none).
void replaceClues(Connection &c, int number, const QJsonArray &clues);

// The clues are this very puzzle's: every clue is understood, names
// headings of the grids, and together they give exactly the stored answer.
bool cluesFit(const game::Question &q);

// What is wrong with the clues of a bank: each clue list that does not give
// exactly its question's stored answer, or belongs to no grid question.
QStringList clueDefects(BankTables &bank);

} // namespace bank

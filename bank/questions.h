// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/question.h"
#include "store.h"

// Questions read from and appended to a level's bank: the one place that
// knows which tables and fields hold each part of a question.
namespace bank {

// How a question's rows are read. Stored: each block exactly as long as the
// question says. AsPlayed: as the game reads them; Level 1's variants run
// from the question's first row to the first row numbered as the count of
// variants, in table order, whatever their question number.
enum class Reading { Stored, AsPlayed };

// The question of that number, with its rows. A question the bank does not
// hold, or whose rows are missing, raises an error naming it.
game::Question readQuestion(BankTables &bank, int number, Reading reading = Reading::Stored);

// A level's bank as a game sees it: the rows there were when its tables were
// opened.
// why the bank cannot be played (its first defects); empty if it can
QString playDamage(BankTables &bank);
int questionCount(BankTables &bank);
// the number of the question stored in the last row; 0 for an empty bank
int lastRowNumber(BankTables &bank);

// Appends a question whole: its number is the next one, read from the file
// inside the caller's unit of work (see Connection::begin). Returns it.
int appendQuestion(BankTables &bank, const game::Question &q);

// The editor's corrections, whole inside the caller's unit of work. A
// question the bank does not hold raises an error naming it.
// The question of that number replaced by q, under the same number.
void replaceQuestion(BankTables &bank, int number, const game::Question &q);
// The question of that number deleted; the questions after it move up one
// number each, so that the bank keeps its numbers 1..N, which the games need.
void deleteQuestion(BankTables &bank, int number);

} // namespace bank

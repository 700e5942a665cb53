#pragma once

#include "question.h"
#include "store.h"

// Questions read from and appended to a level's bank: the one place that
// knows which tables and fields hold each part of a question.
namespace bank {

// The question of that number, with its rows. A question the bank does not
// hold, or whose rows are missing, raises an error naming it.
Question readQuestion(BankTables &bank, int number);

// Appends a question whole: its number is the next one, read from the file
// inside the caller's unit of work (see Connection::begin). Returns it.
int appendQuestion(BankTables &bank, const Question &q);

} // namespace bank

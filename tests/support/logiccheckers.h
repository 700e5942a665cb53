// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/tasks/task.h"

#include <QString>

// Checkers of the word and reasoning tasks that share nothing with their
// makers: each reads the task as a child does (its story, its variants) and
// the words and themes files on its own, works the answer out by brute force
// or a search of its own, and returns what is wrong (empty: nothing).
namespace checkers {

QString oddWord(const puzzle::Task &t, const puzzle::TaskData &data);
QString ordering(const puzzle::Task &t, const puzzle::TaskData &data);
QString truth(const puzzle::Task &t, const puzzle::TaskData &data);
QString knights(const puzzle::Task &t, const puzzle::TaskData &data);
QString moves(const puzzle::Task &t, const puzzle::TaskData &data);
QString analogy(const puzzle::Task &t, const puzzle::TaskData &data);

} // namespace checkers

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/tasks/task.h"

#include <QString>
#include <QStringList>

// Checkers of the word and reasoning tasks that share nothing with their
// makers: each reads the task as a child does (its story, its variants) and
// the words and themes files on its own, and works out by brute force or a
// search of its own every answer that is right (the variants' texts, or the
// typed answer); or sets `error` to what it could not read, or to a fault of
// the explanation's way (a move that is no move, a goat left with the wolf).
namespace checkers {

QStringList oddWord(const puzzle::Task &t, const puzzle::TaskData &data, QString *error);
QStringList ordering(const puzzle::Task &t, const puzzle::TaskData &data, QString *error);
QStringList truth(const puzzle::Task &t, const puzzle::TaskData &data, QString *error);
QStringList knights(const puzzle::Task &t, const puzzle::TaskData &data, QString *error);
QStringList moves(const puzzle::Task &t, const puzzle::TaskData &data, QString *error);
QStringList analogy(const puzzle::Task &t, const puzzle::TaskData &data, QString *error);

} // namespace checkers

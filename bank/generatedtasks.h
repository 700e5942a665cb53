// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/tasks/task.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace bank {

// The question a generated task makes on a level, in the source's form:
// on Level 1 a choose-one question (a typed task asked with variants), on
// Прозорлин "#one" or "#text". Its points (and Level 1's time) by the
// task's difficulty.
QJsonObject taskQuestionSource(const puzzle::Task &t, int level);

// What two questions of a level are the same by: their text and variants.
QString taskQuestionKey(const QJsonObject &question);

// Appends generated tasks to a level's source (Level 1 or Прозорлин) and
// their hints and explanations to the sources' explanations file, both
// written whole or both left as they were. Raises an Error when a task is
// already in the level's source or twice among them (nothing is written
// then). Returns the new questions' numbers.
QList<int> appendGeneratedTasks(const QString &srcDir, int level, const QList<puzzle::Task> &tasks);

// The level's questions as they stand in its source, by taskQuestionKey.
QStringList sourceQuestionKeys(const QString &srcDir, int level);

} // namespace bank

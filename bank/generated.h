// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/generator.h"

#include <QList>
#include <QString>

namespace bank {

// Appends generated puzzles to the level's source and clue files in srcDir,
// each file written whole or not at all. Returns the new questions' numbers.
QList<int> appendGenerated(const QString &srcDir, int level, const QList<puzzle::Generated> &puzzles);

} // namespace bank

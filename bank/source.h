// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The bank's human-readable sources: one JSON file per level
// (level1.json .. level4.json), questions in order, numbers implied by it.
namespace bank {

// the source file name of a level: "level1.json"
QString sourceName(int level);

// the clue file of a level, relative to the sources: "clues/level2.json"
QString clueSourceName(int level);

// Reads a level's source and writes a new bank file from it, with the
// structured clues of its grid puzzles (a clue file's text; empty when the
// level has none) and the hints and explanations of its other questions (an
// explanation file's text; empty when it has none). Raises an error naming
// the file and the position of what is wrong, or the puzzle whose clues do
// not give its answer; writes nothing then.
void buildFromSource(const QByteArray &json, const QString &sourceName, int level, const QString &dbPath,
                     const QByteArray &clueJson = {}, const QString &clueName = {}, const QByteArray &explanationJson = {},
                     const QString &explanationName = {});

// Writes a bank back as its source, in the form buildFromSource reads, so
// that build then export gives the same bytes. A damaged bank raises an error.
QByteArray exportToSource(const QString &dbPath, int level);
// The bank's clues as a clue file, in the form buildFromSource reads; empty
// when the bank holds none.
QByteArray exportClues(const QString &dbPath, int level);

// A clue file's text: "level" first, then the questions' clues (question
// number -> clue list) in the order of their numbers.
QByteArray clueFileText(int level, const QJsonObject &clues);

} // namespace bank

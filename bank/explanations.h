// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// The hints and explanations of the choose-one and typed questions, kept in
// the bank beside their questions: a table of our own, "explanations" (the
// question number, its hint and its explanation), in the banks of Level 1
// and Прозорлин. A bank made before the table existed has none; the table is
// made the first time one is written. In the sources they stand in a file
// of their own, as the clues do.
namespace bank {

// whether the level's bank keeps hints and explanations (Levels 1 and 4)
bool keepsExplanations(int level);

// a question's hint and explanation; both empty when it has none
struct Explanation {
    QString hint;
    QString explanation;
    bool isEmpty() const { return hint.isEmpty() && explanation.isEmpty(); }
};

Explanation readExplanation(Connection &c, int number);
// Inside the caller's unit of work: the question's hint and explanation
// stored (an empty pair stores nothing).
void writeExplanation(Connection &c, int number, const Explanation &e);
// Inside the caller's unit of work: the question's hint and explanation
// replaced by these (an empty pair leaves it none).
void replaceExplanation(Connection &c, int number, const Explanation &e);
// Inside the caller's unit of work: those of that question number and after removed.
void removeExplanationsFrom(Connection &c, int number);

// What is wrong with the explanations of a bank: each one whose question is
// gone, or stands beside a grid puzzle (whose key explains it).
QStringList explanationDefects(BankTables &bank);

// The sources' file of hints and explanations of Levels 1 and 4,
// "explanations.json": per level, a list of entries, each naming its
// question by number and by the fingerprint of its text.
QString explanationSourceName();
// the fingerprint of a question's text: the first 16 hex digits of SHA-256
// over it in UTF-8, its lines joined by a line feed
QString explanationFingerprint(const QString &text);

struct ExplanationEntry {
    int number = 0;
    QString fingerprint;
    QString question; // the text, its lines joined by a line feed (for the reader of the file)
    Explanation explanation;
};

// One level's entries of an explanations file read whole: question number
// -> entry. Raises an Error naming the file and what is wrong in it.
QHash<int, ExplanationEntry> readExplanationFile(const QByteArray &json, const QString &file, int level);
// An explanations file's text, as the sources keep it: the file's two notes,
// then each level's entries in the order of their numbers.
QByteArray explanationFileText(const QMap<int, QList<ExplanationEntry>> &byLevel);
// The entries of a bank (its explanations beside their questions' texts),
// in the order of their numbers; none when it holds none.
QList<ExplanationEntry> explanationEntries(const QString &dbPath, int level);

} // namespace bank

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "games.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The record as CSV files for a spreadsheet.
namespace record {

// The games as a spreadsheet in a Russian locale opens them: UTF-8 with a
// byte-order mark, fields separated by ";", a field holding ";", a quote or
// a line break quoted, lines ended by CR LF; a heading line first.
QByteArray resultsCsv(const QList<GameRecord> &games);
// Writes the file whole or not at all; a failure raises an Error naming it.
void writeResultsCsv(const QString &path, const QList<GameRecord> &games);
// The games' answers, one line per question asked, in the same form.
QByteArray answersCsv(const QList<GameRecord> &games);
// «Ответы» beside a results file: "результаты.csv" → "результаты-ответы.csv"
QString answersCsvPath(const QString &resultsPath);
// The games and, beside them, their answers: both files written, or
// neither changed. Returns the answers' path; a failure raises an Error
// naming the file.
QString writeResultsAndAnswersCsv(const QString &path, const QList<GameRecord> &games);

} // namespace record

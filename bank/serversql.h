// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the server is made of besides the bank's tables: the SQL of the
// functions, checks and tables of our own that init-server and
// upgrade-server run, each statement whole; and the limits the functions
// keep for a pupil's login.
namespace bank {

// a login's temporary files (a sort too big for memory) at most, in MiB
int tempFileMegabytes();
// a name of the server quoted as an SQL identifier
QString quoted(const QString &name);
// a level's writers take turns through a function only the teachers may run
QStringList turnSql(int level);
// record_game and record_answers: a pupil's only way to store, every value checked
QStringList resultsFunctionSql();
// One question read whole in one statement: a JSON array with, for each
// table of the level, [whether the table ends after the run, the run of
// rows [pos, fields...] from the question's first row to the row after its
// last, within the table's bound], then its clues and its [hint, explanation]
// (null where there are none). number and bounds are the SQL that gives the
// question's number and each table's bound.
QString questionReadSql(int level, const QString &number, const QStringList &bounds, bool clues, bool explanations);
// the same as levelN.question(number, bounds): its plan kept by the server
QStringList questionReaderSql(int level);
// A question saved in one call: its rows as the program builds them, its
// clues, hint and explanation, numbered next with the level's turn taken for
// the numbering; run with the rights of the schema's owner, for the teachers.
QStringList saveQuestionSql(int level);
// a question checked whole when the transaction that writes it commits
QStringList questionCheckSql(int level);
// the structured clues of a level's grid puzzles, beside their questions
QString clueTableSql(int level);
// the hints and explanations of a level's choose-one and typed questions
QString explanationTableSql(int level);
// everything the program calls on the server besides its tables
QStringList serverFunctionsSql();

} // namespace bank

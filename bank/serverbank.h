// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The bank tool's work with the shared server: the schema, the roles, and
// moving the four banks between a folder and the server, each level whole
// or not at all.
namespace bank {

// Creates the schemas level1..level4 (the tables of the bank files, each with
// a column pos that keeps the row order and the question number unique) and
// results (the record of games). A server that has them already is refused.
// Returns the database's name, as the roles' SQL needs it.
QString initServer(const QString &connection);

// A server made by an earlier version brought up to this one's: the function
// every game is added through (as the schema's owner). Then the roles' SQL
// is run again.
// Returns the database's name, as the roles' SQL needs it.
QString upgradeServer(const QString &connection);

// The SQL an administrator runs for the two roles: myslebor_pupils may read
// the banks and add results (through results.record_game only);
// myslebor_teachers may also append questions and
// read every result.
QString rolesSql(const QString &database);

// The four banks of a folder to the server. A level that holds questions on
// the server is refused unless overwrite. Returns one line per level.
QStringList pushBanks(const QString &dbDir, const QString &connection, bool overwrite);

// The server's four banks into a folder, each file replaced in one step.
// An existing file is refused unless overwrite.
QStringList pullBanks(const QString &connection, const QString &dbDir, bool overwrite);

// Every level's defects on the server; notes as checkBank gives them.
QStringList checkServer(const QString &connection, QStringList *notes = nullptr);

} // namespace bank

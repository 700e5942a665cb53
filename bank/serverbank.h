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
// every game is added through (as the schema's owner), and every default a
// pupils' or teachers' login set for itself on the server cleared (the
// administrator's limits stay). Then the roles' SQL is run again.
// A session that holds the tables (a transaction left open) is waited for,
// a few seconds at a time, attempts times; then the Error names the sessions.
// Returns the database's name, as the roles' SQL needs it.
QString upgradeServer(const QString &connection, int attempts = 6);

// The SQL an administrator runs for the two roles: myslebor_pupils may read
// the banks and add results (through results.record_game only);
// myslebor_teachers may also append questions and read every result. With
// computers, the logins of a room: ROOM_01 .. ROOM_NN, one per computer,
// each with a few connections and bounded temporary files. It may be run
// again (after an upgrade, for another room): a role that is there is kept.
struct Room {
    QString name;
    int computers = 0;
};
QString rolesSql(const QString &database, const QList<Room> &rooms);
QString rolesSql(const QString &database, const QString &room = QString(), int computers = 0);
// how many connections a login of a computer or a teacher may hold at once
// (the program holds one per level opened, one for the editor, one to send)
constexpr int kLoginConnections = 8;
// whether a room's name makes login names (small Latin letters, digits, "_")
bool validRoomName(const QString &room);

// The defaults pupils' and teachers' logins set for themselves on the server
// (ALTER ROLE ... SET), one line each, naming the login and the setting.
QStringList loginSettings(const QString &connection);

// The four banks of a folder to the server. A level that holds questions on
// the server is refused unless overwrite. Returns one line per level.
QStringList pushBanks(const QString &dbDir, const QString &connection, bool overwrite);

// The server's four banks into a folder, each file replaced in one step.
// An existing file is refused unless overwrite.
QStringList pullBanks(const QString &connection, const QString &dbDir, bool overwrite);

// Every level's defects on the server; notes as checkBank gives them.
QStringList checkServer(const QString &connection, QStringList *notes = nullptr);

} // namespace bank

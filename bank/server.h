// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

// The classroom's shared bank on a PostgreSQL server.
//
// A text file server.conf in the banks folder with the line
//     connection = CONNINFO
// (a libpq connection string "host=... dbname=..." or a URI
// "postgresql://user@host/db") points every screen and the editor at the
// server instead of the bank files. Passwords never stand in it: libpq reads
// them from ~/.pgpass (or PGPASSFILE) or from its service file.
namespace bank {

// the file's name in the banks folder
inline const char *const kServerConf = "server.conf";

// The connection the banks folder's server.conf names; empty when there is
// none. A file that cannot be read, has no "connection = " line, or holds a
// password raises an Error saying what is wrong and where.
QString serverConnection(const QString &banksFolder);

// A connection string or URI checked and turned into libpq's key = value
// form, with a connect timeout of 5 seconds unless it names one. Raises an
// Error for a string libpq cannot read or one that holds a password.
QString conninfoForServer(const QString &connection);
// How long a statement the program sends waits for a lock, and runs at most
// (set for every session of the program by conninfoForServer).
constexpr int kLockSeconds = 5;
constexpr int kStatementSeconds = 60;
// The text with every password in it (a URI's "user:password@", a
// "password=" or "sslpassword=" setting) shown as "***".
QString hideSecrets(QString text);

// the same string with its parts as a person reads them ("host=... dbname=...")
QString describeServer(const QString &connection);

// A Qt connection of that name to the server, open. A missing driver or a
// server that does not answer raises an Error in Russian; the name is then free.
QSqlDatabase openServerDatabase(const QString &name, const QString &connection);
// whether the server has that schema; a failed read raises an Error
bool serverHasSchema(const QSqlDatabase &db, const QString &schema);

// The schema of a level on the server, and of the results.
QString levelSchema(int level);
inline const char *const kResultsSchema = "results";

} // namespace bank

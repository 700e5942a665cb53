// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

// A Qt connection of that name to the server, open, its statements finding
// their tables in that schema (set inside each transaction: nothing is kept
// in the session, so that it works through a pooler too). Every value is
// bound, no statement prepared by name (bank/pgdriver.h). A server that does
// not answer raises an Error in Russian; the name is then free.
QSqlDatabase openServerDatabase(const QString &name, const QString &connection, const QString &schema = QString());
// how many times a connection openServerDatabase made has waited for the
// server's answer (-1 for another connection): what a reading costs
int serverRoundTrips(const QSqlDatabase &db);
// whether the server has that schema; a failed read raises an Error
bool serverHasSchema(const QSqlDatabase &db, const QString &schema);

// A connection of the program's own to the server through libpq, for the
// statements whose values nobody else may see: each value travels apart from
// the statement (the server's list of sessions shows "$1"), no statement is
// prepared by name and nothing is left in the session between transactions,
// so that it works the same straight to the server and through a pooler.
class ServerSession {
public:
    // connection as server.conf holds it; a server that does not answer
    // raises an Error in Russian
    explicit ServerSession(const QString &connection);
    ~ServerSession();
    ServerSession(const ServerSession &) = delete;
    ServerSession &operator=(const ServerSession &) = delete;

    // BEGIN READ WRITE with the timeouts the program relies on set for this
    // transaction only (SET LOCAL): a default a login set for itself on the
    // server changes nothing
    void begin();
    void commit();
    void rollback();
    // one statement, its values as $1, $2, ... (text; a null QString is
    // NULL); its rows, each column as text
    QList<QStringList> run(const QString &sql, const QStringList &values = {});
    // the last statement's failure: its SQLSTATE ("22023") and the server's text
    QString lastState() const { return m_state; }
    // the server as a person reads it, for messages
    QString server() const { return m_server; }

private:
    void *m_connection = nullptr; // PGconn
    QString m_server, m_state;
};

// One game for results.record_game: its 16 values as text, in the
// function's order (the id first), and its answers as the JSON list
// results.record_answers takes (empty: none).
struct ServerGame {
    QStringList values;
    QString answers;
};
// Each game in a transaction of its own. A game counts as sent only when
// the server has stored it or confirmed that the row it holds under that id
// is this game, from this login. Returns the ids so confirmed; each refused
// game's id and reason go into *refused. A server that cannot be reached or
// goes away raises an Error, nothing confirmed after it.
QStringList recordOnServer(const QString &connection, const QList<ServerGame> &games, QStringList *refused);

// The schema of a level on the server, and of the results.
QString levelSchema(int level);
inline const char *const kResultsSchema = "results";

} // namespace bank

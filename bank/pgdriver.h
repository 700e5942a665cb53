// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDriver>
#include <QString>

// Qt's SQL interface over libpq for the classroom server, so that every
// query of the program (the banks' tables, the record of games, the bank
// tool) works the same straight to PostgreSQL and through a pooler in
// transaction mode (PgBouncer):
// - each value travels apart from its statement (PQexecParams: the
//   server's list of sessions shows "$1"), no statement is prepared by name;
// - nothing is left in the session between transactions: the schema a
//   connection reads (search_path) and the timeouts the program relies on
//   are set inside each transaction (set_config(..., true)); a statement
//   outside a transaction goes in one round trip with them (a pipeline, one
//   implicit transaction);
// - a transaction's BEGIN goes with its first statement, in the same round trip;
// - the server's notices are dropped, not printed.
// Internal to bank/: openServerDatabase (server.h) makes these connections.
namespace bank {

// the name the driver is registered under with Qt
inline const char *const kServerDriver = "MYSLEBOR_PQ";
// registers the driver with Qt once; returns its name
QString registerServerDriver();

class ServerDriver : public QSqlDriver {
public:
    ServerDriver();
    ~ServerDriver() override;

    // the schema the statements find their tables in (empty: the server's default)
    void setSchema(const QString &schema) { m_schema = schema; }
    QString schema() const { return m_schema; }

    bool hasFeature(DriverFeature f) const override;
    bool open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
              const QString &connOpts) override;
    void close() override;
    QSqlResult *createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString &tableName) const override;
    QString escapeIdentifier(const QString &identifier, IdentifierType type) const override;
    QVariant handle() const override;

    // One statement: with values (each text, bytes or null) through
    // PQexecParams, without through PQexec (several statements may stand in
    // it). Outside a transaction the settings go first, in the same round
    // trip. Returns the result (the caller clears it) or null with *error set.
    void *execute(const QString &sql, const QVariantList &values, QSqlError *error) const;
    // how many times this connection has waited for the server's answer
    int roundTrips() const { return m_roundTrips; }
    // the text of an error result or of the connection, as a QSqlError
    QSqlError errorOf(void *result, const QString &what, int type) const;

private:
    void *m_connection = nullptr; // PGconn
    QString m_schema;
    // a transaction begun and not yet sent: BEGIN goes with its first statement
    mutable bool m_pendingBegin = false;
    mutable int m_roundTrips = 0;
    // the statement that sets this transaction's search_path and timeouts
    QString settingsLiteral() const;
    bool simple(const QString &sql, const QString &what);
};

} // namespace bank

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bank/server.h"
#include "bank/serverbank.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <stdexcept>

// whether this run reaches the cluster through the PgBouncer before it
// (MYSLEBOR_TEST_POOLED=1: the *_pooled tests)
inline bool throughPooler()
{
    return qEnvironmentVariable("MYSLEBOR_TEST_POOLED") == QLatin1String("1");
}

// How long a test waits for the games it kept to reach the server, in ms.
// Through the test command's PgBouncer, with every other test of the run
// beside it, a send has been seen to wait a minute for the pooler (cause not
// yet found); the direct run keeps the program's own half minute.
inline int sendingWait()
{
    return throughPooler() ? 180000 : 30000;
}

// The throwaway PostgreSQL cluster the test command starts (tools/pg-cluster.sh):
// MYSLEBOR_TEST_PG is its connection string, MYSLEBOR_TEST_PG_DIR its folder;
// MYSLEBOR_TEST_POOLER the PgBouncer's before it, in transaction pooling mode.
inline QString testCluster()
{
    if (throughPooler()) {
        const QString p = qEnvironmentVariable("MYSLEBOR_TEST_POOLER");
        if (p.isEmpty())
            throw std::runtime_error("MYSLEBOR_TEST_POOLER is not set: run the tests through tools/test.sh, "
                                     "which starts PgBouncer before the throwaway cluster");
        return p;
    }
    const QString c = qEnvironmentVariable("MYSLEBOR_TEST_PG");
    if (c.isEmpty())
        throw std::runtime_error("MYSLEBOR_TEST_PG is not set: run the tests through tools/test.sh, "
                                 "which starts a throwaway PostgreSQL cluster");
    return c;
}

// Runs SQL as the cluster's administrator in a database of it; false on failure.
// One statement as the administrator of a cluster (its connection string
// without the database), in that database.
inline bool adminSqlOn(const QString &cluster, const QString &database, const QString &sql, QString *error = nullptr)
{
    static int serial = 0;
    const QString name = QStringLiteral("test-admin-%1").arg(++serial);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(cluster + QStringLiteral(" dbname=") + database);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok && error)
                *error = q.lastError().text();
        } else if (error) {
            *error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

inline bool adminSql(const QString &database, const QString &sql, QString *error = nullptr)
{
    return adminSqlOn(testCluster(), database, sql, error);
}

// A fresh database of its own on the cluster, dropped at the end.
class TestDatabase {
public:
    explicit TestDatabase(bool withBank = true)
    {
        static int serial = 0;
        m_name = QStringLiteral("myslebor_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        QString error;
        if (!adminSql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(m_name), &error))
            throw std::runtime_error(("cannot create a test database: " + error).toStdString());
        if (withBank)
            bank::initServer(connection());
    }
    ~TestDatabase() { adminSql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name)); }
    QString name() const { return m_name; }
    // the administrator's connection string to it
    QString connection() const { return testCluster() + QStringLiteral(" dbname=") + m_name; }
    // a login role's connection string to it
    QString connectionAs(const QString &user) const { return connection() + QStringLiteral(" user=") + user; }
    bool sql(const QString &statement, QString *error = nullptr) const { return adminSql(m_name, statement, error); }

private:
    QString m_name;
};

// Stops or starts the cluster (fault tests); true when it worked.
inline bool clusterControl(const char *what)
{
    const QString dir = qEnvironmentVariable("MYSLEBOR_TEST_PG_DIR");
    if (dir.isEmpty())
        return false;
    return QProcess::execute(QStringLiteral("bash"), {QStringLiteral(SOURCE_DIR "tools/pg-cluster.sh"), QString::fromLatin1(what), dir}) == 0;
}

// Writes server.conf into a banks folder.
inline void writeServerConf(const QString &banksFolder, const QString &connection)
{
    QFile f(banksFolder + QLatin1String(bank::kServerConf));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("# the classroom's bank\nconnection = " + connection.toUtf8() + "\n");
}

// runs the SQL init-server prints for the roles, and makes a pupils' login
inline QString pupilLogin(const TestDatabase &server, const QString &login)
{
    QString error;
    for (const QString &statement : bank::rolesSql(server.name()).split(QLatin1Char('\n'))) {
        if (statement.isEmpty() || statement.startsWith(QLatin1String("--")))
            continue;
        const QString sql = statement.startsWith(QLatin1String("CREATE ROLE"))
            ? QStringLiteral("DO $$ BEGIN %1 EXCEPTION WHEN duplicate_object THEN NULL; END $$").arg(statement)
            : statement;
        if (!server.sql(sql, &error))
            return statement + QLatin1String(": ") + error;
    }
    server.sql(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN IN ROLE myslebor_pupils; EXCEPTION WHEN duplicate_object THEN NULL; END $$")
                   .arg(login));
    return {};
}

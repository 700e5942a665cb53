// SPDX-License-Identifier: GPL-3.0-or-later
#include "store.h"

#include "toolkit/error.h"

#include <QDir>
#include <QSqlQuery>

namespace bank {

using toolkit::Error;

namespace {

// Opens a level's bank as a group of tables over one connection, and creates empty bank files from
// the same schema. BankTables makes one Table per schema table; the connection has to be up before
// they are opened, and they are closed before it goes down. When opening raises an Error,
// everything is closed and the connection is told the reason before the error goes on.
// createBank() works apart from this, on a short-lived connection of its own.
QString sqlType(FieldType t)
{
    return t == FieldType::Integer ? QStringLiteral("INTEGER") : QStringLiteral("TEXT");
}

} // namespace

BankTables::BankTables(const QString &connectionName, int level, int firstTableNo)
    : m_level(level), m_connection(std::make_unique<Connection>(connectionName))
{
    int no = firstTableNo;
    for (const TableDef &def : bankDef(level).tables) {
        auto t = std::make_unique<Table>(QStringLiteral("ADOTable%1").arg(no++));
        // The table gets a bare pointer to the connection owned here. m_tables is declared after
        // m_connection, so the tables are destroyed first.
        t->setConnection(m_connection.get());
        t->setTableName(def.name);
        m_tables.push_back(std::move(t));
    }
}

void BankTables::open(const QString &path)
{
    close();
    try {
        m_connection->connect(path, m_level);
        for (auto &t : m_tables)
            t->open(); // opening moves to the first row
    } catch (const Error &e) {
        failed(e.text());
        throw;
    }
}

void BankTables::openServer(const QString &connection)
{
    // a connection that still answers is kept, with its prepared statements;
    // any other is closed with its tables' statements before a new one
    try {
        if (m_connection->reusable(connection, m_level)) {
            // If the connection's generation stays the same, Table::open() below keeps its
            // prepared statements.
            m_connection->renew();
        } else {
            close();
            m_connection->connectServer(connection, m_level);
        }
        for (auto &t : m_tables)
            t->open();
    } catch (const Error &e) {
        failed(e.text());
        throw;
    }
}

void BankTables::failed(const QString &why)
{
    close();
    m_connection->failed(why);
}

void BankTables::close()
{
    // The tables drop their queries first, since a query still alive keeps the database connection
    // in use.
    for (auto &t : m_tables)
        t->close();
    m_connection->disconnect();
}

void BankTables::refresh()
{
    if (m_connection->onServer())
        m_connection->renew();
    // Opening again moves each table's upper row limit to the present end of the table. It also
    // returns to the first row and drops a row that was begun but not posted.
    for (auto &t : m_tables)
        t->open();
}

Table *BankTables::find(const QString &name) const
{
    for (const auto &t : m_tables)
        if (t->tableName() == name || t->name() == name)
            return t.get();
    return nullptr;
}

Table &BankTables::operator()(const QString &name) const
{
    if (Table *t = find(name))
        return *t;
    throw Error(QStringLiteral("Нет таблицы %1").arg(name));
}

// --- creating a bank ---

void createBank(const QString &path, int level)
{
    const BankDef &def = bankDef(level);
    const QString conn = QStringLiteral("create#") + path;
    {
        // The handle and the query live in this inner block because removeDatabase() below expects
        // that nothing uses the connection any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        if (!db.open())
            throw Error(QStringLiteral("Не удаётся создать базу данных %1: %2").arg(QDir::toNativeSeparators(path), db.lastError().text()));
        QSqlQuery q(db);
        for (const TableDef &t : def.tables) {
            QStringList cols;
            for (const FieldDef &f : t.fields) {
                if (level == 1 && t.name == QLatin1String("table1") && f.name == QLatin1String("nomv"))
                    cols << QStringLiteral("\"nomv\" INTEGER PRIMARY KEY AUTOINCREMENT"); // numbered in append order
                else
                    cols << QStringLiteral("\"%1\" %2").arg(f.name, sqlType(f.type));
            }
            if (!q.exec(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(t.name, cols.join(QStringLiteral(", ")))))
                throw Error(QStringLiteral("%1: %2").arg(t.name, q.lastError().text()));
            // a question number appears once in table1: two editors can never both take it
            const bool master = t.name == QLatin1String("table1");
            // In level 1 the primary key of table1 is already unique and needs no index. In the
            // other tables a question may have several rows, so their index on the number is not
            // unique.
            if (!(level == 1 && master)
                && !q.exec(master ? QStringLiteral("CREATE UNIQUE INDEX \"%1_number_unique\" ON \"%1\" (\"%2\")").arg(t.name, t.numberField)
                                  : QStringLiteral("CREATE INDEX \"%1_%2\" ON \"%1\" (\"%2\")").arg(t.name, t.numberField)))
                throw Error(QStringLiteral("%1: %2").arg(t.name, q.lastError().text()));
        }
        // the structured clues of the grid puzzles, beside their questions
        if (level >= 2
            && (!q.exec(QStringLiteral("CREATE TABLE clues (nom INTEGER NOT NULL, clues TEXT NOT NULL)"))
                || !q.exec(QStringLiteral("CREATE UNIQUE INDEX clues_nom ON clues (nom)"))))
            throw Error(QStringLiteral("clues: %1").arg(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

} // namespace bank

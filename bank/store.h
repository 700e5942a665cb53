// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// Access to the bank files: a connection per file and table objects that walk
// a table in its own row order. All SQL of the program lives in bank/.
namespace bank {

class Connection {
public:
    explicit Connection(const QString &componentName); // "ADOConnection1"
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString name() const { return m_name; }

    // Opens the bank file of a level. A missing file raises an error naming it.
    void connect(const QString &path, int level);
    // Opens a level's bank on the shared server (see server.h), afresh: an
    // error says in Russian what is wrong (no answer, a refused password, no schema).
    void connectServer(const QString &connection, int level);
    // this level's connection to that server is open and answers, so it can be kept
    bool reusable(const QString &connection, int level);
    // a kept connection's snapshot of the tables taken anew
    void renew() { snapshot(); }
    bool onServer() const { return m_server; }
    // the column that keeps a table's row order: SQLite's rowid, the server's pos
    QString orderColumn() const { return m_server ? QStringLiteral("pos") : QStringLiteral("rowid"); }
    // a failed statement's error in the words a teacher reads
    QString explain(const QSqlError &error) const;
    // where the bank is, for messages: "файле …" or "базе данных на сервере …"
    QString where() const;
    // Server: the columns of each table of the level and the snapshot of each
    // table's last row, read once per activation in two queries; the tables
    // take them from here instead of asking one by one.
    QStringList columnsOf(const QString &table) const { return m_columns.value(table); }
    qint64 boundOf(const QString &table) const { return m_bounds.value(table); }
    // a new number each time the connection is made afresh: statements
    // prepared on an older one are prepared again
    int generation() const { return m_generation; }
    void disconnect();
    bool connected() const { return m_db.isValid() && m_db.isOpen(); }
    // Closed after a failed opening: why, for a unit of work asked of it later.
    void failed(const QString &why)
    {
        disconnect();
        m_failure = why;
    }
    int level() const { return m_level; }
    QString path() const { return m_path; }
    const BankDef &def() const { return bankDef(m_level); }
    QSqlDatabase database() const { return m_db; }

    // One unit of work: stored whole or not at all. begin() takes the write
    // lock at once, so what is read inside the unit is what it writes over.
    void begin();
    void commit();
    void rollback();
    // Makes a repeated question number in table1 impossible (an index on an
    // older bank that lacks it); raises an error if the bank already has one.
    void requireUniqueNumbers();

private:
    QString m_name;
    QString m_sqlName;
    QString m_path; // the file, or the server as described to a person
    int m_level = 1;
    bool m_server = false;
    QString m_conninfo;
    QString m_failure; // why the last opening failed, until one succeeds
    int m_generation = 0;
    QHash<QString, QStringList> m_columns;
    QHash<QString, qint64> m_bounds;
    QSqlDatabase m_db;
    void loadColumns();
    void snapshot();
};

// A table opened by name. An open table is a snapshot of the rows that were
// there when it was opened (rows are only ever appended), plus the rows it
// appended itself.
class Table {
public:
    explicit Table(const QString &componentName); // "ADOTable1"
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    QString name() const { return m_name; }
    void setConnection(Connection *c) { m_connection = c; }
    void setTableName(const QString &table) { m_tableName = table; }
    QString tableName() const { return m_tableName; }

    // Opens the table: an unknown table or a missing field raises an error naming it.
    void open();
    void close();
    bool active() const { return m_active; }

    void first();
    void next();  // past the last row: eof() is set and the table stays on its last row
    void last();
    bool eof() const { return m_eof; }

    // the current row's field; null reads as 0 or as the empty string
    int fieldInt(const QString &field) const;
    QString fieldText(const QString &field) const;
    QVariant fieldValue(const QString &field) const;

    qint64 recordCount() const;
    // the field of the last row in the file now, beyond the snapshot; 0 for
    // an empty table. Inside a unit of work it cannot change until the commit.
    qint64 lastInFile(const QString &field) const;
    // the largest value of the field in the file now; 0 for an empty table
    qint64 largestInFile(const QString &field) const;
    // The editor's corrections, inside a unit of work: every row whose field
    // is `from` or more removed. The table is left on no row.
    void removeRowsFrom(const QString &field, qint64 from);
    // Moves to the first row, in table order, whose field equals value: the
    // row stepping from the first row would find. Returns false (and stays
    // where it was) when there is none.
    bool locate(const QString &field, qint64 value);

    // Building a row (the editor): append, set its fields, post.
    void append();
    void setField(const QString &field, const QVariant &value);
    void post();

private:
    void requireActive() const;
    int fieldIndex(const QString &field) const;
    // runs a row query; on a row, makes it the current row
    bool fetch(QSqlQuery &q);
    void clearRow();

    QString m_name;
    QString m_tableName;
    Connection *m_connection = nullptr;
    const TableDef *m_def = nullptr;
    bool m_active = false;
    bool m_eof = true;
    qint64 m_bound = 0;  // the largest row id the snapshot sees
    qint64 m_rowid = 0;  // the current row; 0 = none
    QVariantList m_row;
    bool m_building = false;
    QVariantList m_newRow;
    // prepared when first needed, kept while the connection lasts
    QSqlQuery &query(std::unique_ptr<QSqlQuery> &q, const QString &sql) const;
    mutable std::unique_ptr<QSqlQuery> m_qFirst, m_qNext, m_qLast, m_qCount, m_qLocate;
    QString m_sqlFirst, m_sqlNext, m_sqlLast, m_sqlCount;
    QString m_locateField;
    int m_preparedFor = -1; // the connection generation the statements belong to
};

// One connection to a level's bank file and a table object for each of its
// tables, in the schema's order, named ADOTable<first>, ADOTable<first+1>, ...
class BankTables {
public:
    BankTables(const QString &connectionName, int level, int firstTableNo = 1);

    // disconnects, connects to the file, opens every table at its first row
    void open(const QString &path);
    // the same on the shared server
    void openServer(const QString &connection);
    void close();
    // Inside a unit of work: every table sees the rows in the file now, also
    // those other writers added since the tables were opened.
    void refresh();
    // closed, because the bank could not be opened (a unit of work then says why)
    void failed(const QString &why);

    int level() const { return m_level; }
    Connection &connection() { return *m_connection; }
    // by bank table name ("table1") or by component name ("ADOTable3")
    Table &operator()(const QString &name) const;
    Table *find(const QString &name) const;
    int count() const { return int(m_tables.size()); }

private:
    int m_level;
    std::unique_ptr<Connection> m_connection;
    std::vector<std::unique_ptr<Table>> m_tables;
};

// Creates a new, empty bank file of a level with its tables and indexes.
void createBank(const QString &path, int level);

} // namespace bank

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "schema.h"

#include <QHash>
#include <QVariant>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <memory>

class QSqlQuery;

class QTemporaryDir;

// A connection to one level's bank: its file, or its schema on the shared
// server; units of work on it. All SQL of the program lives in bank/.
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
    // The file now at the path is another than the one opened (another
    // teacher rebuilt the bank and the new file took the old one's place).
    bool replaced() const;
    // Reading a private copy of the file, the write another program left
    // unfinished rolled back in the copy (the account may not roll it back
    // in the file itself): the last whole state of the bank, never written.
    bool readingCopy() const { return m_copy != nullptr; }
    // a kept connection's snapshot of the tables taken anew
    void renew() { snapshot(); }
    bool onServer() const { return m_server; }
    // the server reads a question whole in one call of its level's function
    // (a server before it: in one statement of the program's)
    bool readsInOneCall() const { return m_server && m_reader; }
    // Whether a table of our own is in the bank (on the server: in the
    // level's schema); a failed look raises an Error beginning with `what`.
    bool hasTable(const QString &table, const QString &what);
    // Runs a prepared query; a failure raises an Error beginning with `what`.
    void run(QSqlQuery &q, const QString &what) const;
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
    // the table's rows in that snapshot (-1: not known)
    qint64 countOf(const QString &table) const { return m_counts.value(table, -1); }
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
    // One question's clues and explanation read ahead with its rows (a
    // question from the server in one round trip): null where there is none.
    void setReadAhead(int number, const QVariant &clues, const QVariant &explanation)
    {
        m_aheadNumber = number;
        m_aheadClues = clues;
        m_aheadExplanation = explanation;
    }
    void dropReadAhead() { m_aheadNumber = 0; }
    bool readAhead(int number) const { return number > 0 && number == m_aheadNumber; }
    QVariant cluesAhead() const { return m_aheadClues; }
    QVariant explanationAhead() const { return m_aheadExplanation; }
    int level() const { return m_level; }
    QString path() const { return m_path; }
    const BankDef &def() const { return bankDef(m_level); }
    QSqlDatabase database() const { return m_db; }

    // One unit of work: stored whole or not at all. On a file begin() takes
    // the write lock at once, so what is read inside the unit is what it
    // writes over; on the server the unit takes the level's turn as it needs
    // it (takeTurn, or the one call that appends a question).
    void begin();
    void commit();
    void rollback();
    // Inside a unit of work on the server: the level's turn, held to its end
    // (other writers of the level wait), for a unit that reads numbers and
    // writes by them (a correction, a bank replaced). A question appended
    // takes it in its own one call.
    void takeTurn();
    // Makes a repeated question number in table1 impossible (an index on an
    // older bank that lacks it); raises an error if the bank already has one.
    void requireUniqueNumbers();
    // Whether this account may change the bank: the file and its folder
    // writable by it (the journal lies beside the file), or on the server a
    // login granted to add questions (a teacher's, not a pupils'). A closed
    // connection may not.
    bool mayWrite();

private:
    QString m_name;
    QString m_sqlName;
    QString m_path; // the file, or the server as described to a person
    int m_level = 1;
    bool m_server = false;
    bool m_reader = false;
    QString m_conninfo;
    QString m_failure; // why the last opening failed, until one succeeds
    int m_generation = 0;
    QHash<QString, QStringList> m_columns;
    QHash<QString, qint64> m_bounds, m_counts;
    int m_aheadNumber = 0;
    QVariant m_aheadClues, m_aheadExplanation;
    QSqlDatabase m_db;
    quint64 m_device = 0, m_inode = 0; // the file opened
    std::unique_ptr<QTemporaryDir> m_copy;
    void openFile(const QString &file, int *code);
    void loadColumns();
    void snapshot();
};

} // namespace bank

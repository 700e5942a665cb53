// SPDX-License-Identifier: GPL-3.0-or-later
#include "store.h"

#include "files.h"
#include "server.h"

#include "toolkit/error.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>

namespace bank {

using toolkit::Error;

namespace {

// Gives access to one level's question bank, kept either in an SQLite file or in a schema on a
// server, as tables with a current row. BankTables owns one Connection and a Table for each table
// of the level; opening it connects first and then opens the tables, which check their columns,
// fix the last visible row and move to the first one. Reading seeks from row to row with short
// queries; writing goes through append, setField and post, between begin and commit. A generation
// count on the connection tells a table whether its prepared statements are still good. New files
// come from createBank.
QString fileName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Runs a prepared query or throws. The connection is passed in because the wording of the reason
// depends on whether it leads to a file or to the server.
void exec(QSqlQuery &q, const QString &what, const Connection &c)
{
    if (!q.exec())
        throw Error(QStringLiteral("%1: %2").arg(what, c.explain(q.lastError())));
}

QString sqlType(FieldType t)
{
    return t == FieldType::Integer ? QStringLiteral("INTEGER") : QStringLiteral("TEXT");
}

} // namespace

// --- Connection ---

Connection::Connection(const QString &componentName) : m_name(componentName)
{
    // Qt keeps connections under names shared by the whole program, and adding a name twice
    // replaces the first. The counter keeps two objects with the same component name apart, as in
    // ADOConnectionBuild#0 and ADOConnectionBuild#1.
    static QAtomicInt counter;
    m_sqlName = QStringLiteral("%1#%2").arg(componentName).arg(counter.fetchAndAddRelaxed(1));
}

Connection::~Connection()
{
    disconnect();
    // The handle is let go before the name is removed, since Qt expects no QSqlDatabase copy to be
    // in use when removeDatabase is called.
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_sqlName))
        QSqlDatabase::removeDatabase(m_sqlName);
}

void Connection::connect(const QString &path, int level)
{
    disconnect();
    m_failure.clear();
    // A new generation makes the tables drop the statements they prepared on the earlier
    // connection; Table::open compares the two numbers.
    ++m_generation;
    m_server = false;
    bankDef(level); // the level must exist
    // SQLite creates a missing file when it opens one, so without this test a mistyped path would
    // give an empty database instead of an error.
    if (!QFile::exists(path))
        throw Error(QStringLiteral("Не найден файл базы данных %1").arg(fileName(path)));
    m_level = level;
    m_path = path;
    // a connection that went to the server before is made anew for the file
    if (QSqlDatabase::contains(m_sqlName) && QSqlDatabase::database(m_sqlName, false).driverName() != QLatin1String("QSQLITE")) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_sqlName);
    }
    if (!QSqlDatabase::contains(m_sqlName))
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_sqlName);
    else
        m_db = QSqlDatabase::database(m_sqlName, false);
    m_db.setDatabaseName(path);
    // Waits up to 5000 ms for another program's lock before a statement fails as busy.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open())
        throw Error(QStringLiteral("Не удаётся открыть базу данных: %1").arg(explainSqlError(m_db.lastError(), path)));
    // SQLite reads little or nothing of a file on opening it. This first query makes it read the
    // header and the schema, so a file that is no database is reported here and not at some later
    // read.
    QSqlQuery probe(m_db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString why = explainSqlError(probe.lastError(), path);
        // The query is released before the database is closed, and the reason is taken before
        // that, while the query still holds it.
        probe = QSqlQuery();
        m_db.close();
        throw Error(QStringLiteral("Не удаётся прочитать базу данных: %1").arg(why));
    }
}

bool Connection::reusable(const QString &connection, int level)
{
    // The cheap comparisons come first, and the server is asked only when they all hold. The query
    // is needed because isOpen can stay true after the link has been lost.
    if (!m_server || m_level != level || !m_db.isValid() || !m_db.isOpen() || m_conninfo != conninfoForServer(connection))
        return false;
    QSqlQuery alive(m_db);
    return alive.exec(QStringLiteral("SELECT 1"));
}

void Connection::connectServer(const QString &connection, int level)
{
    // The level and the connection string are worked out before the old connection is dropped, so
    // an error in either leaves that one as it was.
    bankDef(level);
    const QString conninfo = conninfoForServer(connection);
    disconnect();
    m_failure.clear();
    ++m_generation;
    m_level = level;
    m_server = true;
    m_conninfo = conninfo;
    // For a server m_path holds a description for messages, not a path; where() and explain()
    // choose their wording by m_server.
    m_path = describeServer(connection);
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_sqlName))
        QSqlDatabase::removeDatabase(m_sqlName);
    m_db = openServerDatabase(m_sqlName, connection);
    try {
        if (!serverHasSchema(m_db, levelSchema(level)))
            throw Error(QStringLiteral("На сервере %1 нет банка вопросов уровня %2: его создаёт команда «myslebor-bank init-server»")
                            .arg(m_path).arg(level));
    } catch (...) {
        // Without this the connection would stay open, and would count as usable, on a server that
        // has no bank for the level.
        m_db.close();
        throw;
    }
    // the level's tables are found by their own names within its schema
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SET search_path TO %1").arg(levelSchema(level)))) {
        const QString why = explain(q.lastError());
        q = QSqlQuery();
        m_db.close();
        throw Error(QStringLiteral("Банк вопросов на сервере не читается: %1").arg(why));
    }
    q = QSqlQuery();
    // The columns must be loaded before the snapshot, which uses them to see which tables exist.
    loadColumns();
    snapshot();
}

void Connection::loadColumns()
{
    // Asks the catalogue once for the columns of all the schema's tables, so that opening them
    // takes no further queries. Conditions on attnum and attisdropped leave out the system columns
    // and those that were dropped.
    m_columns.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT c.relname, a.attname FROM pg_catalog.pg_attribute a"
                             " JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
                             " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                             " WHERE n.nspname = ? AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped"));
    q.addBindValue(levelSchema(m_level));
    if (!q.exec())
        throw Error(QStringLiteral("Банк вопросов на сервере не читается: %1").arg(explain(q.lastError())));
    while (q.next())
        m_columns[q.value(0).toString()] << q.value(1).toString();
}

// every table's last row now, in one statement: one moment for all of them
void Connection::snapshot()
{
    // The last pos of each table becomes the limit of what is read. If it is 120, a row that
    // another program adds as 121 stays out of sight until the next snapshot, so the tables keep
    // agreeing with one another.
    m_bounds.clear();
    QStringList parts;
    // One missing table would make the whole joined query fail. It is left out here, and
    // Table::open can then name it in its own message. An empty table gets the limit 0.
    for (const TableDef &t : def().tables)
        if (m_columns.contains(t.name)) // names from the schema only
            parts << QStringLiteral("SELECT '%1', coalesce(max(pos), 0) FROM \"%1\"").arg(t.name);
    if (parts.isEmpty())
        return;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(parts.join(QStringLiteral(" UNION ALL "))))
        throw Error(QStringLiteral("Банк вопросов на сервере не читается: %1").arg(explain(q.lastError())));
    while (q.next())
        m_bounds[q.value(0).toString()] = q.value(1).toLongLong();
}

// The words are in the case that Russian needs after "в", because callers put them into sentences
// such as "В %1 нет таблицы %2".
QString Connection::where() const
{
    return m_server ? QStringLiteral("базе данных на сервере %1").arg(m_path) : QStringLiteral("файле %1").arg(fileName(m_path));
}

QString Connection::explain(const QSqlError &error) const
{
    if (!m_server)
        return explainSqlError(error, m_path);
    return explainServerError(error, m_path);
}

// Closes the link but leaves the connection registered with Qt, so that connect can open it again
// under the same name.
void Connection::disconnect()
{
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
}

// A write transaction from its first statement (BEGIN IMMEDIATE): what is
// read inside it, such as the last question number, cannot change before
// the commit.
void Connection::begin()
{
    if (!connected())
        throw Error(m_failure.isEmpty() ? QStringLiteral("банк вопросов не открыт")
                                        : QStringLiteral("банк вопросов не открыт: %1").arg(m_failure));
    if (m_server) {
        // Writers of a level take turns (readers go on): the number read
        // inside the unit is the one it writes. The turn is a row only the
        // teachers' function may lock, held to the end of the transaction.
        QSqlQuery q(m_db);
        // The transaction starts first because the turn is a lock that lasts only as long as the
        // transaction. If the turn is not given, the transaction is ended at once, and the
        // connection is not left inside it.
        if (!m_db.transaction())
            throw Error(QStringLiteral("Не удаётся начать запись: %1").arg(explain(m_db.lastError())));
        if (!q.exec(QStringLiteral("SELECT %1.take_turn()").arg(levelSchema(m_level)))) {
            const QString why = explain(q.lastError());
            m_db.rollback();
            throw Error(QStringLiteral("Не удаётся начать запись: %1").arg(why));
        }
        return;
    }
    // Some systems let a file be deleted while it is open, and SQLite would go on writing to it.
    // The new questions would then vanish when the program closes.
    if (!QFile::exists(m_path))
        throw Error(QStringLiteral("файл %1 удалён или перемещён, пока программа с ним работала").arg(fileName(m_path)));
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw Error(QStringLiteral("Не удаётся начать запись: %1").arg(explainSqlError(q.lastError(), m_path)));
}

// A commit that fails throws and leaves the transaction to the caller, who has to call rollback,
// as buildFromSource does in its catch block.
void Connection::commit()
{
    if (m_server) {
        if (!m_db.commit())
            throw Error(QStringLiteral("Не удаётся сохранить запись: %1").arg(explain(m_db.lastError())));
        return;
    }
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT")))
        throw Error(QStringLiteral("Не удаётся сохранить запись: %1").arg(explainSqlError(q.lastError(), m_path)));
}

// Failures are passed over here, as this is called while another error is being handled and must
// not hide it.
void Connection::rollback()
{
    if (m_server) {
        m_db.rollback();
        return;
    }
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK"));
}

void Connection::requireUniqueNumbers()
{
    if (m_server)
        return; // the server's schema has the unique constraint from the start
    const TableDef &t = def().tables.front();
    // IF NOT EXISTS lets this be called before every write. A file that has the index already is
    // left as it is, and one without it gets it, provided that no number repeats.
    QSqlQuery q(m_db);
    // names come from the schema only
    if (q.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"%1_number_unique\" ON \"%1\" (\"%2\")").arg(t.name, t.numberField)))
        return;
    // only a broken constraint means repeated numbers; a read-only file or a full disk is said as such
    const QSqlError e = q.lastError();
    // SQLite may give an extended code whose low byte is the basic one. A broken unique rule is
    // 2067 = 8 * 256 + 19, so the mask leaves 19.
    if ((e.nativeErrorCode().toInt() & 0xff) == 19) // SQLITE_CONSTRAINT
        throw Error(QStringLiteral("в %1 номера вопросов повторяются: %2").arg(t.name, explainSqlError(e, m_path)));
    throw Error(QStringLiteral("Не удаётся записать: %1").arg(explainSqlError(e, m_path)));
}

// --- Table ---

Table::Table(const QString &componentName) : m_name(componentName) {}

Table::~Table() = default;

// Drops the prepared statements as well as the position, so it has to run while the connection
// they belong to is still there. The field name of locate goes with its statement, or the next
// locate would use one that is gone.
void Table::close()
{
    m_qFirst.reset();
    m_qNext.reset();
    m_qLast.reset();
    m_qCount.reset();
    m_qLocate.reset();
    m_locateField.clear();
    m_active = false;
    m_eof = true;
    clearRow();
    m_building = false;
}

// A row id of 0 stands for no current row: next() then goes straight to the end, and fieldValue()
// throws.
void Table::clearRow()
{
    m_rowid = 0;
    m_row.clear();
}

void Table::open()
{
    if (!m_connection || !m_connection->connected())
        throw Error(QStringLiteral("%1: нет соединения с базой данных").arg(m_name));
    // statements prepared on this very connection stay; any other are dropped
    const bool keep = m_def && m_preparedFor == m_connection->generation() && m_def->name == m_tableName;
    // Reopening on the same connection resets the position but keeps the statements, which saves
    // preparing them again on each refresh. The schema checks and the limit below are done afresh
    // either way.
    if (keep) {
        m_active = false;
        m_eof = true;
        clearRow();
        m_building = false;
    } else {
        close();
    }
    const BankDef &bank = m_connection->def();
    m_def = bank.table(m_tableName);
    if (!m_def)
        throw Error(QStringLiteral("В базе данных %1 нет таблицы %2").arg(bank.file, m_tableName));
    // the table and every field of the schema must be there
    QStringList present;
    if (m_connection->onServer()) {
        present = m_connection->columnsOf(m_def->name);
    } else {
        const QSqlRecord rec = m_connection->database().record(m_def->name);
        for (int i = 0; i < rec.count(); ++i)
            present << rec.fieldName(i);
    }
    if (present.isEmpty())
        throw Error(QStringLiteral("В %1 нет таблицы %2").arg(m_connection->where(), m_def->name));
    QStringList columns;
    for (const FieldDef &f : m_def->fields) {
        if (!present.contains(f.name))
            throw Error(QStringLiteral("В таблице %1 (%2) нет поля %3").arg(m_def->name, m_connection->where(), f.name));
        columns << QLatin1Char('"') + f.name + QLatin1Char('"');
    }
    // names below come from the schema only; values are bound
    const QString cols = columns.join(QLatin1Char(','));
    const QString t = QLatin1Char('"') + m_def->name + QLatin1Char('"');
    const QString order = m_connection->orderColumn();
    if (m_connection->onServer()) {
        // The server's limit comes from the snapshot taken for all tables at once; for a file it
        // is read here, table by table.
        m_bound = m_connection->boundOf(m_def->name);
    } else {
        QSqlQuery bound(m_connection->database());
        bound.prepare(QStringLiteral("SELECT coalesce(max(%2), 0) FROM %1").arg(t, order));
        exec(bound, m_def->name, *m_connection);
        bound.next();
        m_bound = bound.value(0).toLongLong();
    }
    // Each step is a query of its own that seeks by the order column, so no cursor stays open
    // between rows and gaps in the order do no harm. The order value comes first in the result,
    // where fetch expects it.
    m_sqlFirst = QStringLiteral("SELECT %3,%1 FROM %2 WHERE %3 <= :bound ORDER BY %3 LIMIT 1").arg(cols, t, order);
    m_sqlNext = QStringLiteral("SELECT %3,%1 FROM %2 WHERE %3 > :cur AND %3 <= :bound ORDER BY %3 LIMIT 1").arg(cols, t, order);
    m_sqlLast = QStringLiteral("SELECT %3,%1 FROM %2 WHERE %3 <= :bound ORDER BY %3 DESC LIMIT 1").arg(cols, t, order);
    m_sqlCount = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 <= :bound").arg(t, order);
    m_preparedFor = m_connection->generation();
    // Must be set before first(), which refuses to work on a closed table.
    m_active = true;
    first();
}

// Prepares a statement at its first use and keeps it in the given pointer. One that fails to
// prepare is dropped, so the next call tries again instead of running a broken query.
QSqlQuery &Table::query(std::unique_ptr<QSqlQuery> &q, const QString &sql) const
{
    if (!q) {
        q = std::make_unique<QSqlQuery>(m_connection->database());
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            const QString why = m_connection->explain(q->lastError());
            q.reset();
            throw Error(QStringLiteral("%1: %2").arg(m_def->name, why));
        }
    }
    return *q;
}

void Table::requireActive() const
{
    if (!m_active)
        throw Error(QStringLiteral("%1: операция невозможна, таблица закрыта").arg(m_name));
}

bool Table::fetch(QSqlQuery &q)
{
    // The limit is bound at each run, not once, because post() raises it while the statements stay
    // prepared. Other placeholders, such as :cur, must be bound by the caller beforehand.
    q.bindValue(QStringLiteral(":bound"), m_bound);
    exec(q, m_def->name, *m_connection);
    const bool found = q.next();
    if (!found && q.lastError().isValid()) {
        // a read that fails is never the end of the table
        const QString why = m_connection->explain(q.lastError());
        q.finish();
        throw Error(QStringLiteral("Таблица %1 не читается: %2").arg(m_def->name, why));
    }
    if (found) {
        // Column 0 is the order value, so field i of the schema is in column i + 1. The current
        // row changes only when a row was found, which lets next() and locate() stay where they
        // were.
        m_rowid = q.value(0).toLongLong();
        m_row.clear();
        for (int i = 0; i < int(m_def->fields.size()); ++i)
            m_row << q.value(i + 1);
    }
    // Ends the read but keeps the statement prepared. A read left open in SQLite would hold its
    // lock on the file.
    q.finish();
    return found;
}

void Table::first()
{
    requireActive();
    // Moving drops a row that is being built and was not posted. Only append() stores it by
    // itself.
    m_building = false;
    m_eof = !fetch(query(m_qFirst, m_sqlFirst));
    if (m_eof)
        clearRow();
}

void Table::next()
{
    requireActive();
    m_building = false;
    if (m_rowid == 0) {
        m_eof = true;
        return;
    }
    QSqlQuery &q = query(m_qNext, m_sqlNext);
    // With rows 3, 7 and 9, a step from 3 finds 7; a step from 9 finds nothing, sets the end mark
    // and leaves 9 as the current row.
    q.bindValue(QStringLiteral(":cur"), m_rowid);
    m_eof = !fetch(q); // past the last row the table stays on it
}

void Table::last()
{
    requireActive();
    m_building = false;
    m_eof = !fetch(query(m_qLast, m_sqlLast));
    if (m_eof)
        clearRow();
}

// Finds a field by its exact name or throws. The methods that put a field name into SQL text call
// it first, so that only names from the schema get there.
int Table::fieldIndex(const QString &field) const
{
    requireActive();
    for (int i = 0; i < int(m_def->fields.size()); ++i)
        if (m_def->fields[i].name == field)
            return i;
    throw Error(QStringLiteral("%1: поле '%2' не найдено").arg(m_name, field));
}

QVariant Table::fieldValue(const QString &field) const
{
    const int i = fieldIndex(field);
    // While a row is being built, reads give its values so far and not those of the current row.
    if (m_building)
        return m_newRow.value(i);
    if (m_rowid == 0)
        throw Error(QStringLiteral("%1: нет текущей записи").arg(m_name));
    return m_row.value(i);
}

// Null counts as 0, but a text that is not a number throws: "12" gives 12, "abc" an error.
int Table::fieldInt(const QString &field) const
{
    const QVariant v = fieldValue(field);
    if (v.isNull())
        return 0;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' не является целым числом").arg(v.toString()));
    return n;
}

QString Table::fieldText(const QString &field) const
{
    const QVariant v = fieldValue(field);
    return v.isNull() ? QString() : v.toString();
}

// Counts the rows up to the limit, the same ones that first() and next() can reach. The current
// row does not move.
qint64 Table::recordCount() const
{
    requireActive();
    QSqlQuery &q = query(m_qCount, m_sqlCount);
    q.bindValue(QStringLiteral(":bound"), m_bound);
    exec(q, m_def->name, *m_connection);
    if (!q.next())
        throw Error(QStringLiteral("Таблица %1 не читается: %2").arg(m_def->name, m_connection->explain(q.lastError())));
    const qint64 n = q.value(0).toLongLong();
    q.finish();
    return n;
}

qint64 Table::lastInFile(const QString &field) const
{
    requireActive();
    fieldIndex(field); // a field of the schema
    // The limit is left out on purpose of this read: it sees rows added since the table was
    // opened. Inside begin() and commit() the answer holds until the commit. It is the field of
    // the last row in order, which need not be the largest value; an empty table gives 0.
    QSqlQuery q(m_connection->database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY %3 DESC LIMIT 1").arg(field, m_def->name, m_connection->orderColumn()));
    exec(q, m_def->name, *m_connection);
    if (!q.next()) {
        if (q.lastError().isValid())
            throw Error(QStringLiteral("Таблица %1 не читается: %2").arg(m_def->name, m_connection->explain(q.lastError())));
        return 0;
    }
    return q.value(0).toLongLong();
}

qint64 Table::largestInFile(const QString &field) const
{
    requireActive();
    fieldIndex(field); // a field of the schema
    QSqlQuery q(m_connection->database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT MAX(\"%1\") FROM \"%2\"").arg(field, m_def->name));
    exec(q, m_def->name, *m_connection);
    // MAX over an empty table still gives one row, holding null, which reads as 0.
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Deletes every row whose field is at least from, including rows past the limit. There is no
// current row afterwards, so the caller has to move before reading. It starts no transaction of
// its own.
void Table::removeRowsFrom(const QString &field, qint64 from)
{
    requireActive();
    fieldIndex(field); // a field of the schema
    QSqlQuery q(m_connection->database());
    q.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" >= ?").arg(m_def->name, field));
    q.addBindValue(from);
    exec(q, m_def->name, *m_connection);
    clearRow();
    m_eof = true;
}

bool Table::locate(const QString &field, qint64 value)
{
    requireActive();
    fieldIndex(field); // a field of the schema
    // The statement is kept for one field at a time: repeated searches by the same field reuse it,
    // and another field prepares a new one. If several rows match, the first in order is taken.
    if (m_locateField != field) {
        QStringList columns;
        for (const FieldDef &f : m_def->fields)
            columns << QLatin1Char('"') + f.name + QLatin1Char('"');
        m_qLocate = std::make_unique<QSqlQuery>(m_connection->database());
        m_qLocate->setForwardOnly(true);
        if (!m_qLocate->prepare(QStringLiteral("SELECT %4,%1 FROM \"%2\" WHERE \"%3\" = :value AND %4 <= :bound ORDER BY %4 LIMIT 1")
                                    .arg(columns.join(QLatin1Char(',')), m_def->name, field, m_connection->orderColumn())))
            throw Error(QStringLiteral("%1: %2").arg(m_def->name, m_qLocate->lastError().text()));
        m_locateField = field;
    }
    m_building = false;
    m_qLocate->bindValue(QStringLiteral(":value"), value);
    if (!fetch(*m_qLocate))
        return false; // stays where it was
    m_eof = false;
    return true;
}

void Table::append()
{
    requireActive();
    // Unlike first(), next() and locate(), this stores the unfinished row, so a series of rows
    // needs an explicit post() only after the last.
    if (m_building)
        post(); // a row being built is stored when another is begun
    m_newRow.clear();
    for (size_t i = 0; i < m_def->fields.size(); ++i)
        m_newRow << QVariant();
    m_building = true;
}

void Table::setField(const QString &field, const QVariant &value)
{
    const int i = fieldIndex(field);
    if (!m_building)
        throw Error(QStringLiteral("%1: таблица не в режиме добавления").arg(m_name));
    // The value stays in memory until post(). A field that is never set remains null and is left
    // out of the INSERT.
    m_newRow[i] = value;
}

void Table::post()
{
    requireActive();
    if (!m_building)
        return;
    QStringList columns, marks;
    QVariantList values;
    for (int i = 0; i < int(m_def->fields.size()); ++i) {
        if (m_newRow[i].isNull())
            continue; // unset: the column's own default (the auto-number of db1's table1)
        columns << QLatin1Char('"') + m_def->fields[i].name + QLatin1Char('"');
        marks << QStringLiteral("?");
        values << m_newRow[i];
    }
    QSqlQuery q(m_connection->database());
    QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(m_def->name)
        : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(m_def->name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // The id of the new row is needed below. The server hands it back with the INSERT itself,
    // while for a file it comes from lastInsertId.
    if (m_connection->onServer())
        sql += QStringLiteral(" RETURNING pos"); // the server's row order
    if (!q.prepare(sql))
        throw Error(QStringLiteral("%1: %2").arg(m_def->name, q.lastError().text()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    // Cleared before the INSERT runs, so that after a failure the next append() does not try to
    // store the same row again.
    m_building = false; // a row that fails is dropped with its unit of work
    exec(q, m_def->name, *m_connection);
    const qint64 id = m_connection->onServer() ? (q.next() ? q.value(0).toLongLong() : 0) : q.lastInsertId().toLongLong();
    // Raises the limit so that the row just added can be read: with a limit of 40 and a new id of
    // 41 it becomes 41. Without this, first(), locate() and recordCount() would pass over it.
    m_bound = qMax(m_bound, id);
    // the new row becomes the current row
    m_rowid = id;
    // Holds the values as they were set, not read back from the database.
    m_row = m_newRow;
    m_eof = false;
}

// --- BankTables ---

BankTables::BankTables(const QString &connectionName, int level, int firstTableNo)
    : m_level(level), m_connection(std::make_unique<Connection>(connectionName))
{
    // Names the tables in schema order, counting from firstTableNo: 1 gives ADOTable1, ADOTable2
    // and so on. The tables keep a plain pointer to the connection, which this object owns.
    int no = firstTableNo;
    for (const TableDef &def : bankDef(level).tables) {
        auto t = std::make_unique<Table>(QStringLiteral("ADOTable%1").arg(no++));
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

// Closes everything first and then hands the connection the reason, so that a later begin() can
// say why the bank is not open.
void BankTables::failed(const QString &why)
{
    close();
    m_connection->failed(why);
}

void BankTables::close()
{
    // The tables go first: their statements belong to the connection and have to be released
    // before it is closed.
    for (auto &t : m_tables)
        t->close();
    m_connection->disconnect();
}

void BankTables::refresh()
{
    // The server connection is renewed before the tables open, since they take their limits from
    // it. Every table ends up on its first row, so callers lose their position.
    if (m_connection->onServer())
        m_connection->renew();
    for (auto &t : m_tables)
        t->open();
}

// Accepts either the table's name in the database or its component name, so T("table1") and
// T("ADOTable1") can mean the same table. A missing name gives null here and an error in
// operator().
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
    // Expects a path with no bank in it: the CREATE TABLE statements fail if the tables are there
    // already, which is why buildFromSource removes the old file first.
    const BankDef &def = bankDef(level);
    const QString conn = QStringLiteral("create#") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        if (!db.open())
            throw Error(QStringLiteral("Не удаётся создать базу данных %1: %2").arg(fileName(path), db.lastError().text()));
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
            // For level 1 the primary key of table1 already keeps its numbers unique. Tables other
            // than table1 get a plain index, as one question may have several rows there.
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
    // Stands outside the block so that db and its query are gone by now; Qt wants no handle left
    // when a connection is removed.
    QSqlDatabase::removeDatabase(conn);
}

} // namespace bank

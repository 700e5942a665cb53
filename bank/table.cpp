// SPDX-License-Identifier: GPL-3.0-or-later
#include "table.h"

#include "toolkit/error.h"

#include <QSqlRecord>

namespace bank {

using toolkit::Error;

namespace {

// Gives a bank table a cursor: one current row, moves to the first, next and last row, a search by
// number, and the appending of rows. open() checks the columns, prepares the SQL text and sets
// m_bound, the highest row order value the cursor will see; rows others add later stay hidden
// until the table is opened again. A run handed in by setRun() lets locate() and next() answer
// without a query until something changes the table. append(), setField() and post() must follow
// each other in that order.
void exec(QSqlQuery &q, const QString &what, const Connection &c)
{
    if (!q.exec())
        throw Error(QStringLiteral("%1: %2").arg(what, c.explain(q.lastError())));
}

} // namespace

Table::Table(const QString &componentName) : m_name(componentName) {}

Table::~Table() = default;

// The rows must be in table order and must be all the rows with this value, because locate() takes
// an empty run as proof that there are none. endsTable says that nothing follows the last of them,
// which saves next() a query.
void Table::setRun(const QString &field, qint64 value, const QList<Row> &rows, bool endsTable)
{
    m_hasRun = true;
    m_runField = field;
    m_runValue = value;
    m_run = rows;
    m_runEnds = endsTable;
}

// Called wherever the rows handed in may no longer match the table: on opening, closing, posting
// and removing.
void Table::dropRun()
{
    m_hasRun = false;
    m_run.clear();
}

void Table::close()
{
    dropRun();
    m_firstPending = false;
    m_qFirst.reset();
    m_qNext.reset();
    m_qLast.reset();
    m_qCount.reset();
    m_qLocate.reset();
    // This is cleared together with m_qLocate; otherwise locate() would take the dropped statement
    // as ready for the field and use a null pointer.
    m_locateField.clear();
    m_active = false;
    m_eof = true;
    clearRow();
    m_building = false;
}

void Table::clearRow()
{
    // A rowid of 0 stands for no current row. next() then reports the end, and fieldValue() raises
    // an error.
    m_rowid = 0;
    m_row.clear();
}

void Table::open()
{
    if (!m_connection || !m_connection->connected())
        throw Error(QStringLiteral("%1: нет соединения с базой данных").arg(m_name));
    // statements prepared on this very connection stay; any other are dropped
    const bool keep = m_def && m_preparedFor == m_connection->generation() && m_def->name == m_tableName;
    dropRun();
    // Only the state of the cursor is reset here, so the prepared queries survive. close() would
    // drop them as well.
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
    // A table that does not exist shows up as one without columns.
    if (present.isEmpty())
        throw Error(QStringLiteral("В %1 нет таблицы %2").arg(m_connection->where(), m_def->name));
    QStringList columns;
    for (const FieldDef &f : m_def->fields) {
        // Extra columns in the file do no harm, as just the schema's fields are selected. They are
        // listed in schema order, and fetch() relies on that when it takes result column i + 1 as
        // field i.
        if (!present.contains(f.name))
            throw Error(QStringLiteral("В таблице %1 (%2) нет поля %3").arg(m_def->name, m_connection->where(), f.name));
        columns << QLatin1Char('"') + f.name + QLatin1Char('"');
    }
    // names below come from the schema only; values are bound
    const QString cols = columns.join(QLatin1Char(','));
    const QString t = QLatin1Char('"') + m_def->name + QLatin1Char('"');
    const QString order = m_connection->orderColumn();
    if (m_connection->onServer()) {
        m_bound = m_connection->boundOf(m_def->name);
    } else {
        // An empty table gives 0 instead of null. If the last row is 5, the limit is 5, and a row
        // 6 written by someone else is not seen by the moves and searches of this cursor.
        QSqlQuery bound(m_connection->database());
        bound.prepare(QStringLiteral("SELECT coalesce(max(%2), 0) FROM %1").arg(t, order));
        exec(bound, m_def->name, *m_connection);
        bound.next();
        m_bound = bound.value(0).toLongLong();
    }
    // In each of these row queries the order column comes first, because fetch() reads it as the
    // row id.
    m_sqlFirst = QStringLiteral("SELECT %3,%1 FROM %2 WHERE %3 <= :bound ORDER BY %3 LIMIT 1").arg(cols, t, order);
    m_sqlNext = QStringLiteral("SELECT %3,%1 FROM %2 WHERE %3 > :cur AND %3 <= :bound ORDER BY %3 LIMIT 1").arg(cols, t, order);
    m_sqlLast = QStringLiteral("SELECT %3,%1 FROM %2 WHERE %3 <= :bound ORDER BY %3 DESC LIMIT 1").arg(cols, t, order);
    m_sqlCount = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 <= :bound").arg(t, order);
    m_preparedFor = m_connection->generation();
    m_active = true;
    m_removed = false;
    if (m_connection->onServer()) {
        // the snapshot says whether there is a first row; it is read when needed
        clearRow();
        m_building = false;
        // A limit of 0 means an empty table, known without a query. Otherwise the first row is
        // marked as pending, and settle() reads it when it is first needed.
        m_eof = m_bound == 0;
        m_firstPending = !m_eof;
        return;
    }
    first();
}

// Reading a field is const for the caller but may have to load the pending first row, hence the
// cast. first() clears the mark, so the row is loaded once.
void Table::settle() const
{
    if (m_firstPending)
        const_cast<Table *>(this)->first();
}

QSqlQuery &Table::query(std::unique_ptr<QSqlQuery> &q, const QString &sql) const
{
    if (!q) {
        q = std::make_unique<QSqlQuery>(m_connection->database());
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            // The reason is read before the query is destroyed. Resetting it makes the next call
            // prepare it again instead of returning a statement that failed.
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

// The statement passed in must have a :bound placeholder. When no row is found, the current row is
// left untouched: next() and locate() depend on this, while first() and last() clear it
// themselves.
bool Table::fetch(QSqlQuery &q)
{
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
        m_rowid = q.value(0).toLongLong();
        m_row.clear();
        for (int i = 0; i < int(m_def->fields.size()); ++i)
            m_row << q.value(i + 1);
    }
    // The values are copied by now. A SQLite statement left unfinished could keep a read lock on
    // the file.
    q.finish();
    return found;
}

void Table::first()
{
    requireActive();
    m_firstPending = false;
    m_building = false;
    m_eof = !fetch(query(m_qFirst, m_sqlFirst));
    if (m_eof)
        clearRow();
}

void Table::next()
{
    requireActive();
    // A first row that is still pending is loaded before the move, so that next() leads to the
    // second row and not to the first.
    settle();
    m_building = false;
    if (m_rowid == 0) {
        m_eof = true;
        return;
    }
    if (m_hasRun) {
        // The current row is looked up in the run by its id. With the ids 4, 5 and 6, row 5 leads
        // to 6 without a query. Row 6 ends the table if m_runEnds is set, and otherwise the query
        // below looks for a row after 6. A current row outside the run goes to the query as well.
        for (qsizetype i = 0; i < m_run.size(); ++i) {
            if (m_run[i].rowid != m_rowid)
                continue;
            if (i + 1 < m_run.size()) {
                m_rowid = m_run[i + 1].rowid;
                m_row = m_run[i + 1].values;
                m_eof = false;
                return;
            }
            if (m_runEnds) {
                m_eof = true; // past the last row the table stays on it
                return;
            }
            break;
        }
    }
    QSqlQuery &q = query(m_qNext, m_sqlNext);
    q.bindValue(QStringLiteral(":cur"), m_rowid);
    m_eof = !fetch(q); // past the last row the table stays on it
}

void Table::last()
{
    requireActive();
    m_firstPending = false;
    m_building = false;
    m_eof = !fetch(query(m_qLast, m_sqlLast));
    if (m_eof)
        clearRow();
}

// An unknown name raises an error, so other methods also call this just to check a field and
// ignore the index.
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
    // While a row is being built its own values are returned, and a pending first row need not be
    // loaded for that.
    if (!m_building)
        settle();
    if (m_building)
        return m_newRow.value(i);
    if (m_rowid == 0)
        throw Error(QStringLiteral("%1: нет текущей записи").arg(m_name));
    return m_row.value(i);
}

int Table::fieldInt(const QString &field) const
{
    const QVariant v = fieldValue(field);
    // Null reads as 0. The text 12 reads as the number 12, while a text that is no whole number
    // raises an error.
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

qint64 Table::recordCount() const
{
    requireActive();
    // on the server the snapshot counted the rows it sees
    if (m_connection->onServer() && !m_removed && m_bound == m_connection->boundOf(m_def->name) && m_connection->countOf(m_def->name) >= 0)
        return m_connection->countOf(m_def->name);
    // Reached for a local file, and on the server once rows were posted or removed, since the
    // stored count then no longer fits.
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
    // A column name cannot be bound like a value and goes into the SQL text, so it has to be a
    // name from the schema.
    fieldIndex(field); // a field of the schema
    QSqlQuery q(m_connection->database());
    q.setForwardOnly(true);
    // There is no upper limit here, so rows added by others since opening count too. The result is
    // the field of the last row in table order, which need not be its largest value: for 3, 7, 5
    // it is 5, where largestInFile() gives 7.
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
    // MAX over an empty table gives one row holding null, which reads as 0.
    return q.next() ? q.value(0).toLongLong() : 0;
}

void Table::removeRowsFrom(const QString &field, qint64 from)
{
    requireActive();
    fieldIndex(field); // a field of the schema
    dropRun();
    QSqlQuery q(m_connection->database());
    // Removes every row whose field is equal to or above the given number, including rows beyond
    // m_bound that this cursor has not seen.
    q.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" >= ?").arg(m_def->name, field));
    q.addBindValue(from);
    exec(q, m_def->name, *m_connection);
    // The current row may be among those removed, so the cursor is left without one.
    clearRow();
    m_firstPending = false;
    m_removed = true; // the snapshot's count no longer holds
    m_eof = true;
}

bool Table::locate(const QString &field, qint64 value)
{
    requireActive();
    fieldIndex(field); // a field of the schema
    // A run for this very field and value answers without a query, also when the answer is that
    // there are no such rows.
    if (m_hasRun && field == m_runField && value == m_runValue) {
        m_firstPending = false;
        m_building = false;
        if (m_run.isEmpty())
            return false; // stays where it was
        m_rowid = m_run.first().rowid;
        m_row = m_run.first().values;
        m_eof = false;
        return true;
    }
    // One search statement is kept, for the field used last. Repeated searches by the same field
    // just bind a new value; another field means preparing again.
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
    if (!fetch(*m_qLocate)) {
        settle(); // stays where it was: on the first row, when it was there
        return false;
    }
    m_firstPending = false;
    m_eof = false;
    return true;
}

void Table::append()
{
    requireActive();
    if (m_building)
        post(); // a row being built is stored when another is begun
    m_newRow.clear();
    // Each field starts as null, which post() takes as unset and leaves to the column's default.
    for (size_t i = 0; i < m_def->fields.size(); ++i)
        m_newRow << QVariant();
    m_building = true;
}

void Table::setField(const QString &field, const QVariant &value)
{
    const int i = fieldIndex(field);
    if (!m_building)
        throw Error(QStringLiteral("%1: таблица не в режиме добавления").arg(m_name));
    m_newRow[i] = value;
}

void Table::post()
{
    requireActive();
    if (!m_building)
        return;
    // The new row may belong to the run, which would then be incomplete.
    dropRun();
    // While rows are being collected, this one goes to the list and nothing is written. The
    // current row and m_bound stay as they are.
    if (m_collect) {
        *m_collect << m_newRow;
        m_building = false;
        return;
    }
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
    // An INSERT without any columns needs its own form in SQL.
    QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(m_def->name)
        : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(m_def->name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (m_connection->onServer())
        sql += QStringLiteral(" RETURNING pos"); // the server's row order
    if (!q.prepare(sql))
        throw Error(QStringLiteral("%1: %2").arg(m_def->name, q.lastError().text()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    m_building = false; // a row that fails is dropped with its unit of work
    exec(q, m_def->name, *m_connection);
    const qint64 id = m_connection->onServer() ? (q.next() ? q.value(0).toLongLong() : 0) : q.lastInsertId().toLongLong();
    // Without this the new row would lie above the limit and locate() could not find it: with a
    // limit of 5 and a new id of 6, the limit becomes 6. It is never lowered here.
    m_bound = qMax(m_bound, id);
    // the new row becomes the current row
    m_firstPending = false;
    m_rowid = id;
    m_row = m_newRow;
    m_eof = false;
}

} // namespace bank

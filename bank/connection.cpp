// SPDX-License-Identifier: GPL-3.0-or-later
#include "connection.h"

#include "files.h"
#include "server.h"

#include "toolkit/error.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

namespace bank {

using toolkit::Error;

namespace {

QString fileName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

Connection::Connection(const QString &componentName) : m_name(componentName)
{
    static QAtomicInt counter;
    m_sqlName = QStringLiteral("%1#%2").arg(componentName).arg(counter.fetchAndAddRelaxed(1));
}

Connection::~Connection()
{
    disconnect();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_sqlName))
        QSqlDatabase::removeDatabase(m_sqlName);
}

void Connection::connect(const QString &path, int level)
{
    disconnect();
    m_failure.clear();
    ++m_generation;
    m_server = false;
    bankDef(level); // the level must exist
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
    int code = 0;
    openFile(path, &code);
    if (m_failure.isEmpty())
        return;
    // A write another program began and never finished, which this account
    // may not roll back: the bank is read from a copy of the file and its
    // journal, where SQLite rolls it back, as the next writer will.
    const QString why = m_failure;
    m_failure.clear();
    const QString journal = path + QStringLiteral("-journal");
    auto copy = std::make_unique<QTemporaryDir>();
    const QString copied = copy->isValid() ? copy->filePath(QStringLiteral("bank.sqlite")) : QString();
    // (a journal this account cannot read fails the opening too)
    const bool unfinished = code != 1032 && QFileInfo::exists(journal); // SQLITE_READONLY_DBMOVED: the file itself is gone
    if (unfinished && !copied.isEmpty() && QFile::copy(path, copied) && QFile::copy(journal, copied + QStringLiteral("-journal"))) {
        QFile::setPermissions(copied, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::setPermissions(copied + QStringLiteral("-journal"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_copy = std::move(copy);
        openFile(copied, &code);
        if (m_failure.isEmpty())
            return;
        disconnect();
        m_copy.reset();
        m_failure.clear();
    }
    if (unfinished)
        throw Error(QStringLiteral("Банк вопросов обновляется, попробуй через минуту (%1)").arg(why));
    throw Error(why);
}

// Opens the file, remembering which file it is; a failure is left in
// m_failure, the connection closed.
void Connection::openFile(const QString &file, int *code)
{
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) == 0) {
        m_device = quint64(st.st_dev);
        m_inode = quint64(st.st_ino);
    }
    m_db.setDatabaseName(file);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open()) {
        *code = m_db.lastError().nativeErrorCode().toInt();
        m_failure = QStringLiteral("Не удаётся открыть базу данных: %1").arg(explainSqlError(m_db.lastError(), m_path));
        return;
    }
    QSqlQuery probe(m_db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        *code = probe.lastError().nativeErrorCode().toInt();
        m_failure = QStringLiteral("Не удаётся прочитать базу данных: %1").arg(explainSqlError(probe.lastError(), m_path));
        probe = QSqlQuery();
        m_db.close();
    }
}

bool Connection::replaced() const
{
    if (m_server || !connected())
        return false;
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0)
        return false; // gone: said so by the unit of work
    return quint64(st.st_dev) != m_device || quint64(st.st_ino) != m_inode;
}

bool Connection::reusable(const QString &connection, int level)
{
    if (!m_server || m_level != level || !m_db.isValid() || !m_db.isOpen() || m_conninfo != conninfoForServer(connection))
        return false;
    QSqlQuery alive(m_db);
    return alive.exec(QStringLiteral("SELECT 1"));
}

void Connection::connectServer(const QString &connection, int level)
{
    bankDef(level);
    const QString conninfo = conninfoForServer(connection);
    disconnect();
    m_failure.clear();
    ++m_generation;
    m_level = level;
    m_server = true;
    m_conninfo = conninfo;
    m_path = describeServer(connection);
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_sqlName))
        QSqlDatabase::removeDatabase(m_sqlName);
    // the level's tables are found by their own names within its schema
    m_db = openServerDatabase(m_sqlName, connection, levelSchema(level));
    try {
        // the level's schema, and whether the server reads a question in one call of its own
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT EXISTS (SELECT FROM pg_catalog.pg_namespace WHERE nspname = ?), to_regprocedure(?) IS NOT NULL"));
        q.addBindValue(levelSchema(level));
        q.addBindValue(levelSchema(level) + QStringLiteral(".question(integer, bigint[])"));
        if (!q.exec() || !q.next())
            throw Error(QStringLiteral("Банк вопросов на сервере не читается: %1").arg(explain(q.lastError())));
        if (!q.value(0).toBool())
            throw Error(QStringLiteral("На сервере %1 нет банка вопросов уровня %2: его создаёт команда «myslebor-bank init-server»")
                            .arg(m_path).arg(level));
        m_reader = q.value(1).toBool();
    } catch (...) {
        m_db.close();
        throw;
    }
    loadColumns();
    snapshot();
}

void Connection::loadColumns()
{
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
    m_bounds.clear();
    m_counts.clear();
    QStringList parts;
    for (const TableDef &t : def().tables)
        if (m_columns.contains(t.name)) // names from the schema only
            parts << QStringLiteral("SELECT '%1', coalesce(max(pos), 0), count(*) FROM \"%1\"").arg(t.name);
    if (parts.isEmpty())
        return;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(parts.join(QStringLiteral(" UNION ALL "))))
        throw Error(QStringLiteral("Банк вопросов на сервере не читается: %1").arg(explain(q.lastError())));
    m_counts.clear();
    while (q.next()) {
        m_bounds[q.value(0).toString()] = q.value(1).toLongLong();
        m_counts[q.value(0).toString()] = q.value(2).toLongLong();
    }
}

QString Connection::where() const
{
    return m_server ? QStringLiteral("базе данных на сервере %1").arg(m_path) : QStringLiteral("файле %1").arg(fileName(m_path));
}

bool Connection::hasTable(const QString &table, const QString &what)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (m_server) {
        q.prepare(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"));
        q.addBindValue(table);
    } else {
        q.prepare(QStringLiteral("SELECT count(*) > 0 FROM sqlite_master WHERE type = 'table' AND name = ?"));
        q.addBindValue(table);
    }
    if (!q.exec())
        throw toolkit::Error(QStringLiteral("%1: %2").arg(what, explain(q.lastError())));
    return q.next() && q.value(0).toBool();
}

void Connection::run(QSqlQuery &q, const QString &what) const
{
    if (!q.exec())
        throw toolkit::Error(QStringLiteral("%1: %2").arg(what, explain(q.lastError())));
}

QString Connection::explain(const QSqlError &error) const
{
    if (!m_server)
        return explainSqlError(error, m_path);
    return explainServerError(error, m_path);
}

void Connection::disconnect()
{
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
    m_copy.reset();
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
        // BEGIN goes with the unit's first statement; a question saved takes
        // the level's turn in its one call (save_question), a correction by
        // takeTurn()
        if (!m_db.transaction())
            throw Error(QStringLiteral("Не удаётся начать запись: %1").arg(explain(m_db.lastError())));
        return;
    }
    if (!QFile::exists(m_path))
        throw Error(QStringLiteral("файл %1 удалён или перемещён, пока программа с ним работала").arg(fileName(m_path)));
    if (m_copy)
        throw Error(QStringLiteral("в файле %1 осталась незавершённая запись (рядом лежит %2), а файл или его папка "
                                   "доступны только для чтения; разрешите запись, чтобы её откатить")
                        .arg(fileName(m_path), fileName(m_path + QStringLiteral("-journal"))));
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw Error(QStringLiteral("Не удаётся начать запись: %1").arg(explainSqlError(q.lastError(), m_path)));
}

void Connection::takeTurn()
{
    if (!m_server)
        return; // BEGIN IMMEDIATE took the file's write lock
    // Writers of a level take turns (readers go on): the numbers read inside
    // the unit are the ones it writes. The turn is a row only the teachers'
    // function may lock, held to the end of the transaction.
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT %1.take_turn()").arg(levelSchema(m_level))))
        throw Error(QStringLiteral("Не удаётся начать запись: %1").arg(explain(q.lastError())));
}

namespace {

// writable by the account the program runs as (its effective user and groups)
bool writableByMe(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

bool Connection::mayWrite()
{
    if (!connected() || m_copy)
        return false;
    if (m_server) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT has_table_privilege(current_user, :t, 'INSERT')"));
        q.bindValue(QStringLiteral(":t"), levelSchema(m_level) + QStringLiteral(".table1"));
        return q.exec() && q.next() && q.value(0).toBool();
    }
    return writableByMe(m_path) && writableByMe(QFileInfo(m_path).absolutePath());
}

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
    QSqlQuery q(m_db);
    // names come from the schema only
    if (q.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"%1_number_unique\" ON \"%1\" (\"%2\")").arg(t.name, t.numberField)))
        return;
    // only a broken constraint means repeated numbers; a read-only file or a full disk is said as such
    const QSqlError e = q.lastError();
    if ((e.nativeErrorCode().toInt() & 0xff) == 19) // SQLITE_CONSTRAINT
        throw Error(QStringLiteral("в %1 номера вопросов повторяются: %2").arg(t.name, explainSqlError(e, m_path)));
    throw Error(QStringLiteral("Не удаётся записать: %1").arg(explainSqlError(e, m_path)));
}

} // namespace bank

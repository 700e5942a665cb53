// SPDX-License-Identifier: GPL-3.0-or-later
#include "readthrough.h"

#include "bank/files.h"
#include "toolkit/error.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace record {

namespace {

// a file's size and time of change: the results file as it was read through
using Version = QPair<qint64, QDateTime>;

Version versionOf(const QString &path)
{
    const QFileInfo info(path);
    return {info.size(), info.lastModified()};
}

// a file from this size on is read through table by table, as it is read
qint64 &wholeCheckBytes()
{
    static qint64 bytes = 48 << 20;
    return bytes;
}

// by absolute path, and the path with "|answers" for its answers; files
// are opened from several threads at once
class Checked {
public:
    Version value(const QString &key) const
    {
        const QMutexLocker hold(&m_lock);
        return m_versions.value(key);
    }
    void insert(const QString &key, const Version &version)
    {
        const QMutexLocker hold(&m_lock);
        m_versions.insert(key, version);
    }

private:
    mutable QMutex m_lock;
    QHash<QString, Version> m_versions;
};

Checked &checkedVersions()
{
    static Checked checked;
    return checked;
}

// This program's own writes between their commit and their note of the
// file's new version: another thread that compared the file then would
// take it for changed by another program and read it through. They are
// waited for (a moment; at most two seconds), one at a time.
class InFlight {
public:
    void begin()
    {
        QMutexLocker hold(&m_lock);
        waitLocked();
        ++m_count;
    }
    void end()
    {
        QMutexLocker hold(&m_lock);
        --m_count;
        m_done.wakeAll();
    }
    void wait()
    {
        QMutexLocker hold(&m_lock);
        waitLocked();
    }

private:
    void waitLocked()
    {
        QDeadlineTimer deadline(2000);
        while (m_count > 0 && m_done.wait(&m_lock, deadline)) {
        }
    }
    QMutex m_lock;
    QWaitCondition m_done;
    int m_count = 0;
};

InFlight &ownWrites()
{
    static InFlight writes;
    return writes;
}

std::atomic<int> &readThroughCount()
{
    static std::atomic<int> count{0};
    return count;
}

QString answersKey(const QString &path)
{
    return QFileInfo(path).absoluteFilePath() + QStringLiteral("|answers");
}

} // namespace

void setWholeCheckBytes(qint64 bytes)
{
    wholeCheckBytes() = bytes;
}

QString ReadThrough::check(QSqlDatabase &db, const QString &path)
{
    QSqlQuery q(db);
    ownWrites().wait();
    // A file that is not SQLite, or not whole, fails here.
    const QFileInfo info(path);
    const Version version = versionOf(path);
    const bool check = checkedVersions().value(info.absoluteFilePath()) != version;
    QStringList checks{QStringLiteral("PRAGMA schema_version")};
    bool whole = true;
    if (check) {
        whole = info.size() < wholeCheckBytes();
        if (!whole) {
            // which tables there are is known only from a readable schema
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('games', 'daily', 'answers')"))
                || !q.next())
                return bank::explainSqlError(q.lastError(), path);
            whole = q.value(0).toInt() != 3;
            q.finish();
        }
        ++readThroughCount();
        checks = whole ? QStringList{QStringLiteral("PRAGMA quick_check")}
                       : QStringList{QStringLiteral("PRAGMA quick_check(games)"), QStringLiteral("PRAGMA quick_check(daily)")};
        // the counts kept per day, read as the players are shown
        if (!whole)
            for (const QString &count : {QStringLiteral("missed"), QStringLiteral("played")})
                if (db.tables().contains(count))
                    checks << QStringLiteral("PRAGMA quick_check(%1)").arg(count);
    }
    for (const QString &sql : checks) {
        if (!q.exec(sql) || !q.next())
            return bank::explainSqlError(q.lastError(), path);
        if (check && q.value(0).toString() != QLatin1String("ok"))
            return QStringLiteral("файл повреждён (%1)").arg(q.value(0).toString());
        q.finish();
    }
    if (check) {
        checkedVersions().insert(info.absoluteFilePath(), version);
        if (whole)
            checkedVersions().insert(answersKey(path), version);
    }
    return {};
}

void ReadThrough::checkAnswers(const QSqlDatabase &db, const QString &path)
{
    const QString key = answersKey(path);
    ownWrites().wait();
    const Version version = versionOf(path);
    if (checkedVersions().value(key) == version)
        return;
    const QString name = QFileInfo(path).fileName();
    QSqlQuery q(db);
    ++readThroughCount();
    if (!q.exec(QStringLiteral("PRAGMA quick_check(answers)")) || !q.next())
        throw toolkit::Error(QStringLiteral("Файл результатов %1 не читается: %2").arg(name, bank::explainSqlError(q.lastError(), path)));
    if (q.value(0).toString() != QLatin1String("ok"))
        throw toolkit::Error(QStringLiteral("Файл результатов %1: файл повреждён (%2)").arg(name, q.value(0).toString()));
    checkedVersions().insert(key, version);
}

int ReadThrough::readThroughs()
{
    return readThroughCount();
}

ReadThrough::OwnWrite::OwnWrite(const QString &path) : m_path(path)
{
    ownWrites().begin();
    const Version version = versionOf(path);
    m_whole = checkedVersions().value(QFileInfo(path).absoluteFilePath()) == version;
    m_answers = m_whole && checkedVersions().value(answersKey(path)) == version;
}

void ReadThrough::OwnWrite::done()
{
    // read through before this write, and whole after it
    if (m_whole)
        checkedVersions().insert(QFileInfo(m_path).absoluteFilePath(), versionOf(m_path));
    if (m_answers)
        checkedVersions().insert(answersKey(m_path), versionOf(m_path));
    m_whole = m_answers = false;
}

ReadThrough::OwnWrite::~OwnWrite()
{
    ownWrites().end();
}

} // namespace record

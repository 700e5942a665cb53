// SPDX-License-Identifier: GPL-3.0-or-later
#include "shipped.h"

#include "toolkit/error.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace bank {

using toolkit::Error;

namespace {

// The key order here does not affect the fingerprint, since QJsonObject writes its keys sorted;
// the order of columns, rows and solution does. A grid without content still gives an object with
// three empty arrays.
QJsonObject gridValue(const game::Grid &g)
{
    QJsonArray solution;
    for (int row : g.solution)
        solution << row;
    return {{QStringLiteral("columns"), QJsonArray::fromStringList(g.columns)},
            {QStringLiteral("rows"), QJsonArray::fromStringList(g.rows)},
            {QStringLiteral("solution"), solution}};
}

bool hasTable(Connection &c, const QString &table)
{
    return c.hasTable(table, QStringLiteral("Сведения о поставленных вопросах не читаются"));
}

// Runs a query the caller has already prepared and bound; a failure leaves as an Error, so the
// steps after it never run.
void run(Connection &c, QSqlQuery &q, const QString &what)
{
    if (!q.exec())
        throw Error(QStringLiteral("%1: %2").arg(what, c.explain(q.lastError())));
}

// a statement without values (a table made: PostgreSQL prepares no CREATE)
void runText(Connection &c, const QString &sql, const QString &what)
{
    QSqlQuery q(c.database());
    if (!q.exec(sql))
        throw Error(QStringLiteral("%1: %2").arg(what, c.explain(q.lastError())));
}

} // namespace

// The values go into an array by position, so adding, dropping or reordering one changes every
// fingerprint, and those in earlierReleases() and in banks' records would no longer match.
QString contentFingerprint(const game::Question &q)
{
    QString text = q.text;
    // Line ends and outer blanks do not count as a change: "A\r\nB " and "A\nB" give the same
    // fingerprint. Only the text is evened out so; variants and answer count exactly as they
    // stand.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QJsonArray content{text.trimmed(),
                             q.points,
                             q.time,
                             int(q.kind),
                             q.kindCode.isNull() ? QJsonValue() : QJsonValue(q.kindCode.toString()),
                             QJsonArray::fromStringList(q.variants),
                             q.right,
                             gridValue(q.grid1),
                             gridValue(q.grid2),
                             q.answer,
                             q.size.isNull() ? QJsonValue() : QJsonValue(q.size.toInt())};
    const QByteArray bytes = QJsonDocument(content).toJson(QJsonDocument::Compact);
    // The first 16 hex digits are 8 of SHA-1's 20 bytes, the length used in earlierReleases().
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
}

ShippedRecord readShippedRecord(Connection &c)
{
    ShippedRecord record;
    if (!hasTable(c, QStringLiteral("shipped")) || !hasTable(c, QStringLiteral("shipped_version")))
        return record;
    const QString what = QStringLiteral("Сведения о поставленных вопросах не читаются");
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT question, fingerprint, version FROM shipped ORDER BY question"));
    run(c, q, what);
    while (q.next())
        record.entries << ShippedEntry{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    q.prepare(QStringLiteral("SELECT version FROM shipped_version"));
    // The version row alone decides: entries read above without one are dropped below, so a caller
    // never sees entries in a record that is not present.
    run(c, q, what);
    // a record forgotten (its tables emptied) is none
    record.present = q.next();
    record.version = record.present ? q.value(0).toString() : QString();
    if (!record.present)
        record.entries.clear();
    return record;
}

void writeShippedRecord(Connection &c, const QList<ShippedEntry> &entries, const QString &version)
{
    const QString what = QStringLiteral("Сведения о поставленных вопросах не сохраняются");
    QSqlQuery q(c.database());
    // Asked before the tables are made, as afterwards both would exist and the grant below would
    // be skipped.
    const bool made = !hasTable(c, QStringLiteral("shipped")) || !hasTable(c, QStringLiteral("shipped_version"));
    if (!hasTable(c, QStringLiteral("shipped")))
        runText(c, QStringLiteral("CREATE TABLE shipped (question INTEGER NOT NULL UNIQUE, fingerprint TEXT NOT NULL, "
                                  "version TEXT NOT NULL)"), what);
    if (!hasTable(c, QStringLiteral("shipped_version")))
        runText(c, QStringLiteral("CREATE TABLE shipped_version (version TEXT NOT NULL)"), what);
    if (made && c.onServer()) {
        // the teachers replace a level's questions (push --overwrite), and the record with them
        QSqlQuery role(c.database());
        role.setForwardOnly(true);
        // The empty select list yields a row without columns, so next() alone tells whether the
        // role exists; granting to a missing role would be an error.
        if (role.exec(QStringLiteral("SELECT FROM pg_roles WHERE rolname = 'myslebor_teachers'")) && role.next())
            runText(c, QStringLiteral("GRANT SELECT, INSERT, DELETE ON shipped, shipped_version TO myslebor_teachers"), what);
    }
    // The old rows go first because question is UNIQUE: a new entry 5 would clash with the old 5.
    q.prepare(QStringLiteral("DELETE FROM shipped"));
    run(c, q, what);
    q.prepare(QStringLiteral("DELETE FROM shipped_version"));
    run(c, q, what);
    QList<ShippedEntry> sorted = entries;
    // Sorts a copy, leaving the caller's list alone. Two entries with the same number are not
    // merged; the second insert fails.
    std::sort(sorted.begin(), sorted.end(), [](const ShippedEntry &a, const ShippedEntry &b) { return a.question < b.question; });
    q.prepare(QStringLiteral("INSERT INTO shipped (question, fingerprint, version) VALUES (?, ?, ?)"));
    for (const ShippedEntry &e : sorted) {
        q.addBindValue(e.question);
        q.addBindValue(e.fingerprint);
        q.addBindValue(e.version);
        run(c, q, what);
    }
    // Written even when entries is empty, so the record still reads back as present.
    q.prepare(QStringLiteral("INSERT INTO shipped_version (version) VALUES (?)"));
    q.addBindValue(version);
    run(c, q, what);
}

// The tables stay, with their grants; without a version row readShippedRecord() reports no record.
// A bank lacking either table is no error.
void forgetShippedRecord(Connection &c)
{
    const QString what = QStringLiteral("Сведения о поставленных вопросах не удаляются");
    for (const QString &table : {QStringLiteral("shipped"), QStringLiteral("shipped_version")})
        if (hasTable(c, table))
            runText(c, QStringLiteral("DELETE FROM %1").arg(table), what);
}

} // namespace bank

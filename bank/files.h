// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QSqlError>
#include <QString>
#include <QStringList>

// Replacing a bank file: whole or not at all, and never with the journal of
// the file it replaces still beside it.
namespace bank {

// Refuses, with a message naming the file, a target that cannot be replaced:
// a folder in its place, a folder that cannot be written, an existing file
// that is not to be overwritten. Writes nothing.
void checkTarget(const QString &target, bool overwrite);

// Removes a temporary bank and whatever SQLite left beside it.
void removeBankFile(const QString &path);

// Moves a finished temporary bank over the target in one step (rename(2)),
// with the replaced file's group and mode (a school's shared folder stays
// writable by its group); a new file in a folder whose files take its group
// (setgid) is writable by that group.
// An unfinished write of the old file (a journal or a write-ahead log) is
// first rolled back into the old file; if that cannot be done the old file
// stays as it was and an error says why. The temporary file is removed on
// failure.
void replaceBankFile(const QString &temp, const QString &target);

// A school-wide banks folder: made (or taken) setgid to the group, filled
// with each shipped bank it lacks (a bank there is never overwritten), the
// folder writable by the group, every bank readable by all and writable by
// the group alone. Returns what was done, a line a bank; an Error names
// what is wrong (no such group, a file that cannot be given to it).
QStringList initSchoolFolder(const QString &folder, const QString &group, const QString &shippedFolder);

// Says in Russian what an SQLite error means for the file at path.
// the JSON object a source file of ours holds; a file that cannot be read,
// or holds no object, is refused with the reason
QJsonObject readJsonObject(const QString &path);

QString explainSqlError(const QSqlError &error, const QString &path);
// the same for the shared server (server: as describeServer() gives it), in
// the server's and libpq's English or Russian
QString explainServerError(const QSqlError &error, const QString &server);

// A message of libpq or of a server, as its bytes came, made text: UTF-8 as a
// server sends it to a client that asked for UTF-8; windows-1251 or KOI8-R as
// a server sends it when its database is SQL_ASCII and its locale one of
// those. A tail that is no text at all is cut and said so (libpq 15 leaves
// stray bytes in place of the reason after some TLS errors).
QString decodeServerText(QByteArrayView bytes);
// The same tail cut from a message already made text (QPSQL decodes the
// bytes itself).
QString readableServerText(const QString &text);

} // namespace bank

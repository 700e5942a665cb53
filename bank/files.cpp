// SPDX-License-Identifier: GPL-3.0-or-later
#include "files.h"

#include "toolkit/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringDecoder>
#include "schema.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bank {

using toolkit::Error;

namespace {

// Replaces and removes bank files together with their SQLite side files, fills a shared folder
// with banks, and words SQLite and PostgreSQL errors in Russian. A finished temporary file goes
// through replaceBankFile(): the target is checked, an unfinished write of the old file is rolled
// back, group and mode are copied, and only then is the file renamed. initSchoolFolder() sends its
// copies down the same path. Server bytes go through decodeServerText(), which finds the encoding,
// and then readableServerText(), which cuts an unreadable tail; explainServerError() makes the
// same cut before it looks for known phrases.
QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// The suffixes SQLite adds to a database's name for its rollback journal, write-ahead log and
// shared memory. SQLite finds these files by name alone, so one left beside a replaced database
// would be taken for the new one's.
const char *const companions[] = {"-journal", "-wal", "-shm"};

// A side file that is not there is the usual case, so the results of remove() are not looked at.
void removeCompanions(const QString &path)
{
    for (const char *c : companions)
        QFile::remove(path + QLatin1String(c));
}

// Asked of the temporary file, where a side file means an unfinished write, and of the target,
// where it means that settle() has work to do.
bool hasCompanion(const QString &path)
{
    for (const char *c : companions)
        if (QFileInfo::exists(path + QLatin1String(c)))
            return true;
    return false;
}

// Opens the old file so that SQLite rolls back a journal it left behind (or
// checkpoints a log), then closes it.
void settle(const QString &path)
{
    // Connection names are global in Qt, and adding a name again replaces the earlier connection;
    // the prefix keeps this one apart from a connection named by the path alone.
    const QString name = QStringLiteral("settle#") + path;
    // Kept outside the block so that the connection is closed and removed before anything is
    // thrown.
    QString problem;
    {
        // The block ends the life of db and q before removeDatabase(), which must not run while a
        // handle to the connection still exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Waits up to five seconds for another program's lock before the read below fails as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            problem = explainSqlError(db.lastError(), path);
        } else {
            QSqlQuery q(db);
            // SQLite puts off reading the file until a statement needs it; this first read is what
            // makes it find a leftover journal and roll it back.
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                problem = explainSqlError(q.lastError(), path);
            // An open statement would keep SQLite from closing the file, so the query is dropped
            // before close().
            q = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (problem.isEmpty()) {
        // what SQLite left after opening (a journal of a finished write)
        // belongs to the old file and goes with it
        removeCompanions(path);
        return;
    }
    // A problem stops the replacement only while a side file is still there. If none is left,
    // nothing of the old file can be replayed into the new one, and the replacement goes on even
    // over a file SQLite could not read.
    if (hasCompanion(path))
        throw Error(QStringLiteral("Файл %1 не заменён: рядом осталась незавершённая запись (%2), и откатить её не удалось: %3")
                        .arg(native(path), native(path + QStringLiteral("-journal")), problem));
}

} // namespace

void checkTarget(const QString &target, bool overwrite)
{
    const QFileInfo info(target);
    if (info.isDir())
        throw Error(QStringLiteral("Вместо файла %1 стоит папка: файл не может быть записан").arg(native(target)));
    // exists() follows symbolic links, so a link that leads nowhere counts as no file.
    if (info.exists() && !overwrite)
        throw Error(QStringLiteral("Файл %1 уже есть: он не заменяется без --overwrite").arg(native(target)));
    // absoluteFilePath rules apply here: a bare name such as "a.db" is resolved against the
    // current directory, so there is a folder to check even when the path names none.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        throw Error(QStringLiteral("Нет папки %1").arg(native(info.absolutePath())));
    // The folder's permission is what counts, since rename() changes the folder's entry and not
    // the old file; a read-only target is therefore not refused here.
    if (!folder.isWritable())
        throw Error(QStringLiteral("В папку %1 нельзя записывать").arg(native(info.absolutePath())));
}

// Does nothing on a path where no file stands, so it also serves to clear a temporary name before
// use.
void removeBankFile(const QString &path)
{
    QFile::remove(path);
    removeCompanions(path);
}

namespace {

QString systemError()
{
    // Reads errno as it stands at the call, so no other system call may come between the failure
    // and this one. The text is in the locale's encoding, hence fromLocal8Bit().
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The new file takes the old one's group and mode; in a folder whose files
// take its group, a new file is the group's to write.
void keepOwnership(const QString &temp, const QString &target)
{
    const QByteArray t = QFile::encodeName(temp), old = QFile::encodeName(target);
    struct stat was {};
    // Success means there is an old file to imitate; otherwise the rules for a new file below
    // apply.
    if (::stat(old.constData(), &was) == 0) {
        struct stat now {};
        if (::stat(t.constData(), &now) != 0)
            throw Error(QStringLiteral("Не удаётся прочитать %1: %2").arg(native(temp), systemError()));
        // uid_t(-1) leaves the owner as it is. The call is made only when the groups differ,
        // because an ordinary user may give a file only to a group they belong to.
        if (now.st_gid != was.st_gid && ::chown(t.constData(), uid_t(-1), was.st_gid) != 0)
            throw Error(QStringLiteral("Новый %1 нельзя отдать группе прежнего файла (%2): прежний файл оставлен как был")
                            .arg(native(target), systemError()));
        // Comes after chown(), which can clear the setuid and setgid bits. The mask drops the file
        // type and keeps the permission bits: 0100664 becomes 0664.
        if (::chmod(t.constData(), was.st_mode & 07777) != 0)
            throw Error(QStringLiteral("Новому %1 нельзя дать права прежнего файла (%2)").arg(native(target), systemError()));
        return;
    }
    struct stat dir {};
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    // Only a setgid folder changes a new file's mode: one made 0644 becomes 0664. In other folders
    // it keeps the mode it was created with.
    if (::stat(folder.constData(), &dir) == 0 && (dir.st_mode & S_ISGID) && ::chmod(t.constData(), 0664) != 0)
        throw Error(QStringLiteral("Новому %1 нельзя дать права на запись для группы (%2)").arg(native(target), systemError()));
}

} // namespace

// A second run leaves the contents of the banks alone and only sets group and mode again. An error
// partway leaves the folder and the banks already handled as they are by then.
QStringList initSchoolFolder(const QString &folder, const QString &group, const QString &shippedFolder)
{
    const struct group *g = ::getgrnam(group.toLocal8Bit().constData());
    if (!g)
        throw Error(QStringLiteral("Группы «%1» нет. Создайте её (addgroup %1) и добавьте в неё учителей (adduser ИМЯ %1)").arg(group));
    // Copied out at once: getgrnam() returns a pointer to static storage that a later lookup may
    // overwrite.
    const gid_t gid = g->gr_gid;
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Не удаётся создать папку %1").arg(native(folder)));
    const QByteArray dir = QFile::encodeName(QDir(folder).absolutePath());
    // 02775 lets the group write and makes files created inside take the folder's group. It has to
    // be set before the copying below, because keepOwnership() looks for the setgid bit.
    if (::chown(dir.constData(), uid_t(-1), gid) != 0 || ::chmod(dir.constData(), 02775) != 0)
        throw Error(QStringLiteral("Папку %1 нельзя отдать группе «%2» (%3); выполните команду от имени root")
                        .arg(native(folder), group, systemError()));
    QStringList done;
    for (int level = 1; level <= 4; ++level) {
        const QString name = bankDef(level).file;
        const QString target = QDir(folder).filePath(name);
        if (!QFileInfo::exists(target)) {
            const QString shipped = QDir(shippedFolder).filePath(name);
            // Asked only for a bank the folder lacks, so the shipped folder need not hold those
            // already in place.
            if (!QFileInfo::exists(shipped))
                throw Error(QStringLiteral("Нет поставляемого банка %1").arg(native(shipped)));
            // The temporary name is in the target's own folder because rename() cannot move a file
            // between file systems.
            const QString temp = target + QStringLiteral(".new");
            // QFile::copy() does not overwrite, so a leftover from an interrupted run would make
            // it fail.
            removeBankFile(temp);
            if (!QFile::copy(shipped, temp)) {
                removeBankFile(temp);
                throw Error(QStringLiteral("Не удаётся скопировать %1 в %2").arg(native(shipped), native(target)));
            }
            replaceBankFile(temp, target); // new in a setgid folder: the group's to write
            done << QStringLiteral("%1: из поставки").arg(native(target));
        } else {
            done << QStringLiteral("%1: оставлен, права исправлены").arg(native(target));
        }
        const QByteArray f = QFile::encodeName(target);
        // Done for new and existing banks alike; an existing one may have any group or mode. 0664
        // gives owner and group writing, others only reading.
        if (::chown(f.constData(), uid_t(-1), gid) != 0 || ::chmod(f.constData(), 0664) != 0)
            throw Error(QStringLiteral("Файл %1 нельзя отдать группе «%2» (%3)").arg(native(target), group, systemError()));
    }
    return done;
}

void replaceBankFile(const QString &temp, const QString &target)
{
    // The whole sequence is inside the try, so an error from any step removes the temporary file
    // and reaches the caller unchanged.
    try {
        // rename() moves only the main file, so whatever still sits in a journal or log beside it
        // would be lost.
        if (hasCompanion(temp))
            throw Error(QStringLiteral("Файл %1 записан не до конца").arg(native(temp)));
        // Whether an existing file may be replaced is for the caller to settle beforehand; here
        // the call guards against a folder in its place and a folder that cannot be written.
        checkTarget(target, true);
        // Must happen before the rename, while the journal and its own file are still together.
        // With no old file it is skipped, since opening the path would create an empty database
        // there.
        if (QFileInfo::exists(target) && hasCompanion(target))
            settle(target);
        // Set on the temporary file, so the bank appears under its final name with its rights
        // already right, and a refusal leaves the old file untouched.
        keepOwnership(temp, target);
        // rename(2) puts the new file over an existing one in a single step, which QFile::rename()
        // refuses to do.
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
            throw Error(QStringLiteral("Не удаётся записать %1: %2").arg(native(target), QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        removeBankFile(temp);
        throw;
    }
    // a journal that came with no file (the old file was removed by hand)
    // would be rolled into the new one
    removeCompanions(target);
}

namespace {

// The other programs holding a lock on the file now, as a person reads them:
// "sqlite3 (пользователь masha, процесс 1234)"; empty when none is seen.
// Read from the kernel's list of locks: opening the file here would drop
// the locks this program's own connections hold on it.
QString lockHolders(const QString &path)
{
    // The kernel's list names files by device and inode, not by path, so these are needed to find
    // the matching lines.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return {};
    QStringList who;
    QSet<qint64> seen;
    // Files in /proc report a size of zero, so the list is taken in one readAll() and not in a
    // loop on atEnd().
    for (const QByteArray &line : locks.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 1234 fe:00:5678 1073741826 1073742335"; a waiter's line has "->"
        const QList<QByteArray> f = line.simplified().split(' ');
        // In the sample line f[4] is the process 1234 and f[5] is fe:00:5678. The empty piece
        // after the last line break has too few fields and drops out here too.
        if (f.size() < 6 || f[1] == "->")
            continue;
        const QList<QByteArray> id = f[5].split(':');
        bool ok = false;
        // The device numbers are hexadecimal and the inode decimal: fe:00:5678 is major 254, minor
        // 0, inode 5678. The order matters, as ok is set by the toUInt() just before it is tested.
        if (id.size() != 3 || id[2].toULongLong() != quint64(st.st_ino) || id[0].toUInt(&ok, 16) != major(st.st_dev) || !ok
            || id[1].toUInt(nullptr, 16) != minor(st.st_dev))
            continue;
        const qint64 pid = f[4].toLongLong();
        // A process can hold several locked ranges of one file and so appear on several lines; it
        // is named once. This program's own locks are left out, as are numbers that name no
        // process.
        if (pid <= 0 || pid == ::getpid() || seen.contains(pid))
            continue;
        seen.insert(pid);
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        const QString program = comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString();
        const QString owner = QFileInfo(QStringLiteral("/proc/%1").arg(pid)).owner();
        who << QStringLiteral("%1 (пользователь %2, процесс %3)")
                   .arg(program.isEmpty() ? QStringLiteral("программа") : program, owner.isEmpty() ? QStringLiteral("?") : owner)
                   .arg(pid);
    }
    return who.join(QStringLiteral(", "));
}

} // namespace

QString explainSqlError(const QSqlError &error, const QString &path)
{
    const int code = error.nativeErrorCode().toInt();
    const QString file = native(path);
    // SQLite's extended codes carry the basic code in the low byte: 1032 is 4 * 256 + 8 and 264 is
    // 256 + 8, so both arrive at case 8. Text that is no number gives 0 and ends in the default.
    switch (code & 0xff) {
    case 8: // SQLITE_READONLY
        if (code == 1032) // SQLITE_READONLY_DBMOVED
            return QStringLiteral("файл %1 удалён или перемещён, пока программа с ним работала").arg(file);
        // A journal beside the file leads to the same advice even when only the plain read-only
        // code came.
        if (code == 264 || QFileInfo::exists(path + QStringLiteral("-journal"))) // SQLITE_READONLY_ROLLBACK
            return QStringLiteral("в файле %1 осталась незавершённая запись (рядом лежит %2), а файл или его папка "
                                  "доступны только для чтения; разрешите запись, чтобы её откатить")
                .arg(file, QDir::toNativeSeparators(path + QStringLiteral("-journal")));
        return QStringLiteral("файл %1 доступен только для чтения").arg(file);
    case 5: // SQLITE_BUSY
    case 6: { // SQLITE_LOCKED
        // Looked up after the failure, so the holder may already have let go; the message without
        // a name covers that.
        const QString holders = lockHolders(path);
        if (!holders.isEmpty())
            return QStringLiteral("файл %1 занят другой программой — его держит %2; попробуйте ещё раз, когда она закроет файл").arg(file, holders);
        return QStringLiteral("файл %1 занят другой программой, попробуйте ещё раз").arg(file);
    }
    case 10: // SQLITE_IOERR
        return QStringLiteral("ошибка чтения или записи файла %1 (%2)").arg(file, error.databaseText());
    case 11: // SQLITE_CORRUPT
        return QStringLiteral("файл %1 повреждён").arg(file);
    case 13: // SQLITE_FULL
        return QStringLiteral("на диске нет места для файла %1").arg(file);
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral("не удаётся открыть файл %1").arg(file);
    case 26: // SQLITE_NOTADB
        return QStringLiteral("файл %1 не является базой данных").arg(file);
    default:
        return QStringLiteral("%1: %2").arg(file, error.text());
    }
}

namespace {

// the length of the bytes' longest start that is whole UTF-8, and whether
// that start holds a character beyond ASCII
qsizetype utf8Prefix(QByteArrayView bytes, bool *wide)
{
    *wide = false;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const auto b = uchar(bytes[i]);
        // How many bytes must follow the lead byte: C2 to DF take one, E0 to EF two, F0 to F4
        // three. C0 and C1 could begin only overlong forms, and bytes above F4 would pass
        // U+10FFFF; these and a stray continuation byte give -1.
        const int more = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 && b >= 0xc2 ? 1 : (b & 0xf0) == 0xe0 ? 2 : (b & 0xf8) == 0xf0 && b <= 0xf4 ? 3 : -1;
        // A character cut off by the end is not counted: in D0 9F D0 the first two bytes bring i
        // to 2, the last needs a byte at index 3, and 2 is returned.
        if (more < 0 || i + more >= n)
            return i;
        for (int k = 1; k <= more; ++k)
            if ((uchar(bytes[i + k]) & 0xc0) != 0x80)
                return i;
        if (more > 0) {
            // The bit patterns alone would let E0 80 80 or ED A0 80 through, so the decoder has
            // the last word on each longer character.
            const QString one = QString::fromUtf8(bytes.sliced(i, more + 1));
            if (one.contains(QChar::ReplacementCharacter)) // an overlong form or a surrogate
                return i;
            *wide = true;
        }
        i += more + 1;
    }
    return i;
}

// А to я lie together at U+0410 to U+044F; Ё and ё stand outside that range and are named
// separately.
bool russianLetter(char16_t c) { return (c >= 0x410 && c <= 0x44f) || c == 0x401 || c == 0x451; }

// how much a one-byte decoding reads as Russian: its small letters count
// twice (read in the other table a Russian text comes out in capitals),
// characters beyond ASCII that no message of ours holds count against it;
// nothing when fewer than nine in ten of those characters are Russian letters
int russianScore(const QString &text)
{
    // For "Нет" in windows-1251 the right table scores 1 + 2 + 2 = 5, while KOI8-R reads the same
    // bytes as "мЕР" and scores 2 + 1 + 1 = 4.
    int score = 0, letters = 0, others = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80)
            continue;
        if (russianLetter(c)) {
            ++letters;
            score += ch.isLower() ? 2 : 1;
        } else if (c != u'«' && c != u'»' && c != u'—' && c != u'–' && c != u'№' && c != 0xa0) {
            ++others;
            score -= 3;
        }
    }
    // The share must be above nine in ten: nine letters and one other character give 10 < 10 and
    // score nothing, ten letters and one other give 10 < 11 and pass. Pure ASCII has no letters
    // counted and scores 0.
    return letters > 0 && others * 10 < letters + others ? score : 0;
}

// a character no message holds: a byte that was no UTF-8, a control character
// (a tab only where libpq begins a further line with one)
bool unreadable(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    // The test for i == 0 comes first and keeps i - 1 inside the text. The tab in "a\n\tb" is
    // accepted, the one in "a\tb" is not.
    if (c == u'\t')
        return i == 0 || text.at(i - 1) != u'\n';
    return c == QChar::ReplacementCharacter || (c.unicode() < 0x20 && c != u'\n') || c.unicode() == 0x7f;
}

} // namespace

QString decodeServerText(QByteArrayView bytes)
{
    bool wide = false;
    const qsizetype whole = utf8Prefix(bytes, &wide);
    // Also the way out for plain ASCII and for an empty message.
    if (whole == bytes.size())
        return readableServerText(QString::fromUtf8(bytes));
    // One whole character beyond ASCII before the break is taken as a sign of UTF-8, and the
    // one-byte tables are then not tried.
    if (!wide) {
        // nothing of it is UTF-8 beyond ASCII: a server's message in a one-byte Cyrillic encoding
        QString best;
        int bestScore = 0;
        for (const char *name : {"windows-1251", "KOI8-R"}) {
            QStringDecoder decoder(name);
            // Which encodings a decoder knows by name depends on how Qt was built; an unknown one
            // is passed over.
            if (!decoder.isValid())
                continue;
            const QString text = decoder(bytes);
            const int score = russianScore(text);
            // The comparison is strict, so on a tie the earlier table, windows-1251, stays.
            if (score > bestScore) {
                best = text;
                bestScore = score;
            }
        }
        if (bestScore > 0)
            return readableServerText(best);
    }
    // UTF-8 up to bytes that are none: they end what can be read
    return readableServerText(QString::fromUtf8(bytes.first(whole)) + QChar(QChar::ReplacementCharacter));
}

QString readableServerText(const QString &text)
{
    qsizetype bad = 0;
    while (bad < text.size() && !unreadable(text, bad))
        ++bad;
    if (bad == text.size())
        return text;
    // the word the unreadable bytes run into goes with them, and the ": " that led to them
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), bad - 1) + 1;
    // With a bad character right after "SSL error: ab", cut goes from 13 back to 11 over "ab",
    // then to 9 over the space and the colon, leaving "SSL error".
    qsizetype cut = bad;
    while (cut > lineStart && !text.at(cut - 1).isSpace())
        --cut;
    while (cut > lineStart && (text.at(cut - 1).isSpace() || text.at(cut - 1) == QLatin1Char(':')))
        --cut;
    // Everything from the cut on is dropped, further lines included. The note added is itself
    // readable, so a text that passes through here twice is not cut again.
    return text.left(cut) + QStringLiteral(" (дальше сообщение не читается)");
}

QString explainServerError(const QSqlError &error, const QString &server)
{
    // The SQLSTATE does not depend on the server's language, but a failed connection may bring
    // none, so many tests below accept either the code or a phrase. The first match wins, and the
    // narrow cases have to stay above the broad ones.
    const QString state = error.nativeErrorCode();
    const QString text = readableServerText(error.databaseText().isEmpty() ? error.text() : error.databaseText());
    // libpq and the server speak the language of their locale: each part in English and in Russian
    auto says = [&](std::initializer_list<const char *> parts) {
        // One part found is enough; where two phrases must both occur, the callers join two calls
        // with &&.
        return std::any_of(parts.begin(), parts.end(), [&](const char *part) { return text.contains(QString::fromUtf8(part), Qt::CaseInsensitive); });
    };
    // the server's own limits and states, with the setting a technician changes
    if (says({"too many connections for role", "слишком много подключений для роли"}))
        return QStringLiteral("слишком много подключений к серверу %1 с этого компьютера: у его пользователя на сервере предел подключений "
                              "(CONNECTION LIMIT роли; закройте лишние окна программы или увеличьте предел: ALTER ROLE … CONNECTION LIMIT)")
            .arg(server);
    // The limit of a single role comes with the same code 53300, so it has to be tested before
    // this.
    if (state == QLatin1String("53300")
        || says({"too many clients", "remaining connection slots are reserved", "слишком много клиентов", "слоты подключений зарезервированы"}))
        return QStringLiteral("Слишком много подключений к серверу %1: все его подключения заняты (параметр max_connections в postgresql.conf "
                              "на сервере; для многих классов поставьте перед сервером PgBouncer — см. руководство техника)")
            .arg(server);
    // Must stay above the last test, which takes every code beginning with 57P as a lost
    // connection.
    if (state == QLatin1String("57P03")
        || says({"the database system is starting up", "the database system is shutting down", "система баз данных запускается",
                 "система баз данных останавливается"}))
        return QStringLiteral("сервер %1 сейчас запускается или останавливается; попробуйте через минуту").arg(server);
    if (says({"connection refused", "в соединении отказано"}))
        return QStringLiteral("сервер %1 не принимает подключений: PostgreSQL не запущен или не слушает сеть "
                              "(параметры listen_addresses и port в postgresql.conf, брандмауэр)")
            .arg(server);
    if (says({"timeout expired", "не удалось: тайм-аут"}))
        return QStringLiteral("сервер %1 не ответил за отведённое время (connect_timeout в строке подключения): сеть или сервер недоступны").arg(server);
    // a key or certificate this account cannot read: a teacher on a computer of the room, in the room's service
    static const QRegularExpression file(QStringLiteral("(?:private key file|certificate file|закрытого ключа|файла? сертификата) \"([^\"]+)\""));
    // The quoted path is looked up on this computer to choose the advice: missing, or there but
    // unreadable. A readable file falls through to the general certificate message.
    if (const QRegularExpressionMatch m = file.match(text); m.hasMatch()) {
        const QFileInfo named(m.captured(1));
        if (!named.exists())
            return QStringLiteral("сервер %1 не принял сертификат этого компьютера, или сертификат не найден: нет файла %2 "
                                  "(sslcert, sslkey в строке подключения или службе libpq)")
                .arg(server, native(named.filePath()));
        if (!named.isReadable())
            return QStringLiteral("файл %1 недоступен этой учётной записи (его читает только группа «%2»): это ключ компьютера, "
                                  "которым входят ученики; учителю на компьютере класса нужна своя служба myslebor в файле "
                                  "~/.pg_service.conf и свой пароль в ~/.pgpass (руководство техника, «Сервер класса»)")
                .arg(native(named.filePath()), named.group());
    }
    if (says({"certificate", "sslcert", "private key file", "сертификат", "закрытого ключа"}))
        return QStringLiteral("сервер %1 не принял сертификат этого компьютера, или сертификат не найден (файлы sslcert, sslkey, sslrootcert "
                              "в строке подключения или службе; ключ — с правами 0600 или 0640 для группы учеников)")
            .arg(server);
    // The two halves are looked for separately because the role's name stands between them, as in:
    // role "x" does not exist.
    if ((says({"role"}) && says({"does not exist"})) || (says({"роль"}) && says({"не существует"})))
        return QStringLiteral("на сервере %1 нет такого пользователя: логины компьютеров и учителей создаёт SQL, который печатает «myslebor-bank init-server»").arg(server);
    if (state == QLatin1String("28P01")
        || says({"password authentication failed", "no password supplied", "не прошёл проверку подлинности (по паролю)",
                 "SASL authentication failed"}))
        return QStringLiteral("сервер %1 не принял пароль; пароль берётся из файла ~/.pgpass (права 0600) или из файла служб PostgreSQL").arg(server);
    if (state == QLatin1String("28000") || says({"no pg_hba.conf entry", "в pg_hba.conf нет записи"}))
        return QStringLiteral("сервер %1 не пускает этого пользователя с этого компьютера (настройка pg_hba.conf на сервере)").arg(server);
    if (says({"could not translate host name", "в адрес не удалось"}))
        return QStringLiteral("компьютер-сервер из строки подключения (%1) не найден в сети").arg(server);
    if (state == QLatin1String("3D000") || (says({"database"}) && says({"does not exist"})) || (says({"база данных"}) && says({"не существует"})))
        return QStringLiteral("на сервере нет базы данных из строки подключения (%1)").arg(server);
    if (says({"invalid byte sequence for encoding \"UTF8\"", "неверная последовательность байт для кодировки \"UTF8\""}))
        return QStringLiteral("сервер %1 не смог передать своё сообщение в кодировке UTF-8: база данных на сервере создана не в UTF8 "
                              "(например, в SQL_ASCII); создайте её в UTF8 (createdb -E UTF8 -T template0 …) и заполните заново")
            .arg(server);
    if (state == QLatin1String("42501"))
        return QStringLiteral("у пользователя сервера %1 нет на это права (%2)").arg(server, text.trimmed());
    if (state == QLatin1String("3F000") || state == QLatin1String("42P01"))
        return QStringLiteral("на сервере %1 нет таблиц банка вопросов: их создаёт команда «myslebor-bank init-server»").arg(server);
    // Tested before the general "timeout" below, which would report a busy bank as a lost
    // connection. The same holds for the statement timeout that follows.
    if (state == QLatin1String("55P03") || says({"lock timeout", "тайм-аута блокировки"}))
        return QStringLiteral("банк вопросов на сервере %1 сейчас занят другой записью; ничего не сохранено, попробуйте ещё раз").arg(server);
    if (state == QLatin1String("57014") || says({"statement timeout", "отменено из-за тайм-аута"}))
        return QStringLiteral("сервер %1 слишком долго выполнял запрос; ничего не сохранено").arg(server);
    if (state == QLatin1String("42883") || state == QLatin1String("42703")) // a function or a column of a later version
        return QStringLiteral("банк на сервере %1 создан прежней версией программы: обновите его командой «myslebor-bank upgrade-server»").arg(server);
    if (state == QLatin1String("23505"))
        return QStringLiteral("такой номер уже есть в банке на сервере %1 (%2)").arg(server, text.trimmed());
    // The widest test, and so the last: words such as "connection" and "timeout" also occur in
    // messages the earlier cases explain more exactly.
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"))
        || says({"could not connect", "connection", "server closed", "timeout", "no connection", "terminating", "подключиться к серверу",
                 "не удалось подключиться", "неожиданно закрыл соединение", "нет соединения с сервером", "закрытие подключения", "тайм-аут"}))
        return QStringLiteral("связь с сервером %1 потеряна или сервер не отвечает (%2)").arg(server, text.trimmed());
    return QStringLiteral("сервер %1: %2").arg(server, text.trimmed());
}

QJsonObject readJsonObject(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw toolkit::Error(QStringLiteral("Файл %1 не читается: %2").arg(path, f.errorString()));
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &e);
    // False both for text that does not parse and for valid JSON with an array at the top. An
    // empty object passes, so callers check for the keys they need.
    if (!d.isObject())
        throw toolkit::Error(QStringLiteral("Файл %1 не читается: %2").arg(path, e.errorString()));
    return d.object();
}

} // namespace bank

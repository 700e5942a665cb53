// SPDX-License-Identifier: GPL-3.0-or-later
#include "locations.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace bank {

namespace {

// Cleans the path and makes it end in one slash, so callers can append a name directly. cleanPath
// drops a trailing slash except on the root, hence the check: "/opt/a/../b" becomes "/opt/b/", and
// "/" stays "/".
QString slashed(const QString &path)
{
    QString p = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// A path that does not exist gives false too, because isDir() fails first.
bool writableFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

// the value of the "KEY = VALUE" line of the configuration file, or an empty string
QString configured(QLatin1String key)
{
    QFile f(configFile());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // The first "=" splits the line, so a value may contain more of them. eq > 0 passes over
        // lines with no "=" or with nothing before it. Keys are compared case-sensitively.
        if (eq > 0 && line.left(eq).trimmed() == key) {
            const QString value = line.mid(eq + 1).trimmed();
            // A key with an empty value does not end the search: a later line with the same key
            // can still supply one.
            if (!value.isEmpty())
                return value;
        }
    }
    return {};
}

// the "banks = FOLDER" line of the configuration file, or an empty string
QString configuredBanks()
{
    return configured(QLatin1String("banks"));
}

} // namespace

// Traced values: "80 %" and "80" both give 0.8, "0,8" gives 0.8, "1" is not above 1 and so stays 1
// and is clamped to 0.9, "1 %" becomes 0.01 and is raised to 0.6.
double targetChance(const QString &text)
{
    QString t = text.trimmed();
    const bool percent = t.endsWith(QLatin1Char('%'));
    if (percent)
        t.chop(1);
    // Trimmed a second time because "80 %" still ends in a space once the sign is gone.
    t = t.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return kDefaultTarget;
    if (percent || v > 1)
        v /= 100;
    return std::clamp(v, kLowestTarget, kHighestTarget);
}

// Reads the configuration file on each call, so an edited target counts from the next call. No
// file or no line gives an empty text, which is not a number and so ends in the default.
double learnerTarget()
{
    return targetChance(configured(QLatin1String("target")));
}

// A variable that is set but empty counts as unset.
QString configFile()
{
    const QString named = qEnvironmentVariable("MYSLEBOR_CONFIG");
    return named.isEmpty() ? QStringLiteral("/etc/myslebor.conf") : named;
}

QString installedDataFromBin()
{
    return QStringLiteral(MYSLEBOR_DATA_FROM_BIN);
}

// The presence of help/ decides, not that of the banks. When no place has it, the program folder
// is returned all the same, so the result has a folder in every case and callers must cope with
// files missing from it.
Location dataFolder(const QString &exeFolder)
{
    const QString exe = slashed(exeFolder);
    if (QFileInfo(exe + QStringLiteral("help")).isDir())
        return {exe, QStringLiteral("папка программы")};
    const QString installed = slashed(QDir::cleanPath(exe + installedDataFromBin()));
    if (QFileInfo(installed + QStringLiteral("help")).isDir())
        return {installed, QStringLiteral("папка данных установленной программы"), Location::Installed};
    // The XDG base directory rules give these two folders when the variable is unset or empty.
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // Empty parts are skipped: "/a::/b" would otherwise make "/myslebor" at the root a candidate.
    for (const QString &d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString candidate = slashed(d + QStringLiteral("/myslebor"));
        if (QFileInfo(candidate + QStringLiteral("help")).isDir())
            return {candidate, QStringLiteral("папка данных из XDG_DATA_DIRS"), Location::Installed};
    }
    return {exe, QStringLiteral("папка программы")};
}

// Creates and reports nothing: a db/ that cannot be written is passed over, and a school folder is
// returned even if it does not exist. prepareBanks() does the checking and creating, so call it on
// the result before opening banks.
Location banksFolder(const QString &exeFolder)
{
    const QString portable = slashed(exeFolder) + QStringLiteral("db/");
    if (writableFolder(portable))
        return {portable, QStringLiteral("папка db рядом с программой")};
    const QString school = configuredBanks();
    if (!school.isEmpty())
        return {slashed(school), QStringLiteral("общая папка школы из %1").arg(configFile()), Location::School};
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {slashed(user + QStringLiteral("/myslebor/db")), QStringLiteral("папка данных пользователя"), Location::User};
}

QString prepareBanks(const Location &banks, const Location &data)
{
    if (banks.kind == Location::School) {
        // the administrator's folder: said plainly when it is not there to play from
        const QFileInfo folder(banks.folder);
        const QString shown = QDir::toNativeSeparators(QDir::cleanPath(banks.folder));
        if (!folder.isDir())
            return QStringLiteral("Общая папка банков вопросов %1 (строка banks в %2) не найдена. Обратитесь к администратору компьютера.")
                .arg(shown, configFile());
        // On Unix, opening a file inside a folder needs the folder's execute permission as well as
        // read permission to list it.
        if (!folder.isReadable() || !folder.isExecutable())
            return QStringLiteral("Общая папка банков вопросов %1 (строка banks в %2) не открывается для чтения. Обратитесь к администратору компьютера.")
                .arg(shown, configFile());
        return {};
    }
    if (banks.kind != Location::User)
        return {};
    // mkpath also succeeds when the folder is already there, so later starts pass through here
    // unharmed.
    if (!QDir().mkpath(banks.folder))
        return QStringLiteral("Не удаётся создать папку %1").arg(QDir::toNativeSeparators(banks.folder));
    for (int level = 1; level <= 4; ++level) {
        const QString file = bankDef(level).file;
        const QString target = banks.folder + file;
        if (QFileInfo::exists(target))
            continue; // a teacher's bank is never overwritten
        const QString shipped = data.folder + QStringLiteral("db/") + file;
        if (!QFileInfo::exists(shipped))
            continue;
        // copied under another name and renamed: never half a bank
        const QString temp = target + QStringLiteral(".new");
        // QFile::copy refuses to replace a file, so a leftover from an interrupted start would
        // block each later copy.
        QFile::remove(temp);
        // The order matters: copy keeps the source's permissions, which may be read-only, so they
        // are set before the rename gives the bank its real name. The first step to fail stops the
        // rest.
        if (!QFile::copy(shipped, temp) || !QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
            || !QFile::rename(temp, target)) {
            QFile::remove(temp);
            return QStringLiteral("Не удаётся скопировать %1 в %2").arg(QDir::toNativeSeparators(shipped), QDir::toNativeSeparators(target));
        }
    }
    return {};
}

// All four banks or none: if one cannot be read, the result is a default Location. Its kind is
// then Portable, so callers must test the folder, not the kind.
Location shippedBanks(const Location &data)
{
    const QString folder = data.folder + QStringLiteral("db/");
    for (int level = 1; level <= 4; ++level)
        if (!QFileInfo(folder + bankDef(level).file).isReadable())
            return {};
    return {folder, QStringLiteral("банки, поставляемые с программой (только для чтения)"), Location::ReadOnly};
}

namespace {
// The record of games in the user's data folder is that user's alone: the
// folder 0700 and the file 0600 from its creation on, whatever the home's
// mode (SQLite's journals take the file's mode).
QString privateRecord(const QString &folder)
{
    QDir().mkpath(folder);
    // Set on each call, so a folder that already existed with wider permissions is narrowed as
    // well.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString file = folder + QStringLiteral("/results.sqlite");
    if (!QFileInfo::exists(file)) {
        QFile created(file);
        // WriteOnly truncates, so the exists() test above is what keeps an earlier record from
        // being emptied.
        if (created.open(QIODevice::WriteOnly)) // an empty file opens as a new database
            created.close();
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}
} // namespace

QString resultsFile(const Location &banks)
{
    switch (banks.kind) {
    case Location::Portable:
    case Location::Installed:
        // beside the banks of a copy of the program, which its users share
        return banks.folder + QStringLiteral("results.sqlite");
    case Location::User:
        // cleanPath removes the trailing slash, as privateRecord() adds its own before the file
        // name.
        return privateRecord(QDir::cleanPath(banks.folder));
    case Location::School:
    case Location::ReadOnly:
        break;
    }
    // Reached for School and ReadOnly, whose bank folders are shared or not to be written. The
    // record then lies in myslebor/ itself, not in its db/.
    return privateRecord(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/myslebor"));
}

} // namespace bank

// SPDX-License-Identifier: GPL-3.0-or-later
#include "player.h"
#include "services.h"

#include <QSettings>

#include <pwd.h>
#include <unistd.h>

namespace toolkit {

namespace {


const QString kKey = QStringLiteral("player/name");

// the player's choices under a group of their own; the name encoded, so that
// no name can reach into another's group
QString choiceKey(const QString &key)
{
    // A slash separates groups in QSettings, and hex digits contain none: the player "a/b" with
    // key "hints" gives players/612f62/hints. The current name is read on each call, so a change
    // of player switches the choices at once.
    return QStringLiteral("players/%1/%2").arg(QString::fromLatin1(currentPlayer().toUtf8().toHex()), key);
}

} // namespace

// Tries the full name, the login name, then USER, and ends with a fixed word, so callers get a
// name even for an account without an entry. "Player One,12,," gives "Player One".
QString accountName()
{
    if (const passwd *pw = getpwuid(getuid())) {
        // the full name is the first comma-separated part of the GECOS field
        const QString full = QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
        if (!full.isEmpty())
            return full;
        if (pw->pw_name && *pw->pw_name)
            return QString::fromLocal8Bit(pw->pw_name);
    }
    const QString login = qEnvironmentVariable("USER");
    return login.isEmpty() ? QStringLiteral("Игрок") : login;
}

QString currentPlayer()
{
    const QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    const QString name = s.value(kKey).toString().trimmed();
    return name.isEmpty() ? accountName() : name;
}

bool setCurrentPlayer(const QString &name)
{
    const QString trimmed = name.trimmed();
    // Ignoring a blank name is not a failure: the stored name stays and the caller hears of no
    // write error.
    if (trimmed.isEmpty())
        return true;
    QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    s.setValue(kKey, trimmed);
    // Writes the file now; before that, status() could not yet tell of a failed write.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool playerChoice(const QString &key, bool fallback)
{
    const QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    return s.value(choiceKey(key), fallback).toBool();
}

int playerAge()
{
    const QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    const int age = s.value(choiceKey(QStringLiteral("age")), 0).toInt();
    // The file can hold anything: text that is no number reads as 0, and 4 or 19 also count as not
    // given.
    return age >= 5 && age <= 18 ? age : 0;
}

bool setPlayerAge(int age)
{
    QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    // An age outside the range erases the stored one, so passing 0 is the way to take an age back.
    if (age >= 5 && age <= 18)
        s.setValue(choiceKey(QStringLiteral("age")), age);
    else
        s.remove(choiceKey(QStringLiteral("age")));
    s.sync();
    return s.status() == QSettings::NoError;
}

bool setPlayerChoice(const QString &key, bool on)
{
    QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    s.setValue(choiceKey(key), on);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace toolkit

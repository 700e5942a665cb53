// SPDX-License-Identifier: GPL-3.0-or-later
#include "player.h"
#include "services.h"

#include <QSettings>

#include <pwd.h>
#include <unistd.h>

namespace toolkit {

namespace {


// Keeps who is playing, and what that player chose, in a settings file whose path Services
// supplies. Nothing is cached in variables here: the functions open QSettings anew on each call.
// The name under kKey decides which group choiceKey builds, so after setCurrentPlayer the same key
// reads another player's value. Setters call sync before status, so their result covers the write
// itself.
const QString kKey = QStringLiteral("player/name");
const QString kKnown = QStringLiteral("player/known");
constexpr int kMostKnown = 40;

// the player's choices under a group of their own; the name encoded, so that
// no name can reach into another's group
QString choiceKey(const QString &key)
{
    // Hex digits hold no slash, which QSettings would take for a group separator: "Ann" with the
    // key age gives players/416e6e/age.
    return QStringLiteral("players/%1/%2").arg(QString::fromLatin1(currentPlayer().toUtf8().toHex()), key);
}

} // namespace

QString accountName()
{
    // The account entry comes first; USER and then a fixed word serve only when it gives no name,
    // so the result is never empty.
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
    if (trimmed.isEmpty())
        return true;
    QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    s.setValue(kKey, trimmed);
    QStringList known = s.value(kKnown).toStringList();
    // Removing before prepending moves a returning player to the front without a duplicate; a
    // forty-first name drops off the end.
    known.removeAll(trimmed);
    known.prepend(trimmed);
    s.setValue(kKnown, known.mid(0, kMostKnown));
    s.sync();
    return s.status() == QSettings::NoError;
}

QStringList knownPlayers()
{
    const QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    QStringList known = s.value(kKnown).toStringList();
    const QString current = currentPlayer();
    // The current name may come from the account and be absent from the stored list, so it is put
    // first here too.
    known.removeAll(current);
    known.prepend(current);
    return known.mid(0, kMostKnown);
}

QString playerNameProblem(const QString &name)
{
    // Composed first, because й typed as и plus a combining breve would otherwise fail the letter
    // check below.
    const QString n = name.normalized(QString::NormalizationForm_C).simplified();
    if (n.isEmpty())
        return QStringLiteral("Напиши своё имя.");
    if (n.size() > 40)
        return QStringLiteral("Имя длинное: не больше 40 букв.");
    for (const QChar c : n)
        if (!(c.isLetterOrNumber() || c == u' ' || c == u'-'))
            return QStringLiteral("В имени могут быть только буквы, цифры, пробелы и дефис.");
    return {};
}

bool playerChoice(const QString &key, bool fallback)
{
    const QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    return s.value(choiceKey(key), fallback).toBool();
}

int playerAge()
{
    const QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    // A missing or non-numeric entry reads as 0, and the range is checked on reading too: 4 and 19
    // both give 0.
    const int age = s.value(choiceKey(QStringLiteral("age")), 0).toInt();
    return age >= 5 && age <= 18 ? age : 0;
}

bool setPlayerAge(int age)
{
    QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    // Any other age, 0 included, erases the entry, so playerAge answers 0 again.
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

QString playerText(const QString &key, const QString &fallback)
{
    const QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    return s.value(choiceKey(key), fallback).toString();
}

bool setPlayerText(const QString &key, const QString &value)
{
    QSettings s(Services::get().settingsFile(), QSettings::IniFormat);
    // The group is that of whoever is current at this moment.
    s.setValue(choiceKey(key), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace toolkit

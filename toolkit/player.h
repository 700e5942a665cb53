// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Who is playing: the name the next games are recorded under, kept in the
// account's settings file between runs.
namespace toolkit {

// the account's full name, or its login name when it has none
QString accountName();
// the name set last on this account, or the account's name
QString currentPlayer();
// A new name for the next games (blanks trimmed); an empty name is ignored.
// Returns false when the settings file could not be written.
bool setCurrentPlayer(const QString &name);
// the players who played on this account, the latest first (at most 40)
QStringList knownPlayers();
// What is wrong with a player's name, in words for a child; empty when it
// is a name: letters, digits, spaces and hyphens, at most 40 characters.
QString playerNameProblem(const QString &name);

// A yes-or-no choice the current player made ("hints": the hint button
// shown), kept per player in the same file; `fallback` until they make it.
bool playerChoice(const QString &key, bool fallback);
// Returns false when the settings file could not be written.
bool setPlayerChoice(const QString &key, bool on);
// A choice among several the current player made, as a text, kept the same
// way; `fallback` until they make it.
QString playerText(const QString &key, const QString &fallback = QString());
bool setPlayerText(const QString &key, const QString &value);

// The current player's age, when they gave one (0: not given); kept per
// player in the same file. An age outside 5..18 is not kept.
int playerAge();
bool setPlayerAge(int age);

} // namespace toolkit

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The names a player reads: the levels as the menu calls them, and the five
// difficulties (values 2 hardest .. -2 easiest), hardest first.
namespace game {

// «Тренировка» is recorded as level 5, with its step (from 1) as its difficulty
inline constexpr int trainingLevel = 5;

inline QString levelName(int level)
{
    return level == trainingLevel ? QStringLiteral("Тренировка")
         : level == 4             ? QStringLiteral("Прозорлин")
                                  : QStringLiteral("Уровень %1").arg(level);
}

inline QStringList difficultyNames()
{
    return {QStringLiteral("Сложнейшая"), QStringLiteral("Сложная"), QStringLiteral("Средняя"),
            QStringLiteral("Лёгкая"), QStringLiteral("Легчайшая")};
}

// the name of a difficulty value; empty outside 2..-2
inline QString difficultyName(int value)
{
    return difficultyNames().value(2 - value);
}

// the difficulty of a recorded game as the results show it: a training's step
inline QString difficultyName(int level, int value)
{
    return level == trainingLevel ? QStringLiteral("ступень %1").arg(value) : difficultyName(value);
}

} // namespace game

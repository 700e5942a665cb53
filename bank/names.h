#pragma once

#include <QString>
#include <QStringList>

// The names a player reads: the levels as the menu calls them, and the five
// difficulties (values 2 hardest .. -2 easiest), hardest first.
namespace bank {

inline QString levelName(int level)
{
    return level == 4 ? QStringLiteral("Прозорлин") : QStringLiteral("Уровень %1").arg(level);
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

} // namespace bank

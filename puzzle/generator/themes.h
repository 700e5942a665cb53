// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The themes file as the generator reads it: names (the people) and themes
// (the things of a grid, with a sentence pattern for each kind of clue).
// Checked whole by checkThemes (generator.h) before anything is read here.
namespace puzzle::generator {

// the nominative, the form a word is named by
inline const QString kNom = QStringLiteral("nom");

struct Theme {
    QString name;
    QJsonObject def;
    bool ordered() const { return def[QStringLiteral("ordered")].toBool(); }
    QJsonArray things() const { return def[QStringLiteral("things")].toArray(); }
    QString pattern(const char *key) const { return def[QLatin1String(key)].toString(); }
};

// the themes of the file, by name
QList<Theme> themesOf(const QJsonObject &themes);

} // namespace puzzle::generator

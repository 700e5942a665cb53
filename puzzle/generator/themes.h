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
    // a pattern's ways of saying it: one string, or a list of them
    QStringList patterns(const char *key) const
    {
        const QJsonValue v = def[QLatin1String(key)];
        QStringList out;
        if (!v.isArray())
            return {v.toString()};
        for (const QJsonValue &x : v.toArray())
            out << x.toString();
        return out;
    }
    QString pattern(const char *key, int variant = 0) const
    {
        const QStringList all = patterns(key);
        return all.isEmpty() ? QString() : all[variant % all.size()];
    }
};

// the themes of the file, by name
QList<Theme> themesOf(const QJsonObject &themes);

} // namespace puzzle::generator

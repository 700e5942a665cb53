// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "themes.h"

#include "puzzle/clues.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// Telling a puzzle in its themes' words: the Russian of the sentences (cases,
// "хозяин" and "тот, кто", words that agree with who is meant).
namespace puzzle::generator {

// the words of one puzzle: the names (columns) and each grid's things (rows)
struct Words {
    QList<QJsonObject> names;
    QList<QList<QJsonObject>> things; // per grid
    QList<Theme> themes;              // per grid
};

// what a sentence may say of a person: a name, or the one who has a thing
// of a grid (and then whether that one is a girl, from the answer)
struct Who {
    QJsonObject name; // a person named
    int grid = -1;    // else: the one who has this thing of this grid
    QJsonObject thing;
    bool female = false;
};

// Tells the clues of one puzzle in its themes' words.
class Teller {
public:
    Teller(const Puzzle &p, const Words &w, const Assignment &answer) : m_p(p), m_w(w), m_answer(answer) {}

    // a heading as what a sentence says of a person
    Who who(const QString &heading) const;
    // a person in a case: "Маша", "хозяйки кошки", "тот, кто любит бананы,"
    QString subject(const Who &w, const QString &wordCase) const;
    // a pattern of grid g's theme with its people and things
    QString say(int g, const char *key, const QList<Who> &people, const QList<QJsonObject> &things) const;
    // the opening's and the question's insertions
    QString opening(int g, const QString &what, const QString &f) const;
    // a pattern of grid g's theme with the opening's insertions only (of
    // its ways of saying it, the one `variant` names)
    QString pattern(int g, const char *key, int variant = 0) const;
    // one clue in one sentence; `flip` tells a clue of two things from its second
    QString sentence(const Clue &c, bool extreme, bool flip) const;

private:
    static bool female_(const Who &w);

    const Puzzle &m_p;
    const Words &m_w;
    const Assignment &m_answer;
};

} // namespace puzzle::generator

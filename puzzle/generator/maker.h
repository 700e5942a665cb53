// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "answers.h"
#include "teller.h"
#include "themes.h"

#include "puzzle/generator.h"

#include <random>

namespace puzzle::generator {

// Makes the puzzles of one request, one after another: the words drawn, a
// random answer, clues added until it is the only one and then every clue
// not needed taken away; a puzzle is kept when its story fits the question
// box and its reasoning is of the difficulty asked for.
class Maker {
public:
    // raises an Error when the themes cannot give the request's puzzles
    Maker(const QJsonObject &themes, const Request &r);

    // the next puzzle; raises an Error saying why when none is found
    Generated make();

private:
    template<typename T>
    void shuffle(QList<T> &list);
    QStringList orderedNames() const;
    // the names and each grid's theme and things of one puzzle
    Words words();
    static int rank(const Theme &t, const QJsonObject &thing);
    // Every true clue the difficulty allows, the harder kinds drawn first
    // for the harder puzzles; clues are added while they rule out answers
    // until one is left, then each one not needed is taken away.
    bool clues(Puzzle &p, const Words &w, const Assignment &answer);

    const Request &m_r;
    std::mt19937 m_random;
    Answers m_answers;
    QList<QJsonObject> m_names;
    QList<Theme> m_themes, m_fit;
};

} // namespace puzzle::generator

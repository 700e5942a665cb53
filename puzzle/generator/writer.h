// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "teller.h"

#include "puzzle/generator.h"

#include <random>

namespace puzzle::generator {

// A number from 0 to n - 1: the same draws on every platform, mt19937's
// numbers being fixed by the standard.
inline int pick(std::mt19937 &random, int n)
{
    return int(random() % quint32(n));
}

// Writes a made puzzle out: its story (the opening, the clues told with
// what is said of one person or thing twice said once, gathered into the
// question box's lines, and the question), the question in the level's
// source form, and its clues with their sentences.
class Writer {
public:
    Writer(const Request &r, std::mt19937 &random) : m_r(r), m_random(random) {}

    // `reason`: the story's small reason to solve (the theme's "reason",
    // a lost list, a surprise) before its question, where the theme has one
    Generated write(const Puzzle &p, const Words &w, const Assignment &answer, bool reason = true);

private:
    const Request &m_r;
    std::mt19937 &m_random;
};

} // namespace puzzle::generator

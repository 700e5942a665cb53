// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "task.h"
#include "words.h"

// Counting: outfits of clothes, ways to line up, handshakes, pairs, games
// of a tournament, a captain and a helper, two-digit numbers from given
// digits, flags of three stripes.
namespace puzzle {

struct Counting {
    enum Rule { Outfits, Lineup, Handshakes, Pairs, Games, Captain, Numbers, Flags };
    Rule rule = Outfits;
    QList<int> sizes;      // Outfits: how many of each kind of clothes (2 or 3 kinds)
    QList<Person> people;  // Outfits: the one who dresses; Lineup, Pairs: who
    int n = 0;             // Handshakes: friends; Games: teams; Captain: players; Flags: colours
    QList<int> digits;     // Numbers: the digits
    bool repeat = false;   // Numbers: digits may repeat
};

// the story, hint, explanation and typed answer
Task tellCounting(const Counting &c, Grade grade);

TaskKind countingKind();

} // namespace puzzle

// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring.h"

#include <algorithm>

namespace game {

int levelPoints(int points, int hints)
{
    return hints > 0 ? std::max(1, points >> std::min(hints, 30)) : points;
}

int trainingPoints(int points, int hints)
{
    // once at 1 a halving keeps it at 1: no need to go on
    for (int i = 0; i < hints && points != 1; ++i)
        points = std::max(1, points / 2);
    return points;
}

} // namespace game

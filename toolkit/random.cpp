// SPDX-License-Identifier: GPL-3.0-or-later
#include "random.h"

namespace toolkit {

Random &programRandom()
{
    static Random generator;
    return generator;
}

} // namespace toolkit

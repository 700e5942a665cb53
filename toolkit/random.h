// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace toolkit {

// The program's one pseudo-random generator: a 32-bit linear congruential
// generator that starts from the same state in every run and is never
// reseeded, so two runs that make the same draws see the same numbers.
class Random {
public:
    /* n >= 1; returns a value in 0..n-1 */
    int draw(int n)
    {
        m_state = m_state * 134775813u + 1u;
        return int((std::uint64_t(m_state) * std::uint32_t(n)) >> 32);
    }
    std::uint32_t state() const { return m_state; }

private:
    std::uint32_t m_state = 0;
};

// the generator every screen draws from
Random &programRandom();

} // namespace toolkit

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Screen layout arithmetic. Every position on the screens is a fraction of the
// screen height, truncated toward zero, with the product formed in 80-bit
// extended precision: at H = 600, t(0.78) is 467 and t(0.59) is 353.

namespace toolkit {

// A layout fraction. Only a long double literal (0.78L) is accepted: a factor
// that passed through double on its way gives other figures (468, 354).
struct Frac {
    long double v;
    constexpr Frac(long double f) : v(f) {}
    Frac(double) = delete;
    Frac(float) = delete;
};

/* H >= 0; returns H x f truncated toward zero */
inline long t(long h, Frac f)
{
    volatile long double product = static_cast<long double>(h) * f.v;
    return static_cast<long>(product);
}

} // namespace toolkit

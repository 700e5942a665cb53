// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Start-up measurements, for the start-up benchmark only. With the
// environment variable MYSLEBOR_STARTUP_PROBE naming a file, the program
// writes there, as "key value" lines:
//   pixels_ns  CLOCK_MONOTONIC when the first window was painted
//   cpu_us     the process's CPU time (user + system) at that moment
//   rss_kb     its peak resident memory when it became idle
// and ends itself as soon as it is idle with a message box up (or, with
// MYSLEBOR_STARTUP_PROBE_NOBOX set, idle after the first paint).
namespace startup {
void installProbe();
}

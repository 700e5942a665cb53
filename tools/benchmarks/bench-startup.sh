#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up benchmark: the program against a floor program (a full-screen
# window with a menu bar, one JPEG, one SQLite query), then the CPU time to
# show each screen the first time.  Usage: bash tools/benchmarks/bench-startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
missing=()
for p in xvfb matchbox-window-manager valgrind; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi
runs=${1:-9}
cmake --build build --target myslebor startup-floor startup-first-show program-folder >/dev/null
python3 tools/benchmarks/startup/bench.py build "$runs"
echo
echo "Showing each screen from the menu the first time (process CPU, offscreen 1024 x 768, median of $runs runs):"
cfg=$(mktemp --suffix=.json)
echo '{"screens":[{"name":"S1","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}' > "$cfg"
export XDG_RUNTIME_DIR=$(mktemp -d); chmod 700 "$XDG_RUNTIME_DIR"
for _ in $(seq "$runs"); do
  QT_QPA_PLATFORM="offscreen:configfile=$cfg" build/tools/startup-first-show 2>/dev/null
done | python3 -c '
import statistics, sys
times = {}
for line in sys.stdin:
    name, ms = line.rstrip("\n").split("\t")
    times.setdefault(name, []).append(float(ms))
for name, ms in times.items():
    print(f"| {name} | {statistics.median(ms):.1f} ms | {min(ms):.1f} to {max(ms):.1f} ms |")
'

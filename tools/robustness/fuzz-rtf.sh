#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the RTF reader with libFuzzer (clang from Debian), starting from the
# RTF fixtures and the help documents. Usage: bash tools/robustness/fuzz-rtf.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
command -v clang++ >/dev/null || apt-get -o DPkg::Lock::Timeout=600 install -y -q clang
out=build-fuzz
mkdir -p "$out/corpus"
cp tests/fixtures/rtf/*.rtf assets/help/*.rtf "$out/corpus/"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMYSLEBOR_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build "$out" --target fuzz_rtf
export XDG_RUNTIME_DIR="$PWD/$out/runtime"; mkdir -p -m 700 "$XDG_RUNTIME_DIR"
"$out/tests/fuzz_rtf" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 "$out/corpus"

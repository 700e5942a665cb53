#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the bank's readers with libFuzzer (clang from Debian):
#   bash tools/robustness/fuzz-bank.sh source [SECONDS]   the JSON source reader and builder
#   bash tools/robustness/fuzz-bank.sh mdb [SECONDS]      the Access import
# Seeds: the shipped sources and the Access fixtures (a leading byte picks the level).
set -euo pipefail
cd "$(dirname "$0")/../.."
target=${1:?source or mdb}
seconds=${2:-60}
command -v clang++ >/dev/null || apt-get -o DPkg::Lock::Timeout=600 install -y -q clang
out=build-fuzz
mkdir -p "$out/corpus-$target"
for level in 1 2 3 4; do
  case $target in
    source) { printf "\\x$(printf %02x $((level - 1)))"; cat "assets/bank/level$level.json"; } > "$out/corpus-$target/seed$level" ;;
    mdb) { printf "\\x$(printf %02x $((level - 1)))"; cat "tests/fixtures/mdb/db$level.mdb"; } > "$out/corpus-$target/seed$level" ;;
    *) echo "source or mdb" >&2; exit 2 ;;
  esac
done
# the fuzz target from the test build, linked with libFuzzer, over the bank built with the sanitizers
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMYSLEBOR_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow,integer -fno-sanitize=unsigned-integer-overflow,implicit-conversion,unsigned-shift-base" \
  >/dev/null
cmake --build "$out" --target "fuzz_$target"
maxlen=$([ "$target" = mdb ] && echo 1048576 || echo 131072)
"$out/tests/fuzz_$target" -max_total_time="$seconds" -max_len="$maxlen" -timeout=20 -rss_limit_mb=4096 \
  "$out/corpus-$target" 2>&1 | grep -v "beyond EOF" | tail -25

#!/usr/bin/env bash
# Fuzzes the bank's readers with libFuzzer (clang from Debian):
#   bash tools/fuzz-bank.sh source [SECONDS]   the JSON source reader and builder
#   bash tools/fuzz-bank.sh mdb [SECONDS]      the Access import
# Seeds: the shipped sources and the Access fixtures (a leading byte picks the level).
set -euo pipefail
cd "$(dirname "$0")/.."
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
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined,float-cast-overflow,integer \
  -fno-sanitize=unsigned-integer-overflow,implicit-conversion,unsigned-shift-base -fPIC \
  $(pkg-config --cflags Qt6Sql libmdb) -I. \
  -Itests "tests/fuzz_$target.cpp" bank/schema.cpp bank/store.cpp bank/blocks.cpp bank/integrity.cpp \
  bank/source.cpp bank/files.cpp bank/mdbimport.cpp \
  $(pkg-config --libs Qt6Sql libmdb) -o "$out/fuzz_$target"
maxlen=$([ "$target" = mdb ] && echo 1048576 || echo 131072)
"$out/fuzz_$target" -max_total_time="$seconds" -max_len="$maxlen" -timeout=20 -rss_limit_mb=4096 \
  "$out/corpus-$target" 2>&1 | grep -v "beyond EOF" | tail -25

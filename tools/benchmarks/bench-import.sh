#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times importing the four fixture Access banks against mdb-export dumping the
# same tables to CSV, in the same run:
#   bash tools/benchmarks/bench-import.sh [ROUNDS]      (20 by default)
# Prints the median of each per round and the ratio import / dump.
set -euo pipefail
cd "$(dirname "$0")/../.."
dpkg -s mdbtools >/dev/null 2>&1 || apt-get -o DPkg::Lock::Timeout=600 install -y -q mdbtools >/dev/null
cmake --build build --target myslebor-bank >/dev/null
rounds=${1:-20}
fixtures=tests/fixtures/mdb
tool=build/program/myslebor-bank
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
declare -A tables=([1]="table1 table2" [2]="table1 naim nomotv" [3]="table1 naim1 nomotv1 naim2 nomotv2"
                   [4]="table1 naimtab otvtab naimone otvone otvtext")
now() { date +%s%N; }
imports=(); dumps=()
for ((r = 0; r < rounds; r++)); do
  start=$(now)
  "$tool" import-mdb "$fixtures" "$tmp/banks" --overwrite >/dev/null
  imports+=($(( $(now) - start )))
  start=$(now)
  for level in 1 2 3 4; do
    for t in ${tables[$level]}; do
      mdb-export "$fixtures/db$level.mdb" "$t" > "$tmp/db$level-$t.csv"
    done
  done
  dumps+=($(( $(now) - start )))
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2] + a[NR/2+1]) / 2)}'; }
mi=$(median "${imports[@]}"); md=$(median "${dumps[@]}")
awk -v i="$mi" -v d="$md" -v n="$rounds" 'BEGIN {
  printf "rounds: %d\nimport-mdb, 4 files to 4 SQLite banks: %.1f ms (median)\nmdb-export, the same 16 tables to CSV: %.1f ms (median)\nratio import / dump: %.2f\n", n, i / 1e6, d / 1e6, i / d }'

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the server's model costs when games arrive, on a throwaway PostgreSQL
# cluster:
#   bash tools/benchmarks/bench-server-learner.sh [GAMES] [RUNS]
# GAMES (default 300) games of ten answers each, stored through
# record_game and record_answers one transaction each, as the program sends
# them, by 30 players on 40 questions; timed RUNS times (default 5) with the
# trigger that teaches the model and as many times without it, in turn, on
# emptied tables. Prints the median seconds of each and the cost per game.
# (the cluster's port: MYSLEBOR_TEST_PG_PORT, else 55440)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
games=${1:-300}
runs=${2:-5}
port=${MYSLEBOR_TEST_PG_PORT:-55440}
cmake --build build --target myslebor-bank >/dev/null
eval "$(MYSLEBOR_TEST_PG_PORT=$port bash tools/pg-cluster.sh start)"
work=$(mktemp -d)
trap 'MYSLEBOR_TEST_PG_PORT=$port bash "$root/tools/pg-cluster.sh" stop "$MYSLEBOR_TEST_PG_DIR"; rm -rf "$work"' EXIT
psql "$MYSLEBOR_TEST_PG" -qc "CREATE DATABASE bench_learner"
db="${MYSLEBOR_TEST_PG/dbname=postgres/} dbname=bench_learner"
build/program/myslebor-bank init-server "$db" >/dev/null
python3 - "$games" "$work/games.sql" <<'PY'
import json, sys
games, out = int(sys.argv[1]), sys.argv[2]
with open(out, "w") as f:
    for i in range(games):
        f.write("BEGIN;\n")
        f.write(f"SELECT results.record_game('g{i}', to_char(now() - interval '5 minutes', 'YYYY-MM-DD\"T\"HH24:MI'),"
                f" to_char(now(), 'YYYY-MM-DD\"T\"HH24:MI'), 'Игрок {i % 30}', 'к', 1, 0, 10, 5, 5, 0, 0, 0, 60, 'all', 0);\n")
        rows = [{"number": (i * 7 + k) % 40 + 1, "fingerprint": f"f{(i * 7 + k) % 40}", "kind": "choice",
                 "outcome": "right" if (i + k) % 2 else "wrong", "seconds": 10, "hints": 0, "given": "x"} for k in range(10)]
        f.write(f"SELECT results.record_answers('g{i}', '{json.dumps(rows, ensure_ascii=False)}');\n")
        f.write("COMMIT;\n")
PY
empty="DELETE FROM results.answers; DELETE FROM results.games; DELETE FROM results.learner_players;"
empty+=" DELETE FROM results.learner_questions; DELETE FROM results.learner_weeks"
timed() { # seconds of one run
  local t0 t1
  t0=$(date +%s.%N); psql "$db" -q -f "$work/games.sql" >/dev/null; t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}' 
}
with=(); without=()
for ((r = 0; r < runs; r++)); do
  psql "$db" -qc "$empty"
  with+=("$(timed)")
  psql "$db" -qc "$empty; ALTER TABLE results.answers DISABLE TRIGGER learn"
  without+=("$(timed)")
  psql "$db" -qc "ALTER TABLE results.answers ENABLE TRIGGER learn"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
mw=$(median "${with[@]}"); mo=$(median "${without[@]}")
printf '%d games of ten answers, median of %d runs: with the model %.3f s, without %.3f s; the model %.2f ms a game\n' \
  "$games" "$runs" "$mw" "$mo" "$(awk -v w="$mw" -v o="$mo" -v g="$games" 'BEGIN {print (w - o) * 1000 / g}')"

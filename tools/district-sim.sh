#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A district of three schools on throwaway PostgreSQL 15 clusters (Unix
# sockets in their own folders, no TCP), joined by the bank tool's
# district-join; simulated players at each school (pgbench calling the
# functions a game is stored through); the district stopped and started
# again, a school's subscription disabled and enabled, a school's server
# restarted mid-game; a question saved at the district. Checks and prints:
# every game at every school exactly once at the district, the schools'
# latencies while the district is away against before, the lag after it
# returns, the seconds until the district's question is in every school's
# copy and checks sound there.
#   bash tools/district-sim.sh [--short] [BUILD_DIR | BANK_TOOL]   # the full run by hand, --short in the tests
#   bash tools/district-sim.sh cluster-start PORT [replica]   # one cluster (wal_level logical unless
#                                                             # replica); prints its folder
#   bash tools/district-sim.sh cluster-stop DIR | cluster-halt DIR | cluster-resume DIR
# Ports: MYSLEBOR_TEST_PG_PORT + 6 .. + 9.
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
root=$(cd "$(dirname "$0")/.." && pwd)

as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
pg_user() { [ "$(id -u)" = 0 ] && echo postgres || id -un; }

cluster_options() { # DIR PORT
  echo "-k $1 -p $2 -c listen_addresses='' -c fsync=off -c max_connections=100"
}

cluster_start() { # PORT [replica]
  local port=$1 wal=${2:-logical} dir
  [ -x "$bin/initdb" ] || { echo "PostgreSQL 15 is not installed (Debian package postgresql-15)" >&2; exit 1; }
  dir=$(mktemp -d /tmp/myslebor-district.XXXXXX)
  chmod 755 "$dir"
  [ "$(id -u)" = 0 ] && chown postgres "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  cat >>"$dir/data/postgresql.conf" <<EOF
wal_level = $wal
max_replication_slots = 20
max_wal_senders = 20
max_logical_replication_workers = 12
max_worker_processes = 24
wal_sender_timeout = 10s
wal_receiver_timeout = 10s
EOF
  echo "$port" >"$dir/port"
  as_owner "$bin/pg_ctl" -D "$dir/data" -o "$(cluster_options "$dir" "$port")" -l "$dir/log" -w start >/dev/null \
    || { cat "$dir/log" >&2; exit 1; }
  echo "$dir"
}
cluster_halt() { as_owner "$bin/pg_ctl" -D "$1/data" -m fast -w stop >/dev/null; }
cluster_resume() {
  as_owner "$bin/pg_ctl" -D "$1/data" -o "$(cluster_options "$1" "$(cat "$1/port")")" -l "$1/log" -w start >/dev/null
}
cluster_stop() {
  as_owner "$bin/pg_ctl" -D "$1/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$1"
}

case "${1:-}" in
  cluster-start) cluster_start "${2:?the port}" "${3:-logical}"; exit 0 ;;
  cluster-stop) cluster_stop "${2:?the folder}"; exit 0 ;;
  cluster-halt) cluster_halt "${2:?the folder}"; exit 0 ;;
  cluster-resume) cluster_resume "${2:?the folder}"; exit 0 ;;
esac

short=0
if [ "${1:-}" = --short ]; then short=1; shift; fi
build=${1:-$root/build}
tool=$build
[ -f "$tool" ] || tool=$build/program/myslebor-bank
[ -x "$tool" ] || { echo "no bank tool in $build (cmake --build build --target myslebor-bank)" >&2; exit 1; }
base=${MYSLEBOR_TEST_PG_PORT:-55432}
if [ $short = 1 ]; then phase=3 clients=4 rate=40 wait_max=60; else phase=20 clients=20 rate=200 wait_max=180; fi

work=$(mktemp -d /tmp/myslebor-district-sim.XXXXXX)
chmod 755 "$work"
dirs=()
cleanup() {
  for d in "${dirs[@]}"; do cluster_stop "$d"; done
  if [ -n "${MYSLEBOR_SIM_KEEP:-}" ]; then echo "kept: $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
user=$(pg_user)
conn() { echo "host=$1 port=$(cat "$1/port") user=$user dbname=postgres"; }
sql() { psql "$1" -X -q -At -v ON_ERROR_STOP=1 -c "$2"; }

schools=(s1 s2 s3)
district=$(cluster_start $((base + 6))); dirs+=("$district")
declare -A dir
for i in 0 1 2; do dir[${schools[$i]}]=$(cluster_start $((base + 7 + i))); dirs+=("${dir[${schools[$i]}]}"); done
D=$(conn "$district")
for d in "$district" "${dir[@]}"; do
  "$tool" init-server "$(conn "$d")" >/dev/null
  sql "$(conn "$d")" "CREATE ROLE myslebor_replication LOGIN REPLICATION"
done
t0=$(date +%s.%N)
for s in "${schools[@]}"; do
  "$tool" district-join "$s" --school "$(conn "${dir[$s]}")" --district "$D" >"$work/join-$s.log"
done
echo "joined three schools in $(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN{printf "%.1f", b-a}') s"

# a player's game: the game and its ten answers in one transaction, as the program stores them
# (no colon in the script but before a variable: pgbench would take it for one)
answers='['
for n in 1 2 3 4 5 6 7 8 9 10; do
  answers+="{\"number\": $n, \"fingerprint\": \"f$n\", \"kind\": \"choice\", \"outcome\": \"right\", \"seconds\": 7, \"hints\": 0, \"given\": \"вариант $n\"}"
  [ $n = 10 ] || answers+=', '
done
answers+=']'
cat >"$work/game.sql" <<EOF
\set level random(1, 4)
\set right random(0, 10)
SELECT CAST(gen_random_uuid() AS text) AS gid, replace(to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24.MI.SS"Z"'), '.', chr(58)) AS t \gset
BEGIN;
SELECT results.record_game(:gid, :t, :t, 'Маша Петрова', 'room1-pc07', :level, 0, 10, :right, 10 - :right, 0, 0, :right * 5, 30, 'all', 0);
SELECT results.record_answers(:gid, '$answers');
COMMIT;
EOF

# PHASE NAME [SCHOOL...]: every school (or those named) plays for the phase's seconds
play() {
  local name=$1; shift
  local list=("$@"); [ ${#list[@]} -gt 0 ] || list=("${schools[@]}")
  local pids=()
  for s in "${list[@]}"; do
    (cd "$work" && pgbench -n -M extended -c "$clients" -j 2 -T "$phase" -R "$rate" -f game.sql -l --log-prefix="lat-$name-$s" \
       "$(conn "${dir[$s]}")" >"$work/pgbench-$name-$s.log" 2>&1) &
    pids+=($!)
  done
  local status=0
  for p in "${pids[@]}"; do wait "$p" || status=1; done
  return $status
}
# p50 and p99 of the latency (ms) of a phase at a school, from pgbench's log (time minus schedule lag)
latency() {
  cat "$work"/lat-"$1"-"$2".* 2>/dev/null | awk '$3 >= 0 {print ($3 - ($7 == "" ? 0 : $7)) / 1000}' | sort -n \
    | awk '{v[NR]=$1} END {if (NR == 0) {print "- -"; exit} i50=int(NR*0.5); i99=int(NR*0.99); if (i50<1) i50=1; if (i99<1) i99=1; printf "%.2f %.2f %d\n", v[i50], v[i99], NR}'
}
count_at() { sql "$(conn "${dir[$1]}")" "SELECT count(*) FROM results.games"; }
count_district() { sql "$D" "SELECT count(*) FROM results.games WHERE school = '$1'"; }
# seconds until the district holds every game of every school
catch_up() {
  local start now all
  start=$(date +%s.%N)
  while :; do
    all=1
    for s in "${schools[@]}"; do [ "$(count_district "$s")" = "$(count_at "$s")" ] || all=0; done
    now=$(date +%s.%N)
    [ $all = 1 ] && { awk -v a="$start" -v b="$now" 'BEGIN{printf "%.1f", b-a}'; return 0; }
    awk -v a="$start" -v b="$now" -v m="$wait_max" 'BEGIN{exit !(b-a > m)}' && { echo "never"; return 1; }
    sleep 0.2
  done
}

# every table of every subscription copied and streaming
ready() { [ "$(sql "$1" "SELECT count(*) FROM pg_subscription_rel WHERE srsubstate <> 'r'")" = 0 ]; }
until ready "$D"; do sleep 0.1; done
for s in "${schools[@]}"; do
  until ready "host=${dir[$s]} port=$(cat "${dir[$s]}/port") user=$user dbname=myslebor_district"; do sleep 0.1; done
done
stamp() { date -u +%FT%T.%NZ; }
declare -A from to

failures=()
echo "phase: everyone plays (${phase} s, ${clients} players at each school, ${rate} games/s each)"
s1=$(conn "${dir[s1]}")
wal0=$(sql "$s1" "SELECT pg_current_wal_lsn()"); games0=$(count_at s1)
from[base]=$(stamp); play base; to[base]=$(stamp)
wal_per_game=$(sql "$s1" "SELECT round(pg_wal_lsn_diff(pg_current_wal_lsn(), '$wal0') / greatest(count(*) - $games0, 1)) FROM results.games")
echo "phase: the district stopped"
bash "$0" cluster-halt "$district"
from[away]=$(stamp); play away; to[away]=$(stamp)
held=$(sql "$s1" "SELECT pg_size_pretty(pg_wal_lsn_diff(pg_current_wal_lsn(), restart_lsn)) FROM pg_replication_slots WHERE slot_name = 'myslebor_school_s1'")
echo "  WAL the slot of s1 held while the district was away: $held"
bash "$0" cluster-resume "$district"
back=$(catch_up) || failures+=("the district did not catch up within ${wait_max} s after it returned")
echo "  the district started again: every game there after $back s"
echo "phase: everyone plays, the district back"
from[back]=$(stamp); play back; to[back]=$(stamp)
echo "phase: school s2's subscription disabled"
sql "$D" "ALTER SUBSCRIPTION myslebor_school_s2 DISABLE"
play disabled
sql "$D" "ALTER SUBSCRIPTION myslebor_school_s2 ENABLE"
again=$(catch_up) || failures+=("s2 did not catch up within ${wait_max} s after its subscription was enabled")
echo "  enabled again: every game there after $again s"
echo "phase: school s3's server restarted mid-game"
play restart s3 &
player=$!
sleep "$(awk -v p="$phase" 'BEGIN{print p/2}')"
as_owner "$bin/pg_ctl" -D "${dir[s3]}/data" -m fast -w stop >/dev/null
bash "$0" cluster-resume "${dir[s3]}"
wait $player || true
echo "  games cut off by the restart at s3 (rolled back there, sent again by the program): $(grep -c 'aborted' "$work/pgbench-restart-s3.log" || true)"
play after s3
after=$(catch_up) || failures+=("the district did not catch up within ${wait_max} s after s3's restart")
echo "  after the restart: every game there after $after s"

# a question saved at the district, found in every school's copy and checked sound there
sql "$D" "BEGIN; INSERT INTO level1.table1 (nomv, vopr, kolv, prav, och, vrem) VALUES (1, 'Какое число лишнее: 2, 4, 7, 8?', 3, 2, 10, 60);
 INSERT INTO level1.table2 (nomv, nomotv, var) VALUES (1, 1, '2'), (1, 2, '7'), (1, 3, '8'); COMMIT;"
saved=$(date +%s.%N)
question_seconds=()
for s in "${schools[@]}"; do
  copy="host=${dir[$s]} port=$(cat "${dir[$s]}/port") user=$user dbname=myslebor_district"
  while [ "$(sql "$copy" "SELECT count(*) FROM level1.table1 WHERE nomv = 1")" != 1 ]; do
    awk -v a="$saved" -v b="$(date +%s.%N)" -v m="$wait_max" 'BEGIN{exit !(b-a > m)}' && { failures+=("the question never reached $s"); break; }
    sleep 0.1
  done
  question_seconds+=("$(awk -v a="$saved" -v b="$(date +%s.%N)" 'BEGIN{printf "%.1f", b-a}')")
  "$tool" check "$copy" >"$work/check-$s.log" 2>&1 || failures+=("the district's bank at $s does not check sound: $(head -3 "$work/check-$s.log")")
  # the school's own questions untouched, its teachers cannot write the district's
done

echo
echo "every game exactly once at the district:"
for s in "${schools[@]}"; do
  sql "$(conn "${dir[$s]}")" "SELECT id FROM results.games ORDER BY id" >"$work/ids-$s"
  sql "$D" "SELECT id FROM results.games WHERE school = '$s' ORDER BY id" >"$work/ids-district-$s"
  at=$(wc -l <"$work/ids-$s"); there=$(wc -l <"$work/ids-district-$s")
  doubled=$(uniq -d "$work/ids-district-$s" | wc -l)
  lost=$(comm -23 "$work/ids-$s" "$work/ids-district-$s" | wc -l)
  extra=$(comm -13 "$work/ids-$s" "$work/ids-district-$s" | wc -l)
  answers_at=$(sql "$(conn "${dir[$s]}")" "SELECT count(*) FROM results.answers")
  answers_there=$(sql "$D" "SELECT count(*) FROM results.answers WHERE school = '$s'")
  printf '  %s: games %s at the school, %s at the district (lost %s, doubled %s, foreign %s); answers %s / %s\n' \
    "$s" "$at" "$there" "$lost" "$doubled" "$extra" "$answers_at" "$answers_there"
  [ "$lost" = 0 ] && [ "$doubled" = 0 ] && [ "$extra" = 0 ] && [ "$at" -gt 0 ] && [ "$answers_at" = "$answers_there" ] \
    || failures+=("$s: games lost $lost, doubled $doubled, foreign $extra, answers $answers_at against $answers_there")
done

echo "the schools' latency of a game stored (ms, p50 / p99 / games), before and while the district is away:"
for s in "${schools[@]}"; do
  read -r b50 b99 bn <<<"$(latency base "$s")"
  read -r a50 a99 an <<<"$(latency away "$s")"
  printf '  %s: before %s / %s / %s; district away %s / %s / %s\n' "$s" "$b50" "$b99" "$bn" "$a50" "$a99" "$an"
  awk -v b="$b50" -v a="$a50" 'BEGIN{exit !(a <= 2 * b + 5)}' || failures+=("$s: p50 $a50 ms while the district was away against $b50 ms before")
done

lag() { # WHERE: p50 / p99 of arrival after storing (s)
  sql "$D" "SELECT coalesce(round(percentile_cont(0.5) WITHIN GROUP (ORDER BY extract(epoch FROM arrived - stored))::numeric, 2), 0) || ' / ' ||
    coalesce(round(percentile_cont(0.99) WITHIN GROUP (ORDER BY extract(epoch FROM arrived - stored))::numeric, 2), 0) || ' s over ' || count(*) || ' games'
    FROM results.games WHERE $1"
}
echo "lag at the district (arrived minus stored at the school, p50 / p99):"
window() { echo "stored BETWEEN '${from[$1]}' AND '${to[$1]}'"; }
echo "  everyone playing, district up:     $(lag "$(window base)")"
echo "  games played while it was away:    $(lag "$(window away)") (it was away ${phase} s)"
echo "  games played after it returned:    $(lag "$(window back)")"
echo "the district's question in every school's copy after: ${question_seconds[*]} s (checked sound there)"
echo
echo "the district's state:"
"$tool" district-state "$D" | sed 's/^/  /'
sql "$D" "VACUUM ANALYZE results.games, results.answers"
echo "measured sizes at the district (bytes a row: its values / with the table's pages and indexes):"
echo "  a game:    $(sql "$D" "SELECT round(avg(pg_column_size(g.*))) || ' / ' || round(pg_total_relation_size('results.games') / count(*)::numeric) FROM results.games g")"
echo "  an answer: $(sql "$D" "SELECT round(avg(pg_column_size(a.*))) || ' / ' || round(pg_total_relation_size('results.answers') / count(*)::numeric) FROM results.answers a")"
echo "  WAL a game of ten answers makes at its school: $wal_per_game bytes"

if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "district simulation: all checks passed"

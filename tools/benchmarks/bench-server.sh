#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shared bank under a room's and a school's load, on a throwaway
# PostgreSQL cluster (400 connections) with PgBouncer in transaction mode
# before it: 30 players and 3 editors, 100 and 5, 300 and 10, each straight
# to the server and through the pooler, one after the other in one run.
#   bash tools/benchmarks/bench-server.sh [SECONDS] [THINK_MS]
# (the cluster's port: MYSLEBOR_TEST_PG_PORT, else 55439; the pooler's the next;
#  MYSLEBOR_POOL_SIZE: the pooler's connections to the server, default 20)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
port=${MYSLEBOR_TEST_PG_PORT:-55439}
export MYSLEBOR_TEST_PG_PORT=$port MYSLEBOR_PG_MAX_CONNECTIONS=400
cmake --build build --target bench-server >/dev/null
eval "$(bash tools/pg-cluster.sh start)"
trap 'bash "$root/tools/pg-cluster.sh" stop "$MYSLEBOR_TEST_PG_DIR"' EXIT
eval "$(bash tools/pg-cluster.sh pooler "$MYSLEBOR_TEST_PG_DIR")"
pooler="$MYSLEBOR_TEST_PG_DIR:$((port + 1))"
seconds=${1:-10} think=${2:-50}
for load in "30 3" "100 5" "300 10"; do
  read -r players editors <<<"$load"
  build/tools/bench-server "$MYSLEBOR_TEST_PG" --players "$players" --editors "$editors" --seconds "$seconds" --think "$think"
  build/tools/bench-server "$MYSLEBOR_TEST_PG" --players "$players" --editors "$editors" --seconds "$seconds" --think "$think" --pooler "$pooler"
done

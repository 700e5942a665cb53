#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A game kept over a large record with a classroom server, on a throwaway
# PostgreSQL cluster:
#   bash tools/benchmarks/bench-record.sh [GAMES...]
# (the cluster's port: MYSLEBOR_TEST_PG_PORT, else 55440)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
port=${MYSLEBOR_TEST_PG_PORT:-55440}
cmake --build build --target bench-record >/dev/null
eval "$(MYSLEBOR_TEST_PG_PORT=$port bash tools/pg-cluster.sh start)"
trap 'MYSLEBOR_TEST_PG_PORT=$port bash "$root/tools/pg-cluster.sh" stop "$MYSLEBOR_TEST_PG_DIR"' EXIT
build/tools/bench-record "$@" --server "$MYSLEBOR_TEST_PG"

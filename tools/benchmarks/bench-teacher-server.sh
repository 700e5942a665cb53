#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The teacher's views over a class's record on a throwaway PostgreSQL cluster:
#   bash tools/benchmarks/bench-teacher-server.sh [ANSWERS] [RUNS]
# (the cluster's port: MYSLEBOR_TEST_PG_PORT, else 55438)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
port=${MYSLEBOR_TEST_PG_PORT:-55438}
cmake --build build --target bench-teacher-server >/dev/null
eval "$(MYSLEBOR_TEST_PG_PORT=$port bash tools/pg-cluster.sh start)"
trap 'MYSLEBOR_TEST_PG_PORT=$port bash "$root/tools/pg-cluster.sh" stop "$MYSLEBOR_TEST_PG_DIR"' EXIT
build/tools/bench-teacher-server "$MYSLEBOR_TEST_PG" "${1:-2000000}" "${2:-5}"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shared bank's benchmark on a throwaway PostgreSQL cluster:
#   bash tools/benchmarks/bench-server.sh [SECONDS] [THINK_MS]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
cmake --build build --target bench-server >/dev/null
eval "$(MYSLEBOR_TEST_PG_PORT=55439 bash tools/pg-cluster.sh start)"
trap 'MYSLEBOR_TEST_PG_PORT=55439 bash "$root/tools/pg-cluster.sh" stop "$MYSLEBOR_TEST_PG_DIR"' EXIT
build/tools/bench-server "$MYSLEBOR_TEST_PG" "${1:-10}" "${2:-50}"

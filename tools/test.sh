#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test headless,
# with a throwaway PostgreSQL cluster for the tests of the shared bank.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build ${MYSLEBOR_JOBS:+-j "$MYSLEBOR_JOBS"}
eval "$(bash tools/pg-cluster.sh start)"
trap 'bash "$root/tools/pg-cluster.sh" stop "$MYSLEBOR_TEST_PG_DIR"' EXIT
# PgBouncer in transaction mode before it: the *_pooled tests go through it
eval "$(bash tools/pg-cluster.sh pooler "$MYSLEBOR_TEST_PG_DIR")"
cd build
ctest --output-on-failure -j "${MYSLEBOR_JOBS:-$(nproc)}"

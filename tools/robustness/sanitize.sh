#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (GCC; float-cast-overflow named, as GCC leaves it
# out of "undefined") and runs every test. Any report fails the run.
# Usage: bash tools/robustness/sanitize.sh   (build folder: build-asan)
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/setup.sh
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan
root=$PWD
eval "$(bash tools/pg-cluster.sh start)"  # the shared bank's tests want their throwaway cluster
trap 'bash "$root/tools/pg-cluster.sh" stop "$MYSLEBOR_TEST_PG_DIR"' EXIT
cd build-asan
# Qt and fontconfig keep caches until exit: leaks are not looked for here
# intercept_strstr=0: the speech library parses its long list of voices with
# strstr, which the checked strstr makes quadratic (minutes for tst_voice)
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1:intercept_strstr=0:suppressions=$root/tools/robustness/asan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --output-on-failure -j "$(nproc)" --timeout 600

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The banks each earlier release shipped, made again from the git history by
# that release's own bank tool from that release's own sources, and kept
# gzipped as the fixtures of the upgrade test (tests/fixtures/shipped/).
# Run once for each new release (a few minutes: an old tree is built for its
# bank tool alone), then commit what it writes.
#   bash tools/release/shipped-banks.sh [OUT_DIR]   (default: tests/fixtures/shipped)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$(realpath -m "${1:-tests/fixtures/shipped}")
# release, the commit its packages were built from
releases=(
  "1.0-1 f4ed404"            # the first package, 16 December 2026
  "1.0-1+17.12.2026 2cbacd8" # the later builds that also called themselves 1.0-1
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for entry in "${releases[@]}"; do
  read -r release commit <<<"$entry"
  tree="$work/$release"
  mkdir -p "$tree"
  git -C "$root" archive "$commit" | tar -x -C "$tree"
  cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$work/cmake.log" 2>&1 \
    || { tail -20 "$work/cmake.log"; exit 1; }
  cmake --build "$tree/build" --target myslebor-bank ${MYSLEBOR_JOBS:+-j "$MYSLEBOR_JOBS"} >"$work/build.log" 2>&1 \
    || { tail -20 "$work/build.log"; exit 1; }
  tool=$(find "$tree/build" -name myslebor-bank -type f -perm -u+x | head -1)
  rm -rf "$out/$release"
  mkdir -p "$out/$release"
  "$tool" build "$tree/assets/bank" "$work/banks-$release" >/dev/null
  for n in 1 2 3 4; do
    gzip -9n -c "$work/banks-$release/db$n.sqlite" >"$out/$release/db$n.sqlite.gz"
  done
  echo "$release ($commit): $(du -sk "$out/$release" | cut -f1) KiB in $out/$release"
done

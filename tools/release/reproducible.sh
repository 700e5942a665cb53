#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package twice from the same tree, in two folders of different
# names and depths, and compares the two .deb files bit for bit; when they
# differ, says which files inside differ.
#   bash tools/release/reproducible.sh [WORK_DIR]     (default: a fresh folder in /tmp)
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(realpath -m "${1:-$(mktemp -d /tmp/myslebor-twice.XXXXXX)}")
one="$work/one"
two="$work/second/build/in/another/folder"
mkdir -p "$work"
bash tools/release/package.sh "$one" >"$work/one.log" 2>&1 || { tail -20 "$work/one.log"; exit 1; }
bash tools/release/package.sh "$two" >"$work/two.log" 2>&1 || { tail -20 "$work/two.log"; exit 1; }
fail=0
for a in "$one"/*.deb; do
  b="$two/$(basename "$a")"
  if cmp -s "$a" "$b"; then
    echo "same: $(basename "$a") ($(sha256sum "$a" | cut -c1-16))"
    continue
  fi
  fail=1
  echo "DIFFERENT: $(basename "$a")"
  mkdir -p "$work/x/a" "$work/x/b"
  dpkg-deb -R "$a" "$work/x/a"; dpkg-deb -R "$b" "$work/x/b"
  diff -rq "$work/x/a" "$work/x/b" || true
  rm -rf "$work/x"
done
[ "$fail" = 0 ] && echo "reproducible: two builds in different folders give the same packages"
exit "$fail"

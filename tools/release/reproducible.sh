#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package three times from the same tree and compares the .deb
# files bit for bit: by tools/release/package.sh in two folders of different names
# and depths, the second with spaces in its path, and by a plain
# dpkg-buildpackage in a copy whose files are all of now, as a fresh checkout
# (without SOURCE_DATE_EPOCH, which it then takes from debian/changelog).
# When they differ, says which files inside differ. Slow (three whole
# builds; DEB_BUILD_OPTIONS=parallel=N speeds them): not in the test command.
#   bash tools/release/reproducible.sh [WORK_DIR]     (default: a fresh folder in /tmp)
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(realpath -m "${1:-$(mktemp -d /tmp/myslebor-twice.XXXXXX)}")
one="$work/one"
two="$work/second/build in/another folder"
mkdir -p "$work"
bash tools/release/package.sh "$one" >"$work/one.log" 2>&1 || { tail -20 "$work/one.log"; exit 1; }
bash tools/release/package.sh "$two" >"$work/two.log" 2>&1 || { tail -20 "$work/two.log"; exit 1; }
plain="$work/plain checkout/myslebor"
mkdir -p "$plain"
snapshot=$(git stash create)
git archive "${snapshot:-HEAD}" | tar -x -C "$plain"
find "$plain" -exec touch {} +
(cd "$plain" && env -u SOURCE_DATE_EPOCH dpkg-buildpackage -us -uc -b >"$work/plain.log" 2>&1) \
  || { tail -20 "$work/plain.log"; exit 1; }
fail=0
for a in "$one"/*.deb; do
  for b in "$two/$(basename "$a")" "$(dirname "$plain")/$(basename "$a")"; do
    if cmp -s "$a" "$b"; then
      echo "same: $b ($(sha256sum "$a" | cut -c1-16))"
      continue
    fi
    fail=1
    echo "DIFFERENT: $a and $b"
    mkdir -p "$work/x/a" "$work/x/b"
    dpkg-deb -R "$a" "$work/x/a"; dpkg-deb -R "$b" "$work/x/b"
    diff -rq "$work/x/a" "$work/x/b" || true
    rm -rf "$work/x"
  done
done
[ "$fail" = 0 ] && echo "reproducible: package.sh in two folders (one with spaces in its path) and a plain dpkg-buildpackage give the same packages"
exit "$fail"

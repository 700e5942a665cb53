#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with dpkg-buildpackage (source and binary, from
# debian/) in a clean copy of the tracked files as they stand, then checks
# it: hardening-check on both programs, lintian on the whole upload.
#   bash tools/release/package.sh [OUT_DIR]      (default: build-package/)
# The build time (SOURCE_DATE_EPOCH) is the date of the newest entry of
# debian/changelog, as a plain dpkg-buildpackage takes it: this script and
# dpkg-buildpackage in a checkout of the same sources give the same package
# bit for bit, in any folder, also one whose path holds a space.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-build-package}")
apt() {  # apt-get install or build-dep, after a fresh look at the lists
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -q
  apt-get -o DPkg::Lock::Timeout=600 "$@" -y -q --no-install-recommends
}
missing=()
for p in dpkg-dev debhelper lintian devscripts fakeroot git; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] || apt install "${missing[@]}"
dpkg-checkbuilddeps >/dev/null 2>&1 || apt build-dep ./

version=$(dpkg-parsechangelog -S Version)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -S Timestamp)}
# the tracked files with their uncommitted changes (a file git does not
# track is not in the package)
snapshot=$(git stash create)
rm -rf "$out"
mkdir -p "$out/src/myslebor-$version"
git archive "${snapshot:-HEAD}" | tar -x -C "$out/src/myslebor-$version"
(cd "$out/src/myslebor-$version" && dpkg-buildpackage -us -uc >"$out/build.log" 2>&1) \
  || { tail -40 "$out/build.log"; echo "FAIL: dpkg-buildpackage (the whole log: $out/build.log)"; exit 1; }
# the package, its debug symbols, the source package, .buildinfo, .changes
find "$out/src" -maxdepth 1 -type f -exec mv -t "$out" {} +
rm -rf "$out/src"
deb=$(ls "$out"/myslebor_"$version"_*.deb)

# hardening-check on both programs (control-flow protection not asked for:
# Debian 12 builds nothing with it, and a program linked with its C start-up
# files, which lack the mark, loses it). The bank tool calls no libc function
# whose buffer size the compiler knows, so it has nothing to fortify; its
# "only unprotected functions found" (memcpy, memset of unknown sizes) is
# that, and every other line must pass.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
hardening-check --nocfprotection "$unpacked/usr/bin/myslebor"
bank_report=$(hardening-check --nocfprotection "$unpacked/usr/bin/myslebor-bank" || true)
echo "$bank_report"
failed=$(grep -v -e 'Fortify Source functions' -e '(ignored)' <<<"$bank_report" | grep -c ': no' || true)
[ "$failed" = 0 ] || { echo "FAIL: myslebor-bank is not hardened"; exit 1; }

changes=$(ls "$out"/myslebor_"$version"_*.changes)
lintian --fail-on error,warning --tag-display-limit 0 "$changes" || { echo "FAIL: lintian"; exit 1; }
echo "$deb: $(du -k "$deb" | cut -f1) KiB, sha256 $(sha256sum "$deb" | cut -c1-16)"

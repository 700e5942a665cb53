#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (CPack; dependencies computed by dpkg-shlibdeps)
# in build-package/ and runs lintian on it.  Usage: bash tools/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
missing=()
for p in dpkg-dev lintian; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-package
rm -f build-package/*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/myslebor_*.deb)
echo "$deb: $(du -k "$deb" | cut -f1) KiB"
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" || true

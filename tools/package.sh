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
# Debian's hardening flags (stack protector, _FORTIFY_SOURCE, bind-now, PIE);
# no tests and no developer's tools in the package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package
# what hardening-check looks for, read from the programs themselves
for program in build-package/program/myslebor build-package/program/myslebor-bank; do
  readelf -d "$program" | grep -q 'FLAGS_1.*PIE' || { echo "FAIL: $program is not PIE"; exit 1; }
  readelf -d "$program" | grep -q 'BIND_NOW' || { echo "FAIL: $program is not bind-now"; exit 1; }
  readelf -lW "$program" | grep -q 'GNU_RELRO' || { echo "FAIL: $program has no RELRO"; exit 1; }
  readelf --dyn-syms -W "$program" | grep -q '__stack_chk_fail' || { echo "FAIL: $program has no stack protector"; exit 1; }
  readelf --dyn-syms -W "$program" | grep -q '__[a-z]*_chk@' || { echo "FAIL: $program has no fortified calls"; exit 1; }
  echo "$program: PIE, bind-now, RELRO, stack protector, fortified"
done
rm -f build-package/*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/myslebor_*.deb)
echo "$deb: $(du -k "$deb" | cut -f1) KiB"
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" || true

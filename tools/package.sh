#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (CPack; dependencies computed by dpkg-shlibdeps)
# in build-package/ and runs lintian on it.  Usage: bash tools/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
missing=()
for p in dpkg-dev lintian devscripts; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi
# Debian's hardening flags (stack protector, _FORTIFY_SOURCE, bind-now, PIE);
# no tests and no developer's tools in the package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -fstack-clash-protection" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package
# hardening-check on both programs (control-flow protection not asked for:
# Debian 12 builds nothing with it, and a program linked with its C start-up
# files, which lack the mark, loses it). The bank tool calls no libc function
# whose buffer size the compiler knows, so it has nothing to fortify; its
# "only unprotected functions found" (memcpy, memset of unknown sizes) is
# that, and every other line must pass.
hardening-check --nocfprotection build-package/program/myslebor
bank_report=$(hardening-check --nocfprotection build-package/program/myslebor-bank || true)
echo "$bank_report"
failed=$(grep -v -e 'Fortify Source functions' -e '(ignored)' <<<"$bank_report" | grep -c ': no' || true)
[ "$failed" = 0 ] || { echo "FAIL: myslebor-bank is not hardened"; exit 1; }
rm -f build-package/*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/myslebor_*.deb)
echo "$deb: $(du -k "$deb" | cut -f1) KiB"
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" || true

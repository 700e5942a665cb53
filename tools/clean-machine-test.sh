#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package on a clean Debian 12: debootstrap a fresh root, install the
# package there with apt (its dependencies from Debian), start the program
# headless as an ordinary user, check that it finds its help and pictures
# and makes the user's banks, reinstall it over itself (banks kept), remove
# it (banks kept). Needs root and a few minutes.
#   bash tools/clean-machine-test.sh [PACKAGE.deb]   (default: build it with tools/package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-}
if [ -z "$deb" ]; then
  bash tools/package.sh
  deb=$(ls build-package/myslebor_*.deb)
fi
command -v debootstrap >/dev/null || apt-get -o DPkg::Lock::Timeout=600 install -y -q debootstrap
root=$(mktemp -d /tmp/myslebor-clean.XXXXXX)
chmod 755 "$root"  # the root of the new system: every account may enter it
cleanup() { umount "$root/proc" 2>/dev/null || true; rm -rf "$root"; }
trap cleanup EXIT
mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
debootstrap --variant=minbase bookworm "$root" ${mirror:-http://deb.debian.org/debian} >/dev/null
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null || true
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/myslebor.deb"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -q >/dev/null
in_root apt-get install -y -q /tmp/myslebor.deb >/dev/null
in_root useradd -m pupil
as_pupil() { chroot --userspec=pupil:pupil "$root" /usr/bin/env -i HOME=/home/pupil PATH=/usr/bin:/bin LANG=C.UTF-8 \
             XDG_RUNTIME_DIR=/tmp/runtime-pupil QT_QPA_PLATFORM=offscreen "$@"; }
in_root install -d -m 700 -o pupil -g pupil /tmp/runtime-pupil
sums_before=$(cd "$root/usr/share/myslebor" && find . -type f -exec md5sum {} + | sort)
as_pupil myslebor --version
as_pupil myslebor-bank where
as_pupil env MYSLEBOR_STARTUP_PROBE=/tmp/runtime-pupil/probe myslebor 2>/dev/null
[ -s "$root/tmp/runtime-pupil/probe" ] || { echo "FAIL: the program did not come up"; exit 1; }
ls -l "$root/home/pupil/.local/share/myslebor/db"
as_pupil myslebor-bank check
# the pupil's banks are the pupil's: a change there is kept through reinstall and removal
echo "teacher's change" > "$root/home/pupil/.local/share/myslebor/db/marker"
in_root chown pupil:pupil /home/pupil/.local/share/myslebor/db/marker
sums_after=$(cd "$root/usr/share/myslebor" && find . -type f -exec md5sum {} + | sort)
[ "$sums_before" = "$sums_after" ] || { echo "FAIL: the program wrote under /usr"; exit 1; }
in_root dpkg -i /tmp/myslebor.deb >/dev/null
[ -f "$root/home/pupil/.local/share/myslebor/db/marker" ] || { echo "FAIL: reinstall lost the banks"; exit 1; }
as_pupil myslebor-bank check >/dev/null
in_root apt-get remove -y -q myslebor >/dev/null
[ ! -e "$root/usr/bin/myslebor" ] || { echo "FAIL: removal left the program"; exit 1; }
[ -f "$root/home/pupil/.local/share/myslebor/db/db1.sqlite" ] || { echo "FAIL: removal took the user's banks"; exit 1; }
echo "clean machine: installed, started as an ordinary user, banks made, reinstalled and removed with the banks kept"
echo "package: $deb, $(du -k "$deb" | cut -f1) KiB"

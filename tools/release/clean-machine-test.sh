#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package on a clean Debian 12, as a school's technician meets it:
#  - built twice with dpkg-buildpackage from a clean copy of the tree, in two
#    folders, and the two packages compared bit for bit; hardening-check on
#    both programs and lintian on the upload (tools/release/package.sh);
#  - desktop-file-validate and appstreamcli validate --pedantic on what it
#    installs;
#  - a fresh root made with debootstrap, the package installed there with
#    apt (its dependencies from Debian), the program started headless as a
#    pupil with banks of the pupil's own;
#  - a school-wide folder made as docs/technician/shared-folder.md says (each
#    line checked to stand there) for the group of two
#    teachers: they save and rebuild the banks in turn, each still able to
#    save after the other, a pupil plays and reads but can neither write nor
#    delete a bank, and each one's record of games is private;
#  - the classroom server of a school of three rooms as
#    docs/technician/three-rooms.md builds it, line by line
#    (tools/release/three-rooms.sh --system): PostgreSQL on this root, the
#    bank, the roles and the logins of 37 computers, the teacher's login, the
#    school's certificates (classroom-certs.sh as installed), each computer's
#    key read by the pupils' group alone, its libpq service, server.conf; a
#    pupil of each room plays by its computer's certificate, the teacher
#    signs in as herself by her own service on each;
#  - reinstalled over itself and removed, the banks kept.
# Needs root and some minutes.
#   bash tools/release/clean-machine-test.sh [PACKAGE.deb]   (default: build it twice)
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() { echo "FAIL: $*"; exit 1; }
deb=${1:-}
if [ -z "$deb" ]; then
  twice=$(mktemp -d /tmp/myslebor-twice.XXXXXX)
  bash tools/release/reproducible.sh "$twice"
  deb=$(ls "$twice"/one/myslebor_*_amd64.deb)
fi
deb=$(realpath "$deb")
command -v debootstrap >/dev/null || apt-get -o DPkg::Lock::Timeout=600 install -y -q debootstrap
for p in desktop-file-utils appstream; do
  dpkg -s "$p" >/dev/null 2>&1 || apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "$p"
done
root=$(mktemp -d /tmp/myslebor-clean.XXXXXX)
chmod 755 "$root"  # the root of the new system: every account may enter it
cleanup() {
  chroot "$root" pg_ctlcluster 15 main stop 2>/dev/null || true
  umount "$root/dev/shm" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

# what the package installs, validated
contents="$root.contents"
mkdir -p "$contents"
dpkg-deb -x "$deb" "$contents"
said=$(bash tools/release/validate-metadata.sh "$contents/usr/share/applications/ru.myslebor.myslebor.desktop" \
        "$contents/usr/share/metainfo/ru.myslebor.myslebor.metainfo.xml") || fail "$said"
rm -rf "$contents"
echo "validators: desktop file and AppStream (pedantic) clean"

mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
debootstrap --variant=minbase bookworm "$root" ${mirror:-http://deb.debian.org/debian} >/dev/null
cp /etc/resolv.conf "$root/etc/resolv.conf"
# the host's sources (its mirror) in place of debootstrap's line for the same
if cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null; then
  rm -f "$root/etc/apt/sources.list"
fi
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/myslebor.deb"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -q >/dev/null
in_root apt-get install -y -q /tmp/myslebor.deb >/dev/null

# an account of the new system running a command there, with its own home and groups
as() {
  local user=$1; shift
  local uid gid groups
  uid=$(in_root id -u "$user"); gid=$(in_root id -g "$user"); groups=$(in_root id -G "$user" | tr ' ' ,)
  in_root install -d -m 700 -o "$uid" -g "$gid" "/tmp/runtime-$user"
  chroot --userspec="$uid:$gid" --groups="$groups" "$root" /usr/bin/env -i HOME="/home/$user" USER="$user" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="/tmp/runtime-$user" QT_QPA_PLATFORM=offscreen "$@"
}
# the program started as that account: it comes up (the start-up probe answers)
starts() {
  rm -f "$root/tmp/runtime-$1/probe"
  as "$1" env MYSLEBOR_STARTUP_PROBE="/tmp/runtime-$1/probe" myslebor 2>/dev/null
  [ -s "$root/tmp/runtime-$1/probe" ] || fail "the program did not come up for $1"
}
mode() { stat -c %a "$root$1"; }

in_root useradd -m pupil
sums_before=$(cd "$root/usr/share/myslebor" && find . -type f -exec md5sum {} + | sort)
as pupil myslebor --version
as pupil myslebor-bank where
starts pupil
in_root ls -l /home/pupil/.local/share/myslebor/db
as pupil myslebor-bank check >/dev/null
[ "$(mode /home/pupil/.local/share/myslebor/db/results.sqlite)" = 600 ] || fail "the pupil's record is not the pupil's alone"
# the pupil's banks are the pupil's: a change there is kept through reinstall and removal
echo "teacher's change" > "$root/home/pupil/.local/share/myslebor/db/marker"
in_root chown pupil:pupil /home/pupil/.local/share/myslebor/db/marker
echo "own banks: installed, started as an ordinary user, banks made"

# --- the school-wide folder: two teachers, a pupil, as
# docs/technician/shared-folder.md says, each line as it stands there (adduser
# asks for a password and a name: none given here)
page_line() { sed 's/^[[:space:]]*//' "$1" | grep -qxF -- "$2" || fail "not on $1 as the test runs it: $2"; }
folder_page=docs/technician/shared-folder.md
for line in "addgroup teachers" "adduser anna" "adduser anna teachers" "adduser boris" "adduser boris teachers" "adduser masha" \
            "myslebor-bank init-folder /srv/myslebor --group teachers" 'echo "banks = /srv/myslebor" >> /etc/myslebor.conf'; do
  page_line "$folder_page" "$line"
  case $line in
    addgroup*) in_root addgroup --quiet ${line#addgroup } ;;
    "adduser anna"|"adduser boris"|"adduser masha") in_root adduser --quiet --disabled-password --gecos "" ${line#adduser } ;;
    adduser*) in_root adduser --quiet ${line#adduser } ;;
    echo*) in_root sh -c "$line" ;;
    *) in_root $line >/dev/null ;;
  esac
done
[ "$(mode /srv/myslebor)" = 2775 ] || fail "the school folder is $(mode /srv/myslebor), not 2775"
printf 'Сколько ног у паука? {=восемь ~шесть ~четыре}\n' > "$root/tmp/one.gift"
printf 'Сколько дней в неделе? {=семь ~пять}\n' > "$root/tmp/two.gift"
chmod 644 "$root/tmp/one.gift" "$root/tmp/two.gift"
as anna myslebor-bank where | grep -q "/srv/myslebor/ (общая папка школы из /etc/myslebor.conf)" || fail "anna does not use the school folder"
as anna myslebor-bank import-gift 1 /tmp/one.gift >/dev/null || fail "anna cannot save to the school's bank"
as boris mkdir /tmp/boris-src
as boris myslebor-bank export /tmp/boris-src >/dev/null 2>&1 || fail "boris cannot export the school's banks"
grep -q "паука" "$root/tmp/boris-src/level1.json" || fail "anna's question is not in the banks boris reads"
as boris myslebor-bank build /tmp/boris-src >/dev/null 2>&1 || fail "boris cannot rebuild the school's banks"
for n in 1 2 3 4; do
  f=/srv/myslebor/db$n.sqlite
  [ "$(in_root stat -c '%U:%G %a' "$f")" = "boris:teachers 664" ] || fail "after the rebuild $f is $(in_root stat -c '%U:%G %a' "$f")"
done
as anna myslebor-bank import-gift 1 /tmp/two.gift >/dev/null || fail "anna cannot save after boris's rebuild"
as boris myslebor-bank import-gift 1 /tmp/one.gift >/dev/null || fail "boris cannot save after anna"
as masha myslebor-bank check >/dev/null || fail "a pupil cannot read the school's banks"
kept=$(md5sum "$root/srv/myslebor/db1.sqlite")
said=$(as masha myslebor-bank import-gift 1 /tmp/one.gift 2>&1) && fail "a pupil added a question"
grep -q "только для чтения" <<<"$said" || fail "a pupil's refused save said: $said"
as masha rm -f /srv/myslebor/db1.sqlite 2>/dev/null && fail "a pupil deleted a bank"
as masha sh -c 'echo x > /srv/myslebor/new.sqlite' 2>/dev/null && fail "a pupil wrote into the school folder"
[ "$kept" = "$(md5sum "$root/srv/myslebor/db1.sqlite")" ] || fail "a pupil changed a bank"
for who in anna boris masha; do
  starts "$who"
  record=/home/$who/.local/share/myslebor/results.sqlite
  [ -f "$root$record" ] || fail "no record of games for $who"
  [ "$(mode "$record")" = 600 ] && [ "$(mode "/home/$who/.local/share/myslebor")" = 700 ] \
    || fail "$who's record is $(mode "$record") in a folder $(mode "/home/$who/.local/share/myslebor")"
done
as masha cat /home/anna/.local/share/myslebor/results.sqlite >/dev/null 2>&1 && fail "a pupil read a teacher's record"
as boris cat /home/anna/.local/share/myslebor/results.sqlite >/dev/null 2>&1 && fail "one teacher read another's record"
# the school folder of the first release after an upgrade: a pupil's start
# leaves it as it is, the first teacher's start brings it up, group and mode kept
for n in 1 2 3 4; do gzip -dc tests/fixtures/shipped/1.0-1/db$n.sqlite.gz > "$root/srv/myslebor/db$n.sqlite"; done
old=$(md5sum "$root/srv/myslebor/db2.sqlite")
as masha myslebor-bank explain 2 55 >/dev/null 2>&1 && fail "the first release's school bank has 55 puzzles"
starts masha
[ "$old" = "$(md5sum "$root/srv/myslebor/db2.sqlite")" ] || fail "a pupil's start changed the school's banks"
starts anna
as masha myslebor-bank explain 2 55 >/dev/null 2>&1 || fail "the first teacher's start did not bring the school's banks up"
for n in 1 2 3 4; do
  f=/srv/myslebor/db$n.sqlite
  [ "$(in_root stat -c '%G %a' "$f")" = "teachers 664" ] || fail "after the upgrade $f is $(in_root stat -c '%G %a' "$f")"
done
rm "$root/etc/myslebor.conf"
echo "school folder: two teachers saved and rebuilt in turn, a pupil read and was refused writing, every record private, the first release's banks brought up by a teacher's start and not by a pupil's"

# --- the classroom server and a school of three rooms, as
# docs/technician/three-rooms.md says, line by line (tools/release/three-rooms.sh
# --system: every line it runs stands on the page), on this root: it is
# school-server and a computer of each room in turn, the rooms' networks
# 127.0.0.1. Debian's own pg_hba.conf lines for the server's local logins name
# 127.0.0.1 too: the page's lines go above them.
if [ -n "$(ss -ltn 2>/dev/null | grep ':5432 ')" ]; then
  fail "port 5432 is taken on this machine: the server part needs it"
fi
grep -qs "localhost" "$root/etc/hosts" || echo "127.0.0.1 localhost" >> "$root/etc/hosts"  # as an installed system has it
echo "127.0.0.1 school-server" >> "$root/etc/hosts"
mkdir -p "$root/dev/shm"; mount -t tmpfs shm "$root/dev/shm"
cp tools/release/three-rooms.sh docs/technician/three-rooms.md "$root/tmp/"
in_root bash /tmp/three-rooms.sh --system /tmp/three-rooms.md || fail "the page of three rooms, line by line"
rm "$root/etc/myslebor.conf" "$root/srv/myslebor/server.conf"
in_root pg_ctlcluster 15 main stop
echo "classroom server: three rooms made as the technician's page says, a computer of each plays by its own certificate (a changed password locks no one out), its key is the pupils' group's, the teacher signs in as herself on each, upgrade-server and update run"

sums_after=$(cd "$root/usr/share/myslebor" && find . -type f -exec md5sum {} + | sort)
[ "$sums_before" = "$sums_after" ] || fail "the program wrote under /usr"
in_root dpkg -i /tmp/myslebor.deb >/dev/null
[ -f "$root/home/pupil/.local/share/myslebor/db/marker" ] || fail "reinstall lost the banks"
as pupil myslebor-bank check >/dev/null
in_root apt-get remove -y -q myslebor >/dev/null
[ ! -e "$root/usr/bin/myslebor" ] || fail "removal left the program"
[ -f "$root/home/pupil/.local/share/myslebor/db/db1.sqlite" ] || fail "removal took the user's banks"
[ -f "$root/srv/myslebor/db1.sqlite" ] || fail "removal took the school's banks"
echo "clean machine: installed, played as a pupil, a school folder shared by two teachers, reinstalled and removed with the banks kept"
echo "package: $deb, $(du -k "$deb" | cut -f1) KiB"

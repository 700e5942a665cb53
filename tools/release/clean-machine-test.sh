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
#  - a school-wide folder made with init-folder for the group of two
#    teachers: they save and rebuild the banks in turn, each still able to
#    save after the other, a pupil plays and reads but can neither write nor
#    delete a bank, and each one's record of games is private;
#  - the classroom server as docs/technician/server.md builds it, step by
#    step: PostgreSQL on this root, the bank, the groups' SQL init-server
#    prints, the room's login by certificate (classroom-certs.sh as
#    installed), the pupils' group that reads the key, push, server.conf;
#    a pupil plays from it, the teacher signs in by her password;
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

# --- the school-wide folder: two teachers, a pupil
in_root groupadd teachers
in_root useradd -m -G teachers anna
in_root useradd -m -G teachers boris
in_root myslebor-bank init-folder /srv/myslebor --group teachers
echo "banks = /srv/myslebor" > "$root/etc/myslebor.conf"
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
in_root useradd -m ivan   # a pupil of the school: not a teacher
as ivan myslebor-bank check >/dev/null || fail "a pupil cannot read the school's banks"
kept=$(md5sum "$root/srv/myslebor/db1.sqlite")
said=$(as ivan myslebor-bank import-gift 1 /tmp/one.gift 2>&1) && fail "a pupil added a question"
grep -q "только для чтения" <<<"$said" || fail "a pupil's refused save said: $said"
as ivan rm -f /srv/myslebor/db1.sqlite 2>/dev/null && fail "a pupil deleted a bank"
as ivan sh -c 'echo x > /srv/myslebor/new.sqlite' 2>/dev/null && fail "a pupil wrote into the school folder"
[ "$kept" = "$(md5sum "$root/srv/myslebor/db1.sqlite")" ] || fail "a pupil changed a bank"
for who in anna boris ivan; do
  starts "$who"
  record=/home/$who/.local/share/myslebor/results.sqlite
  [ -f "$root$record" ] || fail "no record of games for $who"
  [ "$(mode "$record")" = 600 ] && [ "$(mode "/home/$who/.local/share/myslebor")" = 700 ] \
    || fail "$who's record is $(mode "$record") in a folder $(mode "/home/$who/.local/share/myslebor")"
done
as ivan cat /home/anna/.local/share/myslebor/results.sqlite >/dev/null 2>&1 && fail "a pupil read a teacher's record"
as boris cat /home/anna/.local/share/myslebor/results.sqlite >/dev/null 2>&1 && fail "one teacher read another's record"
# the school folder of the first release after an upgrade: a pupil's start
# leaves it as it is, the first teacher's start brings it up, group and mode kept
for n in 1 2 3 4; do gzip -dc tests/fixtures/shipped/1.0-1/db$n.sqlite.gz > "$root/srv/myslebor/db$n.sqlite"; done
old=$(md5sum "$root/srv/myslebor/db2.sqlite")
as ivan myslebor-bank explain 2 55 >/dev/null 2>&1 && fail "the first release's school bank has 55 puzzles"
starts ivan
[ "$old" = "$(md5sum "$root/srv/myslebor/db2.sqlite")" ] || fail "a pupil's start changed the school's banks"
starts anna
as ivan myslebor-bank explain 2 55 >/dev/null 2>&1 || fail "the first teacher's start did not bring the school's banks up"
for n in 1 2 3 4; do
  f=/srv/myslebor/db$n.sqlite
  [ "$(in_root stat -c '%G %a' "$f")" = "teachers 664" ] || fail "after the upgrade $f is $(in_root stat -c '%G %a' "$f")"
done
rm "$root/etc/myslebor.conf"
echo "school folder: two teachers saved and rebuilt in turn, a pupil read and was refused writing, every record private, the first release's banks brought up by a teacher's start and not by a pupil's"

# --- the classroom server, as docs/technician/server.md says, step by step,
# on this root (it is school-server, its class network 127.0.0.1/32). Where
# the guide has a person type a password (\password), the test sets it with
# ALTER ROLE; where it says systemctl, pg_ctlcluster (no init system here).
# The class network is 127.0.0.1 here, which Debian's own pg_hba.conf lines
# for the server's local logins name too: the room's lines go above them.
if [ -n "$(ss -ltn 2>/dev/null | grep ':5432 ')" ]; then
  fail "port 5432 is taken on this machine: the server part needs it"
fi
grep -qs "localhost" "$root/etc/hosts" || echo "127.0.0.1 localhost" >> "$root/etc/hosts"  # as an installed system has it
echo "127.0.0.1 school-server" >> "$root/etc/hosts"
conf=/etc/postgresql/15/main
server="host=school-server dbname=myslebor user=admin sslmode=require"
psql_admin() { in_root env PGPASSFILE=/root/.pgpass psql -X -q -v ON_ERROR_STOP=1 "$server" "$@"; }
# 1. the server
mkdir -p "$root/dev/shm"; mount -t tmpfs shm "$root/dev/shm"
in_root apt-get install -y -q postgresql-15 openssl >/dev/null
in_root pg_ctlcluster 15 main status >/dev/null 2>&1 || in_root pg_ctlcluster 15 main start
in_root runuser -u postgres -- createdb myslebor
in_root runuser -u postgres -- psql -q -c "CREATE ROLE admin LOGIN SUPERUSER" -c "ALTER ROLE admin PASSWORD 'admin-secret'"
sed -i "s/^#listen_addresses = .*/listen_addresses = '127.0.0.1'/; s/^#\?ssl = .*/ssl = on/" "$root$conf/postgresql.conf"
{ echo "hostssl  myslebor  all  127.0.0.1/32  scram-sha-256"; cat "$root$conf/pg_hba.conf"; } > "$root/tmp/pg_hba.conf"
cat "$root/tmp/pg_hba.conf" > "$root$conf/pg_hba.conf"
in_root pg_ctlcluster 15 main restart
# 2. the administrator's password in root's .pgpass
echo "school-server:5432:myslebor:admin:admin-secret" >> "$root/root/.pgpass"
chmod 600 "$root/root/.pgpass"
# 3. the bank on the server, and the SQL of the two groups it prints, run in psql
in_root env HOME=/root myslebor-bank init-server "$server" > "$root/tmp/init-server.txt" || fail "init-server: $(cat "$root/tmp/init-server.txt")"
sed -n '/^$/,$p' "$root/tmp/init-server.txt" > "$root/tmp/roles.sql"
psql_admin -f /tmp/roles.sql >/dev/null || fail "the roles' SQL init-server printed does not run"
# 4. the logins: the room's by its certificate, the teacher's by her password
psql_admin -c "CREATE ROLE class5 LOGIN IN ROLE myslebor_pupils" -c "CREATE ROLE ivanova LOGIN IN ROLE myslebor_teachers" \
  -c "ALTER ROLE ivanova PASSWORD 'ivanova-secret'"
in_root /usr/share/myslebor/classroom-certs.sh /root/classroom-certs school-server class5 >/dev/null || fail "classroom-certs.sh"
cp "$root/root/classroom-certs/server.crt" "$root/root/classroom-certs/server.key" "$root/root/classroom-certs/ca.crt" "$root$conf/"
in_root chown postgres "$conf/server.crt" "$conf/server.key" "$conf/ca.crt"
chmod 600 "$root$conf/server.key" "$root$conf/server.crt"
cat >> "$root$conf/postgresql.conf" <<CONF
ssl_cert_file = '$conf/server.crt'
ssl_key_file = '$conf/server.key'
ssl_ca_file = '$conf/ca.crt'
CONF
sed -i "/^hostssl  myslebor  all  127.0.0.1\/32  scram-sha-256/i hostssl  myslebor  class5  127.0.0.1/32  cert" "$root$conf/pg_hba.conf"
in_root pg_ctlcluster 15 main restart
# each computer of the room: the pupils' group reads the room's key, no one else
in_root addgroup --quiet pupils
in_root adduser --quiet --disabled-password --gecos "" masha
in_root adduser --quiet masha pupils
in_root mkdir -p /etc/myslebor
for f in ca.crt class5.crt class5.key; do cp "$root/root/classroom-certs/$f" "$root/etc/myslebor/"; done
in_root chown root:pupils /etc/myslebor/class5.key
in_root chmod 0640 /etc/myslebor/class5.key
# 5. the questions onto the server
said=$(in_root env HOME=/root myslebor-bank push /usr/share/myslebor/db "$server" 2>&1) || fail "push: $said"
# 6. the room's server.conf in the school folder
room="host=school-server dbname=myslebor user=class5 sslmode=verify-full sslrootcert=/etc/myslebor/ca.crt sslcert=/etc/myslebor/class5.crt sslkey=/etc/myslebor/class5.key"
echo "connection = $room" > "$root/srv/myslebor/server.conf"
echo "banks = /srv/myslebor" > "$root/etc/myslebor.conf"
as masha myslebor-bank check "$room" >/dev/null || fail "a pupil of the room cannot read the server's banks by the room's certificate"
starts masha
as ivan myslebor-bank check "$room" >/dev/null 2>&1 && fail "an account outside the pupils' group used the room's key"
said=$(as masha psql -X "$room" -c "ALTER ROLE class5 PASSWORD 'locked'" 2>&1) || true
as masha myslebor-bank check "$room" >/dev/null || fail "a pupil who changed the room's password locked the room out: $said"
# the teacher, with her password in her own .pgpass
echo "school-server:5432:myslebor:ivanova:ivanova-secret" > "$root/home/anna/.pgpass"
in_root chown anna:anna /home/anna/.pgpass
chmod 600 "$root/home/anna/.pgpass"
as anna myslebor-bank check "host=school-server dbname=myslebor user=ivanova sslmode=require" >/dev/null \
  || fail "the teacher cannot reach the server with her password"
# a new version: upgrade-server, then update brings the shipped questions
said=$(in_root env HOME=/root myslebor-bank upgrade-server "$server" 2>&1) || fail "upgrade-server: $said"
said=$(in_root env HOME=/root myslebor-bank update "$server" 2>&1) || fail "update: $said"
grep -q "добавлено вопросов: 0" <<<"$said" || fail "update on a current server said: $said"
rm "$root/etc/myslebor.conf" "$root/srv/myslebor/server.conf"
in_root pg_ctlcluster 15 main stop
echo "classroom server: made as the technician's guide says, the room plays by its certificate (a changed password locks no one out), the key is the pupils' group's, the teacher signs in by her password, upgrade-server and update run"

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

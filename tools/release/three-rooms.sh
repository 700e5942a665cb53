#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The technician's page for a school of three rooms
# (docs/technician/three-rooms.md), line by line: every command and every
# line of a file this script runs or writes must stand on the page as it is
# written there; only what a person types by hand (a password, adduser's
# questions) and what differs on this machine (the server's address and
# port, the rooms' networks, folders) is put in, each rule below. Then a
# computer of each room plays from the server by its own certificate, its
# key is refused to an account outside the pupils' group with a message
# that names it, and the teacher signs in as herself on each of them.
#   bash tools/release/three-rooms.sh [PROGRAM_DIR]   # a throwaway cluster, the files under a
#                                                     # temporary folder (the test command runs this)
#   bash three-rooms.sh --system PAGE                 # as root on a clean Debian 12 with the
#                                                     # package installed (clean-machine-test.sh)
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ "${1:-}" = --system ]; then
  mode=system; page=${2:?the page}
else
  mode=throwaway
  src=$(cd "$(dirname "$0")/../.." && pwd)
  page=$src/docs/technician/three-rooms.md
  program=$(cd "${1:-$src/build/program}" && pwd)
fi
text=$(sed 's/^[[:space:]]*//' "$page")
on_page() { grep -qxF -- "$1" <<<"$text" || fail "not on the page as this runs it: $1"; }

admin_pw=admin-secret
teacher_pw=ivanova-secret
if [ $mode = throwaway ]; then
  T=$(mktemp -d /tmp/myslebor-rooms.XXXXXX)
  chmod 755 "$T"
  port=$(( ${MYSLEBOR_TEST_PG_PORT:-55432} + 1002 ))
  pg=/usr/lib/postgresql/15/bin
  data=$T/pg/data
  owner() { if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
  mkdir -p "$T/pg" "$T/etc/postgresql-common" "$T/srv" "$T/home"
  [ "$(id -u)" = 0 ] && chown postgres "$T/pg"
  cleanup() { owner "$pg/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true; rm -rf "$T"; }
  trap cleanup EXIT
  owner "$pg/initdb" -D "$data" -A trust -E UTF8 --locale=C.UTF-8 >"$T/pg/initdb.log" 2>&1 || { cat "$T/pg/initdb.log"; fail "initdb"; }
  start_server() {
    owner "$pg/pg_ctl" -D "$data" -o "-k $T/pg -p $port -c fsync=off" -l "$T/pg/log" -w start >/dev/null || { cat "$T/pg/log"; fail "the server does not start"; }
  }
  start_server
  export PGSYSCONFDIR=$T/etc/postgresql-common MYSLEBOR_CONFIG=$T/etc/myslebor.conf PSQLRC=/dev/null
  export PATH="$program:$PATH"
  # what differs here: the server answers on 127.0.0.1 at a port of its own,
  # under the name its certificate has; the folders are under $T
  here() {
    sed -e "s|\"host=school-server |\"host=school-server hostaddr=127.0.0.1 port=$port |g" \
        -e "s|^host=school-server\$|host=school-server\nhostaddr=127.0.0.1\nport=$port|" \
        -e "s|school-server:5432:|school-server:$port:|" \
        -e "s|/etc/postgresql/15/main/|$data/|g" \
        -e "s|/usr/share/myslebor/classroom-certs.sh|bash $src/tools/classroom/classroom-certs.sh|" \
        -e "s|/usr/share/myslebor/db|$program/db|" \
        -e "s|/root/classroom-certs|$T/certs|g" \
        -e "s|/etc/|$T/etc/|g" -e "s|/srv/|$T/srv/|g" <<<"$1"
  }
else
  export PATH=/usr/sbin:/usr/bin:/sbin:/bin
  here() { cat <<<"$1"; }
fi
# on both: the rooms' networks are this machine's, a password is set where a person types it
common() {
  sed -e "s|192\.168\.1[012]\.0/24|127.0.0.1/32|g" \
      -e "s|-c \"\\\\password admin\"|-c \"ALTER ROLE admin PASSWORD '$admin_pw'\"|" \
      -e "s|^\\\\password ivanova\$|ALTER ROLE ivanova PASSWORD '$teacher_pw'|" \
      -e "s|admin:ПАРОЛЬ|admin:$admin_pw|; s|ivanova:ПАРОЛЬ|ivanova:$teacher_pw|" \
      -e "s|listen_addresses = '\*'|listen_addresses = '127.0.0.1'|" <<<"$1"
}
# a home of each person: the administrator (root), the teacher, the pupil
home_of() { if [ $mode = system ]; then [ "$1" = root ] && echo /root || echo "/home/$1"; else mkdir -p "$T/home/$1"; echo "$T/home/$1"; fi; }

# one line of the page, run as it stands there (put in what differs here) by a person
run() { # [--as PERSON] [--in FOLDER] LINE
  local person=root folder=.
  [ "$1" = --as ] && { person=$2; shift 2; }
  [ "$1" = --in ] && { folder=$2; shift 2; }
  local line=$1
  on_page "$line"
  local done_here
  done_here=$(common "$(here "$line")")
  local home; home=$(home_of "$person")
  done_here=${done_here//\~\//$home/}
  echo "+ $line" >&2
  if [ $mode = system ] && [ "$person" != root ]; then
    (cd "$folder" && runuser -u "$person" -- env HOME="$home" bash -c "$done_here") || fail "$line"
  else
    (cd "$folder" && HOME=$home bash -c "$done_here") || fail "$line"
  fi
}
# lines of the page put into a file, as a person
write() { # [--append] [--top] FILE LINE...  (FILE as the page names it)
  local how=new
  [ "$1" = --append ] && { how=append; shift; }
  [ "$1" = --top ] && { how=top; shift; }
  local file; file=$(here "$1"); shift
  local lines=() line
  for line in "$@"; do on_page "$line"; lines+=("$(common "$(here "$line")")"); done
  case $how in
    new) printf '%s\n' "${lines[@]}" > "$file" ;;
    append) printf '%s\n' "${lines[@]}" >> "$file" ;;
    top) { printf '%s\n' "${lines[@]}"; cat "$file"; } > "$file.new" && cat "$file.new" > "$file" && rm "$file.new" ;;
  esac
}
restart() {
  on_page "systemctl restart postgresql"
  echo "+ systemctl restart postgresql"
  if [ $mode = system ]; then pg_ctlcluster 15 main restart
  else owner "$pg/pg_ctl" -D "$data" -m fast -w stop >/dev/null; start_server; fi
}
server='myslebor-bank init-server "host=school-server dbname=myslebor user=admin sslmode=require"'
admin_psql='psql "host=school-server dbname=myslebor user=admin sslmode=require"'
conf=/etc/postgresql/15/main

# --- on the server
if [ $mode = system ]; then
  line="apt-get install postgresql-15 openssl"; on_page "$line"; echo "+ $line"
  apt-get install -y -q postgresql-15 openssl >/dev/null
  pg_ctlcluster 15 main status >/dev/null 2>&1 || pg_ctlcluster 15 main start
  run 'runuser -u postgres -- createdb myslebor'
  run 'runuser -u postgres -- psql -c "CREATE ROLE admin LOGIN SUPERUSER" -c "\password admin"'
else
  on_page "apt-get install postgresql-15 openssl"
  # the cluster's owner by its socket, as runuser -u postgres is on the server
  for line in 'runuser -u postgres -- createdb myslebor' 'runuser -u postgres -- psql -c "CREATE ROLE admin LOGIN SUPERUSER" -c "\password admin"'; do
    on_page "$line"; echo "+ $line" >&2
    said=$(common "${line#runuser -u postgres -- }")
    PGHOST=$T/pg PGPORT=$port PGUSER=postgres bash -c "$said" >/dev/null || fail "$line"
  done
fi
grep -qF "\`listen_addresses = '*'\`" "$page" && grep -qF '`ssl = on`' "$page" || fail "the page no longer says listen_addresses and ssl"
{ common "listen_addresses = '*'"; echo "ssl = on"; } >> "$(here $conf/postgresql.conf)"
if [ $mode = throwaway ]; then  # TLS needs a certificate before the school's own: a passing one
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$data/server.key" -out "$data/server.crt" -days 1 -subj /CN=boot 2>/dev/null
  chmod 600 "$data/server.key"; [ "$(id -u)" = 0 ] && chown postgres "$data/server.key" "$data/server.crt"
  echo "ssl_cert_file = 'server.crt'" >> "$data/postgresql.conf"; echo "ssl_key_file = 'server.key'" >> "$data/postgresql.conf"
fi
write --top $conf/pg_hba.conf \
  "hostssl  myslebor  all  192.168.10.0/24  scram-sha-256" \
  "hostssl  myslebor  all  192.168.11.0/24  scram-sha-256" \
  "hostssl  myslebor  all  192.168.12.0/24  scram-sha-256"
restart
run 'echo "school-server:5432:myslebor:admin:ПАРОЛЬ" >> ~/.pgpass'
run 'chmod 600 ~/.pgpass'
rooms='--room class5 --computers 15 --room class6 --computers 12 --room class7 --computers 10'
run --in "$(home_of root)" "$server $rooms > roles.sql"
[ -s "$(home_of root)/roles.sql" ] || fail "init-server wrote no SQL"
run --in "$(home_of root)" "$admin_psql -v ON_ERROR_STOP=1 -f roles.sql" >/dev/null
# a statement as the administrator, in psql
admin_sql() {
  local c; c=$(here "psql -X -A -t -v ON_ERROR_STOP=1 \"host=school-server dbname=myslebor user=admin sslmode=require\"")
  HOME=$(home_of root) bash -c "$c -c \"\$0\"" "$1"
}
for line in "CREATE ROLE ivanova LOGIN CONNECTION LIMIT 8 IN ROLE myslebor_teachers;" "ALTER ROLE ivanova SET temp_file_limit = '256MB';" '\password ivanova'; do
  on_page "$line"; echo "+ (psql) $line" >&2
  admin_sql "$(common "$line")" >/dev/null || fail "$line"
done
for room in "class5 15" "class6 12" "class7 10"; do
  run "/usr/share/myslebor/classroom-certs.sh /root/classroom-certs school-server --room $room" >/dev/null
done
run "cp /root/classroom-certs/server.crt /root/classroom-certs/server.key /root/classroom-certs/ca.crt $conf/"
if [ $mode = system ]; then
  run "chown postgres $conf/server.crt $conf/server.key $conf/ca.crt"
else
  on_page "chown postgres $conf/server.crt $conf/server.key $conf/ca.crt"
  [ "$(id -u)" = 0 ] && chown postgres "$data/server.crt" "$data/server.key" "$data/ca.crt"
fi
run "chmod 0600 $conf/server.key"
write --append $conf/postgresql.conf \
  "ssl_cert_file = '$conf/server.crt'" "ssl_key_file = '$conf/server.key'" "ssl_ca_file = '$conf/ca.crt'"
write --top $conf/pg_hba.conf \
  "hostssl  myslebor  +myslebor_teachers  192.168.10.0/24  scram-sha-256" \
  "hostssl  myslebor  +myslebor_pupils    192.168.10.0/24  cert" \
  "hostssl  myslebor  +myslebor_teachers  192.168.11.0/24  scram-sha-256" \
  "hostssl  myslebor  +myslebor_pupils    192.168.11.0/24  cert" \
  "hostssl  myslebor  +myslebor_teachers  192.168.12.0/24  scram-sha-256" \
  "hostssl  myslebor  +myslebor_pupils    192.168.12.0/24  cert"
restart
run 'myslebor-bank push /usr/share/myslebor/db "host=school-server dbname=myslebor user=admin sslmode=require"' >/dev/null
echo "server: the bank, the roles of three rooms, the teacher's login, the school's certificates"

# --- on a computer of each room (one machine here, each computer in turn)
on_page "apt-get install ./myslebor_*_amd64.deb"  # the package: installed already
for line in "addgroup teachers" "addgroup pupils" "adduser ivanova" "adduser ivanova teachers" "adduser masha" "adduser masha pupils"; do
  on_page "$line"
  if [ $mode = system ]; then  # adduser asks for a password and a name: none given
    echo "+ $line"
    case $line in
      addgroup*) getent group "${line#addgroup }" >/dev/null || addgroup --quiet "${line#addgroup }" ;;
      "adduser ivanova"|"adduser masha") id "${line#adduser }" >/dev/null 2>&1 || adduser --quiet --disabled-password --gecos "" "${line#adduser }" ;;
      *) adduser --quiet ${line#adduser } ;;
    esac
  fi
done
pupil=masha teacher=ivanova
if [ $mode = throwaway ]; then pupil=pupil-here; mkdir -p "$T/etc"; fi
if [ $mode = system ]; then
  run 'myslebor-bank init-folder /srv/myslebor --group teachers' >/dev/null
else  # no group teachers on this machine: the folder as init-folder makes it, by hand
  on_page 'myslebor-bank init-folder /srv/myslebor --group teachers'
  mkdir -p "$(here /srv/myslebor)"; cp "$program"/db/db?.sqlite "$(here /srv/myslebor)/"
fi
run 'echo "banks = /srv/myslebor" >> /etc/myslebor.conf'
certs=$(here /root/classroom-certs)
for computer in class5_15 class6_06 class7_01; do
  at() { sed "s/class6_06/$computer/g" <<<"$1"; }
  on_page "cp ca.crt class6_06.crt class6_06.key /etc/myslebor/"
  run 'mkdir -p /etc/myslebor'
  line="cp ca.crt class6_06.crt class6_06.key /etc/myslebor/"; echo "+ $(at "$line")" >&2
  (cd "$certs" && bash -c "$(here "$(at "$line")")") || fail "$line"
  if [ $mode = system ]; then
    line="chown root:pupils /etc/myslebor/class6_06.key"; on_page "$line"; echo "+ $(at "$line")"; bash -c "$(at "$line")"
    line="chmod 0640 /etc/myslebor/class6_06.key"; on_page "$line"; echo "+ $(at "$line")"; bash -c "$(at "$line")"
  else
    on_page "chown root:pupils /etc/myslebor/class6_06.key"; on_page "chmod 0640 /etc/myslebor/class6_06.key"
    chmod 0600 "$(here /etc/myslebor)/$computer.key"  # no group pupils here: the key is the owner's alone
  fi
  service=()
  for line in "[myslebor]" "host=school-server" "dbname=myslebor" "user=class6_06" "sslmode=verify-full" "sslrootcert=/etc/myslebor/ca.crt" \
              "sslcert=/etc/myslebor/class6_06.crt" "sslkey=/etc/myslebor/class6_06.key"; do
    on_page "$line"; service+=("$(at "$line")")
  done
  printf '%s\n' "${service[@]}" | while read -r l; do here "$l"; done > "$(here /etc/postgresql-common/pg_service.conf)"
  run 'echo "connection = service=myslebor" > /srv/myslebor/server.conf'
  # the pupil: the computer's login, the server's banks
  if [ $mode = system ]; then pupil_run() { runuser -u $pupil -- env HOME=/home/$pupil "$@"; }; else pupil_run() { HOME=$(home_of $pupil) "$@"; }; fi
  who=$(pupil_run psql -X -A -t service=myslebor -c 'select current_user') || fail "a pupil of $computer cannot sign in: $who"
  on_page "psql service=myslebor -c 'select current_user'"
  [ "$who" = "$computer" ] || fail "a pupil of $computer signs in as $who"
  # a pupil who changes the computer's password locks no one out: it signs in by its certificate
  pupil_run psql -X -q service=myslebor -c "ALTER ROLE $computer PASSWORD 'locked'" >/dev/null 2>&1 || true
  who=$(pupil_run psql -X -A -t service=myslebor -c 'select current_user') || fail "a changed password locked $computer out: $who"
  line="myslebor-bank check service=myslebor"; on_page "$line"
  pupil_run myslebor-bank check service=myslebor >/dev/null || fail "the pupil's check of the server's bank on $computer"
  # the teacher: her own service and password in her home, as herself
  thome=$(home_of $teacher)
  write "$thome/.pg_service.conf" "[myslebor]" "host=school-server" "dbname=myslebor" "user=ivanova" "sslmode=verify-full" "sslrootcert=/etc/myslebor/ca.crt"
  rm -f "$thome/.pgpass"
  if [ $mode = system ]; then chown $teacher: "$thome/.pg_service.conf"; fi
  run --as $teacher 'echo "school-server:5432:myslebor:ivanova:ПАРОЛЬ" >> ~/.pgpass'
  run --as $teacher 'chmod 600 ~/.pgpass ~/.pg_service.conf'
  if [ $mode = system ]; then teacher_run() { runuser -u $teacher -- env HOME=/home/$teacher "$@"; }; else teacher_run() { HOME=$thome "$@"; }; fi
  who=$(teacher_run psql -X -A -t service=myslebor -c 'select current_user') || fail "the teacher cannot sign in on $computer: $who"
  [ "$who" = ivanova ] || fail "the teacher signs in on $computer as $who"
  # without her own service, an account outside the pupils' group is told the key is not for it
  outsider=""
  if [ $mode = system ]; then outsider="runuser -u $teacher -- env HOME=/nonexistent"
  elif [ "$(id -u)" = 0 ] && runuser -u nobody -- test -x "$program/myslebor-bank"; then outsider="runuser -u nobody -- env HOME=/nonexistent PGSYSCONFDIR=$PGSYSCONFDIR MYSLEBOR_CONFIG=$MYSLEBOR_CONFIG"; fi
  if [ -n "$outsider" ]; then
    said=$($outsider myslebor-bank check service=myslebor 2>&1) && fail "an account outside the pupils' group read the server with $computer's key"
    grep -q "$computer.key недоступен этой учётной записи" <<<"$said" || fail "an outsider with $computer's key was told: $said"
    grep -q "~/.pg_service.conf" <<<"$said" || fail "the outsider is not told where a teacher's own service goes: $said"
  else
    echo "(no account here to try the key from outside the pupils' group: the clean-machine test does)"
  fi
  echo "$computer: the pupil plays as $computer, the teacher signs in as ivanova, the key is not for others"
done

# --- a new version: the same rooms again, every line of the SQL passes
run --in "$(home_of root)" "myslebor-bank upgrade-server \"host=school-server dbname=myslebor user=admin sslmode=require\" $rooms > roles.sql"
run --in "$(home_of root)" "$admin_psql -v ON_ERROR_STOP=1 -f roles.sql" >/dev/null
run 'myslebor-bank update "host=school-server dbname=myslebor user=admin sslmode=require"' >/dev/null
count=$(admin_sql "select count(*) from pg_roles where rolname ~ '^class[567]_[0-9][0-9]\$'")
[ "$count" = 37 ] || fail "the three rooms have $count logins, not 37"
echo "three rooms: every line run as the page has it, 37 computers' logins, a computer of each room played, the teacher on each as herself, the SQL run again after upgrade-server"

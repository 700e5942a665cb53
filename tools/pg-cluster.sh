#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A throwaway PostgreSQL 15 cluster for tests and benchmarks: a Unix socket in
# its own folder, no TCP port (MYSLEBOR_PG_MAX_CONNECTIONS: its max_connections,
# default 200).
#   eval "$(bash tools/pg-cluster.sh start)"   # sets MYSLEBOR_TEST_PG and MYSLEBOR_TEST_PG_DIR
#   bash tools/pg-cluster.sh stop DIR          # stops it and removes the folder
#   bash tools/pg-cluster.sh halt DIR | resume DIR   # stops and starts it again (fault tests)
#   bash tools/pg-cluster.sh require-password DIR ROLE   # that login must give its password
#   bash tools/pg-cluster.sh tls DIR CERTS ROLE   # TLS on 127.0.0.1 too; that login signs in by its
#                                                 # certificate (made by tools/classroom/classroom-certs.sh into CERTS)
#   eval "$(bash tools/pg-cluster.sh pooler DIR)"   # PgBouncer in transaction mode before it, on its own socket
#                                                   # in DIR (port PORT+1); sets MYSLEBOR_TEST_POOLER
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
port=${MYSLEBOR_TEST_PG_PORT:-55432}
as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "${1:-}" in
  start)
    [ -x "$bin/initdb" ] || { echo "PostgreSQL 15 is not installed (Debian package postgresql-15)" >&2; exit 1; }
    dir=$(mktemp -d /tmp/myslebor-pg.XXXXXX)
    chmod 755 "$dir"
    [ "$(id -u)" = 0 ] && chown postgres "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$dir/data" -o "-k $dir -p $port -c listen_addresses='' -c max_connections=${MYSLEBOR_PG_MAX_CONNECTIONS:-200} -c fsync=off" \
      -l "$dir/log" -w start >/dev/null || { cat "$dir/log" >&2; exit 1; }
    user=$( [ "$(id -u)" = 0 ] && echo postgres || id -un )
    echo "export MYSLEBOR_TEST_PG='host=$dir port=$port user=$user dbname=postgres'"
    echo "export MYSLEBOR_TEST_PG_DIR='$dir'"
    ;;
  require-password)
    # a login that must give a password (the fault tests): first in pg_hba.conf
    dir=${2:?the cluster folder}; role=${3:?the role}
    hba="$dir/data/pg_hba.conf"
    grep -q "^local all $role scram-sha-256" "$hba" || sed -i "1i local all $role scram-sha-256" "$hba"
    as_owner "$bin/pg_ctl" -D "$dir/data" reload >/dev/null
    # the pooler before it asks for the password too (and passes the proof on)
    if [ -f "$dir/pgbouncer.pid" ]; then
      hba="$dir/pgbouncer-hba.conf"
      grep -q "^local all $role scram-sha-256" "$hba" || sed -i "1i local all $role scram-sha-256" "$hba"
      kill -HUP "$(cat "$dir/pgbouncer.pid")"
      sleep 0.3
    fi
    ;;
  tls)
    dir=${2:?the cluster folder}; certs=${3:?the certificates folder}; role=${4:?the role}
    for f in ca.crt server.crt server.key; do cp "$certs/$f" "$dir/data/$f"; done
    chmod 600 "$dir/data/server.key"
    [ "$(id -u)" = 0 ] && chown postgres "$dir/data/ca.crt" "$dir/data/server.crt" "$dir/data/server.key"
    hba="$dir/data/pg_hba.conf"
    grep -q "^hostssl all $role 127.0.0.1/32 cert" "$hba" || sed -i "1i hostssl all $role 127.0.0.1/32 cert" "$hba"
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    as_owner "$bin/pg_ctl" -D "$dir/data" -o "-k $dir -p $port -c listen_addresses='127.0.0.1' -c max_connections=200 -c fsync=off -c ssl=on -c ssl_ca_file=ca.crt" \
      -l "$dir/log" -w start >/dev/null
    ;;
  pooler)
    # PgBouncer (Debian pgbouncer) in transaction pooling mode: every database of
    # the cluster under its own name, every login as itself (trust, as the
    # cluster's own sockets, unless require-password says otherwise; the logins
    # and their passwords' secrets looked up by the administrator's), a Unix socket only
    dir=${2:?the cluster folder}
    [ -x /usr/sbin/pgbouncer ] || { echo "PgBouncer is not installed (Debian package pgbouncer)" >&2; exit 1; }
    pport=$((port + 1))
    user=$( [ "$(id -u)" = 0 ] && echo postgres || id -un )
    cat >"$dir/pgbouncer.ini" <<INI
[databases]
* = host=$dir port=$port
[pgbouncer]
listen_addr =
listen_port = $pport
unix_socket_dir = $dir
auth_type = hba
auth_hba_file = $dir/pgbouncer-hba.conf
auth_file = $dir/pgbouncer-users.txt
auth_user = $user
pool_mode = transaction
max_client_conn = 900
default_pool_size = ${MYSLEBOR_POOL_SIZE:-20}
server_idle_timeout = 10
server_login_retry = 1
ignore_startup_parameters = extra_float_digits, options
server_reset_query =
logfile = $dir/pgbouncer.log
pidfile = $dir/pgbouncer.pid
INI
    : >"$dir/pgbouncer-users.txt"
    echo "local all all trust" >"$dir/pgbouncer-hba.conf"
    [ "$(id -u)" = 0 ] && chown postgres "$dir/pgbouncer.ini" "$dir/pgbouncer-users.txt" "$dir/pgbouncer-hba.conf"
    as_owner /usr/sbin/pgbouncer -d "$dir/pgbouncer.ini" >/dev/null || { cat "$dir/pgbouncer.log" >&2; exit 1; }
    for _ in $(seq 50); do [ -S "$dir/.s.PGSQL.$pport" ] && break; sleep 0.1; done
    echo "export MYSLEBOR_TEST_POOLER='host=$dir port=$pport user=$user dbname=postgres'"
    ;;
  halt)
    dir=${2:?the cluster folder}
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  resume)
    dir=${2:?the cluster folder}
    as_owner "$bin/pg_ctl" -D "$dir/data" -o "-k $dir -p $port -c listen_addresses='' -c max_connections=200 -c fsync=off" \
      -l "$dir/log" -w start >/dev/null
    ;;
  stop)
    dir=${2:?the cluster folder}
    [ -f "$dir/pgbouncer.pid" ] && kill "$(cat "$dir/pgbouncer.pid")" 2>/dev/null || true
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start | stop DIR" >&2; exit 2 ;;
esac

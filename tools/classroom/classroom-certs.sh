#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Certificates for a classroom server whose logins sign in with a
# certificate instead of a password (pg_hba.conf: "cert"), so that a pupil who
# changes a login's password locks nobody out:
#   bash tools/classroom/classroom-certs.sh OUT_DIR SERVER_NAME LOGIN...
#   bash tools/classroom/classroom-certs.sh OUT_DIR SERVER_NAME --room ROOM N
# The second form makes the logins of a room of N computers, ROOM_01 .. ROOM_NN,
# as "myslebor-bank init-server --room ROOM --computers N" prints them.
# OUT_DIR gets ca.crt and ca.key (keep ca.key off the classroom's computers),
# server.crt and server.key for the server (its name as the computers reach
# it), and LOGIN.crt and LOGIN.key for each login (its name in the certificate):
# each computer gets ca.crt and its own pair only.
set -euo pipefail
out=${1:?the folder for the certificates}; server=${2:?the name of the server}; shift 2
if [ "${1:-}" = --room ]; then
  room=${2:?the name of the room}; count=${3:?the number of computers}
  [[ $room =~ ^[a-z][a-z0-9_]{0,40}$ ]] || { echo "a room's name: small Latin letters, digits and _" >&2; exit 2; }
  [[ $count =~ ^[0-9]+$ ]] && [ "$count" -ge 1 ] && [ "$count" -le 99 ] || { echo "from 1 to 99 computers" >&2; exit 2; }
  set --
  for i in $(seq 1 "$count"); do set -- "$@" "$(printf '%s_%02d' "$room" "$i")"; done
fi
[ $# -gt 0 ] || { echo "name at least one login" >&2; exit 2; }
for login in "$@"; do
  [[ $login =~ ^[A-Za-z0-9_][A-Za-z0-9_.-]*$ ]] || { echo "not a login's name: $login" >&2; exit 2; }
done
mkdir -p "$out"; chmod 700 "$out"
cd "$out"
days=3650
[ -f ca.key ] || openssl req -x509 -newkey rsa:3072 -nodes -keyout ca.key -out ca.crt -days $days -subj "/CN=myslebor classroom CA" 2>/dev/null
sign() { # name subject extension
  openssl req -new -newkey rsa:3072 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=$2" 2>/dev/null
  printf '%s\n' "${3:-basicConstraints=CA:FALSE}" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA ca.crt -CAkey ca.key -CAcreateserial -out "$1.crt" -days $days -extfile "$1.ext" 2>/dev/null
  rm -f "$1.csr" "$1.ext"
  chmod 600 "$1.key"
}
sign server "$server" "subjectAltName=DNS:$server"
for login in "$@"; do
  sign "$login" "$login"
done
echo "$out: ca.crt, server.crt/.key and a certificate for: $*"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The menu entry and the AppStream file as Debian and software centres read
# them: desktop-file-validate says nothing, appstreamcli validate --pedantic
# nothing but its note that a Cyrillic capital does not start the summary or
# a description (it knows Latin capitals only). Says what is wrong, exit 1.
#   bash tools/release/validate-metadata.sh FILE.desktop|FILE.metainfo.xml ...
set -euo pipefail
for f in "$@"; do
  case "$f" in
    *.desktop)
      said=$(desktop-file-validate "$f" 2>&1) || { echo "desktop-file-validate $f: $said"; exit 1; } ;;
    *)
      said=$(appstreamcli validate --pedantic --no-net "$f" 2>&1) || { echo "appstreamcli $f: $said"; exit 1; }
      said=$(grep -E '^[EWIP]: ' <<<"$said" | grep -vE '^I: [^ ]+ (summary|description)-first-word-not-capitalized$' || true) ;;
  esac
  [ -z "$said" ] || { echo "$f: $said"; exit 1; }
done

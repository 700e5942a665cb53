#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The install, checked fast (a CTest): install into a staging folder, files
# in their places, validators clean, and the staged program run from a moved
# copy of the tree by an account with an empty home.
#   bash tests/checks/install-check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
root="$work/stage/usr"
for f in bin/myslebor bin/myslebor-bank \
         share/myslebor/help/rules.rtf share/myslebor/help/help1lev.rtf share/myslebor/fon1024.jpg \
         share/myslebor/fon800.jpg share/myslebor/fon.jpg \
         share/myslebor/db/db1.sqlite share/myslebor/db/db4.sqlite share/myslebor/classroom-certs.sh \
         share/applications/ru.myslebor.myslebor.desktop share/metainfo/ru.myslebor.myslebor.metainfo.xml \
         share/icons/hicolor/scalable/apps/myslebor.svg share/icons/hicolor/16x16/apps/myslebor.png \
         share/icons/hicolor/256x256/apps/myslebor.png \
         share/man/man1/myslebor.1.gz share/man/man1/myslebor-bank.1.gz \
         share/man/ru/man1/myslebor.1.gz share/man/ru/man1/myslebor-bank.1.gz \
         share/doc/myslebor/copyright share/doc/myslebor/examples/myslebor.conf \
         share/doc/myslebor/teacher/README.md share/doc/myslebor/teacher/editor.md \
         share/doc/myslebor/technician/README.md share/doc/myslebor/technician/server.md; do
  [ -f "$root/$f" ] || fail "not installed: $f"
done
[ -x "$root/share/myslebor/classroom-certs.sh" ] || fail "classroom-certs.sh is installed without its execute bit"
said=$(bash "$src/tools/release/validate-metadata.sh" "$root/share/applications/ru.myslebor.myslebor.desktop" \
        "$root/share/metainfo/ru.myslebor.myslebor.metainfo.xml") || fail "$said"
# the id and the launcher before 1.1 are followed to the new ones: software
# centres by AppStream, pinned launchers by the desktop entry
python3 - "$root/share/metainfo/ru.myslebor.myslebor.metainfo.xml" <<'PY' || fail "AppStream does not provide the old id ru.myslebor.Myslebor"
import sys, xml.etree.ElementTree as E
c = E.parse(sys.argv[1]).getroot()
sys.exit(0 if [i.text for i in c.findall("provides/id")] == ["ru.myslebor.Myslebor"] else 1)
PY
grep -qx 'X-Flatpak-RenamedFrom=ru.myslebor.Myslebor.desktop;' "$root/share/applications/ru.myslebor.myslebor.desktop" \
  || fail "the menu entry does not name the launcher it replaces"
grep -q "<url\|<screenshot" "$root/share/metainfo/ru.myslebor.myslebor.metainfo.xml" && fail "a web address named without a home page"
# with a home page: its address, the help's and the screenshots beside it
cmake -DTEMPLATE="$src/assets/install/ru.myslebor.myslebor.metainfo.xml.in" -DOUTPUT="$work/linked.metainfo.xml" \
      -DHOMEPAGE=https://school.example.org/myslebor -P "$src/assets/install/metainfo.cmake"
said=$(bash "$src/tools/release/validate-metadata.sh" "$work/linked.metainfo.xml") || fail "$said"
[ "$(grep -c '<image type="source" width="1280" height="720">https://school.example.org/myslebor/screenshots/' "$work/linked.metainfo.xml")" = 6 ] \
  || fail "the screenshots beside the home page"
cmake -DTEMPLATE="$src/assets/install/ru.myslebor.myslebor.metainfo.xml.in" -DOUTPUT="$work/bad.metainfo.xml" \
      -DHOMEPAGE="http://school/<x>" -P "$src/assets/install/metainfo.cmake" >/dev/null 2>&1 && fail "a home page that is no https:// address taken"
# the version the program says is the package's and the newest release's
version=$("$root/bin/myslebor" --version | cut -d' ' -f2)
[ "$version" = "$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)" ] || fail "myslebor $version, but debian/changelog says otherwise"
grep -q "<release version=\"$version\" date=\"$(date -u -d "$(dpkg-parsechangelog -l "$src/debian/changelog" -S Date)" +%F)\"" \
  "$root/share/metainfo/ru.myslebor.myslebor.metainfo.xml" || fail "AppStream's newest release is not $version of the changelog's date"

# the shipped banks are the same bytes when built again (a package built
# twice is the same package)
"$root/bin/myslebor-bank" build "$src/assets/bank" "$work/again" --shipped >/dev/null 2>&1 || fail "the banks could not be built again"
for n in 1 2 3 4; do
  cmp -s "$work/again/db$n.sqlite" "$root/share/myslebor/db/db$n.sqlite" || fail "db$n.sqlite built again is not the same file"
done

# the tree moved elsewhere (a staging folder) still finds what it reads
mv "$work/stage" "$work/moved"
root="$work/moved/usr"
home="$work/home"
mkdir -p "$home"
"$root/bin/myslebor" --version | grep -q "^myslebor " || fail "myslebor --version"
help=$("$root/bin/myslebor-bank" --help)
grep -q "^  check CONNINFO" <<<"$help" || fail "myslebor-bank --help"
where=$(HOME="$home" MYSLEBOR_CONFIG="$work/none.conf" "$root/bin/myslebor-bank" where)
grep -q "$root/share/myslebor/ (папка данных установленной программы)" <<<"$where" || fail "data folder: $where"
grep -q "$home/.local/share/myslebor/db/ (папка данных пользователя)" <<<"$where" || fail "banks folder: $where"

# the first start of the program fills the user's banks from the shipped ones
rt="$work/runtime"; mkdir -m 700 "$rt"
HOME="$home" MYSLEBOR_CONFIG="$work/none.conf" XDG_RUNTIME_DIR="$rt" QT_QPA_PLATFORM=offscreen \
  MYSLEBOR_STARTUP_PROBE="$work/probe" "$root/bin/myslebor" 2>/dev/null || fail "the installed program did not start"
[ -s "$work/probe" ] || fail "the installed program did not come up"
for n in 1 2 3 4; do
  cmp -s "$home/.local/share/myslebor/db/db$n.sqlite" "$root/share/myslebor/db/db$n.sqlite" || fail "user bank db$n not filled"
done
HOME="$home" MYSLEBOR_CONFIG="$work/none.conf" "$root/bin/myslebor-bank" check >/dev/null 2>&1 || fail "user banks unsound"

# a user of the first release: the first start of this one brings in the new
# questions and gives the old puzzles their steps; the bank tool does the same
# for a folder, and a second time finds nothing to do
old="$work/old-home"
mkdir -p "$old/.local/share/myslebor/db"
for n in 1 2 3 4; do
  gzip -dc "$src/tests/fixtures/shipped/1.0-1/db$n.sqlite.gz" >"$old/.local/share/myslebor/db/db$n.sqlite"
done
HOME="$old" MYSLEBOR_CONFIG="$work/none.conf" "$root/bin/myslebor-bank" explain 2 55 >/dev/null 2>&1 && fail "the first release's bank has 55 puzzles"
HOME="$old" MYSLEBOR_CONFIG="$work/none.conf" XDG_RUNTIME_DIR="$rt" QT_QPA_PLATFORM=offscreen \
  MYSLEBOR_STARTUP_PROBE="$work/probe-old" "$root/bin/myslebor" 2>/dev/null || fail "the program did not start on old banks"
for puzzle in "2 1" "2 55" "3 30" "4 42"; do
  said=$(HOME="$old" MYSLEBOR_CONFIG="$work/none.conf" "$root/bin/myslebor-bank" explain $puzzle 2>&1) \
    || fail "after the first start, explain $puzzle: $said"
done
mkdir -p "$work/old-folder"
for n in 1 2 3 4; do gzip -dc "$src/tests/fixtures/shipped/1.0-1/db$n.sqlite.gz" >"$work/old-folder/db$n.sqlite"; done
said=$("$root/bin/myslebor-bank" update "$work/old-folder" 2>&1) || fail "update: $said"
grep -q "В банки добавлены новые вопросы: уровень 1 — 180, уровень 2 — 30, уровень 3 — 15, Прозорлин — 58." <<<"$said" || fail "update said: $said"
said=$("$root/bin/myslebor-bank" update "$work/old-folder" 2>&1) || fail "update again: $said"
[ "$(grep -c 'добавлено вопросов: 0, обновлено: 0' <<<"$said")" = 4 ] || fail "update again said: $said"

# a school-wide folder named in the configuration file
mkdir -p "$work/school"
echo "banks = $work/school" > "$work/school.conf"
where=$(HOME="$home" MYSLEBOR_CONFIG="$work/school.conf" "$root/bin/myslebor-bank" where)
grep -q "$work/school/ (общая папка школы из $work/school.conf)" <<<"$where" || fail "school folder: $where"
# the installed example, as shipped, names no folder; with its banks line
# uncommented it names the school's
example="$root/share/doc/myslebor/examples/myslebor.conf"
where=$(HOME="$home" MYSLEBOR_CONFIG="$example" "$root/bin/myslebor-bank" where)
grep -q "$home/.local/share/myslebor/db/ (папка данных пользователя)" <<<"$where" || fail "the example names a folder: $where"
sed "s|^#banks = .*|banks = $work/school|" "$example" > "$work/example.conf"
where=$(HOME="$home" MYSLEBOR_CONFIG="$work/example.conf" "$root/bin/myslebor-bank" where)
grep -q "$work/school/ (общая папка школы из $work/example.conf)" <<<"$where" || fail "the example's banks line: $where"
echo "install: files, validators, AppStream with and without a home page, versions, banks built again the same, moved tree, first start, the first release's banks brought up by the first start and by update, school folder, the example settings"
echo "1 passed, 0 failed"

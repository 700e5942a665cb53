#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screenshots a software centre shows (AppStream), made by the screenshot
# tool at 1280 x 720 into OUT_DIR: menu.png, level2.png, level4.png,
# training.png, editor.png, results.png. They go beside the project's home
# page, where a build with -DMYSLEBOR_HOMEPAGE=URL names them in its AppStream
# file (URL/screenshots/NAME.png).
#   bash tools/pictures/appstream-shots.sh OUT_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "$1")
mkdir -p "$out"
size=1280x720
# the results screen names the account's player: a teacher's, in a home of
# its own (not the builder's saved name)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/myslebor"
printf '[player]\nname=Ольга Петровна\n' > "$home/.config/myslebor/myslebor.conf"
shot() { HOME="$home" bash tools/pictures/shots.sh "$size" "$1" "$out/$2.png"; }
shot main menu
shot "level2:fixed,count=3,start,plus1=0.0,hint" level2
shot "level4:fixed,count=5,start" level4
shot "training:step=3,hint" training
shot "editor:level=1,question=Какое слово лишнее?,variant=Яблоко,variant=Груша,variant=Морковь,variant=Слива,pick=2" editor
shot "results:games=600,players=12,view=players,row=1" results
ls -l "$out"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders screens to PNG files at a given screen size, headless:
#   bash tools/pictures/shots.sh 1024x768 main|help7|help8|help9|about|welcome OUT.png
# SCALE=2 bash tools/pictures/shots.sh 1920x1080 ...   a high-density screen: 1920 x 1080
# device pixels at a scale factor of 2 (960 x 540 logical pixels)
set -euo pipefail
cd "$(dirname "$0")/../.."
size=$1; w=${size%x*}; h=${size#*x}
scale=${SCALE:-1}
cfg=$(mktemp --suffix=.json)
echo "{\"screens\":[{\"name\":\"S1\",\"x\":0,\"y\":0,\"width\":$w,\"height\":$h,\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}" > "$cfg"
cmake --build build --target shots program-folder >/dev/null
export XDG_RUNTIME_DIR=$(mktemp -d); chmod 700 "$XDG_RUNTIME_DIR"
shift
QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM="offscreen:configfile=$cfg" build/tools/shots "$((w / scale))x$((h / scale))" "$@" 2>/dev/null

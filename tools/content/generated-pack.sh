#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the shipped bank's generated grid puzzles again: the hand-written
# questions of each level are kept (25 of Level 2, 15 of Level 3, 32 of
# Прозорлин), the rest replaced by puzzles of the generator, the themes
# taken in turn. LEVELS (default "2 3") names the levels made again;
# Прозорлин's (4) holds more than its tables since its tasks came
# (tools/content/task-pack.sh), so it is made again only when asked.
#   [LEVELS="2 3"] bash tools/content/generated-pack.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=${1:-build}/program/myslebor-bank
src=assets/bank
levels=${LEVELS:-2 3}
python3 - "$src" $levels <<'PY'
import json, sys
src = sys.argv[1]
for level, keep in ((2, 25), (3, 15), (4, 32)):
    if str(level) not in sys.argv[2:]:
        continue
    path = f"{src}/level{level}.json"
    d = json.load(open(path, encoding="utf-8"))
    d["questions"] = d["questions"][:keep]
    json.dump(d, open(path, "w", encoding="utf-8"), ensure_ascii=False, indent=4)
    path = f"{src}/clues/level{level}.json"
    c = json.load(open(path, encoding="utf-8"))
    c["clues"] = {k: v for k, v in c["clues"].items() if int(k) <= keep}
    json.dump(c, open(path, "w", encoding="utf-8"), ensure_ascii=False, indent=4)
PY
mapfile -t themes < <(python3 -c 'import json,sys; print("\n".join(json.load(open(sys.argv[1]))["themes"]))' "$src/themes.json")
turn=0
seed=2026
# level size difficulty count
while read -r level size difficulty count; do
    [[ " $levels " == *" $level "* ]] || continue
    for ((i = 0; i < count; i++)); do
        seed=$((seed + 1))
        # the next theme in turn that makes such a puzzle (a hard 5 x 5 grid needs an order)
        until theme=${themes[turn % ${#themes[@]}]}; turn=$((turn + 1))
            "$tool" generate --level "$level" --size "$size" --count 1 --difficulty "$difficulty" --theme "$theme" --seed "$seed" "$src" >/dev/null 2>&1
        do :; done
    done
done <<'PLAN'
2 3 лёгкая 5
2 4 лёгкая 5
2 4 средняя 5
2 5 средняя 5
2 4 сложная 5
2 5 сложная 5
3 3 лёгкая 5
3 4 средняя 5
3 4 сложная 5
4 3 лёгкая 4
4 4 средняя 3
4 4 сложная 3
PLAN
# the clue files in the form the bank tool writes them
"$tool" build "$src" "$(mktemp -d)" >/dev/null
echo "Пакет задач составлен заново в $src"

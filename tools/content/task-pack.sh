#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the shipped bank's pack of tasks beyond the grids again: the
# hand-written questions of Level 1 and Прозорлин are kept (42 each, with
# their explanations), the tasks after them replaced by tasks of every kind
# and difficulty with their hints and explanations: on Level 1 five of each,
# on Прозорлин one of each («сложная»: two).
#   bash tools/content/task-pack.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=${1:-build}/program/myslebor-bank
src=assets/bank
python3 - "$src" <<'PY'
import json, sys
src = sys.argv[1]
keep = 42
def write(path, d):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(d, ensure_ascii=False, indent=4) + "\n")
for level in (1, 4):
    path = f"{src}/level{level}.json"
    d = json.load(open(path, encoding="utf-8"))
    if len(d["questions"]) > keep:
        d["questions"] = d["questions"][:keep]
        write(path, d)
path = f"{src}/explanations.json"
e = json.load(open(path, encoding="utf-8"))
if any(x["number"] > keep for level in ("1", "4") for x in e["levels"].get(level, [])):
    for level in ("1", "4"):
        e["levels"][level] = [x for x in e["levels"].get(level, []) if x["number"] <= keep]
    write(path, e)
PY
mapfile -t kinds < <("$tool" generate --kinds | sed 's/ —.*//')
seed=4000
for kind in "${kinds[@]}"; do
    for difficulty in лёгкая средняя сложная; do
        seed=$((seed + 1))
        "$tool" generate --level 1 --kind "$kind" --count 5 --difficulty "$difficulty" --seed "$seed" "$src" >/dev/null
        count=1; [ "$difficulty" = сложная ] && count=2
        "$tool" generate --level 4 --kind "$kind" --count "$count" --difficulty "$difficulty" --seed $((seed + 1000)) "$src" >/dev/null
    done
done
python3 tools/content/fit-level4.py "$src/level4.json" "$src/explanations.json" >/dev/null
echo "Задачи уровня 1 и «Прозорлина» составлены заново в $src"

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every Russian text a child or a teacher reads, through hunspell (ru_RU):
the strings of the screens, messages and menus (C++ string literals), the
help sources, the teacher's and the technician's guides (docs/teacher,
docs/technician), the example /etc/myslebor.conf and the question banks;
given the bank tool and a folder of built banks (spelling.py TOOL DB_DIR),
also the key of every grid puzzle as `explain` tells it. Words in tests/checks/spelling-allow.txt (names,
abbreviations) pass. Prints each unknown word with where it stands."""
import json
import pathlib
import re
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parents[2]
cyrillic = re.compile(r"[А-Яа-яЁё]")
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
word = re.compile(r"[А-Яа-яЁё]+(?:-[А-Яа-яЁё]+)*")

texts = []  # (where, text)
for folder in ("toolkit", "puzzle", "bank", "record", "screen", "levels", "editor", "shell", "app"):
    for path in sorted((root / folder).rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if line.lstrip().startswith("//"):
                continue
            code = line.split("//")[0] if '"' not in line else line
            for m in literal.finditer(code):
                text = m.group(1).replace("\\n", " ").replace('\\"', '"')
                if cyrillic.search(text):
                    texts.append((f"{path.relative_to(root)}:{number}", text))
# the help sources, the teacher's and the technician's guides, the example settings
for path in sorted((root / "assets/help/src").glob("*.txt")) + sorted(
        p for guide in ("teacher", "technician") for p in (root / "docs" / guide).glob("*.md")) + [
        root / "assets/install/myslebor.conf"]:
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        texts.append((f"{path.relative_to(root)}:{number}", line))


def strings(value, where):
    if isinstance(value, str):
        yield where, value
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from strings(v, f"{where}[{i}]")
    elif isinstance(value, dict):
        for k, v in value.items():
            yield from strings(v, f"{where}.{k}")


for path in sorted((root / "assets/bank").glob("level*.json")) + [root / "assets/bank/words.json", root / "assets/bank/explanations.json"]:
    texts.extend(strings(json.loads(path.read_text(encoding="utf-8")), path.name))

# the keys of the grid puzzles, as a teacher reads them aloud
if len(sys.argv) == 3:
    tool, banks = sys.argv[1], sys.argv[2]
    for level in (2, 3, 4):
        count = len(json.loads((root / f"assets/bank/level{level}.json").read_text(encoding="utf-8"))["questions"])
        for number in range(1, count + 1):
            out = subprocess.run([tool, "explain", str(level), str(number), banks], capture_output=True, text=True).stdout
            for n, line in enumerate(out.splitlines(), 1):
                texts.append((f"explain {level} {number}, line {n}", line))

allowed = set()
for line in (root / "tests/checks/spelling-allow.txt").read_text(encoding="utf-8").splitlines():
    line = line.split("#")[0].strip()
    if line:
        allowed.add(line)

words = {}
for where, text in texts:
    for w in word.findall(text):
        words.setdefault(w, where)
unknown = subprocess.run(["hunspell", "-d", "ru_RU", "-l"], input="\n".join(words), capture_output=True,
                         text=True, check=True).stdout.split()
bad = sorted({w for w in unknown if w not in allowed and cyrillic.search(w) and len(w) > 1})
for w in bad:
    print(f"{words.get(w, '?')}: {w}")
print(f"spelling: {len(words)} words from {len(texts)} texts, {len(bad)} unknown")
print(f"{len(words) - len(bad)} passed, {len(bad)} failed")
sys.exit(1 if bad else 0)

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Прозорлин's question box shows six lines at 1024 x 768: a task told in more
# (its opening, one line a condition, its question) has its two shortest
# neighbouring conditions told on one line until it fits; the hint and
# explanation written for it follow its new text.
#   python3 tools/content/fit-level4.py assets/bank/level4.json assets/bank/explanations.json
import hashlib
import json
import sys

LINES = 6

path, explained = sys.argv[1], sys.argv[2]
with open(path, encoding="utf-8") as f:
    bank = json.load(f)
with open(explained, encoding="utf-8") as f:
    explanations = json.load(f)
told = {}
changed = 0
for number, question in enumerate(bank["questions"], start=1):
    lines = question.get("vopr")
    if not isinstance(lines, list) or len(lines) <= LINES:
        continue
    while len(lines) > LINES and len(lines) > 3:
        # the conditions lie between the opening and the question
        pairs = range(1, len(lines) - 2)
        i = min(pairs, key=lambda k: len(lines[k]) + len(lines[k + 1]))
        lines[i:i + 2] = [lines[i] + " " + lines[i + 1]]
    told[number] = "\n".join(lines)
    changed += 1
for entry in explanations["levels"].get("4", []):
    text = told.get(entry["number"])
    if text is not None:
        entry["question"] = text
        # as the bank tool checks it: the text's SHA-256, its first 16 hex digits
        entry["fingerprint"] = hashlib.sha256(text.encode("utf-8")).hexdigest()[:16]
with open(path, "w", encoding="utf-8") as f:
    f.write(json.dumps(bank, ensure_ascii=False, indent=4) + "\n")
with open(explained, "w", encoding="utf-8") as f:
    f.write(json.dumps(explanations, ensure_ascii=False, indent=2) + "\n")
print(f"{path}: {changed} tasks told in {LINES} lines")

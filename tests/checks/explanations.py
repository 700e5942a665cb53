#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The hand-written hints and explanations of assets/bank/explanations.json
stand by the questions they were written for: each names a choose-one or
typed question that exists, by its number and the fingerprint of its text;
each has a hint and an explanation of two to six sentences whose last one
holds the right answer. Prints each fault and exits 1."""
import hashlib
import json
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent.parent
bank = root / "assets/bank"
data = json.loads((bank / "explanations.json").read_text(encoding="utf-8"))
problems, count = [], 0


def text(question):
    v = question["vopr"]
    return "\n".join(v) if isinstance(v, list) else v


for level, rows in data["levels"].items():
    questions = json.loads((bank / f"level{level}.json").read_text(encoding="utf-8"))["questions"]
    seen = set()
    for row in rows:
        where = f"level {level}, question {row['number']}"
        count += 1
        if row["number"] in seen:
            problems.append(f"{where}: twice")
        seen.add(row["number"])
        if not 1 <= row["number"] <= len(questions):
            problems.append(f"{where}: no such question")
            continue
        q = questions[row["number"] - 1]
        if q.get("kind", "#one") not in ("#one", "#text"):
            problems.append(f"{where}: not a choose-one or typed question")
            continue
        if hashlib.sha256(text(q).encode("utf-8")).hexdigest()[:16] != row["fingerprint"] or text(q) != row["question"]:
            problems.append(f"{where}: the question's text changed since the explanation was written")
        answer = q["answer"] if q.get("kind") == "#text" else q["variants"][q["prav"] - 1]
        sentences = re.split(r"(?<=[.!?])\s+(?=[А-ЯЁA-Z0-9«])", row["explanation"].strip())
        if not 2 <= len(sentences) <= 6:
            problems.append(f"{where}: {len(sentences)} sentences")
        if answer.lower() not in sentences[-1].lower():
            problems.append(f"{where}: the last sentence does not give the answer «{answer}»")
        if not row["hint"].strip():
            problems.append(f"{where}: no hint")
print("\n".join(problems) or f"{count} explanations stand by their questions")
sys.exit(1 if problems else 0)

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts what reads badly in freshly generated grid puzzles.

Makes 1,080 puzzles (Levels 2 and 3; sizes 3, 4 and 5; «лёгкая», «средняя»
and «сложная»; 60 of each, the seeds fixed so that two runs compare) with
`myslebor-bank generate` into a copy of the bank sources, and counts over
their stories and keys:

- stories with three or more «либо» sentences;
- gender leaks: a story of one girl that says «та, которая…» or «хозяйка…»
  of someone (or of one boy that says «тот, кто…» or «хозяин…»), which
  tells who is meant without the clues; and stories of girls and boys with
  any feminine «та, которая…» (where the feminine is used, the masculine
  tells a boy too; where it never is, «тот, кто…» means anyone);
- trials, and trials that mark «-» into a cell the same trial marked «+»;
  trials in «средняя» puzzles, the most trials of one puzzle and the
  longest trial in words;
- key steps, and the steps that name the earlier marks they lean on
  («Уже отмечено: … (шаг 4)»); the longest key;
- stories longer than the question box at 1024 x 768 by the generator's own
  estimate (six lines, wrapped at the words, 90 letters a line; tst_looks
  measures the shipped ones on the screen), and
  stories told with a small reason to solve before their question.

    python3 tools/content/count-stories.py [BUILD_DIR] [PER_KIND]

PER_KIND (default 60) puzzles are made of each level, size and difficulty.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def puzzles(text):
    """(story lines, key lines) of each puzzle `generate` printed"""
    out = []
    for block in re.split(r"\n(?=Уровень \d+, вопрос )", text):
        if not block.startswith("Уровень"):
            continue
        lines = block.split("\n")[1:]
        story, key, in_key = [], [], False
        for line in lines:
            if line.startswith("Сложность:"):
                in_key = True
                continue
            if not line.strip():
                continue
            (key if in_key else story).append(line.strip())
        out.append((story, key))
    return out


def story_lines(story, level):
    """the lines a story takes in its level's question box at 1024 x 768, as the generator estimates them"""
    width = 90
    lines = 0
    for line in story:
        used = 0
        lines += 1
        for word in line.split():
            need = len(word) if used == 0 else used + 1 + len(word)
            if used > 0 and need > width:
                lines += 1
                used = len(word)
            else:
                used = need
    return lines


def sentences(text):
    return [s for s in re.split(r"(?<=[.!?])\s+", text) if s]


def trial_marks_itself(line):
    """a trial whose chain puts «-» into a cell it marked «+» before"""
    plus = set()
    for part in re.split(r";", line):
        for sign, cells in re.findall(r"«([+-])» в клетк\w+ ((?:«[^»]*»(?:, )?)+)", part):
            names = set(re.findall(r"«([^»]*)»", cells))
            if sign == "-" and names & plus:
                return True
            if sign == "+":
                plus |= names
    return False


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    per_kind = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    tool = os.path.join(build, "program", "myslebor-bank")
    themes = json.load(open(os.path.join(ROOT, "assets/bank/themes.json"), encoding="utf-8"))
    gender = {n["nom"]: n["gender"] for n in themes["names"]}
    made = []
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "bank")
        shutil.copytree(os.path.join(ROOT, "assets/bank"), src)
        seed = 1000
        for level in (2, 3):
            for size in (3, 4, 5):
                for difficulty in ("лёгкая", "средняя", "сложная"):
                    seed += 1
                    run = subprocess.run([tool, "generate", "--level", str(level), "--size", str(size), "--count",
                                          str(per_kind), "--difficulty", difficulty, "--seed", str(seed), src],
                                         capture_output=True, text=True)
                    if run.returncode != 0:
                        print(f"level {level}, {size} x {size}, {difficulty}: {run.stderr.strip()}", file=sys.stderr)
                        continue
                    made += [(level, size, difficulty, s, k) for s, k in puzzles(run.stdout)]
    either = leaks_f = leaks_m = leaks_mf = mixed_f = trials = self_marked = 0
    medium_trials = most_trials = longest_trial = steps = naming = longest_key = 0
    too_long = with_reason = 0
    for level, size, difficulty, story, key in made:
        text = " ".join(story)
        if sum(1 for s in sentences(text) if "либо" in s) >= 3:
            either += 1
        names = [w for w in re.findall(r"\w+", story[0]) if w in gender] if story else []
        girls = sum(1 for n in set(names) if gender[n] == "f")
        boys = sum(1 for n in set(names) if gender[n] == "m")
        feminine = re.search(r"\b(та|той|ту), (котор|кто)|\bхозяйк", text, re.IGNORECASE)
        masculine = re.search(r"\b(тот|того|тому|тем|том), (котор|кто)|\bхозя(ин|ина|ину|ином)\b", text, re.IGNORECASE)
        if girls == 1 and boys > 0 and feminine:
            leaks_f += 1
        if boys == 1 and girls > 0 and masculine:
            leaks_m += 1
        if girls > 0 and boys > 0 and feminine:
            mixed_f += 1
        if boys == 1 and girls > 0 and masculine and feminine:
            leaks_mf += 1
        too_long += story_lines(story, level) > 6
        with_reason += bool(story) and ". " in story[-1]
        numbered = [line for line in key if re.match(r"\d+\. ", line)]
        steps += len(numbered)
        longest_key = max(longest_key, len(numbered))
        naming += sum(1 for line in numbered if "Уже отмечено:" in line)
        here = 0
        for line in key:
            if "Пробуем" in line or "Пусть" in line:
                trials += 1
                here += 1
                self_marked += trial_marks_itself(line)
                longest_trial = max(longest_trial, len(line.split()))
                medium_trials += difficulty == "средняя"
        most_trials = max(most_trials, here)
    print(f"puzzles: {len(made)}")
    print(f"stories with three or more «либо» sentences: {either}")
    print(f"stories of one girl (and boys) with «та, которая…»/«хозяйка…»: {leaks_f}")
    print(f"stories of one boy (and girls) with «тот, кто…»/«хозяин…»: {leaks_m}"
          " (a leak only where the feminine is used too: see the next line)")
    print(f"stories of one boy (and girls) with both «тот, кто…» and «та, которая…»: {leaks_mf}")
    print(f"stories of girls and boys with a feminine «та, которая…»/«хозяйка…»: {mixed_f}")
    print(f"trial steps: {trials}, of them marking «-» into their own «+»: {self_marked}")
    print(f"trials in «средняя» puzzles: {medium_trials}; most trials in one puzzle: {most_trials};"
          f" the longest trial: {longest_trial} words")
    print(f"stories longer than the box at 1024 x 768 (estimated): {too_long}; told with a reason to solve: {with_reason}")
    print(f"key steps: {steps}, of them naming the earlier marks they lean on: {naming}; the longest key: {longest_key} steps")


if __name__ == "__main__":
    main()

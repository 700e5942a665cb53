#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The manual pages say what the programs' --help says, in both languages:
every term of each program's help (commands, options, files, variables)
stands as an entry of its page, English and Russian; the pages render
without a warning; each has its examples, command lines of the help's own
commands; the help speaks the language the environment asks for,
in lines that fit a terminal of 80 columns.
   manpages.py MYSLEBOR MYSLEBOR_BANK MAN_DIR"""
import os
import re
import subprocess
import sys

myslebor, tool, man_dir = sys.argv[1:4]
problems = []


def help_of(program, **env):
    clean = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
    clean.update(env)
    run = subprocess.run([program, "--help"], capture_output=True, text=True, env=clean)
    if run.returncode != 0:
        problems.append(f"{program} --help: exit status {run.returncode}")
    return run.stdout


def terms(help_text):
    """The entries' terms, a continued term joined to its first line."""
    found = []
    for line in help_text.splitlines():
        if re.match(r"^  \S", line):
            found.append(line.strip())
        elif re.match(r"^    \S", line) and found:
            found[-1] += " " + line.strip()
    return found


def page_terms(page):
    """The terms of the page's .TP entries, as a reader sees them."""
    lines = open(page, encoding="utf-8").read().splitlines()
    found = []
    for i, line in enumerate(lines):
        if line == ".TP" and i + 1 < len(lines):
            text = re.sub(r"\\f[BIR]", "", lines[i + 1]).replace("\\-", "-").replace("\\e", "\\")
            found.append(text)
    return found


# which language the help speaks, by the environment
for env, russian in [({}, True), ({"LANG": "C.UTF-8"}, True), ({"LANG": "en_US.UTF-8"}, False),
                     ({"LC_ALL": "en_GB.UTF-8", "LANG": "ru_RU.UTF-8"}, False),
                     ({"LANGUAGE": "ru:en", "LANG": "en_US.UTF-8"}, True),
                     ({"LANGUAGE": "en", "LANG": "ru_RU.UTF-8"}, False), ({"LC_MESSAGES": "de_DE.UTF-8"}, True)]:
    for program in (myslebor, tool):
        first = help_of(program, **env).splitlines()[:1]
        said = "Использование:" if russian else "Usage:"
        if not first or not first[0].startswith(said):
            problems.append(f"{os.path.basename(program)} --help with {env}: first line {first}, not {said}")

for program in (myslebor, tool):
    name = os.path.basename(program)
    helps = {language: help_of(program, LANGUAGE=language) for language in ("ru", "en")}
    for language, text in helps.items():
        for line in text.splitlines():
            if len(line) > 79 and " " in line.strip():
                problems.append(f"{name} --help ({language}): a line of {len(line)} characters: {line!r}")
    ru, en = terms(helps["ru"]), terms(helps["en"])
    if len(ru) != len(en) or not ru:
        problems.append(f"{name}: {len(ru)} entries in the Russian help, {len(en)} in the English")
    for language, said in (("en", en), ("ru", ru)):
        page = os.path.join(man_dir, "" if language == "en" else "ru", name + ".1")
        listed = page_terms(page)
        for term in said:
            if term not in listed:
                problems.append(f"{page}: no entry for «{term}» of the help")
        if len(listed) != len(said):
            problems.append(f"{page}: {len(listed)} entries, the help has {len(said)}")
        render = subprocess.run(["groff", "-k", "-man", "-Tutf8", "-ww", "-z", page], capture_output=True, text=True,
                                env=dict(os.environ, LC_ALL="C.UTF-8"))
        if render.returncode != 0 or render.stderr.strip():
            problems.append(f"{page}: groff says {render.stderr.strip()!r}")

# what the technician missed in the pages of an earlier version
must = {
    "myslebor-bank.1": ["explain LEVEL NUMBER", "generate --level", "init-server CONNINFO", "push [DB_DIR] CONNINFO",
                        "pull CONNINFO DB_DIR", "check CONNINFO", "init-folder FOLDER --group GROUP",
                        "print LEVEL", "export-gift LEVEL FILE", "import-gift LEVEL FILE", "where"],
    "myslebor.1": ["results.sqlite", "server.conf", "~/.config/myslebor/myslebor.conf", "/etc/myslebor.conf",
                   "MYSLEBOR_CONFIG"],
}
for name, wanted in must.items():
    for sub in ("", "ru"):
        listed = page_terms(os.path.join(man_dir, sub, name))
        for w in wanted:
            if not any(t.startswith(w) for t in listed):
                problems.append(f"{os.path.join(sub, name)}: «{w}» is not an entry")

# the examples: a section of each help, the same command lines in both
# languages, each a command the help describes, under EXAMPLES in the pages
def section(help_text, heading):
    """The terms of the entries under a heading of the help."""
    found, inside = [], False
    for line in help_text.splitlines():
        if re.match(r"^\S.*:$", line):
            inside = line == heading + ":"
        elif inside and re.match(r"^  \S", line):
            found.append(line.strip())
        elif inside and re.match(r"^    \S", line) and found:
            found[-1] += " " + line.strip()
    return found


def page_section(page, heading):
    """The terms of the .TP entries under a .SH heading of the page."""
    found, inside = [], False
    lines = open(page, encoding="utf-8").read().splitlines()
    for i, line in enumerate(lines):
        if line.startswith(".SH"):
            inside = line == ".SH " + heading
        elif inside and line == ".TP" and i + 1 < len(lines):
            found.append(re.sub(r"\\f[BIR]", "", lines[i + 1]).replace("\\-", "-").replace("\\e", "\\"))
    return found


commands = terms(help_of(tool, LANGUAGE="en"))
commands = {t.split()[0] for t in commands if re.match(r"^[a-z][a-z-]+( |$)", t)}
for program in (myslebor, tool):
    name = os.path.basename(program)
    ru = section(help_of(program, LANGUAGE="ru"), "Примеры")
    en = section(help_of(program, LANGUAGE="en"), "Examples")
    if len(ru) < 3:
        problems.append(f"{name} --help: {len(ru)} examples, not at least 3")
    if ru != en:
        problems.append(f"{name} --help: the examples differ between the languages: {ru} / {en}")
    for example in ru:
        words = example.split()
        if "myslebor-bank" in words:
            after = words[words.index("myslebor-bank") + 1:]
            if not after or after[0] not in commands:
                problems.append(f"{name} --help: the example «{example}» runs no command of myslebor-bank's help")
    for sub, heading in (("", "EXAMPLES"), ("ru", "ПРИМЕРЫ")):
        page = os.path.join(man_dir, sub, name + ".1")
        if page_section(page, heading) != ru:
            problems.append(f"{page}: the section {heading} is not the help's examples")

# each page's date is the newest release's, by debian/changelog, in its language
changelog = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "debian", "changelog")
released = subprocess.run(["dpkg-parsechangelog", "-l", changelog, "-S", "Date"], capture_output=True, text=True).stdout
day = re.search(r"\d+ (\w{3}) (\d{4})", released)
if not day:
    problems.append(f"debian/changelog: no date in {released!r}")
else:
    month = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split().index(day.group(1))
    names = {"": "January February March April May June July August September October November December",
             "ru": "Январь Февраль Март Апрель Май Июнь Июль Август Сентябрь Октябрь Ноябрь Декабрь"}
    for sub, months in names.items():
        for name in ("myslebor.1", "myslebor-bank.1"):
            page = os.path.join(man_dir, sub, name)
            head = next((l for l in open(page, encoding="utf-8") if l.startswith(".TH ")), "")
            dated = f"{months.split()[month]} {day.group(2)}"
            th = re.match(r'\.TH \S+ 1 "([^"]*)"', head)
            if not th or th.group(1) != dated:
                problems.append(f"{page}: dated {head.strip()!r}, the changelog says {dated}")

# a command the help does not name is not run
run = subprocess.run([tool, "no-such-command"], capture_output=True, text=True)
if run.returncode != 2 or "Использование:" not in run.stderr:
    problems.append(f"myslebor-bank no-such-command: exit {run.returncode}, said {run.stderr[:80]!r}")

for p in problems:
    print("FAIL:", p)
print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
sys.exit(1 if problems else 0)

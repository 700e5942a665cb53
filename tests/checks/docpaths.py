#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every file the guides name is there: in README.md and docs/**/*.md, each
link to a page or picture of the repository, and each path of the source
tree written in backticks or in a code block (a path that starts with one of
the tree's top folders: `bank/store.cpp`, `tools/shots.sh`, `puzzle/solver`
for its .h and .cpp, `assets/bank/levelN.json` with N a number); and every
page of docs/ is listed in docs/README.md and in its folder's README. Paths
under build/ are made by the build and not looked for. Prints each name
that is missing, with where it stands, and exits 1."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parents[2]
tops = sorted(p.name for p in root.iterdir()
              if p.is_dir() and not p.name.startswith((".", "build")) and p.name != "docs") + ["docs"]
path = re.compile(r"(?<![\w./~-])((?:%s)/[\w.*/+-]*)" % "|".join(map(re.escape, tops)))
link = re.compile(r"\]\(([^)\s]+)\)")
backticks = re.compile(r"`([^`]+)`")


def exists(name):
    name = name.rstrip(".,;:")
    if not name or name.endswith("/") and (root / name).is_dir():
        return True
    if (root / name).exists():
        return True
    # a stem naming its .h and .cpp, a place-holder N for a number
    pattern = name.replace("N", "[0-9]") if re.search(r"[a-z]N(\.|/|$)", name) else name
    candidates = list(root.glob(pattern)) + list(root.glob(pattern + ".*"))
    return bool(candidates)


problems, checked = [], 0
pages = [root / "README.md"] + sorted((root / "docs").rglob("*.md"))
for page in pages:
    where = page.relative_to(root)
    fenced = False
    for number, line in enumerate(page.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("```"):
            fenced = not fenced
            continue
        names = []
        for target in link.findall(line):
            if re.match(r"[a-z]+:", target) or target.startswith("#"):
                continue
            file = (page.parent / target.split("#")[0]).resolve()
            checked += 1
            if not file.exists():
                problems.append(f"{where}:{number}: the link {target} leads nowhere")
        code = [line] if fenced or line.startswith("    ") else backticks.findall(line)
        for text in code:
            names += path.findall(text)
        for name in names:
            checked += 1
            if not exists(name):
                problems.append(f"{where}:{number}: {name} is not in the tree")
# every page stands in the index of the guides and in its folder's README
index = (root / "docs/README.md").read_text(encoding="utf-8")
for page in sorted((root / "docs").glob("*/*.md")):
    name = page.relative_to(root / "docs").as_posix()
    folder = (page.parent / "README.md").read_text(encoding="utf-8") if (page.parent / "README.md").exists() else ""
    if page.name != "README.md" and f"]({page.name}" not in folder:
        problems.append(f"docs/{name}: not listed in docs/{page.parent.name}/README.md")
    if f"]({name}" not in index:
        problems.append(f"docs/{name}: not listed in docs/README.md")
for p in problems:
    print(p)
print(f"doc paths: {checked} names in {len(pages)} pages, {len(problems)} missing")
sys.exit(1 if problems else 0)

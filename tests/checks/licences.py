#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every file of the source says its licence: code, scripts and build files
in an SPDX line near their top, the rest through REUSE.toml; every licence
named has its text in LICENSES/. Prints each file that does not and exits 1."""
import fnmatch
import pathlib
import re
import subprocess
import sys
import tomllib

root = pathlib.Path(__file__).resolve().parents[2]
spdx = re.compile(r"SPDX-License-Identifier:\s*([A-Za-z0-9.+\- ()]+?)\s*(?:-->|\*/)?\s*$")
code = {".cpp", ".h", ".py", ".sh", ".md", ".cmake"}
try:
    files = subprocess.run(["git", "ls-files"], cwd=root, capture_output=True, text=True, check=True).stdout.split()
except (OSError, subprocess.CalledProcessError):
    files = [str(p.relative_to(root)) for p in root.rglob("*")
             if p.is_file() and not any(part.startswith(("build", ".git")) for part in p.relative_to(root).parts)]
annotations = tomllib.loads((root / "REUSE.toml").read_text(encoding="utf-8"))["annotations"]
licences = {p.stem for p in (root / "LICENSES").glob("*.txt")}
problems, named = [], set()


def covered(path):
    for a in annotations:
        for pattern in a["path"]:
            if fnmatch.fnmatch(path, pattern.replace("**", "*")):
                return a["SPDX-License-Identifier"]
    return None


for path in files:
    p = root / path
    header = None
    if p.suffix in code or p.name == "CMakeLists.txt" or path in (".ci/run", "REUSE.toml") or p.parent.name == "startup":
        for line in p.read_text(encoding="utf-8").splitlines()[:5]:
            m = spdx.search(line)
            if m:
                header = m.group(1)
        if header is None:
            problems.append(f"{path}: no SPDX-License-Identifier line in its first five lines")
            continue
    else:
        header = covered(path)
        if header is None:
            problems.append(f"{path}: not covered by REUSE.toml")
            continue
    named.update(re.split(r"\s+(?:AND|OR|WITH)\s+", header))
for licence in sorted(named - licences):
    problems.append(f"LICENSES/{licence}.txt is missing")
print("\n".join(problems) or f"every file says its licence ({len(files)} files; {', '.join(sorted(named))})")
sys.exit(1 if problems else 0)

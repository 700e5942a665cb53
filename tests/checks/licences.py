#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every file of the source says its copyright and licence: code, scripts and
build files in an SPDX line near their top, every other file by a stanza of
.reuse/dep5 of its own (not only the catch-all one, which gives every file
its copyright); every licence named has its text in LICENSES/; the package's
debian/copyright says what .reuse/dep5 says; and Debian's own `reuse lint`
passes. Prints each problem and exits 1."""
import fnmatch
import pathlib
import re
import shutil
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parents[2]
spdx = re.compile(r"SPDX-License-Identifier:\s*([A-Za-z0-9.+\- ()]+?)\s*(?:-->|\*/)?\s*$")
code = {".cpp", ".h", ".py", ".sh", ".md", ".cmake"}
try:
    files = subprocess.run(["git", "ls-files"], cwd=root, capture_output=True, text=True, check=True).stdout.split()
except (OSError, subprocess.CalledProcessError):
    files = [str(p.relative_to(root)) for p in root.rglob("*")
             if p.is_file() and not any(part.startswith(("build", ".git")) for part in p.relative_to(root).parts)]
licences = {p.stem for p in (root / "LICENSES").glob("*.txt")}
problems, named = [], set()


def stanzas(path):
    """The Files stanzas of a machine-readable copyright file: (patterns, copyright, licence)."""
    out = []
    for block in re.split(r"\n\s*\n", path.read_text(encoding="utf-8")):
        fields, key = {}, None
        for line in block.splitlines():
            if line.startswith((" ", "\t")) and key:
                fields[key] += " " + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        if "Files" in fields:
            out.append((tuple(fields["Files"].split()), fields.get("Copyright"), fields.get("License")))
    return out


dep5 = stanzas(root / ".reuse/dep5")
if (root / "REUSE.toml").exists():
    problems.append("REUSE.toml: Debian's reuse reads .reuse/dep5 only, and later ones refuse both; say it there")
if stanzas(root / "debian/copyright") != dep5:
    problems.append("debian/copyright: its Files stanzas are not those of .reuse/dep5")
if not dep5 or dep5[0][0] != ("*",) or not dep5[0][1]:
    problems.append(".reuse/dep5: its first stanza must give every file (Files: *) its copyright")


def covered(path):
    """The licence of the last stanza other than the catch-all one that names the path (as dep5 reads)."""
    found = None
    for patterns, _, licence in dep5[1:]:
        if any(fnmatch.fnmatchcase(path, p) for p in patterns):
            found = licence
    return found


for path in files:
    p = root / path
    header = None
    if p.suffix in code or p.name == "CMakeLists.txt" or path in (".ci/run", ".gitignore") or p.parent.name == "startup":
        for line in p.read_text(encoding="utf-8").splitlines()[:5]:
            m = spdx.search(line)
            if m:
                header = m.group(1)
        if header is None:
            problems.append(f"{path}: no SPDX-License-Identifier line in its first five lines")
            continue
    elif path != ".reuse/dep5":
        header = covered(path)
        if header is None:
            problems.append(f"{path}: no stanza of .reuse/dep5 names it")
            continue
    if header:
        named.update(re.split(r"\s+(?:AND|OR|WITH)\s+", header))
named.update(licence for _, _, licence in dep5)
for licence in sorted(named - licences):
    problems.append(f"LICENSES/{licence}.txt is missing")
if shutil.which("reuse") is None:
    problems.append("reuse is not installed (tools/setup.sh installs it)")
else:
    lint = subprocess.run(["reuse", "--root", str(root), "lint"], capture_output=True, text=True)
    if lint.returncode != 0:
        problems.append("reuse lint fails:\n" + lint.stdout[-3000:] + lint.stderr[-1000:])
print("\n".join(problems) or f"every file says its copyright and licence, reuse lint passes ({len(files)} files; {', '.join(sorted(named))})")
sys.exit(1 if problems else 0)

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The folders stand in layers: a folder includes only from its own layer or
below. The puzzles and the game use QtCore alone: they link no library but
QtCore and ours that do the same, include no Qt header from outside QtCore,
and include of ours only their own folder's files and the files of the
libraries they link. Prints every breach and exits 1.

The build describes its libraries in TARGETS (written by tests/CMakeLists.txt),
one a line: folder, target, source folder, linked libraries, sources, the
fields separated by '|', the lists by ';'."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parents[2]
if len(sys.argv) != 3 or not pathlib.Path(sys.argv[1], 'qobject.h').exists() or not pathlib.Path(sys.argv[2]).is_file():
    sys.exit('usage: layering.py QTCORE_INCLUDE_DIR TARGETS (the folder that holds qobject.h; the build\'s list of targets)')
qt_core = pathlib.Path(sys.argv[1])

# lower numbers lie below; folders of one layer do not include each other
layers = {
    'toolkit': 0,
    'puzzle': 1,
    'game': 2,
    'bank': 3,
    'record': 4,
    'screen': 5,
    'levels': 6, 'editor': 6, 'shell': 6,
    'app': 7,
}
core_only = ('puzzle', 'game')

targets = {}  # name: (folder, links, files relative to the root)
for line in pathlib.Path(sys.argv[2]).read_text(encoding='utf-8').splitlines():
    if not line.strip():
        continue
    folder, name, source_dir, links, sources = line.split('|')
    files = set()
    for s in filter(None, sources.split(';')):
        p = (pathlib.Path(source_dir) / s).resolve()
        if p.is_relative_to(root):
            files.add(p.relative_to(root).as_posix())
    targets[name] = (folder, [l for l in links.split(';') if l], files)

problems = []


def closure(name, seen):
    """the libraries a target links, itself included, through ours"""
    if name in seen:
        return
    seen.add(name)
    for lib in targets[name][1]:
        if lib in targets:
            closure(lib, seen)
        else:
            seen.add(lib)


# what each core-only folder links, and the files of ours that brings
allowed = {}
for folder in core_only:
    mine = [n for n, t in targets.items() if t[0] == folder]
    if not mine:
        problems.append(f'{folder}: no library of this folder in the build')
    for name in mine:
        linked = set()
        closure(name, linked)
        for lib in sorted(linked):
            if lib not in targets and lib != 'Qt6::Core':
                problems.append(f'{folder}: {name} links {lib} (the {folder} part links QtCore only)')
        files = allowed.setdefault(folder, set())
        for lib in linked:
            if lib in targets:
                files |= targets[lib][2]

include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
for folder in layers:
    for path in sorted((root / folder).rglob('*')):
        if path.suffix not in ('.h', '.cpp'):
            continue
        rel = path.relative_to(root).as_posix()
        core = folder in core_only
        for n, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
            m = include.match(line)
            if not m:
                continue
            quote, name = m.groups()
            where = f'{rel}:{n}: {name}'
            if quote == '"':
                if '/' not in name:
                    name = f'{path.parent.relative_to(root).as_posix()}/{name}'
                target = name.split('/')[0]
                if target in layers and target != folder and layers[target] >= layers[folder]:
                    problems.append(f'{where} (from {folder} up or across to {target})')
                if core and target != folder and name not in allowed[folder]:
                    problems.append(f'{where} (not a file of a library the {folder} part links)')
            elif core and name.startswith('Q') and not (qt_core / name).exists():
                problems.append(f'{where} (not a QtCore header: the {folder} part uses QtCore only)')

print('\n'.join(problems) or f'layers kept ({", ".join(layers)})')
sys.exit(1 if problems else 0)

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The folders stand in layers: a folder includes only from its own layer or
below, and the puzzles and the game model use QtCore alone. Prints every
include that breaks this and exits 1."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
if len(sys.argv) != 2 or not pathlib.Path(sys.argv[1], 'qobject.h').exists():
    sys.exit('usage: layering.py QTCORE_INCLUDE_DIR (the folder that holds qobject.h)')
qt_core = pathlib.Path(sys.argv[1])

# lower numbers lie below; folders of one layer do not include each other
layers = {
    'toolkit': 0,
    'puzzle': 1,
    'bank': 2,
    'record': 3,
    'screen': 4,
    'levels': 5, 'editor': 5, 'shell': 5,
    'app': 6,
}
# the parts that link QtCore only: what they may include of ours
core_only = {
    'puzzle': {'toolkit/error.h', 'toolkit/random.h', 'puzzle/'},
    'gamemodel': {'toolkit/error.h', 'toolkit/random.h', 'puzzle/', 'bank/question.h', 'bank/names.h', 'levels/game.h', 'levels/rules.h',
                  'levels/training.h'},
}
gamemodel_files = {'levels/game.h', 'levels/game.cpp', 'levels/rules.h', 'levels/rules.cpp', 'levels/training.h', 'levels/training.cpp'}

include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
problems = []
for folder in layers:
    for path in sorted((root / folder).rglob('*')):
        if path.suffix not in ('.h', '.cpp'):
            continue
        rel = path.relative_to(root).as_posix()
        part = 'puzzle' if folder == 'puzzle' else 'gamemodel' if rel in gamemodel_files else None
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
                if part and not any(name == a or (a.endswith('/') and name.startswith(a)) for a in core_only[part]):
                    problems.append(f'{where} (the {part} part uses QtCore only)')
            elif part and name.startswith('Q') and not (qt_core / name).exists():
                problems.append(f'{where} (not a QtCore header: the {part} part uses QtCore only)')

print('\n'.join(problems) or f'layers kept ({", ".join(layers)})')
sys.exit(1 if problems else 0)

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the help documents (RTF) from their plain sources.

    python3 tools/content/make-help.py assets/help/src assets/help

Source markup, one paragraph a line:
  # text        title: centred, bold, large
  ## text       heading: bold
  - text        bullet item
  > text        note: italic, dark red
  | a | b | c   a row of a small table (cells separated by tabs)
  (blank line)  an empty paragraph
  **bold**, *italic* and __underlined__ inside a line.
Cyrillic is written as \\uN with a code page 1251 fallback byte, so both
Unicode-aware and older Russian word processors read it.
"""
import re
import sys
from pathlib import Path

HEADER = (r"{\rtf1\ansi\ansicpg1251\deff0\deflang1049\uc1"
          r"{\fonttbl{\f0\fswiss\fcharset204 Arial;}{\f1\fmodern\fcharset204 Courier New;}}"
          r"{\colortbl ;\red128\green0\blue0;\red0\green0\blue128;\red0\green100\blue0;}"
          "\n")


def esc(text: str) -> str:
    out = []
    for ch in text:
        code = ord(ch)
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ch == "\t":
            out.append(r"\tab ")
        elif code < 128:
            out.append(ch)
        else:
            try:
                fallback = ch.encode("cp1251")
                fb = "\\'%02x" % fallback[0]
            except UnicodeEncodeError:
                fb = "?"
            signed = code if code < 32768 else code - 65536
            out.append("\\u%d%s" % (signed, fb))
    return "".join(out)


def inline(text: str) -> str:
    parts = re.split(r"(\*\*.+?\*\*|__.+?__|\*.+?\*)", text)
    out = []
    for p in parts:
        if p.startswith("**") and p.endswith("**") and len(p) > 4:
            out.append(r"{\b " + esc(p[2:-2]) + "}")
        elif p.startswith("__") and p.endswith("__") and len(p) > 4:
            out.append(r"{\ul " + esc(p[2:-2]) + "}")
        elif p.startswith("*") and p.endswith("*") and len(p) > 2:
            out.append(r"{\i " + esc(p[1:-1]) + "}")
        else:
            out.append(esc(p))
    return "".join(out)


def convert(src: str) -> str:
    body = []
    for line in src.splitlines():
        line = line.rstrip()
        if line.startswith("## "):
            body.append(r"\pard\sb240\sa120\ql{\b\fs28\cf2 " + inline(line[3:]) + r"}\par")
        elif line.startswith("# "):
            body.append(r"\pard\sb120\sa240\qc{\b\fs36\cf1 " + inline(line[2:]) + r"}\par")
        elif line.startswith("- "):
            body.append(r"\pard\li567\fi-283\tx567\sa60\ql\u8226\'95\tab " + inline(line[2:]) + r"\par")
        elif line.startswith("> "):
            body.append(r"\pard\li284\sb60\sa120\ql{\i\cf1 " + inline(line[2:]) + r"}\par")
        elif line.startswith("|"):
            cells = [c.strip() for c in line.strip("|").split("|")]
            body.append(r"\pard\li567\tx2267\tx3685\tx5102\tx6520\sa0\ql{\f1 " + r"\tab ".join(inline(c) for c in cells) + r"}\par")
        elif not line:
            body.append(r"\pard\sa0\par")
        else:
            body.append(r"\pard\sa120\qj " + inline(line) + r"\par")
    # body text regular: bold words then stand out against the form's bold font
    return HEADER + r"\b0\fs24 " + "\n".join(body) + "\n}\n"


def main() -> int:
    src_dir, out_dir = Path(sys.argv[1]), Path(sys.argv[2])
    for src in sorted(src_dir.glob("*.txt")):
        rtf = convert(src.read_text(encoding="utf-8"))
        (out_dir / (src.stem + ".rtf")).write_bytes(rtf.encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Breaks the bodies of the rune texts at one width.

Usage: wrap.py [--width N] [--check] FILE...

A body is everything after the heading block (and the "РУНА В ГАДАНИИ."
block where there is one). Paragraphs are separated by empty lines and are
joined and broken again, greedily, so that every line but a paragraph's last
is as full as the width allows. Two kinds of lines are kept as they stand:
lines that begin with a space (an inset verse) and each line of the closing
"Аналог" block, which starts a line of its own. A dash never begins a line:
it stays with the word before it.

With --check nothing is written; every file whose body would change is
named, and the exit status is 1.
"""
import argparse
import sys

WIDTH = 68
DIVINATION = "РУНА В ГАДАНИИ."


def body_start(lines):
    return 6 if len(lines) > 4 and lines[4] == DIVINATION else 4


def kept(line):
    return line.startswith(" ") or line.startswith("Аналог")


def words(text):
    out = []
    for w in text.split():
        if w in ("-", "—") and out:
            out[-1] += " " + w
        else:
            out.append(w)
    return out


def wrap(text, width):
    lines, cur = [], ""
    for w in words(text):
        if cur and len(cur) + 1 + len(w) > width:
            lines.append(cur)
            cur = w
        else:
            cur = f"{cur} {w}" if cur else w
    if cur:
        lines.append(cur)
    return lines


def rewrap(lines, width):
    start = body_start(lines)
    out = lines[:start]
    prose = []

    def flush():
        if prose:
            out.extend(wrap(" ".join(prose), width))
            prose.clear()

    for line in lines[start:]:
        if not line.strip():
            flush()
            out.append("")
        elif kept(line):
            flush()
            out.append(line.rstrip() if line.startswith("Аналог") else line)
        else:
            prose.append(line.strip())
    flush()
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--width", type=int, default=WIDTH)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()
    changed = []
    for name in args.files:
        with open(name, encoding="utf-8") as f:
            text = f.read()
        lines = text.split("\n")
        new = "\n".join(rewrap(lines, args.width))
        if new != text:
            changed.append(name)
            if not args.check:
                with open(name, "w", encoding="utf-8", newline="\n") as f:
                    f.write(new)
    if args.check and changed:
        print("\n".join(changed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

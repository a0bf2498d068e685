#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the sample word list can be drilled in both directions.

The answer box lower-cases what is typed and never lets Space, "0", "1" or "2"
through, and answers are compared byte for byte, so an English or Russian word
that breaks these rules could never be answered.
"""
import sys

MIN_ENTRIES, MAX_ENTRIES = 60, 120
MAX_FIELDS = 10       # English, Russian, note, seven hints
MAX_ENTRY_BYTES = 255


def problems(data: bytes):
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        yield f"not UTF-8: {e}"
        return
    if text.startswith("\ufeff"):
        yield "starts with a byte order mark"
    if not text.endswith("\r\n"):
        yield "last line does not end in CR LF"
    lines = text.split("\r\n")
    if lines[-1] == "":
        lines.pop()  # the final CR LF ends the last line, it starts no new one
    if not MIN_ENTRIES <= len(lines) <= MAX_ENTRIES:
        yield f"{len(lines)} entries, want {MIN_ENTRIES} to {MAX_ENTRIES}"
    seen = {}
    for n, line in enumerate(lines, 1):
        if "\r" in line or "\n" in line:
            yield f"line {n}: stray CR or LF (every line must end in CR LF)"
        if len(line.encode("utf-8")) > MAX_ENTRY_BYTES:
            yield f"line {n}: longer than {MAX_ENTRY_BYTES} bytes"
        fields = line.split("_")
        if not 2 <= len(fields) <= MAX_FIELDS:
            yield f"line {n}: {len(fields)} fields, want 2 to {MAX_FIELDS}"
            continue
        for side, word in zip(("English", "Russian"), fields[:2]):
            if not word:
                yield f"line {n}: empty {side} word"
            if word != word.lower():
                yield f"line {n}: {side} word {word!r} has capitals"
            bad = sorted({c for c in word if c.isspace() or c in "012"})
            if bad:
                yield f"line {n}: {side} word {word!r} contains {bad}"
            # Most people type е for ё; keep answers free of it.
            if "ё" in word:
                yield f"line {n}: {side} word {word!r} contains ё"
            # The reverse direction needs one answer per question.
            key = (side, word)
            if key in seen:
                yield f"line {n}: {side} word {word!r} repeats line {seen[key]}"
            seen[key] = n
        if any(not c.isprintable() for c in line):
            yield f"line {n}: control character"


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        found = list(problems(f.read()))
    for p in found:
        print(f"{path}: {p}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

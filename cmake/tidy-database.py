#!/usr/bin/env python3
"""Writes the compile database that make tidy reads: one command for each file, taken from the
trees in the order given.

The native tree compiles the driver and the machine twice (the thread-sanitizer copy too), which
would have clang-tidy read each of those files twice; only the fuzz tree compiles fuzz/.

examples/kit/png_file.c is left out: it only compiles the system's single-file PNG writer, whose
own code is not ours to judge, and a finding inside that header cannot be suppressed at its line.

    tidy-database.py OUT_FOLDER TREE...
"""
import json
import os
import sys

# Files that hold no code of the project's own.
NOT_OURS = ("examples/kit/png_file.c",)


def main():
    out, trees = sys.argv[1], sys.argv[2:]
    seen = set()
    merged = []
    for tree in trees:
        with open(os.path.join(tree, "compile_commands.json"), encoding="utf-8") as f:
            for entry in json.load(f):
                name = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
                if name.endswith(NOT_OURS):
                    continue
                if name not in seen:
                    seen.add(name)
                    merged.append(entry)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(merged, f, indent=1)


if __name__ == "__main__":
    main()

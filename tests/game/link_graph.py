#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Which source file of a library uses what another one defines, from the
symbols of their object files (nm): a line per file with the files it uses,
then every circle, a group of files that use each other round. Exits with 1
when there is a circle.

    link_graph.py OBJECT...        e.g. build/game/CMakeFiles/brelovka_game.dir/*.o
"""
import os
import subprocess
import sys


def symbols(obj, which):
    out = subprocess.run(["nm", "-C", which, obj], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        parts = line.split(None, 1) if which == "--undefined-only" else line.split(None, 2)[1:]
        if len(parts) == 2:
            yield parts[0], parts[1]


def name(obj):
    return os.path.basename(obj).split(".")[0]


def main(objects):
    defined = {}
    for obj in objects:
        for kind, symbol in symbols(obj, "--defined-only"):
            # Functions and variables; inline and template code (W, V, u) is everyone's.
            if kind in "TDBR":
                defined.setdefault(symbol, name(obj))
    uses = {name(obj): set() for obj in objects}
    for obj in objects:
        for _, symbol in symbols(obj, "--undefined-only"):
            owner = defined.get(symbol)
            if owner and owner != name(obj):
                uses[name(obj)].add(owner)

    # Tarjan's strongly connected components.
    index, low, stack, on_stack, circles = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(uses[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                circles.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(uses):
        if v not in index:
            visit(v)
    for v in sorted(uses):
        print(v, "->", " ".join(sorted(uses[v])))
    for group in circles:
        print("circle:", " ".join(group))
    return 1 if circles else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

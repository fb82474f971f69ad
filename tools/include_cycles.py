#!/usr/bin/env python3
"""Lists the circles among the files of src/ and among its folders.

A file's arrows are its quoted #include lines; a .cpp and its own header
count as one unit (the unit's name is the path without the extension), so
that a unit whose .cpp includes a header that includes the unit's header
back shows as a circle. Folder arrows are the unit arrows between folders
(a folder is the unit's directory under src/).

  python3 tools/include_cycles.py           the circles of units and folders
  python3 tools/include_cycles.py --edges   also every arrow, one a line
Exit status 1 when there is a circle.
"""
import os
import re
import sys

GYOKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def egysegek():
    """unit name -> set of unit names it includes (quoted, under src/)."""
    el = {}
    for mappa, _, fajlok in os.walk(GYOKER):
        for f in fajlok:
            if not f.endswith((".h", ".cpp")):
                continue
            ut = os.path.join(mappa, f)
            rel = os.path.relpath(ut, GYOKER)
            egyseg = os.path.splitext(rel)[0]
            celok = el.setdefault(egyseg, set())
            with open(ut, encoding="utf-8", errors="replace") as fh:
                for inc in INCLUDE.findall(fh.read()):
                    cel = os.path.normpath(inc)
                    if not os.path.exists(os.path.join(GYOKER, cel)):
                        cel = os.path.normpath(os.path.join(os.path.dirname(rel), inc))
                    cel = os.path.splitext(cel)[0]
                    if cel != egyseg:
                        celok.add(cel)
    return el


def korok(el):
    """The strongly connected components of more than one node (Tarjan)."""
    index, lo, verem, bent, ki = {}, {}, [], set(), []
    szamlalo = [0]
    sys.setrecursionlimit(10000)

    def bejar(v):
        index[v] = lo[v] = szamlalo[0]
        szamlalo[0] += 1
        verem.append(v)
        bent.add(v)
        for w in sorted(el.get(v, ())):
            if w not in index:
                bejar(w)
                lo[v] = min(lo[v], lo[w])
            elif w in bent:
                lo[v] = min(lo[v], index[w])
        if lo[v] == index[v]:
            komp = []
            while True:
                w = verem.pop()
                bent.discard(w)
                komp.append(w)
                if w == v:
                    break
            if len(komp) > 1:
                ki.append(sorted(komp))

    for v in sorted(el):
        if v not in index:
            bejar(v)
    return ki


def egy_kor(el, komp):
    """One shortest circle through the component's first node, for reading."""
    tag = set(komp)
    kezdo = komp[0]
    elozo = {kezdo: None}
    sor = [kezdo]
    while sor:
        v = sor.pop(0)
        for w in sorted(el.get(v, ())):
            if w == kezdo:
                ut = [v]
                while elozo[ut[-1]] is not None:
                    ut.append(elozo[ut[-1]])
                return list(reversed(ut)) + [kezdo]
            if w in tag and w not in elozo:
                elozo[w] = v
                sor.append(w)
    return komp


def main():
    el = egysegek()
    if "--edges" in sys.argv:
        for v in sorted(el):
            for w in sorted(el[v]):
                print(f"{v} -> {w}")
    mappa_el = {}
    for v, celok in el.items():
        for w in celok:
            a, b = os.path.dirname(v) or ".", os.path.dirname(w) or "."
            if a != b:
                mappa_el.setdefault(a, set()).add(b)
                mappa_el.setdefault(b, set())
    van = False
    for cim, graf in (("units", el), ("folders", mappa_el)):
        k = korok(graf)
        print(f"circles among {cim}: {len(k)}")
        for komp in k:
            van = True
            print("  " + " -> ".join(egy_kor(graf, komp)) + f"   ({len(komp)} in the circle)")
    return 1 if van else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Times natjoin on the inputs whose cost once grew faster than their size,
each at N and 2N, and prints a doubling table: the ratio should stay near 2.
Each figure is the shortest of its runs.

usage: corners.py NATJOIN [--runs N] [--only NAME,...] [--results FILE]

- reversed_columns: two one-row tables sharing N columns, B's in the
  reverse order of A's.
- many_tables: a join header naming N one-row tables, joined in a chain.
- small_tables_then_big: N small tables, then one table of N * 2,000 bytes.
- one_row_tables: N one-row tables, two of them joined.
- colliding_names: the same with names whose hashes collide in an index
  that is not seeded (made by colliding_names, built beside NATJOIN).
- widening_chain: a chain of N one-row tables, each adding a column, so
  that the result grows by a column a pass; it is also compared with
  many_tables at the same N.
"""
import argparse
import os
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WORK = os.path.join(HERE, "work")


def reversed_columns(n):
    cols = [f"c{i}" for i in range(n)]
    a = "A(" + ", ".join(f"{c} int" for c in cols) + ")\n" + ", ".join("1" for _ in cols) + "\n"
    b = "B(" + ", ".join(f"{c} int" for c in reversed(cols)) + ")\n" + ", ".join("1" for _ in cols) + "\n"
    return "join(A, B)\n\n" + a + "\n" + b


def many_tables(n):
    names = [f"T{i}" for i in range(n)]
    body = "".join(f"\n{t}(k int)\n1\n" for t in names)
    return "join(" + ", ".join(names) + ")\n" + body


def small_tables_then_big(n):
    small = "".join(f"\nS{i}(k int)\n{i}\n" for i in range(n))
    rows = n * 2000 // 20
    big = "\nBig(k int, v char(20))\n" + "".join(f"{i}, 'value {i:09d}'\n" for i in range(rows))
    return "join(S0, Big)\n" + small + big


def one_row_tables(n):
    body = "".join(f"\nT{i}(k int)\n1\n" for i in range(n))
    return "join(T0, T1)\n" + body


def colliding_names(n, tools):
    # Hashes agreeing in their low 15 bits fill one run of an index of up
    # to 32,768 slots: 16,000 names at 2N.
    names = subprocess.run([os.path.join(tools, "colliding_names"), str(n), "15"], check=True,
                           capture_output=True, text=True).stdout.split()
    body = "".join(f"\n{t}(k int)\n1\n" for t in names)
    return f"join({names[0]}, {names[1]})\n" + body


def widening_chain(n):
    names = [f"T{i}" for i in range(n)]
    body = "".join(f"\nT{i}(k int, v{i} int)\n1, {i}\n" for i in range(n))
    return "join(" + ", ".join(names) + ")\n" + body


CORNERS = [
    ("reversed_columns", reversed_columns, 16000),
    ("many_tables", many_tables, 10000),
    ("small_tables_then_big", small_tables_then_big, 50000),
    ("one_row_tables", one_row_tables, 200000),
    ("colliding_names", colliding_names, 8000),
    ("widening_chain", widening_chain, 4000),
]


def timed(natjoin, path, runs):
    """The shortest of `runs` runs (of at least 9 where a run takes under half a
    second, so that a start-up hiccup of the machine does not decide a ratio)."""
    times = []
    while len(times) < (runs if times and times[0] >= 0.5 else max(runs, 9)):
        with open(os.devnull, "rb") as null_in, open(os.devnull, "wb") as null_out:
            start = time.perf_counter()
            proc = subprocess.run([natjoin, path, path + ".out"], stdin=null_in, stdout=null_out)
            times.append(time.perf_counter() - start)
        if proc.returncode != 0:
            raise SystemExit(f"failed ({proc.returncode}): {path}")
    return min(times)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("natjoin")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--results", default="")
    ap.add_argument("--only", default="", help="comma-separated corner names")
    args = ap.parse_args()
    os.makedirs(WORK, exist_ok=True)
    lines = [
        "| input | N | wall s at N | wall s at 2N | 2N / N |",
        "|---|---:|---:|---:|---:|",
    ]
    tools = os.path.dirname(os.path.abspath(args.natjoin))

    def input_file(name, make, size):
        path = os.path.join(WORK, f"corner_{name}_{size}.txt")
        if not os.path.exists(path):
            text = make(size, tools) if name == "colliding_names" else make(size)
            with open(path, "w") as f:
                f.write(text)
        return path

    def run(path):
        wall = timed(args.natjoin, path, args.runs)
        os.remove(path + ".out")
        return wall

    notes = []
    for name, make, n in CORNERS:
        if args.only and name not in args.only.split(","):
            continue
        walls = [run(input_file(name, make, size)) for size in (n, 2 * n)]
        lines.append(f"| {name} | {n} | {walls[0]:.3f} | {walls[1]:.3f} | {walls[1] / walls[0]:.2f}x |")
        print(lines[-1], flush=True)
        if name == "widening_chain":
            plain = run(input_file("many_tables", many_tables, 2 * n))
            notes.append(f"widening_chain at {2 * n}: {walls[1]:.3f} s, {walls[1] / plain:.1f}x "
                         f"many_tables at {2 * n} ({plain:.3f} s)")
            print(notes[-1], flush=True)
    lines += [""] + notes
    text = "\n".join(lines) + "\n"
    if args.results:
        with open(args.results, "w") as f:
            f.write(text)
    print(text)


if __name__ == "__main__":
    main()

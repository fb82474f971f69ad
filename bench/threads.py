#!/usr/bin/env python3
"""Times natjoin at several thread counts (NATJOIN_THREADS) on the inputs of
make bench (bench/work/NAME.txt, made by gen_workload) or of make bench-big
(made here by big_workload at the given sizes), with DuckDB on as many
threads where the workload has CSV files, and checks that every thread count
gives the same bytes (cmp against the first count's output).

usage: threads.py NATJOIN [--gen GEN_WORKLOAD] [--only w1,w2] [--threads 1,2,4] [--runs N]
                  [--big BIG_WORKLOAD --sizes 1000 --shapes 1to1,1ton] [--no-duckdb] [--duckdb-threads 4] [--csv]

Wall and peak memory from /usr/bin/time -v of each run (the wall from a finer
clock around it where the two agree to 20 ms); the medians of the runs
(the peak: the largest). With --csv, natjoin --csv on the workload's CSV files
as well (bench/work/NAME.TABLE.csv; for --big, the pair written as CSV). Prints
a Markdown table.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run_bench  # noqa: E402  (the workloads' tables)


def timed_v(cmd, env):
    """One run of cmd (a list) under /usr/bin/time -v: (wall s, peak MiB)."""
    with open(os.devnull, "rb") as null_in, open(os.devnull, "wb") as null_out:
        start = time.perf_counter()
        res = subprocess.run(["/usr/bin/time", "-v"] + cmd, stdin=null_in, stdout=null_out,
                             stderr=subprocess.PIPE, text=True, env=env)
        elapsed = time.perf_counter() - start
    if res.returncode != 0:
        raise SystemExit(f"failed ({res.returncode}): {' '.join(cmd)}\n{res.stderr[-2000:]}")
    wall = peak = None
    for line in res.stderr.splitlines():
        line = line.strip()
        if line.startswith("Elapsed (wall clock) time"):
            parts = line.rsplit(" ", 1)[1].split(":")
            wall = sum(float(p) * 60 ** i for i, p in enumerate(reversed(parts)))
            # time -v gives hundredths; the clock around it, finer, where they agree.
            if abs(elapsed - wall) < 0.02:
                wall = elapsed
        elif line.startswith("Maximum resident set size"):
            peak = int(line.rsplit(" ", 1)[1]) / 1024.0
    return wall, peak


def median_runs(cmd, env, runs):
    results = [timed_v(cmd, env) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def same(a, b):
    return subprocess.run(["cmp", "-s", a, b]).returncode == 0


def one_input(label, natjoin, src, csvs, threads, runs, duckdb, csv, work, duck_threads):
    """The table's lines for one input: natjoin (and --csv) at each count, DuckDB at each."""
    lines = []
    kinds = [("own format", [src])] + ([("--csv", csvs)] if csv and csvs else [])
    for kind, inputs in kinds:
        first = None
        row = [label, kind]
        for t in threads:
            env = dict(os.environ, NATJOIN_THREADS=str(t))
            out = os.path.join(work, f"threads.{t}.out")
            cmd = [natjoin] + (["--csv", "-o", out] + inputs if kind == "--csv" else [src, out])
            wall, peak = median_runs(cmd, env, runs)
            if first is None:
                first = out
                check = "-"
            else:
                check = "same" if same(first, out) else "DIFFERS"
            row.append(f"{wall:.3f} / {peak:.0f} / {check}")
            print(f"# {label} {kind} {t} threads: {wall:.3f} s, {peak:.0f} MiB, {check}",
                  file=sys.stderr, flush=True)
        for t in threads:
            f = os.path.join(work, f"threads.{t}.out")
            if os.path.exists(f):
                os.remove(f)
        lines.append(row)
    if duckdb and csvs:
        row = [label, "DuckDB"]
        for t in threads:
            if t not in duck_threads:
                row.append("-")
                continue
            env = dict(os.environ, DUCKDB_THREADS=str(t))
            out = os.path.join(work, "threads.duckdb.out")
            wall, peak = median_runs(["node", os.path.join(HERE, "duckdb_join.mjs"), out] + csvs,
                                     env, runs)
            os.remove(out)
            row.append(f"{wall:.3f} / {peak:.0f}")
            print(f"# {label} duckdb {t} threads: {wall:.3f} s, {peak:.0f} MiB", file=sys.stderr,
                  flush=True)
        lines.append(row)
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("natjoin")
    ap.add_argument("--gen", default="")
    ap.add_argument("--only", default="")
    ap.add_argument("--threads", default="1,2,4")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--big", default="")
    ap.add_argument("--sizes", default="1000")
    ap.add_argument("--shapes", default="1to1,1ton")
    ap.add_argument("--no-duckdb", action="store_true")
    ap.add_argument("--duckdb-threads", default="", help="the counts DuckDB runs at (default: all)")
    ap.add_argument("--csv", action="store_true")
    args = ap.parse_args()
    natjoin = os.path.abspath(args.natjoin)
    threads = [int(t) for t in args.threads.split(",")]
    duck_threads = [int(t) for t in args.duckdb_threads.split(",")] if args.duckdb_threads else threads
    duckdb = not args.no_duckdb and os.path.isdir(os.path.join(HERE, "node_modules", "@duckdb"))
    lines = []
    if args.big:
        work = os.path.join(HERE, "work", "big")
        os.makedirs(work, exist_ok=True)
        for shape in args.shapes.split(","):
            for size in args.sizes.split(","):
                name = f"{shape}_{size}"
                src = os.path.join(work, name + ".txt")
                prefix = os.path.join(work, name)
                subprocess.run([os.path.abspath(args.big), "write", shape, size, src, prefix],
                               check=True, capture_output=True)
                subprocess.run(["sync", src], check=True)
                csvs = [prefix + ".A.csv", prefix + ".B.csv"]
                lines += one_input(name, natjoin, src, csvs, threads, args.runs, duckdb, args.csv,
                                   work, duck_threads)
                for f in [src] + csvs:
                    os.remove(f)
    else:
        work = run_bench.WORK
        os.makedirs(work, exist_ok=True)
        names = args.only.split(",") if args.only else list(run_bench.WORKLOADS)
        for name in names:
            tables = run_bench.WORKLOADS[name][0]
            src = os.path.join(work, name + ".txt")
            if not os.path.exists(src):
                subprocess.run([args.gen, name, work], check=True)
            csvs = [os.path.join(work, f"{name}.{t}.csv") for t in tables]
            if not all(os.path.exists(c) for c in csvs):
                csvs = []
            use_duck = duckdb and name in run_bench.PEER_WORKLOADS
            use_csv = args.csv and name in run_bench.CSV_WORKLOADS
            lines += one_input(name, natjoin, src, csvs if (use_duck or use_csv) else [], threads,
                               args.runs, use_duck, use_csv, work, duck_threads)
    header = ["input", "run"] + [f"{t} thread{'s' if t > 1 else ''}: wall s / peak MiB / bytes"
                                 for t in threads]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in lines:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()

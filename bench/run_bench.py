#!/usr/bin/env python3
"""Times natjoin against the tools a user could pick instead, end to end: the
input file in, the output file out, standard output to /dev/null.

usage: run_bench.py NATJOIN GEN_WORKLOAD [--runs N] [--only w1,w2] [--no-peers] [--results FILE]
                    [--before NATJOIN_BEFORE] [--no-csv]

Prints one table: median wall seconds, median CPU seconds, peak memory, the
number of result rows (checked equal across tools), and natjoin's ratio to
each peer and to the floor. With --before, another natjoin binary (an earlier
commit) is timed in the same run, its runs taken in turn with the new one's,
and its output checked byte for byte against the new one's. Unless --no-csv,
natjoin --csv is timed on the workloads' CSV files (CSV_WORKLOADS) at one and
two threads, against the peers, `mlr join` and natjoin on its own format on as
many threads. The floor is what
copying the bytes costs:
`cat` of the input to a file, plus `cat` of a file of the output's size to a
file, flushed to the disk with `sync` as natjoin flushes its output, and once
more to /dev/null (natjoin writes its output twice).
"""
import argparse
import datetime
import os
import platform
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WORK = os.path.join(HERE, "work")

# name: (tables in join order, whether sort + join can do it: (key field A, key field B) or None)
WORKLOADS = {
    "w1k": (["Emp", "Dept"], (3, 1)),
    "dept1m": (["Emp", "Dept"], (3, 1)),
    "dept2m": (["Emp", "Dept"], (3, 1)),
    "chain3": (["A", "B", "C"], None),
    "product": (["X", "Y"], (9, 9)),
    "manymany": (["L", "R"], (1, 1)),
    "join1m": (["A", "B"], (1, 1)),
    "join2m": (["A", "B"], (1, 1)),
    "pair1m": (["A", "B"], (1, 1)),
    "load25m": (["T"], None),
    "load50m": (["T"], None),
    "write1m": (["T"], None),
}
PEER_WORKLOADS = {"w1k", "dept1m", "dept2m", "chain3", "product", "manymany", "pair1m"}
# natjoin --csv on the same tables as CSV files: the key columns Miller's
# `mlr join` is given for each pass (the natural join's common columns).
CSV_WORKLOADS = {
    "dept1m": ["dept"],
    "chain3": ["k1", "k2,city"],
    "manymany": ["key"],
    "pair1m": ["k"],
}


def run_timed(cmd, shell=False):
    """Runs cmd once; returns (wall s, cpu s, peak MiB) of it and the processes it waited for."""
    # Peak memory from GNU time, which measures from exec on; a forked Python
    # child would count the parent's pages too. Wall and CPU from wait4.
    peak_file = os.path.join(WORK, "peak.txt")
    full = ["/usr/bin/time", "-f", "%M", "-o", peak_file]
    full += ["bash", "-c", cmd] if shell else cmd
    with open(os.devnull, "rb") as null_in, open(os.devnull, "wb") as null_out:
        start = time.perf_counter()
        proc = subprocess.Popen(full, stdin=null_in, stdout=null_out)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise SystemExit(f"failed ({proc.returncode}): {cmd}")
    return wall, usage.ru_utime + usage.ru_stime, int(open(peak_file).read().split()[-1]) / 1024.0


def lines(path):
    with open(path, "rb") as f:
        return sum(chunk.count(b"\n") for chunk in iter(lambda: f.read(1 << 20), b""))


def measure(cmd, runs, shell=False):
    results = [run_timed(cmd, shell) for _ in range(runs)]
    return (statistics.median(r[0] for r in results), statistics.median(r[1] for r in results),
            max(r[2] for r in results))


def ensure_peers():
    missing = [] if shutil.which("sqlite3") else ["sqlite3"]
    if not os.path.exists("/usr/bin/time"):
        missing.append("time")
    if missing:
        subprocess.run(["apt-get", "update", "-qq"], check=True)
        subprocess.run(["apt-get", "install", "-y", "-qq"] + missing, check=True)
    if not os.path.isdir(os.path.join(HERE, "node_modules", "@duckdb", "node-api")):
        subprocess.run(["npm", "install", "--no-save", "--silent", "@duckdb/node-api"], cwd=HERE, check=True)
    if not shutil.which("mlr"):
        subprocess.run(["apt-get", "install", "-y", "-qq", "miller"], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("natjoin")
    ap.add_argument("gen")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--only", default="")
    ap.add_argument("--no-peers", action="store_true")
    ap.add_argument("--results", default="")
    ap.add_argument("--before", default="")
    ap.add_argument("--no-csv", action="store_true")
    args = ap.parse_args()
    names = args.only.split(",") if args.only else list(WORKLOADS)
    os.makedirs(WORK, exist_ok=True)
    if not os.path.exists("/usr/bin/time"):
        subprocess.run(["apt-get", "install", "-y", "-qq", "time"], check=True)
    if not args.no_peers:
        ensure_peers()

    rows_out = []
    summary = []
    befores = []
    csv_rows = []
    csv_summary = []
    for name in names:
        tables, join_keys = WORKLOADS[name]
        src = os.path.join(WORK, name + ".txt")
        if not os.path.exists(src):
            subprocess.run([args.gen, name, WORK], check=True)
        out = os.path.join(WORK, name + ".natjoin.out")
        res = {}
        if args.before:
            # The two binaries in turn, run by run, so that the machine's drift
            # falls on both alike.
            before_out = os.path.join(WORK, name + ".before.out")
            pairs = [(run_timed([args.natjoin, src, out]), run_timed([args.before, src, before_out]))
                     for _ in range(args.runs)]
            t = tuple(statistics.median(p[0][i] for p in pairs) for i in (0, 1)) + (
                max(p[0][2] for p in pairs),)
            tb = tuple(statistics.median(p[1][i] for p in pairs) for i in (0, 1)) + (
                max(p[1][2] for p in pairs),)
            same = subprocess.run(["cmp", "-s", out, before_out]).returncode == 0
            os.remove(before_out)
            befores.append((name, f"{tb[0]:.3f}", f"{t[0]:.3f}", f"{t[0] / tb[0]:.2f}",
                            f"{tb[1]:.3f}", f"{t[1]:.3f}", f"{tb[2]:.1f}", f"{t[2]:.1f}",
                            "same" if same else "DIFFERS"))
        else:
            t = measure([args.natjoin, src, out], args.runs)
        n_rows = lines(out) - lines(src) - 2
        res["natjoin"] = (t, n_rows)

        floor_cmd = (f"cat '{src}' > '{WORK}/floor1' && cat '{out}' > '{WORK}/floor2' && "
                     f"sync '{WORK}/floor2' && cat '{out}' > /dev/null")
        res["floor"] = (measure(floor_cmd, args.runs, shell=True), None)
        if name == "w1k":
            res["cat"] = (measure(f"cat '{src}' > '{WORK}/floor1'", args.runs, shell=True), None)

        if not args.no_peers and name in PEER_WORKLOADS:
            csvs = [os.path.join(WORK, f"{name}.{t}.csv") for t in tables]
            tsvs = [os.path.join(WORK, f"{name}.{t}.tsv") for t in tables]
            sql = os.path.join(WORK, name + ".sql")
            peer_out = os.path.join(WORK, name + ".peer.out")
            with open(sql, "w") as f:
                f.write(".mode csv\n")
                for t, c in zip(tables, csvs):
                    f.write(f".import '{c}' {t}\n")
                f.write(f".output '{peer_out}'\nSELECT * FROM {' NATURAL JOIN '.join(tables)};\n")
            t = measure(f"sqlite3 :memory: < '{sql}'", args.runs, shell=True)
            res["sqlite3"] = (t, lines(peer_out))
            for threads in (1, 2):
                t = measure(f"DUCKDB_THREADS={threads} node '{os.path.join(HERE, 'duckdb_join.mjs')}' "
                            f"'{peer_out}' " + " ".join(f"'{c}'" for c in csvs), args.runs, shell=True)
                res[f"duckdb {threads} thread" + ("s" if threads > 1 else "")] = (t, lines(peer_out))
            if join_keys:
                ka, kb = join_keys
                if ka == 9:  # no common column: every key is empty, so every pair joins
                    cmd = f"LC_ALL=C join -t $'\\t' -1 9 -2 9 '{tsvs[0]}' '{tsvs[1]}' > '{peer_out}'"
                else:
                    cmd = (f"LC_ALL=C join -t $'\\t' -1 {ka} -2 {kb} "
                           f"<(LC_ALL=C sort -t $'\\t' -k{ka},{ka} '{tsvs[0]}') "
                           f"<(LC_ALL=C sort -t $'\\t' -k{kb},{kb} '{tsvs[1]}') > '{peer_out}'")
                t = measure(cmd, args.runs, shell=True)
                res["sort+join"] = (t, lines(peer_out))

        if not args.no_csv and name in CSV_WORKLOADS:
            csv_bench(args, name, tables, join_keys, res, csv_rows, csv_summary)

        nat_wall, _, nat_peak = res["natjoin"][0]
        peers = [(tool, r[0][0]) for tool, r in res.items() if tool not in ("natjoin", "floor", "cat")]
        fastest = min(peers, key=lambda p: p[1]) if peers else None
        input_mib = os.path.getsize(src) / (1 << 20)
        summary.append((name, f"{nat_wall:.3f}",
                        f"{fastest[0]} {fastest[1]:.3f}" if fastest else "-",
                        f"{nat_wall / fastest[1]:.2f}x" if fastest else "-",
                        f"{nat_wall / res['floor'][0][0]:.2f}x", f"{nat_peak:.1f}", f"{input_mib:.1f}",
                        f"{nat_peak / (2 * input_mib + 16):.2f}"))
        for tool, ((wall, cpu, peak), n) in res.items():
            ratio = "" if tool == "natjoin" else f"{nat_wall / wall:.2f}x" if wall > 0 else "-"
            check = "" if n is None else ("ok" if n == res["natjoin"][1] else f"DIFFERS ({n})")
            rows_out.append((name, tool, f"{wall:.3f}", f"{cpu:.3f}", f"{peak:.1f}",
                             "" if n is None else str(n), check, ratio))
        print(f"# {name} done", file=sys.stderr)

    header = ("workload", "tool", "wall s (median)", "cpu s", "peak MiB", "result rows", "rows equal",
              "natjoin / tool")
    table = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    table += ["| " + " | ".join(r) + " |" for r in rows_out]
    sheader = ("workload", "natjoin wall s", "fastest peer, wall s", "natjoin / fastest peer",
               "natjoin / floor", "natjoin peak MiB", "input MiB", "peak / (2 x input + 16 MiB)")
    stable = ["| " + " | ".join(sheader) + " |", "|" + "---|" * len(sheader)]
    stable += ["| " + " | ".join(r) + " |" for r in summary]
    text = "\n".join(stable) + "\n\nEvery tool:\n\n" + "\n".join(table)
    if csv_rows:
        cheader = ("workload", "threads", "natjoin --csv wall s", "fastest of DuckDB, mlr, sort+join",
                   "natjoin --csv / it", "natjoin own format wall s", "--csv / own format",
                   "--csv peak MiB")
        ctable = ["| " + " | ".join(cheader) + " |", "|" + "---|" * len(cheader)]
        ctable += ["| " + " | ".join(r) + " |" for r in csv_summary]
        etable = ["| workload | tool | wall s (median) | cpu s | peak MiB | result rows | rows equal |",
                  "|---|---|---|---|---|---|---|"]
        etable += ["| " + " | ".join(r) + " |" for r in csv_rows]
        text += ("\n\nnatjoin --csv on the same tables as CSV files, against DuckDB (read_csv, "
                 "NATURAL JOIN, COPY) on as many threads, `mlr join` and sort + join, and against "
                 "natjoin on its own format on as many threads:\n\n" + "\n".join(ctable) +
                 "\n\nEvery CSV run:\n\n" + "\n".join(etable))
    if befores:
        bheader = ("workload", "before wall s", "after wall s", "after/before", "before cpu s",
                   "after cpu s", "before peak MiB", "after peak MiB", "output")
        btable = ["| " + " | ".join(bheader) + " |", "|" + "---|" * len(bheader)]
        btable += ["| " + " | ".join(r) + " |" for r in befores]
        text += f"\n\nBefore ({args.before}) and after, in turn:\n\n" + "\n".join(btable)
    print(text)
    if args.results:
        commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True,
                                cwd=HERE).stdout.strip()
        with open(args.results, "w") as f:
            f.write(f"# Benchmark results\n\nMeasured {datetime.date.today()} on {platform.machine()}, "
                    f"{os.cpu_count()} cores, {platform.platform()}; commit {commit}; "
                    f"{args.runs} runs each.\n\n`natjoin / tool` is natjoin's median wall time divided by "
                    f"the tool's (below 1 means natjoin is faster). The floor is `cat` of the input to a "
                    f"file plus `cat` of the output to a file (flushed with `sync`) and to "
                    f"/dev/null.\n\n{text}\n")


def csv_bench(args, name, tables, join_keys, res, csv_rows, csv_summary):
    """Times natjoin --csv and `mlr join` on the workload's CSV files; the peers' times in `res`."""
    csvs = [os.path.join(WORK, f"{name}.{t}.csv") for t in tables]
    src = os.path.join(WORK, name + ".txt")
    out = os.path.join(WORK, name + ".csv.out")
    own_out = os.path.join(WORK, name + ".own.out")
    # Miller: each pass a join of the stream with the next file on its keys.
    peer_out = os.path.join(WORK, name + ".peer.out")
    keys = CSV_WORKLOADS[name]
    mlr = f"mlr --icsv --ocsv join -j {keys[0]} -f '{csvs[0]}'"
    for k, c in zip(keys[1:], csvs[2:]):
        mlr += f" then join -j {k} -f '{c}'"
    mlr += f" '{csvs[1]}'"
    t = measure(f"{mlr} > '{peer_out}'", args.runs, shell=True)
    mlr_rows = lines(peer_out) - 1
    csv_rows.append((name, "mlr join", f"{t[0]:.3f}", f"{t[1]:.3f}", f"{t[2]:.1f}", str(mlr_rows), ""))
    mlr_wall = t[0]
    for threads in (1, 2):
        env = f"NATJOIN_THREADS={threads} "
        t = measure(env + f"'{args.natjoin}' --csv -o '{out}' " + " ".join(f"'{c}'" for c in csvs),
                    args.runs, shell=True)
        n = lines(out) - 1
        own = measure(env + f"'{args.natjoin}' '{src}' '{own_out}' < /dev/null > /dev/null",
                      args.runs, shell=True)
        check = "ok" if n == res["natjoin"][1] and n == mlr_rows else f"DIFFERS ({n})"
        label = f"natjoin --csv {threads} thread" + ("s" if threads > 1 else "")
        csv_rows.append((name, label, f"{t[0]:.3f}", f"{t[1]:.3f}", f"{t[2]:.1f}", str(n), check))
        csv_rows.append((name, label.replace("--csv", "own format"), f"{own[0]:.3f}",
                         f"{own[1]:.3f}", f"{own[2]:.1f}", "", ""))
        peers = [("mlr join", mlr_wall)]
        duck = res.get(f"duckdb {threads} thread" + ("s" if threads > 1 else ""))
        if duck:
            peers.append((f"duckdb {threads}", duck[0][0]))
        if "sort+join" in res:
            peers.append(("sort+join", res["sort+join"][0][0]))
        fastest = min(peers, key=lambda p: p[1])
        csv_summary.append((name, str(threads), f"{t[0]:.3f}", f"{fastest[0]} {fastest[1]:.3f}",
                            f"{t[0] / fastest[1]:.2f}x", f"{own[0]:.3f}", f"{t[0] / own[0]:.2f}x",
                            f"{t[2]:.1f}"))
    for f in (out, own_out):
        if os.path.exists(f):
            os.remove(f)


if __name__ == "__main__":
    main()

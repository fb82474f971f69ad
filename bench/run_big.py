#!/usr/bin/env python3
"""Times natjoin on large inputs (make bench-big): two tables joined 1:1 and 1:n
(ten B rows per A row), texts of 20 to 30 bytes, at 0.5, 1, 2 and 4 GB, made
by bench/big_workload, which also checks every output byte for byte.

usage: run_big.py NATJOIN BIG_WORKLOAD [--sizes 500,1000,2000,4000] [--shapes 1to1,1ton]
                  [--no-peers] [--no-cgroup] [--no-csv] [--natjoin32 PATH] [--before PATH]
                  [--results FILE]

For each input: natjoin with the machine's own budget; the floor (`cat` of the
input to /dev/null, then `cat` of the output to a file beside it, flushed to
the disk with `sync` as natjoin flushes its output); with --before, another
natjoin binary (an earlier commit) right after, its output checked too; at 1 GB
DuckDB with one and with two threads (CSV files in, a CSV file out: no copy of
the input, no row order); at 1 and 4 GB natjoin under a memory cgroup of 512
MiB (cgroup v1, as root) and with NATJOIN_MEMORY=256M. With --natjoin32, the
32-bit build joins the largest 1:n input. Unless --no-csv, natjoin --csv joins
the 1 GB inputs written as CSV files, on one thread and on two, against DuckDB
on as many threads, sort + join and (1:n, whose left table is small) `mlr
join`, stopped after 150 s), and the 1:n pair again within the 512 MiB cgroup, its output compared
byte for byte with the run's without the limit. Writes a Markdown report.
"""
import argparse
import datetime
import os
import platform
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WORK = os.path.join(HERE, "work", "big")
CGROUP = "/sys/fs/cgroup/memory/natjoin_bench"
MLR_SECONDS = 150


def timed(cmd, env=None, cgroup=False):
    """Runs cmd (a list) with stdin and stdout on /dev/null; returns (wall s, peak MiB, status)."""
    peak_file = os.path.join(WORK, "peak.txt")
    inner = cmd
    if cgroup:
        # The shell joins the cgroup, then becomes the timed command.
        inner = ["sh", "-c", f'echo $$ > {CGROUP}/cgroup.procs && exec "$@"', "sh"] + cmd
    full = ["/usr/bin/time", "-f", "%M", "-o", peak_file] + inner
    with open(os.devnull, "rb") as null_in, open(os.devnull, "wb") as null_out:
        start = time.perf_counter()
        status = subprocess.run(full, stdin=null_in, stdout=null_out, env=env).returncode
        wall = time.perf_counter() - start
    try:
        peak = int(open(peak_file).read().split()[-1]) / 1024.0
    except (OSError, ValueError, IndexError):
        peak = float("nan")
    return wall, peak, status


def shell_wall(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, shell=True, check=True)
    return time.perf_counter() - start


def check(gen, shape, size, out):
    res = subprocess.run([gen, "check", shape, str(size), out], capture_output=True, text=True)
    return res.stdout.strip()


def make_cgroup(limit):
    if not os.path.isdir("/sys/fs/cgroup/memory"):
        return False
    try:
        os.makedirs(CGROUP, exist_ok=True)
        with open(os.path.join(CGROUP, "memory.limit_in_bytes"), "w") as f:
            f.write(str(limit))
        swap = os.path.join(CGROUP, "memory.memsw.limit_in_bytes")
        if os.path.exists(swap):
            with open(swap, "w") as f:
                f.write(str(limit))
        return True
    except OSError as e:
        print(f"# no memory cgroup: {e}", file=sys.stderr)
        return False


def count_lines(path):
    with open(path, "rb") as f:
        return sum(chunk.count(b"\n") for chunk in iter(lambda: f.read(1 << 20), b""))


def csv_runs(natjoin, csv, shape, size, result_rows, own_wall, duck, have_cgroup):
    """natjoin --csv and the peers on CSV_PREFIX.A.csv and .B.csv: the report's lines."""
    a, b = csv + ".A.csv", csv + ".B.csv"
    out = os.path.join(WORK, "natjoin-csv.out")
    peer_out = os.path.join(WORK, "peer.csv")
    peer = {}
    stopped = ""
    # sort + join: the texts hold no comma, so the fields split at commas.
    start = time.perf_counter()
    st = subprocess.run(f"LC_ALL=C join -t, <(tail -n +2 '{a}' | LC_ALL=C sort -t, -k1,1) "
                        f"<(tail -n +2 '{b}' | LC_ALL=C sort -t, -k1,1) > '{peer_out}'",
                        shell=True, executable="/bin/bash").returncode
    peer["sort+join"] = (time.perf_counter() - start, st == 0 and count_lines(peer_out) == result_rows)
    if shape == "1ton" and shutil.which("mlr"):
        # Miller holds every row it reads: past MLR_SECONDS it is stopped, and left out.
        w, p, st = timed(["timeout", str(MLR_SECONDS), "sh", "-c",
                          f"mlr --icsv --ocsv join -j k -f '{a}' '{b}' > '{peer_out}'"])
        if st == 124:
            stopped = f"stopped at {MLR_SECONDS} s"
        else:
            peer["mlr join"] = (w, st == 0 and count_lines(peer_out) == result_rows + 1)
    if os.path.exists(peer_out):
        os.remove(peer_out)
    lines = [f"| {shape} | {name} | {w:.1f} | - | {'ok' if ok else 'DIFFERS'} | | |"
             for name, (w, ok) in peer.items()]
    if stopped:
        lines.append(f"| {shape} | mlr join | {stopped} | - | - | | |")
    free = None
    for threads in (1, 2):
        env = dict(os.environ, NATJOIN_THREADS=str(threads))
        w, p, st = timed([natjoin, "--csv", "-o", out, a, b], env=env)
        ok = "ok" if st == 0 and count_lines(out) == result_rows + 1 else f"status {st}"
        fastest = min([v[0] for v in peer.values()] + ([duck[threads][0]] if threads in duck else []))
        lines.append(f"| {shape} | natjoin --csv, {threads} thread{'s' if threads > 1 else ''} | "
                     f"{w:.1f} | {p:.0f} | {ok} | {w / fastest:.2f}x | {w / own_wall:.2f}x |")
        print(f"# {shape}_{size} --csv {threads} threads: {w:.1f} s, {p:.0f} MiB, {ok}",
              file=sys.stderr, flush=True)
        if threads == 2:
            free = out + ".free"
            os.replace(out, free)
    if have_cgroup and shape == "1ton":
        w, p, st = timed([natjoin, "--csv", "-o", out, a, b], cgroup=True)
        same = st == 0 and subprocess.run(["cmp", "-s", out, free]).returncode == 0
        ok = "the same bytes as without the limit" if same else f"status {st}, DIFFERS"
        lines.append(f"| {shape} | natjoin --csv in a 512 MiB cgroup | {w:.1f} | {p:.0f} | {ok} | | |")
        print(f"# {shape}_{size} --csv cgroup: {w:.1f} s, {p:.0f} MiB, {ok}", file=sys.stderr,
              flush=True)
    for f in (out, free):
        if f and os.path.exists(f):
            os.remove(f)
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("natjoin")
    ap.add_argument("gen")
    ap.add_argument("--sizes", default="500,1000,2000,4000")
    ap.add_argument("--shapes", default="1to1,1ton")
    ap.add_argument("--no-peers", action="store_true")
    ap.add_argument("--no-cgroup", action="store_true")
    ap.add_argument("--no-csv", action="store_true")
    ap.add_argument("--natjoin32", default="")
    ap.add_argument("--before", default="")
    ap.add_argument("--results", default="")
    args = ap.parse_args()
    natjoin = os.path.abspath(args.natjoin)
    gen = os.path.abspath(args.gen)
    sizes = [int(s) for s in args.sizes.split(",")]
    shapes = args.shapes.split(",")
    os.makedirs(WORK, exist_ok=True)
    have_cgroup = not args.no_cgroup and make_cgroup(512 << 20)
    peers = not args.no_peers and shutil.which("node") and os.path.isdir(
        os.path.join(HERE, "node_modules", "@duckdb", "node-api"))

    rows = []       # the main table
    limited = []    # the cgroup and budget runs
    walls = {}      # (shape, size) -> natjoin wall
    befores = []    # the earlier binary beside this one
    csv_lines = []  # natjoin --csv and the peers on the CSV files
    for shape in shapes:
        for size in sizes:
            name = f"{shape}_{size}"
            src = os.path.join(WORK, name + ".txt")
            out = os.path.join(WORK, name + ".out")
            csv = os.path.join(WORK, name)
            want_csv = (peers or not args.no_csv) and size == 1000
            print(f"# {name}: making the input", file=sys.stderr, flush=True)
            gen_cmd = [gen, "write", shape, str(size), src] + ([csv] if want_csv else [])
            result_rows = int(subprocess.run(gen_cmd, check=True, capture_output=True,
                                             text=True).stdout.split()[0])
            in_gb = os.path.getsize(src) / 1e9
            # The generator's bytes reach the disk before anything is timed,
            # so that no run pays for them.
            subprocess.run(["sync", src], check=True)
            wall, peak, status = timed([natjoin, src, out])
            ok = check(gen, shape, size, out) if status == 0 else f"status {status}"
            out_gb = os.path.getsize(out) / 1e9 if os.path.exists(out) else 0.0
            walls[(shape, size)] = wall
            floor_in = shell_wall(f"cat '{src}' > /dev/null")
            floor_out = shell_wall(f"cat '{out}' > '{out}.floor' && sync '{out}.floor'")
            os.remove(out + ".floor")
            floor = floor_in + floor_out
            if args.before:
                os.remove(out)
                wb, pb, stb = timed([os.path.abspath(args.before), src, out])
                okb = check(gen, shape, size, out) if stb == 0 else f"status {stb}"
                befores.append((shape, size, in_gb, floor, wb, wall, pb, peak, okb))
                print(f"# {name} before: {wb:.1f} s, {pb:.0f} MiB, {okb}", file=sys.stderr,
                      flush=True)
            duck = {}
            if want_csv and peers:
                for threads in (1, 2):
                    env = dict(os.environ, DUCKDB_THREADS=str(threads))
                    peer_out = os.path.join(WORK, "peer.csv")
                    w, p, st = timed(["node", os.path.join(HERE, "duckdb_join.mjs"), peer_out,
                                      csv + ".A.csv", csv + ".B.csv"], env=env)
                    n = sum(1 for _ in open(peer_out, "rb")) if st == 0 else -1
                    duck[threads] = (w, p, "ok" if n == result_rows else f"{n} rows")
                    os.remove(peer_out)
            if want_csv and not args.no_csv:
                csv_lines += csv_runs(natjoin, csv, shape, size, result_rows, wall, duck,
                                      have_cgroup)
            if want_csv:
                for t in (".A.csv", ".B.csv"):
                    os.remove(csv + t)
            rows.append((shape, size, in_gb, out_gb, wall, wall / in_gb, peak, floor_in, floor_out,
                         wall / floor, ok, duck))
            print(f"# {name}: {wall:.1f} s, {peak:.0f} MiB, {ok}", file=sys.stderr, flush=True)
            os.remove(out)
            if size in (1000, 4000):
                runs = []
                if have_cgroup:
                    runs.append(("cgroup 512 MiB", None, True))
                runs.append(("NATJOIN_MEMORY=256M", dict(os.environ, NATJOIN_MEMORY="256M"), False))
                for label, env, cg in runs:
                    w, p, st = timed([natjoin, src, out], env=env, cgroup=cg)
                    ok2 = check(gen, shape, size, out) if st == 0 else f"status {st}"
                    limited.append((shape, size, label, w, w / wall, p, ok2))
                    print(f"# {name} {label}: {w:.1f} s, {p:.0f} MiB, {ok2}", file=sys.stderr,
                          flush=True)
                    if os.path.exists(out):
                        os.remove(out)
            if args.natjoin32 and shape == "1ton" and size == max(sizes):
                w, p, st = timed([args.natjoin32, src, out])
                ok3 = check(gen, shape, size, out) if st == 0 else f"status {st}"
                limited.append((shape, size, "32-bit build", w, w / wall, p, ok3))
                if os.path.exists(out):
                    os.remove(out)
            os.remove(src)

    lines = ["| shape | input GB | output GB | natjoin wall s | s per GB of input | peak MiB | "
             "floor: read input / write output s | natjoin / floor | output | "
             "DuckDB 1 thread s | DuckDB 2 threads s | natjoin / DuckDB 2 threads |",
             "|---|---:|---:|---:|---:|---:|---|---:|---|---:|---:|---:|"]
    for (shape, size, in_gb, out_gb, wall, per_gb, peak, fi, fo, rf, ok, duck) in rows:
        d1 = f"{duck[1][0]:.1f}" if 1 in duck else "-"
        d2 = f"{duck[2][0]:.1f}" if 2 in duck else "-"
        dr = f"{wall / duck[2][0]:.2f}x" if 2 in duck else "-"
        lines.append(f"| {shape} | {in_gb:.2f} | {out_gb:.2f} | {wall:.1f} | {per_gb:.1f} | "
                     f"{peak:.0f} | {fi:.2f} / {fo:.2f} | {rf:.2f}x | {ok} | {d1} | {d2} | {dr} |")
    lines += ["", "Doubling (time at 2N / time at N):", "",
              "| shape | N MB | 2N / N |", "|---|---:|---:|"]
    for shape in shapes:
        for a, b in zip(sizes, sizes[1:]):
            if b == 2 * a and (shape, a) in walls and (shape, b) in walls:
                lines.append(f"| {shape} | {a} | {walls[(shape, b)] / walls[(shape, a)]:.2f}x |")
    if befores:
        lines += ["", f"Before ({args.before}) and after:", "",
                  "| shape | input GB | floor s | before wall s | after wall s | after / before | "
                  "before / floor | after / floor | before peak MiB | after peak MiB | output before |",
                  "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"]
        for (shape, size, in_gb, floor, wb, wa, pb, pa, okb) in befores:
            lines.append(f"| {shape} | {in_gb:.2f} | {floor:.2f} | {wb:.1f} | {wa:.1f} | "
                         f"{wa / wb:.2f}x | {wb / floor:.2f}x | {wa / floor:.2f}x | {pb:.0f} | "
                         f"{pa:.0f} | {okb} |")
    lines += ["", "Under a limit:", "",
              "| shape | input MB | run | wall s | / without the limit | peak MiB | output |",
              "|---|---:|---|---:|---:|---:|---|"]
    for (shape, size, label, w, ratio, p, ok) in limited:
        lines.append(f"| {shape} | {size} | {label} | {w:.1f} | {ratio:.2f}x | {p:.0f} | {ok} |")
    if csv_lines:
        lines += ["", "natjoin --csv on the 1 GB inputs as CSV files (natjoin's own format: the "
                  "first table's wall time, at the machine's threads):", "",
                  "| shape | run | wall s | peak MiB | output | / fastest peer on as many threads | "
                  "/ natjoin own format |", "|---|---|---:|---:|---|---:|---:|"] + csv_lines
    text = "\n".join(lines) + "\n"
    print(text)
    if args.results:
        commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True,
                                text=True, cwd=HERE).stdout.strip()
        with open(args.results, "w") as f:
            f.write(f"# Large inputs\n\nMeasured {datetime.date.today()} on {platform.machine()}, "
                    f"{os.cpu_count()} cores, {platform.platform()}; commit {commit}; one run "
                    f"each (`make bench-big`).\n\n{text}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The exports against their writing floor, as pairs in one run.

Each export ("exportar satelites", "exportar grade --satelite 'Star One C2'
--passo 0.1", "exportar cidades") runs as a whole process (start-up, tables,
calculation, writing and its own flush) pinned with taskset, and beside it,
on the same cores, write_floor writes the same bytes into a fresh folder with
one syncfs (it reads them beforehand and times only the writing and the
sync). The two alternate which goes first; the output of an untimed first
run is the floor's reference, and the floor's copy is checked to be the same
bytes. Before every run the disk is synced, untimed, so that neither pays
for what the other (or another user of the machine) left dirty.

Printed: for one core, each export's median, spread and ratio to its floor;
then the speed-up curve from 1 to N cores (taskset -c 0-(k-1)), the floor
writing on k threads on the same cores.

usage: bench/export_pairs.py [--build DIR] [--runs N] [--core C]
                             [--max-cores N] [--curve-runs N] [--exports ...]
Not run by CTest: it measures the disk as much as the program, and takes
minutes.
"""
import argparse
import filecmp
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

EXPORTS = {
    "satelites": ["exportar", "satelites", "{out}"],
    "grade": ["exportar", "grade", "{out}", "--satelite", "Star One C2", "--passo", "0.1"],
    "cidades": ["exportar", "cidades", "{out}"],
}


def run_export(args, kind, out, cores):
    command = ["taskset", "-c", cores, args.parvolin]
    command += [a.replace("{out}", out) for a in EXPORTS[kind]]
    command += ["--tabelas", args.tables]
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}): {done.stderr.decode(errors='replace')}")
    return seconds


def run_empty(cores):
    """The seconds of starting a process that does nothing, as the exports are started."""
    start = time.perf_counter()
    subprocess.run(["taskset", "-c", cores, "true"], check=True)
    return time.perf_counter() - start


def run_floor(args, reference, out, cores, threads):
    command = ["taskset", "-c", cores, args.floor, "--threads", str(threads), reference, out]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}): {done.stderr}")
    return float(done.stdout)


def same_tree(a, b):
    """Whether two folders hold the same names with the same bytes."""
    c = filecmp.dircmp(a, b)
    if c.left_only or c.right_only or c.funny_files:
        return False
    _, mismatch, errors = filecmp.cmpfiles(a, b, c.common_files, shallow=False)
    return not mismatch and not errors and all(same_tree(os.path.join(a, d), os.path.join(b, d)) for d in c.common_dirs)


def tree_size(folder):
    files, size = 0, 0
    for root, _, names in os.walk(folder):
        files += len(names)
        size += sum(os.path.getsize(os.path.join(root, n)) for n in names)
    return files, size


def remove(folder):
    shutil.rmtree(folder, ignore_errors=True)


def cores_of(core_list):
    """The cores of a taskset list such as "0", "0-3" or "2,5"."""
    cores = set()
    for part in core_list.split(","):
        first, _, last = part.partition("-")
        cores.update(range(int(first), int(last or first) + 1))
    return cores


def keep_off(core_list):
    """Moves this script (and its clean-ups between runs) off the measured
    cores, where there are others to go to."""
    others = set(range(os.cpu_count())) - cores_of(core_list)
    os.sched_setaffinity(0, others or set(range(os.cpu_count())))


def pairs(args, kind, reference, cores, threads, runs):
    """runs pairs of (export seconds, floor seconds), alternating the order."""
    keep_off(cores)
    program_out = os.path.join(args.work, f"{kind}-program")
    floor_out = os.path.join(args.work, f"{kind}-floor")
    program, floor = [], []
    for i in range(runs):
        order = ("program", "floor") if i % 2 == 0 else ("floor", "program")
        for which in order:
            remove(program_out)
            remove(floor_out)
            os.sync()
            if which == "program":
                program.append(run_export(args, kind, program_out, cores))
                if i == 0 and not same_tree(reference, program_out):
                    sys.exit(f"{kind}: a second run wrote other bytes than the first")
            else:
                floor.append(run_floor(args, reference, floor_out, cores, threads))
                if i == 0 and not same_tree(reference, floor_out):
                    sys.exit(f"{kind}: the floor did not write the export's bytes")
    remove(program_out)
    remove(floor_out)
    return program, floor


def spread(values, digits=3):
    """median [first quartile - third quartile]; under four values, [least - most]."""
    m = statistics.median(values)
    low, high = (min(values), max(values)) if len(values) < 4 else statistics.quantiles(values, n=4)[0::2]
    return f"{m:.{digits}f} [{low:.{digits}f}-{high:.{digits}f}]"


def reference_for(args, kind):
    """The output of an untimed run on all the curve's cores."""
    out = os.path.join(args.work, f"{kind}-reference")
    remove(out)
    run_export(args, kind, out, f"0-{args.max_cores - 1}")
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"),
                        help="the build folder, with parvolin, write_floor and the tables (default: build)")
    parser.add_argument("--tables", help="the tables' folder (default: the build folder)")
    parser.add_argument("--work", help="where the exports write (default: a new folder in the build folder)")
    parser.add_argument("--runs", type=int, default=9, help="pairs per export on one core (default 9)")
    parser.add_argument("--core", default="0", help="the one core (default 0)")
    parser.add_argument("--max-cores", type=int, default=os.cpu_count(), help="the curve's last point (default: all)")
    parser.add_argument("--curve-runs", type=int, default=5, help="pairs per point of the curve (default 5; 0: no curve)")
    parser.add_argument("--exports", default=",".join(EXPORTS), help="which, comma-separated (default: all three)")
    args = parser.parse_args()
    args.parvolin = os.path.join(args.build, "parvolin")
    args.floor = os.path.join(args.build, "write_floor")
    args.tables = args.tables or args.build
    kinds = args.exports.split(",")
    for kind in kinds:
        if kind not in EXPORTS:
            sys.exit(f"no export {kind!r}: {', '.join(EXPORTS)}")
    made_work = args.work is None
    args.work = args.work or tempfile.mkdtemp(prefix="export_pairs.", dir=args.build)

    print(f"load average at the start: {' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    references = {kind: reference_for(args, kind) for kind in kinds}

    print(f"\nOne core (taskset -c {args.core}), {args.runs} pairs each; seconds as median [quartiles]\n")
    start = [run_empty(args.core) for _ in range(args.runs)]
    print(f"(an empty process, taskset -c {args.core} true, takes {spread(start, 4)} s of each program's time)\n")
    print("| export | files | MB | program s | floor s | ratio | ratio per pair [quartiles] |")
    print("|---|---|---|---|---|---|---|")
    for kind in kinds:
        program, floor = pairs(args, kind, references[kind], args.core, 1, args.runs)
        files, size = tree_size(references[kind])
        ratios = [p / f for p, f in zip(program, floor)]
        print(f"| {kind} | {files} | {size / 1e6:.1f} | {spread(program)} | {spread(floor)} | "
              f"{statistics.median(program) / statistics.median(floor):.1f}x | {spread(ratios, 1)} |", flush=True)

    if args.curve_runs > 0:
        print(f"\nCores 0 to k-1, {args.curve_runs} pairs a point; the floor on k threads on the same cores\n")
        print("| export | k | program s | speed-up | floor s | ratio |")
        print("|---|---|---|---|---|---|")
        for kind in kinds:
            first = None
            for k in range(1, args.max_cores + 1):
                program, floor = pairs(args, kind, references[kind], f"0-{k - 1}", k, args.curve_runs)
                p, f = statistics.median(program), statistics.median(floor)
                first = first or p
                print(f"| {kind} | {k} | {spread(program)} | {first / p:.2f} | {spread(floor)} | {p / f:.1f}x |",
                      flush=True)

    print(f"\nload average at the end: {' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    for out in references.values():
        remove(out)
    if made_work:
        remove(args.work)


if __name__ == "__main__":
    main()

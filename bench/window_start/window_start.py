#!/usr/bin/env python3
"""The window's start against a Qt Widgets hello-world's, as whole processes.

Run under one X server without a window manager, e.g.
    xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
        python3 bench/window_start/window_start.py BUILD_DIR [RUNS] [OTHER_PARVOLIN]

Each run starts one program through map_time, pinned to one core (CORE,
default 5): the milliseconds from its start to its main window's MapNotify,
then its PSS and RSS after the window has idled IDLE_MS (default 1000). The
two programs take turns, after two warm-up runs each that are not counted,
with the same environment: fresh settings and data folders, so that no kept
window place or records file tells one run from another. Prints the medians
and the ratios of the program to the hello-world, and to the hello-world at
the program's window size (HELLO_SIZE). OTHER_PARVOLIN, another
build's program (an earlier commit's), takes its turn too, as "other".
"""
import os
import statistics
import subprocess
import sys
import tempfile

build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
core = os.environ.get("CORE", "5")
idle_ms = os.environ.get("IDLE_MS", "1000")
# The hello-world also at the program's window size (HELLO_SIZE, default
# 790x504; empty for none): its back buffer is the size's, not the program's.
hello_size = os.environ.get("HELLO_SIZE", "790x504")
programs = {
    "hello": [os.path.join(build, "bench_hello_window")],
    "parvolin": [os.path.join(build, "parvolin")],
}
if hello_size:
    programs["hello_sized"] = [os.path.join(build, "bench_hello_window"), hello_size]
if len(sys.argv) > 3:
    programs["other"] = [sys.argv[3]]
map_time = os.path.join(build, "bench_map_time")

results = {name: [] for name in programs}
with tempfile.TemporaryDirectory() as home:
    env = dict(os.environ)
    env["XDG_CONFIG_HOME"] = os.path.join(home, "config")
    env["XDG_DATA_HOME"] = os.path.join(home, "data")
    env["XDG_RUNTIME_DIR"] = os.path.join(home, "runtime")
    os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
    for i in range(runs + 2):
        for name, command in programs.items():
            out = subprocess.run([map_time, core, idle_ms] + command, env=env, check=True,
                                 stdout=subprocess.PIPE, text=True).stdout.split()
            if i >= 2:
                results[name].append(tuple(float(x) for x in out))


def median(name, column):
    return statistics.median(r[column] for r in results[name])


def quartiles(name, column):
    q = statistics.quantiles([r[column] for r in results[name]], n=4)
    return q[0], q[2]


print(f"{runs} runs each, core {core}, idle {idle_ms} ms")
for column, what, unit in ((0, "mapped", "ms"), (1, "PSS", "kB"), (2, "RSS", "kB")):
    line = []
    for name in programs:
        lo, hi = quartiles(name, column)
        line.append(f"{name} {median(name, column):.1f} {unit} [{lo:.1f}–{hi:.1f}]")
    ratios = "  ".join(f"{name}/hello {median(name, column) / median('hello', column):.3f}"
                       for name in programs if name != "hello")
    if hello_size:
        ratios += f"  parvolin/hello_sized {median('parvolin', column) / median('hello_sized', column):.3f}"
    print(f"{what:7s} " + "  ".join(line) + "  " + ratios)

#!/usr/bin/env python3
"""Times rm -rf, remove-floor and tolm-remove interleaved, round by round.

time-removers.py BUILD_DIR WORK_DIR [--runs N] [--cpus LIST] [--prepare CMD]

WORK_DIR/template is the tree (remove/make-remove-tree.py builds it when
missing); before every run it is copied afresh with cp -a. Each round runs
the three commands in turn, starting one later each round, so a change of
load on a shared machine falls on all three alike. Prints, per command, the median wall time and the median
processor time (user + system, from the child's rusage), and each one's
ratio to rm -rf and to the floor.

--cpus runs each command under taskset on those processors (taskset's -c
list, "6,7"), so on a shared machine all three get the same cores.
--prepare runs a shell command after each copy and before the timed run,
untimed (a remount of WORK_DIR's volume, so that every run starts with its
caches empty alike).
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("build")
parser.add_argument("work")
parser.add_argument("--runs", type=int, default=5)
parser.add_argument("--cpus")
parser.add_argument("--prepare")
args = parser.parse_args()

here = os.path.dirname(os.path.abspath(__file__))
template = os.path.join(args.work, "template")
tree = os.path.join(args.work, "tree")
if not os.path.isdir(template):
    subprocess.run([os.path.join(here, "make-remove-tree.py"), template], check=True)

commands = {
    "rm -rf": ["rm", "-rf", tree],
    "remove-floor": [os.path.join(args.build, "bench", "remove-floor"), tree],
    "tolm-remove": [os.path.join(args.build, "bench", "tolm-remove"), tree],
}
if args.cpus:
    commands = {name: ["taskset", "-c", args.cpus, *command] for name, command in commands.items()}
wall = {name: [] for name in commands}
cpu = {name: [] for name in commands}

names = list(commands)
for turn in range(args.runs):
    # Each round starts one command later, so none always runs first.
    for name in names[turn % len(names) :] + names[: turn % len(names)]:
        command = commands[name]
        subprocess.run(["rm", "-rf", tree], check=True)
        subprocess.run(["cp", "-a", template, tree], check=True)
        if args.prepare:
            subprocess.run(args.prepare, shell=True, check=True)
        start = time.perf_counter()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        wall[name].append(time.perf_counter() - start)
        cpu[name].append(usage.ru_utime + usage.ru_stime)
        if status != 0 or os.path.exists(tree):
            sys.exit(f"{name} left the tree")

base = {k: statistics.median(v) for k, v in wall.items()}
base_cpu = {k: statistics.median(v) for k, v in cpu.items()}
print(f"runs {args.runs} each, interleaved")
for name in commands:
    print(f"{name}: wall " + " ".join(f"{t:.3f}" for t in wall[name]) + "; processor " + " ".join(f"{t:.3f}" for t in cpu[name]))
print("| command | wall (median) | ×rm -rf | ×floor | processor (median) | ×rm -rf | ×floor |")
print("|---|---:|---:|---:|---:|---:|---:|")
for name in commands:
    print(
        f"| {name} | {base[name]:.3f} s | {base[name] / base['rm -rf']:.2f} | {base[name] / base['remove-floor']:.2f}"
        f" | {base_cpu[name]:.3f} s | {base_cpu[name] / base_cpu['rm -rf']:.2f}"
        f" | {base_cpu[name] / base_cpu['remove-floor']:.2f} |"
    )

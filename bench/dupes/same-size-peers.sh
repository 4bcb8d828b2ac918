#!/usr/bin/env bash
# same-size-peers.sh TREE... - time the shared kit's dupes floor, jdupes, rdfind and
# tolm-dupes side by side on each TREE (one hyperfine run per tree), and check the
# redundant copies each reports against TREE/../NAME.expected.json (rdfind prints the
# files in sets, the first of each too: its copies are that less the expected groups).
#
# Environment:
#   TOLM_DUPES=FILE  the finder's driver (default: build/bench/tolm-dupes of this checkout)
#   KIT=DIR          the shared bench kit with dupes-floor.c (default: ../shared/bench
#                    beside this checkout)
#   RESULTS=DIR      where to write results (default: a new temp dir)
#   RUNS=5 WARMUP=1  hyperfine runs and warm-up runs per command (warm cache)
#
# Nothing is deleted or linked: rdfind gets -makeresultsfile false and runs from a
# scratch folder, jdupes only lists.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: [TOLM_DUPES=file] [KIT=dir] [RESULTS=dir] [RUNS=n] $0 TREE..." >&2
    exit 2
fi
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
KIT=${KIT:-$ROOT/../shared/bench}
TOLM_DUPES=$(realpath "${TOLM_DUPES:-$ROOT/build/bench/tolm-dupes}")
RESULTS=${RESULTS:-$(mktemp -d "${TMPDIR:-/tmp}/same-size-results.XXXXXX")}
mkdir -p "$RESULTS/cwd"
RESULTS=$(cd "$RESULTS" && pwd)
RUNS=${RUNS:-5}
WARMUP=${WARMUP:-1}

for tool in jdupes rdfind hyperfine; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install $tool)" >&2; exit 1; }
done
[ -x "$TOLM_DUPES" ] || { echo "no driver at $TOLM_DUPES (build the bench target tolm-dupes)" >&2; exit 1; }
FLOOR=$RESULTS/dupes-floor
cc -O2 -pthread -o "$FLOOR" "$KIT/dupes-floor.c" -lcrypto
N=$(nproc)
echo "== $(jdupes -v | head -1); rdfind $(rdfind -v | awk '{print $NF}'); $(openssl version); $N CPUs; load: $(cut -d' ' -f1-3 /proc/loadavg)"

q() { printf '%q' "$1"; }
names=(floor jdupes rdfind tolm-dupes)
cd "$RESULTS/cwd"
for tree in "$@"; do
    TREE=$(cd "$tree" && pwd)
    T=$(basename "$TREE")
    QT=$(q "$TREE")
    cmds=("$(q "$FLOOR") -j $N $QT"
          "jdupes -r -q $QT"
          "rdfind -makeresultsfile false $QT"
          "$(q "$TOLM_DUPES") --hidden $QT")
    for i in "${!names[@]}"; do
        bash -c "${cmds[$i]}" >"$RESULTS/$T.${names[$i]}.out" 2>"$RESULTS/$T.${names[$i]}.err" ||
            echo "note: ${names[$i]} exited with status $? on $T"
    done
    args=(--runs "$RUNS" --warmup "$WARMUP" --ignore-failure --style basic
          --export-json "$RESULTS/$T.json")
    for i in "${!names[@]}"; do args+=(-n "${names[$i]}" "${cmds[$i]}"); done
    echo "== $T (warm cache, $RUNS runs; load before: $(cut -d' ' -f1-3 /proc/loadavg))"
    hyperfine "${args[@]}" >"$RESULTS/$T.hyperfine.txt"
    python3 - "$RESULTS" "$T" "$(dirname "$TREE")/$T.expected.json" "${names[@]}" <<'PY' | tee -a "$RESULTS/summary.txt"
import json, os, re, sys
results, tree, expected_path, names = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
timings = {r["command"]: r for r in json.load(open(os.path.join(results, tree + ".json")))["results"]}
expected = json.load(open(expected_path)) if os.path.isfile(expected_path) else None

def copies(name):
    text = open(os.path.join(results, "%s.%s.out" % (tree, name)), errors="replace").read()
    if name == "jdupes":
        sets = [s for s in re.split(r"\n\s*\n", text) if s.strip()]
        return sum(len(s.strip().splitlines()) - 1 for s in sets)
    if name == "rdfind":
        # "files that are not unique" counts every file of a set, the first too
        m = re.search(r"It seems like you have (\d+) files that are not unique", text)
        return int(m.group(1)) - expected["groups"] if m and expected else None
    m = re.search(r'"?(?:redundant_)?copies"?\s*[:= ]\s*(\d+)', text)
    return int(m.group(1)) if m else None

floor = timings["floor"]["median"]
line = ["%-28s" % tree]
for n in names:
    c = copies(n)
    ok = "" if expected is None or c == expected["copies"] else " (copies %s, expected %d)" % (c, expected["copies"])
    line.append("%s %.3f s (%.2fx)%s" % (n, timings[n]["median"], timings[n]["median"] / floor, ok))
print(" | ".join(line))
PY
done
echo "results in $RESULTS"

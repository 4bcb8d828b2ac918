#!/usr/bin/env python3
"""Build a set of same-size files that differ only in their last bytes.

usage: make-same-size.py TARGET --count N --size BYTES [--copies C] [--seed S]

TARGET must not exist or must be empty. It gets N files of BYTES bytes each
whose bytes are all equal except the last 8, which hold the file's number,
plus C exact copies of the first file (default 10): one duplicate group with
C redundant copies, and N - 1 files that share their size, their first bytes
and nearly all the rest with every other file. A finder that compares such
files pair by pair does work that grows with the square of N.

The expected answer is written as JSON to TARGET/../NAME.expected.json with
the keys of the shared kit's make-dupes.py (groups, copies, redundant_bytes,
files, names, candidates, candidate_bytes), so the kit's scripts can check it.
BYTES may be written with a suffix: 64K, 8M, 1M+8.
"""
import argparse
import json
import os
import random
import sys

TAIL = 8


def parse_size(text):
    total = 0
    for part in text.split("+"):
        unit = {"K": 1024, "M": 1024 ** 2, "G": 1024 ** 3}.get(part[-1:].upper(), 1)
        total += int(part[:-1] if unit > 1 else part) * unit
    return total


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("target")
    ap.add_argument("--count", type=int, required=True)
    ap.add_argument("--size", type=parse_size, required=True)
    ap.add_argument("--copies", type=int, default=10)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    if args.size <= TAIL or args.count < 2:
        sys.exit("--size must exceed %d bytes and --count be 2 or more" % TAIL)
    target = os.path.abspath(args.target)
    os.makedirs(target, exist_ok=True)
    if os.listdir(target):
        sys.exit("%s is not empty" % target)

    base = random.Random(args.seed).randbytes(args.size - TAIL)
    width = len(str(args.count + args.copies))
    for i in range(args.count):
        with open(os.path.join(target, "f%0*d.bin" % (width, i)), "wb") as f:
            f.write(base)
            f.write(i.to_bytes(TAIL, "little"))
    for i in range(args.copies):
        with open(os.path.join(target, "copy%0*d.bin" % (width, i)), "wb") as f:
            f.write(base)
            f.write((0).to_bytes(TAIL, "little"))

    files = args.count + args.copies
    result = {
        "groups": 1 if args.copies else 0,
        "copies": args.copies,
        "redundant_bytes": args.copies * args.size,
        "files": files,
        "names": files,
        "candidates": files,
        "candidate_bytes": files * args.size,
    }
    expected = os.path.join(os.path.dirname(target), os.path.basename(target) + ".expected.json")
    with open(expected, "w") as f:
        json.dump(result, f, indent=1, sort_keys=True)
    print("%d files of %d bytes, %d copies of the first; expected answer %s"
          % (args.count, args.size, args.copies, expected))


if __name__ == "__main__":
    main()

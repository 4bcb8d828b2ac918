#!/usr/bin/env python3
"""Builds a deterministic tree of 100,000 small files for the removal benchmark.

make-remove-tree.py TARGET [--files N]

Folders nest four levels (10 x 10 x 10 leaf folders, plus a few deeper
chains), files hold 0-300 bytes, a few symbolic links point out of the tree.
"""
import argparse
import os
import random

parser = argparse.ArgumentParser()
parser.add_argument("target")
parser.add_argument("--files", type=int, default=100_000)
args = parser.parse_args()

rng = random.Random(1)
os.makedirs(args.target)
leaves = []
for a in range(10):
    for b in range(10):
        for c in range(10):
            leaf = os.path.join(args.target, f"pkg{a}", f"lib{b}", f"mod{c}")
            os.makedirs(leaf)
            leaves.append(leaf)
deep = os.path.join(args.target, "deep", *[f"d{i}" for i in range(40)])
os.makedirs(deep)
leaves.append(deep)

made = 0
while made < args.files:
    leaf = leaves[made % len(leaves)]
    with open(os.path.join(leaf, f"f{made}.js"), "wb") as f:
        f.write(b"x" * rng.randrange(0, 300))
    made += 1
for i in range(20):
    os.symlink("/usr", os.path.join(leaves[i * 7], f"link{i}"))

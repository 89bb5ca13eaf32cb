#!/usr/bin/env python3
"""Times keysort against `LC_ALL=C sort` on generated keywords files.

Every input is generated from a fixed seed, so two runs time the same files.
For each shape and size the two programs sort the same file in turn, runs
alternating, each writing to /dev/null; the table shows the median wall time
of each, their ratio (keysort / sort) and the peak resident memory of each.
Before timing a file, both outputs are compared byte for byte. Besides the
usual orders, the shapes include the hardest found for keysort: keywords
sharing their first 40 bytes, keywords that are prefixes of one another, the
organ-pipe order (the odd ranks rising, then the even ranks falling) and
three sorted sequences interleaved. Random and 100-distinct files of
10,000,000 lines are timed the same way; finally a file of 10,000,000
ascending keywords is sorted once by each and compared.

A child's peak memory as Linux reports it includes the memory of this script
at the moment the child was started, so the inputs are generated in a
separate process and this one stays small; still, no peak reads lower than
this script's own size, which the first line of the table gives.

    bench/bench.py [--keysort PATH] [--runs N]

The default keysort is build/release/keysort of this repository.
"""

import argparse
import multiprocessing
import os
import random
import resource
import shutil
import statistics
import string
import subprocess
import sys
import tempfile
import time

SIZES = (1_000, 100_000, 1_000_000)
HUGE = 10_000_000
HUGE_SHAPES = ("random", "100 distinct, random")
LETTERS = string.ascii_lowercase
SHARED_PREFIX = 40


def words(rng, count):
    """Random lowercase keywords of 4 to 20 letters."""
    return ["".join(rng.choices(LETTERS, k=rng.randint(4, 20)))
            for _ in range(count)]


def interleave(first, second):
    return [w for pair in zip(first, second) for w in pair] + \
        first[len(second):] + second[len(first):]


def interleave_three(rng, n):
    lists = [sorted(words(rng, n // 3 + 1)) for _ in range(3)]
    return [lists[i % 3][i // 3] for i in range(n)]


def organ_pipe(ranked):
    """The odd ranks rising, then the even ranks falling."""
    ranked = sorted(ranked)
    return ranked[1::2] + ranked[0::2][::-1]


def with_shared_prefix(rng, n):
    """Random keywords after the same 40 random letters."""
    prefix = "".join(rng.choices(LETTERS, k=SHARED_PREFIX))
    return [prefix + w for w in words(rng, n)]


def with_added(rng, base, added):
    """`base` with the keywords of `added` put in at random places."""
    places = sorted(rng.randrange(len(base) + 1) for _ in added)
    result, start = [], 0
    for place, word in zip(places, added):
        result += base[start:place]
        result.append(word)
        start = place
    return result + base[start:]


SHAPES = {
    "random": lambda rng, n: words(rng, n),
    "ascending": lambda rng, n: sorted(words(rng, n)),
    "descending": lambda rng, n: sorted(words(rng, n), reverse=True),
    "sorted, 10% duplicates": lambda rng, n: sorted(
        (lambda w: w + rng.choices(w, k=n - len(w)))(words(rng, n * 9 // 10))),
    "sorted, 1% random added": lambda rng, n: with_added(
        rng, sorted(words(rng, n - n // 100)), words(rng, n // 100)),
    "100 distinct, random": lambda rng, n: rng.choices(words(rng, 100), k=n),
    "two sorted, interleaved": lambda rng, n: interleave(
        sorted(words(rng, n - n // 2)), sorted(words(rng, n // 2))),
    "three sorted, interleaved": interleave_three,
    "organ pipe": lambda rng, n: organ_pipe(words(rng, n)),
    "40-byte shared prefix, random": with_shared_prefix,
    "40-byte shared prefix, organ pipe": lambda rng, n: organ_pipe(
        with_shared_prefix(rng, n)),
    "prefixes of one another": lambda rng, n: [
        "a" * rng.randint(1, 62) for _ in range(n)],
}


def ascending_huge(path, count):
    """Ascending keywords without sorting them: a fixed-width base-26 prefix
    that grows with the line number, and a random tail."""
    rng = random.Random(HUGE)
    with open(path, "w") as out:
        lines = []
        for i in range(count):
            value = i * 37 + rng.randrange(37)
            prefix = []
            for _ in range(7):
                value, digit = divmod(value, 26)
                prefix.append(LETTERS[digit])
            tail = "".join(rng.choices(LETTERS, k=rng.randint(0, 10)))
            lines.append("".join(reversed(prefix)) + tail + "\n")
            if len(lines) == 100_000:
                out.writelines(lines)
                lines = []
        out.writelines(lines)


def write_shape(path, shape, size):
    rng = random.Random(f"{shape} {size}")
    with open(path, "w") as out:
        out.writelines(w + "\n" for w in SHAPES[shape](rng, size))


def in_child(function, *args):
    """Runs function(*args) in a child process, which takes its memory with
    it when it ends."""
    child = multiprocessing.get_context("fork").Process(target=function,
                                                        args=args)
    child.start()
    child.join()
    if child.exitcode != 0:
        sys.exit(f"generating {args} failed")


def run(command, output=subprocess.DEVNULL):
    """Runs `command` and returns (seconds, peak resident memory in KiB)."""
    env = dict(os.environ, LC_ALL="C")
    start = time.perf_counter()
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=output,
                             env=env)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command} failed with status {status}")
    return seconds, usage.ru_maxrss


def outputs_match(keysort, path, directory):
    results = []
    for command in ([keysort, path], ["sort", path]):
        result = os.path.join(directory, "out-" + os.path.basename(command[0]))
        with open(result, "wb") as out:
            run(command, out)
        results.append(result)
    with open(results[0], "rb") as a, open(results[1], "rb") as b:
        while True:
            block_a, block_b = a.read(1 << 20), b.read(1 << 20)
            if block_a != block_b:
                return False
            if not block_a:
                return True


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--keysort",
                        default=os.path.join(root, "build/release/keysort"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    cores = len(os.sched_getaffinity(0))
    floor = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    print(f"{cores} cores available; medians of {args.runs} alternating runs;"
          f" memory is peak RSS, read no lower than {floor:.1f} MiB\n")
    print("| shape | lines | keysort s | sort s | ratio "
          "| keysort MiB | sort MiB |")
    print("| --- | ---: | ---: | ---: | ---: | ---: | ---: |")
    directory = tempfile.mkdtemp(prefix="keysort-bench-")
    try:
        cells = [(shape, size) for size in SIZES for shape in SHAPES]
        cells += [(shape, HUGE) for shape in HUGE_SHAPES]
        for shape, size in cells:
            path = os.path.join(directory, "keywords")
            in_child(write_shape, path, shape, size)
            if not outputs_match(args.keysort, path, directory):
                sys.exit(f"outputs differ: {shape}, {size} lines")
            times = {"keysort": [], "sort": []}
            memory = {"keysort": 0, "sort": 0}
            for _ in range(args.runs):
                for name, command in (("keysort", [args.keysort, path]),
                                      ("sort", ["sort", path])):
                    seconds, peak = run(command)
                    times[name].append(seconds)
                    memory[name] = max(memory[name], peak)
            ours = statistics.median(times["keysort"])
            theirs = statistics.median(times["sort"])
            print(f"| {shape} | {size:,} | {ours:.3f} | {theirs:.3f} "
                  f"| {ours / theirs:.2f} | {memory['keysort'] / 1024:.1f} "
                  f"| {memory['sort'] / 1024:.1f} |", flush=True)

        path = os.path.join(directory, "keywords")
        in_child(ascending_huge, path, HUGE)
        if not outputs_match(args.keysort, path, directory):
            sys.exit("outputs differ: 10,000,000 ascending lines")
        ours, ours_peak = run([args.keysort, path])
        theirs, theirs_peak = run(["sort", path])
        print(f"| ascending, one run | {HUGE:,} | {ours:.3f} "
              f"| {theirs:.3f} | {ours / theirs:.2f} | {ours_peak / 1024:.1f} "
              f"| {theirs_peak / 1024:.1f} |")
    finally:
        shutil.rmtree(directory)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Times keysort against `LC_ALL=C sort` and counts its instructions.

The inputs are keywords files, each generated from a fixed seed, so two runs
time the same files. For each order and size the programs sort the same file
in turn, runs alternating, each writing to /dev/null: keysort, `sort`,
`sort --parallel=1` (one thread, as keysort has) and `cat`, which reads and
writes the same bytes without sorting them and so shows what a run costs
before any sorting. The table shows the median wall time of each, the ratios
of keysort to both sorts, the peak resident memory of keysort and `sort`, the
median of keysort's minor page faults, and the instructions keysort runs on
the file, in millions, as valgrind's cachegrind counts them (--cache-sim=no,
the total of the out file's `summary:` line). Where valgrind is not
installed, the first line of the table says so and the counts are left out.
Before a file is timed, keysort's output is compared byte for byte with that
of `sort`.

The orders are those keywords files come in, a sorted list that has been
added to above all, and the hardest found for keysort: a sorted list with
5% new keywords appended unsorted, one put at its top, 1% added at random
places, or min(1000, lines // 100) added at random places (1,000 from
100,000 lines up, 1% below); k sorted lists dealt in turn (line i from list
i % k); nearly sorted, 1% of the lines replaced; the organ-pipe order (the
odd ranks rising, then the even ranks falling), also behind a shared start;
ascending and descending; the sorted list cut into runs of 1,000 lines, each
run reversed, the runs in ascending order; random, with 100 distinct
keywords, behind a 40-byte shared start; and keywords that are prefixes of
one another. Random, 100-distinct and ascending files of 10,000,000 lines
are timed too. Every generated line is letters and digits.

With --second, a second keysort binary (for example a build with a piece of
the sort switched off) is timed and counted beside the first on every file,
and checked the same way, and the table gains its time, its memory, its
page faults, its instructions and its ratios to the first.

With --plain, a plain single-threaded sort binary, built outside this
repository as a yardstick, is run the same way, the file its only argument
and the sorted lines on its standard output. It is checked against `sort`
like keysort, which holds for files of printable bytes such as these, and
timed and counted beside the others; the table gains its time, its
instructions and keysort's ratios to it, `keysort / plain instr` being the
figure a change to keysort is judged by.

With --count-only nothing is timed: the table holds only the instruction
counts and their ratios. Cachegrind counts the same however busy the
machine is, so the cells are generated, checked and counted side by side by
a pool of worker processes, each of which runs the counts of its programs at
once, about as many counts as there are cores in all.

--order and --size pick the cells to run, so that a run can be short; --list
names the orders.

A child's peak memory as Linux reports it includes the memory of this script
at the moment the child was started, so when timing, the inputs are
generated in a separate process and this one stays small; still, no peak
reads lower than this script's own size, which the first line of the table
gives.

    bench/bench.py [--keysort PATH] [--second PATH] [--plain PATH]
                   [--runs N] [--count-only]
                   [--order TEXT ...] [--size LINES ...] [--list]

The default keysort is build/release/keysort of this repository.
"""

import argparse
import concurrent.futures
import functools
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
HUGE_ORDERS = ("random", "100 distinct, random", "ascending, made in order")
# Upper and lower case letters and digits, as keywords are.
CHARACTERS = string.ascii_letters + string.digits


def words(rng, count):
    """Random keywords of 4 to 20 letters and digits."""
    return ["".join(rng.choices(CHARACTERS, k=rng.randint(4, 20)))
            for _ in range(count)]


def dealt_in_turn(lists):
    """Line i from list i % k, while every list lasts."""
    return [w for row in zip(*lists) for w in row]


def k_sorted_dealt(k):
    return lambda rng, n: dealt_in_turn(
        [sorted(words(rng, n // k + 1)) for _ in range(k)])[:n]


def organ_pipe(ranked):
    """The odd ranks rising, then the even ranks falling."""
    ranked = sorted(ranked)
    return ranked[1::2] + ranked[0::2][::-1]


def with_shared_start(rng, n, length):
    """Random keywords after the same `length` random characters."""
    start = "".join(rng.choices(CHARACTERS, k=length))
    return [start + w for w in words(rng, n)]


def with_added(rng, base, added):
    """`base` with the keywords of `added` put in at random places."""
    places = sorted(rng.randrange(len(base) + 1) for _ in added)
    result, start = [], 0
    for place, word in zip(places, added):
        result += base[start:place]
        result.append(word)
        start = place
    return result + base[start:]


def descending_runs(rng, n, length):
    """The sorted list cut into runs of `length` lines, each run reversed,
    the runs in ascending order."""
    ranked = sorted(words(rng, n))
    return [w for start in range(0, n, length)
            for w in reversed(ranked[start:start + length])]


def nearly_sorted(rng, n):
    """A sorted list with 1% of its lines replaced by random keywords."""
    result = sorted(words(rng, n))
    for place, word in zip(rng.sample(range(n), n // 100),
                           words(rng, n // 100)):
        result[place] = word
    return result


def ascending_in_order(rng, n):
    """Ascending keywords made without sorting them: a fixed-width base-26
    start that grows with the line number, and a random tail."""
    for i in range(n):
        value = i * 37 + rng.randrange(37)
        start = []
        for _ in range(7):
            value, digit = divmod(value, 26)
            start.append(string.ascii_lowercase[digit])
        tail = "".join(rng.choices(CHARACTERS, k=rng.randint(0, 10)))
        yield "".join(reversed(start)) + tail


ORDERS = {
    "sorted, 5% appended unsorted": lambda rng, n: sorted(
        words(rng, n - n // 20)) + words(rng, n // 20),
    "sorted, one keyword put at its top": lambda rng, n: words(
        rng, 1) + sorted(words(rng, n - 1)),
    "2 sorted, dealt in turn": k_sorted_dealt(2),
    "3 sorted, dealt in turn": k_sorted_dealt(3),
    "4 sorted, dealt in turn": k_sorted_dealt(4),
    "8 sorted, dealt in turn": k_sorted_dealt(8),
    "nearly sorted, 1% replaced": nearly_sorted,
    "organ pipe": lambda rng, n: organ_pipe(words(rng, n)),
    "organ pipe, 8-byte shared start": lambda rng, n: organ_pipe(
        with_shared_start(rng, n, 8)),
    "ascending": lambda rng, n: sorted(words(rng, n)),
    "descending": lambda rng, n: sorted(words(rng, n), reverse=True),
    "descending runs of 1,000": lambda rng, n: descending_runs(rng, n, 1000),
    "random": words,
    "100 distinct, random": lambda rng, n: rng.choices(words(rng, 100), k=n),
    "40-byte shared start, random": lambda rng, n: with_shared_start(
        rng, n, 40),
    "40-byte shared start, organ pipe": lambda rng, n: organ_pipe(
        with_shared_start(rng, n, 40)),
    "sorted, 1% added at random places": lambda rng, n: with_added(
        rng, sorted(words(rng, n - n // 100)), words(rng, n // 100)),
    "sorted, 1,000 inserted anywhere": lambda rng, n: with_added(
        rng, sorted(words(rng, n - min(1000, n // 100))),
        words(rng, min(1000, n // 100))),
    "sorted, 10% duplicates": lambda rng, n: sorted(
        (lambda w: w + rng.choices(w, k=n - len(w)))(words(rng, n * 9 // 10))),
    "prefixes of one another": lambda rng, n: [
        "a" * rng.randint(1, 62) for _ in range(n)],
    "ascending, made in order": ascending_in_order,
}


def write_order(path, order, size):
    rng = random.Random(f"{order} {size}")
    with open(path, "w") as out:
        out.writelines(w + "\n" for w in ORDERS[order](rng, size))


class Failure(Exception):
    """A run that went wrong, raised rather than exiting so that it reaches
    the main process from a worker of the pool."""


def in_child(function, *args):
    """Runs function(*args) in a child process, which takes its memory with
    it when it ends."""
    child = multiprocessing.get_context("fork").Process(target=function,
                                                        args=args)
    child.start()
    child.join()
    if child.exitcode != 0:
        raise Failure(f"generating {args} failed")


def run(command, output=subprocess.DEVNULL):
    """Runs `command` and returns (seconds, peak resident memory in KiB,
    minor page faults)."""
    env = dict(os.environ, LC_ALL="C")
    start = time.perf_counter()
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=output,
                             env=env)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if status != 0:
        raise Failure(f"{command} failed with status {status}")
    return seconds, usage.ru_maxrss, usage.ru_minflt


def instructions(name, command, path):
    """The instructions `command` runs on `path`, as cachegrind counts them:
    the total on the `summary:` line of its out file."""
    counts, log = f"{path}.{name}.cachegrind", f"{path}.{name}.log"
    try:
        # The log keeps valgrind's warnings, one set per count, out of the
        # table, and says what went wrong when a count fails.
        try:
            run(["valgrind", "--tool=cachegrind", "--cache-sim=no",
                 f"--cachegrind-out-file={counts}", f"--log-file={log}"]
                + command + [path])
        except Failure as failure:
            with open(log) as lines:
                raise Failure(f"{failure}:\n{lines.read()}") from None
        with open(counts) as lines:
            for line in lines:
                if line.startswith("summary:"):
                    return int(line.split()[1])
        raise Failure(f"no summary in the cachegrind out file of {command}")
    finally:
        for written in (counts, log):
            if os.path.exists(written):
                os.remove(written)


def all_instructions(counted, path):
    """The instructions of each program of `counted` on `path`, counted side
    by side, as cachegrind's counts are the same however busy the machine."""
    with concurrent.futures.ThreadPoolExecutor(len(counted)) as pool:
        futures = {name: pool.submit(instructions, name, command, path)
                   for name, command in counted.items()}
        return {name: future.result() for name, future in futures.items()}


def same_bytes(first, second):
    with open(first, "rb") as a, open(second, "rb") as b:
        while True:
            block_a, block_b = a.read(1 << 20), b.read(1 << 20)
            if block_a != block_b:
                return False
            if not block_a:
                return True


def first_mismatch(checked, path):
    """The first of the programs `checked` that writes for `path` other than
    what `sort` writes, or None."""
    expected, result = path + ".sort", path + ".out"
    try:
        with open(expected, "wb") as out:
            run(["sort", path], out)
        for program in checked:
            with open(result, "wb") as out:
                run([program, path], out)
            if not same_bytes(result, expected):
                return program
        return None
    finally:
        for written in (expected, result):
            if os.path.exists(written):
                os.remove(written)


def check(checked, order, size, path):
    """Checks the programs `checked` against `sort` on the file of `order`
    at `size` lines written to `path`."""
    mismatch = first_mismatch(checked, path)
    if mismatch:
        raise Failure(f"{mismatch} and sort differ: {order}, {size:,} lines")


def count_header(counted):
    header = [f"{name} M instr" for name in counted]
    header += ["second / keysort instr"] if "second" in counted else []
    header += ["keysort / plain instr"] if "plain" in counted else []
    return header


def count_row(counts):
    row = [f"{count / 1e6:.1f}" for count in counts.values()]
    if "second" in counts:
        row.append(f"{counts['second'] / counts['keysort']:.3f}")
    if "plain" in counts:
        row.append(f"{counts['keysort'] / counts['plain']:.3f}")
    return row


def counted_cell(counted, job):
    """The row of counts of one cell, made by a worker of the pool on a file
    of its own, which it removes so that the disk holds only the files
    being counted. No memory is measured here, so the worker writes the
    file itself."""
    order, size, path = job
    try:
        write_order(path, order, size)
        check([command[0] for command in counted.values()], order, size, path)
        return [order, f"{size:,}"] + count_row(
            all_instructions(counted, path))
    finally:
        if os.path.exists(path):
            os.remove(path)


def chosen_cells(orders, sizes):
    """The (order, size) cells to run: every chosen order at each given size,
    or, without sizes, the usual sizes and the large files of HUGE_ORDERS."""
    if sizes:
        return [(order, size) for size in sizes for order in orders]
    cells = [(order, size) for size in SIZES for order in orders
             if order != "ascending, made in order"]
    return cells + [(order, HUGE) for order in HUGE_ORDERS if order in orders]


def count_only(counted, cells, directory, cores):
    """Prints the table of counts alone. The cells are counted side by side
    by a pool of workers, each of which counts its programs at once, so that
    about as many counts run as there are cores."""
    print(f"{cores} cores available; instructions counted by cachegrind,"
          " in millions\n")
    header = ["order", "lines"] + count_header(counted)
    print("| " + " | ".join(header) + " |")
    print("| --- | " + " | ".join("---:" for _ in header[1:]) + " |")
    jobs = [(order, size, os.path.join(directory, f"keywords-{i}"))
            for i, (order, size) in enumerate(cells)]
    workers = min(len(jobs), max(1, cores // len(counted)))
    with multiprocessing.get_context("fork").Pool(workers) as pool:
        for row in pool.imap(functools.partial(counted_cell, counted), jobs):
            print("| " + " | ".join(row) + " |", flush=True)


def timed(programs, counted, cells, directory, runs, cores):
    """Prints the table of times, memory, page faults and, where `counted`
    names programs, their counts."""
    floor = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    print(f"{cores} cores available; medians of {runs} alternating runs;"
          f" memory is peak RSS, read no lower than {floor:.1f} MiB;"
          " sort -p1 is sort --parallel=1"
          + ("; instructions counted by cachegrind, in millions" if counted
             else "; valgrind is not installed, so no instructions counted")
          + "\n")
    second, plain = "second" in programs, "plain" in programs
    header = ["order", "lines"] + [
        f"{name} s" for name in programs]
    header += ["keysort / sort", "keysort / sort -p1"]
    header += ["second / keysort"] if second else []
    header += ["keysort / plain s"] if plain else []
    header += ["keysort MiB"] + (["second MiB"] if second else [])
    header += ["sort MiB", "keysort faults"]
    header += ["second faults"] if second else []
    header += count_header(counted)
    print("| " + " | ".join(header) + " |")
    print("| --- | " + " | ".join("---:" for _ in header[1:]) + " |")

    path = os.path.join(directory, "keywords")
    checked = [programs[name][0] for name in programs
               if name in ("keysort", "second", "plain")]
    for order, size in cells:
        in_child(write_order, path, order, size)
        check(checked, order, size, path)
        times = {name: [] for name in programs}
        faults = {name: [] for name in programs}
        memory = {name: 0 for name in programs}
        for _ in range(runs):
            for name, command in programs.items():
                seconds, peak, minor_faults = run(command + [path])
                times[name].append(seconds)
                faults[name].append(minor_faults)
                memory[name] = max(memory[name], peak)
        median = {name: statistics.median(times[name]) for name in programs}
        row = [order, f"{size:,}"]
        row += [f"{median[name]:.3f}" for name in programs]
        row += [f"{median['keysort'] / median['sort']:.2f}",
                f"{median['keysort'] / median['sort -p1']:.2f}"]
        if second:
            row.append(f"{median['second'] / median['keysort']:.2f}")
        if plain:
            row.append(f"{median['keysort'] / median['plain']:.2f}")
        row += [f"{memory[name] / 1024:.1f}" for name in programs
                if name in ("keysort", "second", "sort")]
        row += [f"{statistics.median(faults[name]):,.0f}"
                for name in programs if name in ("keysort", "second")]
        if counted:
            row += count_row(all_instructions(counted, path))
        print("| " + " | ".join(row) + " |", flush=True)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--keysort",
                        default=os.path.join(root, "build/release/keysort"))
    parser.add_argument("--second", metavar="PATH",
                        help="a second keysort binary to time beside the "
                        "first")
    parser.add_argument("--plain", metavar="PATH",
                        help="a plain single-threaded sort binary to time "
                        "and count beside keysort")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--count-only", action="store_true",
                        help="count instructions only, without timing")
    parser.add_argument("--order", action="append", metavar="TEXT",
                        help="run only the orders whose names hold TEXT "
                        "(may be given more than once)")
    parser.add_argument("--size", action="append", type=int, metavar="LINES",
                        help="run the chosen orders at this many lines only "
                        "(may be given more than once)")
    parser.add_argument("--list", action="store_true",
                        help="name the orders and stop")
    args = parser.parse_args()
    if args.list:
        print("\n".join(ORDERS))
        return
    orders = [order for order in ORDERS
              if not args.order or any(text in order for text in args.order)]
    cells = chosen_cells(orders, args.size)
    if not cells:
        sys.exit("no order holds any of " + ", ".join(args.order))
    has_valgrind = shutil.which("valgrind") is not None
    if args.count_only and not has_valgrind:
        sys.exit("--count-only counts with valgrind, which is not installed")

    programs = {"keysort": [args.keysort]}
    if args.second:
        programs["second"] = [args.second]
    if args.plain:
        programs["plain"] = [args.plain]
    counted = dict(programs) if has_valgrind else {}
    programs.update({"sort": ["sort"], "sort -p1": ["sort", "--parallel=1"],
                     "cat": ["cat"]})

    cores = len(os.sched_getaffinity(0))
    directory = tempfile.mkdtemp(prefix="keysort-bench-")
    try:
        if args.count_only:
            count_only(counted, cells, directory, cores)
        else:
            timed(programs, counted, cells, directory, args.runs, cores)
    except Failure as failure:
        sys.exit(str(failure))
    finally:
        shutil.rmtree(directory)


if __name__ == "__main__":
    main()

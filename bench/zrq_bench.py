#!/usr/bin/python3
"""Times the binding against plain C on the same memory.

Two tables:
- the binding's fixed cost: each method called with nothing to move, set
  against bench/zrq_reference.c, which does the same work around the same
  library call by hand (ratio = binding / reference);
- the stand-in's constraint matrix: a list of 10^6 entries written into an
  empty task and read back as triplets, in ns per entry, set against a
  plain copy of the three arrays, and the same per entry for lists of
  10^3 to 10^7 entries, which shows that the cost grows linearly.

Each pair is timed in one process, taking turns: the times shown are the
minimum over the repeats, the fixed-cost ratio the median of the ratios
of neighbouring timings, so that drift of the machine cancels. Times are
the thread's CPU time, so that waiting for a core shared with other work
does not count. Before timing, each
reference is checked to leave exactly what its method leaves.

    /usr/bin/python3 bench/zrq_bench.py [--repeats N] [--entries N] [--only fixed|matrix|scaling]
"""
import argparse
import itertools
import pathlib
import statistics
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD = ROOT / "build"


def build():
    subprocess.run([str(ROOT / "scripts" / "build")], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(BUILD), "--target", "_zrq_reference", "-j"], check=True,
                   stdout=subprocess.DEVNULL)
    sys.path[:0] = [str(BUILD / "python"), str(BUILD / "bench")]


def loop_time(f, args, calls):
    """Nanoseconds per call of f(*args), over `calls` calls."""
    start = time.thread_time_ns()
    for _ in itertools.repeat(None, calls):
        f(*args)
    return (time.thread_time_ns() - start) / calls


def paired(ours, theirs, repeats, calls):
    """The minimum time per call of each, and the median of the ratios of
    neighbouring timings: the two take turns, in both orders, so that
    each ratio sets them against each other under the same load."""
    best = [float("inf"), float("inf")]
    ratios = []
    for r in range(repeats):
        order = (0, 1) if r % 2 == 0 else (1, 0)
        times = [0.0, 0.0]
        for k in order:
            f, args = (ours, theirs)[k]
            times[k] = loop_time(f, args, calls)
            best[k] = min(best[k], times[k])
        ratios.append(times[0] / times[1])
    return best[0], best[1], statistics.median(ratios)


def task(np, _zrq, m, n):
    t = _zrq.Task(None)
    t.appendcons_i_2(m)
    t.appendvars_i_2(n)
    return t


def random_entries(np, m, n, count, seed=1):
    rng = np.random.default_rng(seed)
    subi = rng.integers(0, m, count, dtype=np.int32)
    subj = rng.integers(0, n, count, dtype=np.int32)
    val = rng.uniform(1.0, 2.0, count)
    return subi, subj, val


def row_major_entries(np, m, n, count):
    """Rows of count / m entries, each row's columns ascending: how a model
    written row by row arrives."""
    per_row = count // m
    subi = np.repeat(np.arange(m, dtype=np.int32), per_row)
    subj = ((np.arange(count, dtype=np.int64) * 7919) % n).astype(np.int32)
    subj = subj.reshape(m, per_row)
    subj.sort(axis=1)
    return subi, subj.ravel(), np.linspace(1.0, 2.0, count)


def triplets_of(np, t):
    nz = t.getnumanz64__1()[1]
    out = np.zeros(nz, np.int32), np.zeros(nz, np.int32), np.zeros(nz)
    assert t.getatrip_OOO_4(*(memoryview(a) for a in out)) == (0, None)
    return out


def check_references(np, _zrq, ref):
    """Each reference leaves what its method leaves."""
    subi, subj, val = random_entries(np, 50, 40, 500)
    views = [memoryview(a) for a in (subi, subj, val)]
    ours, theirs = task(np, _zrq, 50, 40), task(np, _zrq, 50, 40)
    assert ours.putaijlist64_OOO_4(*views) == ref.bind(theirs, "putaijlist64_OOO_4")(*views)
    assert ours.getnumcon__1() == ref.bind(theirs, "getnumcon__1")()
    a = triplets_of(np, ours)
    nz = len(a[0])
    b = np.zeros(nz, np.int32), np.zeros(nz, np.int32), np.zeros(nz)
    assert ref.bind(theirs, "getatrip_OOO_4")(*(memoryview(x) for x in b)) == (0, None)
    for x, y in zip(a, b):
        assert np.array_equal(x, y)
    empty = [memoryview(np.zeros(0, np.int32)), memoryview(np.zeros(0, np.int32)), memoryview(np.zeros(0))]
    assert ours.putaijlist64_OOO_4(*empty) == ref.bind(theirs, "putaijlist64_OOO_4")(*empty)
    copied = [np.zeros_like(x) for x in (subi, subj, val)]
    ref.copy(subi, subj, val, *copied)
    assert all(np.array_equal(x, y) for x, y in zip(copied, (subi, subj, val)))


def fixed_costs(np, _zrq, ref, repeats):
    t = task(np, _zrq, 10, 10)
    empty = (memoryview(np.zeros(0, np.int32)), memoryview(np.zeros(0, np.int32)), memoryview(np.zeros(0)))
    rows = []
    for name, args in [("getnumcon__1", ()), ("putaijlist64_OOO_4", empty)]:
        ours, theirs = getattr(t, name), ref.bind(t, name)
        rows.append((f"{name} ({len(args[0]) if args else 0} entries)", *paired((ours, args), (theirs, args), repeats,
                                                                              2000)))
    return rows


def timed_once(f):
    start = time.thread_time_ns()
    f()
    return time.thread_time_ns() - start


def bulk(np, _zrq, ref, repeats, count, shape, entries):
    """ns per entry: put into an empty task, its first count query (which
    settles what was put), getatrip, and a copy of the arrays."""
    m, n = shape
    arrays = entries(np, m, n, count)
    views = [memoryview(a) for a in arrays]
    copies = [np.empty_like(a) for a in arrays]
    out = [np.zeros(count, np.int32), np.zeros(count, np.int32), np.zeros(count)]
    best = {"put": float("inf"), "settle": float("inf"), "get": float("inf"), "copy": float("inf")}
    for _ in range(repeats):
        t = task(np, _zrq, m, n)
        best["put"] = min(best["put"], timed_once(lambda: t.putaijlist64_OOO_4(*views)))
        best["settle"] = min(best["settle"], timed_once(lambda: t.getnumanz64__1()))
        nz = t.getnumanz64__1()[1]
        got = [memoryview(a[:nz]) for a in out]
        best["get"] = min(best["get"], timed_once(lambda: t.getatrip_OOO_4(*got)))
        best["copy"] = min(best["copy"], timed_once(lambda: ref.copy(*arrays, *copies)))
        del t
    return {k: v / count for k, v in best.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--repeats", type=int, default=200)
    parser.add_argument("--entries", type=int, default=10 ** 6)
    parser.add_argument("--only", choices=["fixed", "matrix", "scaling"])
    options = parser.parse_args()
    build()
    import numpy as np
    import _zrq
    import _zrq_reference as ref

    check_references(np, _zrq, ref)
    if options.only != "matrix":
        fixed_table(np, _zrq, ref, options.repeats)
    if options.only in (None, "matrix"):
        matrix_table(np, _zrq, ref, options.repeats, options.entries)
    if options.only in (None, "scaling"):
        scaling_table(np, _zrq, ref)


def fixed_table(np, _zrq, ref, repeats):
    print("binding fixed cost                      binding ns  reference ns   ratio (median of paired timings)")
    for label, b, r, ratio in sorted(fixed_costs(np, _zrq, ref, repeats), key=lambda row: row[3]):
        print(f"  {label:36} {b:10.1f} {r:12.1f} {ratio:8.3f}")


def matrix_table(np, _zrq, ref, repeats, count):
    print(f"\nconstraint matrix, {count} entries        ns per entry: put  +settle   getatrip    copy  "
          "(put+settle)/copy")
    cases = [("random, 10^5 x 10^5", (10 ** 5, 10 ** 5), random_entries),
             ("random, 10^3 x 10^3", (10 ** 3, 10 ** 3), random_entries),
             ("rows of 10, 10^5 x 10^5", (count // 10, 10 ** 5), row_major_entries)]
    for label, shape, entries in cases:
        c = bulk(np, _zrq, ref, max(3, repeats // 20), count, shape, entries)
        print(f"  {label:42} {c['put']:8.1f} {c['settle']:8.1f} {c['get']:10.1f} {c['copy']:7.2f} "
              f"{(c['put'] + c['settle']) / c['copy']:10.0f}x")


def scaling_table(np, _zrq, ref):
    """Per entry, the cost stays flat as the list grows: linear in the entries."""
    print("\nscaling: random entries, 10 per column    ns per entry: put  getatrip")
    for count in (10 ** 3, 10 ** 4, 10 ** 5, 10 ** 6, 10 ** 7):
        side = max(count // 10, 1)
        c = bulk(np, _zrq, ref, 3 if count >= 10 ** 7 else 7, count, (side, side), random_entries)
        print(f"  n = {count:<10}                               {c['put'] + c['settle']:8.1f} {c['get']:9.1f}")


if __name__ == "__main__":
    main()

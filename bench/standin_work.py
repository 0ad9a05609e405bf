"""Rows of the stand-in library and the binding, each against the library
function called directly from C on the same data (bench/reference/standin.c):
the binding's fixed cost per call, with nothing to move; then the
constraint-matrix store's bulk write and read of a list of entries, in ns
per entry, against a plain copy of the same arrays, and the same per entry
as the list grows from 10^3 to 10^7 entries.

A bulk write goes into a task made afresh for each timed call (untimed);
its first count query, which would merge anything the write left waiting,
is timed with it."""
import numpy as np

import _bench_reference as ref
import _zrq
from harness import Row, Side, check, same_bytes

FIXED_TARGET = 1.10
PER_ENTRY_TARGET = 30.0  # ns, a write and a read of 10^6 entries


def empty_task(m, n):
    t = _zrq.Task(None)
    check(t.appendcons_i_2(m) == (0, None) and t.appendvars_i_2(n) == (0, None), "a task of the shape")
    return t


def random_entries(m, n, count, seed=1):
    rng = np.random.default_rng(seed)
    return (rng.integers(0, m, count, dtype=np.int32), rng.integers(0, n, count, dtype=np.int32),
            rng.uniform(1.0, 2.0, count))


def row_major_entries(m, n, count):
    """Rows of count / m entries, each row's columns ascending: how a model
    written row by row arrives."""
    per_row = count // m
    subi = np.repeat(np.arange(m, dtype=np.int32), per_row)
    subj = ((np.arange(m * per_row, dtype=np.int64) * 7919) % n).astype(np.int32).reshape(m, per_row)
    subj.sort(axis=1)
    return subi, subj.ravel(), np.linspace(1.0, 2.0, m * per_row)


def views(arrays):
    return tuple(memoryview(a) for a in arrays)


def triplet_arrays(nz):
    return np.zeros(nz, np.int32), np.zeros(nz, np.int32), np.zeros(nz)


def check_references():
    """Each reference leaves what its method leaves."""
    entries = views(random_entries(50, 40, 500))
    ours, theirs = empty_task(50, 40), empty_task(50, 40)
    check(ours.putaijlist64_OOO_4(*entries) == ref.standin_bound(theirs, "putaijlist64_OOO_4")(*entries),
          "putaijlist64_OOO_4: response")
    check(ours.getnumcon__1() == ref.standin_bound(theirs, "getnumcon__1")(), "getnumcon__1: response")
    nz = ours.getnumanz64__1()[1]
    check(theirs.getnumanz64__1() == (0, nz), "putaijlist64_OOO_4: nonzeros")
    a, b = triplet_arrays(nz), triplet_arrays(nz)
    check(ours.getatrip_OOO_4(*views(a)) == ref.standin_bound(theirs, "getatrip_OOO_4")(*views(b)) == (0, None),
          "getatrip_OOO_4: response")
    for x, y in zip(a, b):
        check(same_bytes(x, y), "getatrip_OOO_4: the triplets differ from the reference")
    empty = views(triplet_arrays(0))
    check(ours.putaijlist64_OOO_4(*empty) == ref.standin_bound(theirs, "putaijlist64_OOO_4")(*empty),
          "putaijlist64_OOO_4 with 0 entries: response")
    source = random_entries(5, 5, 20)
    copied = tuple(np.zeros_like(x) for x in source)
    ref.triplet_copy(*source, *copied)
    check(all(same_bytes(x, y) for x, y in zip(source, copied)), "triplet_copy")


def rows(calls=1000):
    """The binding's fixed cost: each method with nothing to move against
    the same call made from C."""
    check_references()
    t = empty_task(10, 10)
    empty = views(triplet_arrays(0))
    out = []
    for name, arguments in [("getnumcon__1", ()), ("putaijlist64_OOO_4", empty)]:
        entries = len(arguments[0]) if arguments else 0
        out.append(Row(f"{name}, {entries} entries (binding fixed cost)",
                       Side(getattr(t, name), lambda a=arguments: a, calls),
                       Side(ref.standin_bound(t, name), lambda a=arguments: a, calls), FIXED_TARGET))
    return out


def bulk_sides(shape, entries, count):
    """The put (into a new task, with its first count query), getatrip
    (with its count query) and a copy of the three arrays."""
    m, n = shape
    arrays = entries(m, n, count)
    given = views(arrays)

    def put(t):
        t.putaijlist64_OOO_4(*given)
        t.getnumanz64__1()

    full = empty_task(m, n)
    full.putaijlist64_OOO_4(*given)
    nz = full.getnumanz64__1()[1]
    got = views(triplet_arrays(nz))
    copies = tuple(np.empty_like(a) for a in arrays)
    return {
        "put": Side(put, lambda: (empty_task(m, n),)),
        "getatrip": Side(full.getatrip_OOO_4, lambda: got),
        "copy": Side(ref.triplet_copy, lambda: (*arrays, *copies)),
    }


def per_entry(shape, entries, count, repeats):
    sides = bulk_sides(shape, entries, count)
    best = {name: float("inf") for name in sides}
    for _ in range(repeats):
        for name, side in sides.items():
            best[name] = min(best[name], side.time_once())
    return {name: t / count for name, t in best.items()}


def print_per_entry(quick):
    count = 10 ** 6
    repeats = 3 if quick else 9
    print(f"\nstand-in constraint matrix: a list of {count} entries written into an empty task and read back")
    print(f"{'entries':<34}{'put':>9}{'getatrip':>10}{'copy':>8}{'put/copy':>10}{'getatrip/copy':>15}"
          f"{'target':>11}")
    cases = [("random, 10^5 x 10^5", (10 ** 5, 10 ** 5), random_entries, PER_ENTRY_TARGET),
             ("random, 10^3 x 10^3", (10 ** 3, 10 ** 3), random_entries, None),
             ("rows of 10, 10^5 x 10^5", (count // 10, 10 ** 5), row_major_entries, None)]
    for label, shape, entries, target in cases:
        c = per_entry(shape, entries, count, repeats)
        verdict = ""
        if target is not None:
            verdict = f"<= {target:.0f} ns " + ("ok" if max(c["put"], c["getatrip"]) <= target else "OVER")
        print(f"{label:<34}{c['put']:>9.1f}{c['getatrip']:>10.1f}{c['copy']:>8.2f}{c['put'] / c['copy']:>9.0f}x"
              f"{c['getatrip'] / c['copy']:>14.0f}x  {verdict}")
    print("(ns per entry, minimum over repeats)")
    sizes = [10 ** k for k in range(3, 7 if quick else 8)]
    print("\nconstraint matrix cost per entry as the list grows (random entries, 10 per column)")
    print(f"{'':<12}" + "".join(f"{f'n = 10^{len(str(n)) - 1}':>12}" for n in sizes))
    cells = {"put": [], "getatrip": []}
    for n in sizes:
        side = max(n // 10, 1)
        c = per_entry((side, side), random_entries, n, max(3, min(15, 10 ** 7 // n)) if not quick else 3)
        for name in cells:
            cells[name].append(f"{c[name]:>9.2f} ns")
    for name, row in cells.items():
        print(f"{name:<12}" + "".join(f"{c:>12}" for c in row))

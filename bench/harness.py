"""Timing and checking shared by every benchmark section.

A row is a kernel side and a reference side doing the same work. Both run
in this one process, interleaved (every repeat times the two sides back to
back, in a random order), and each side's time is its minimum over the
repeats, so that drift of the machine hits both sides alike and only the
best undisturbed run counts. Before any timing, each row's check compares
what the two sides wrote."""
import dataclasses
import gc
import itertools
import random
import time
from typing import Callable, Optional

import numpy as np


@dataclasses.dataclass
class Side:
    """One timed side: `prepare` (untimed) gives the argument tuple, and
    `call(*arguments)` is timed, `calls` times in a row; the time is per call.
    A side of many quick calls first makes a few untimed ones, so that the
    batch does not start with cold caches and predictors."""
    call: Callable
    prepare: Callable
    calls: int = 1

    def time_once(self):
        arguments, call = self.prepare(), self.call
        if self.calls > 1:
            for _ in itertools.repeat(None, min(self.calls, 50)):
                call(*arguments)
        loop = itertools.repeat(None, self.calls)
        start = time.perf_counter_ns()
        for _ in loop:
            call(*arguments)
        return (time.perf_counter_ns() - start) / self.calls


@dataclasses.dataclass
class Row:
    """A line of a ratio table: kernel against reference, with the target
    ratio the kernel must stay at or under (None: shown, not judged)."""
    path: str
    kernel: Side
    reference: Side
    target: Optional[float] = None
    kernel_ns: float = float("inf")
    reference_ns: float = float("inf")

    @property
    def ratio(self):
        return self.kernel_ns / self.reference_ns

    @property
    def verdict(self):
        if self.target is None:
            return ""
        return "ok" if self.ratio <= self.target else "OVER"


def measure(rows, repeats, budget=0.25):
    """Minimum time of each side of each row, interleaved over the repeats:
    at least `repeats` of them, and more for a quick row, up to about
    `budget` seconds of its timed calls (at most 20 times `repeats`). The
    cyclic collector stays off meanwhile: what the calls allocate is freed
    by reference counting, and a collection would land on one side."""
    enabled = gc.isenabled()
    gc.disable()
    try:
        interleave(rows, 1)
        counts = [min(20 * repeats, max(repeats, int(budget * 1e9 / (r.kernel_ns + r.reference_ns)
                                                     / max(r.kernel.calls, 1)))) for r in rows]
        interleave(rows, max(counts), counts)
    finally:
        if enabled:
            gc.enable()
    return rows


def interleave(rows, repeats, counts=None):
    """Each repeat times the two sides of every row back to back, in an
    order drawn afresh each time, so that neither side keeps the place
    after the other (on quick calls that place shows, even warm)."""
    order = random.Random(28)
    for r in range(repeats):
        for row, count in zip(rows, counts or [repeats] * len(rows)):
            if r >= count:
                continue
            sides = [row.kernel, row.reference]
            order.shuffle(sides)
            for side in sides:
                t = side.time_once()
                if side is row.kernel:
                    row.kernel_ns = min(row.kernel_ns, t)
                else:
                    row.reference_ns = min(row.reference_ns, t)


def same_bytes(a, b):
    """Equal element for element as stored (NaN payloads and -0.0 included)."""
    a, b = np.asarray(a), np.asarray(b)
    return a.shape == b.shape and a.dtype == b.dtype and a.tobytes() == b.tobytes()


class CheckFailed(AssertionError):
    pass


def check(condition, what):
    if not condition:
        raise CheckFailed(what)


def nanoseconds(t):
    if t >= 1e6:
        return f"{t / 1e6:.2f} ms"
    if t >= 1e3:
        return f"{t / 1e3:.1f} us"
    return f"{t:.0f} ns"


def print_table(title, rows, note=""):
    """One table of ratios, the worst ones last."""
    rows = sorted(rows, key=lambda r: r.ratio)
    width = max([len(r.path) for r in rows] + [4])
    print(f"\n{title}")
    if note:
        print(note)
    print(f"{'path':<{width}}  {'kernel':>10}  {'reference':>10}  {'ratio':>6}  {'target':>7}")
    for r in rows:
        target = f"<= {r.target:.2f}" if r.target is not None else ""
        print(f"{r.path:<{width}}  {nanoseconds(r.kernel_ns):>10}  {nanoseconds(r.reference_ns):>10}  "
              f"{r.ratio:>5.2f}x  {target:>7}  {r.verdict}")
    over = sum(r.verdict == "OVER" for r in rows)
    print(f"{len(rows)} rows, {over} over target" + (f", worst {rows[-1].ratio:.2f}x" if rows else ""))

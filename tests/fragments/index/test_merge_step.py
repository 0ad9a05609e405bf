"""The merge step of a merge sort of entry numbers by int32 keys; on equal
keys the second run's item goes first."""
import random

import pytest

import fragments
from stacks import INT32_SENTINEL, i32, int32_stack

merge = fragments._c_closure_129  # (lo, mid, hi, src, tgt, vals)


def reference_merge(first, second, key):
    out, j, k = [], 0, 0
    while j < len(first) and k < len(second):
        if key[first[j]] < key[second[k]]:
            out.append(first[j])
            j += 1
        else:
            out.append(second[k])
            k += 1
    return out + first[j:] + second[k:]


def reference_sort(items, key):
    runs = [[x] for x in items]
    while len(runs) > 1:
        runs = [reference_merge(runs[i], runs[i + 1], key) if i + 1 < len(runs) else runs[i]
                for i in range(0, len(runs), 2)]
    return runs[0] if runs else []


@pytest.mark.parametrize("src,lo,mid,hi,keys,expected", [
    ([0, 1], 0, 1, 2, [3, 3], [1, 0]),        # equal keys: second run first
    ([0, 1], 0, 1, 2, [2, 3], [0, 1]),
    ([0, 1, 2], 0, 0, 3, [5, 1, 3], [0, 1, 2]),  # empty first run: copied unchanged
    ([2, 0, 1], 0, 3, 3, [5, 1, 3], [2, 0, 1]),  # empty second run
    ([1, 2, 0], 0, 2, 3, [0, -4, 7], [1, 0, 2]),  # signed keys
])
def test_merge_cases(src, lo, mid, hi, keys, expected):
    tgt = int32_stack(len(src))
    merge(lo, mid, hi, i32(src), tgt, i32(keys))
    assert list(tgt) == expected


def test_only_the_range_is_written():
    tgt = int32_stack(6)
    merge(2, 3, 5, i32([9, 9, 0, 1, 2, 9]), tgt, i32([4, 1, 3]))
    assert list(tgt) == [INT32_SENTINEL] * 2 + [1, 2, 0] + [INT32_SENTINEL]


@pytest.mark.parametrize("seed", range(8))
def test_merge_sort_driven_by_the_step(seed):
    rng = random.Random(seed)
    n = rng.randrange(0, 40)
    keys = [rng.randrange(-3, 4) for _ in range(n)]
    src, tgt = i32(range(n)), int32_stack(n)
    width = 1
    while width < n:
        for lo in range(0, n, 2 * width):
            merge(lo, min(lo + width, n), min(lo + 2 * width, n), src, tgt, i32(keys))
        src, tgt = tgt, src
        width *= 2
    assert list(src) == reference_sort(list(range(n)), keys)
    assert [keys[e] for e in src] == sorted(keys)

"""Slot chains: linking ranges, walking, collecting and splicing runs,
against a model of the chains as Python lists."""
import random

import pytest

import fragments
from stacks import INT32_SENTINEL, i32, int32_stack

link_first = fragments._c_closure_639       # (n, next, prev)
link_range = fragments._c_closure_645       # (lo, hi, next, prev)
last_of_run = fragments._c_closure_644      # (start, next, n)
last_and_largest = fragments._c_closure_643 # (start, maxslot, next, n)
collect = fragments._c_closure_642          # (start, next, n, pos, target)
collect_follow = fragments._c_closure_641   # (start, next, n, pos, target)
splice = fragments._c_closure_640           # (dsthead, srchead, start, dsttail, next, dstcount, n, prev)

I = INT32_SENTINEL


def test_link_first_slots_leaves_the_ends():
    nxt, prv = int32_stack(5), int32_stack(5)
    link_first(4, nxt, prv)
    assert (list(nxt), list(prv)) == ([1, 2, 3, I, I], [I, 0, 1, 2, I])
    for n in (1, 0, -3):
        link_first(n, None, None)


@pytest.mark.parametrize("lo,hi,linked", [(3, 6, [3, 4, 5]), (3, 4, []), (3, 3, []), (5, 2, [])])
def test_link_slot_range(lo, hi, linked):
    nxt, prv = int32_stack(8), int32_stack(8)
    link_range(lo, hi, nxt, prv)
    expected_next, expected_prev = [I] * 8, [I] * 8
    for a, b in zip(linked, linked[1:]):
        expected_next[a], expected_prev[b] = b, a
    assert (list(nxt), list(prv)) == (expected_next, expected_prev)


def test_walk_examples():
    assert last_of_run(3, None, 1) == 3 and last_of_run(3, None, 0) == 3   # nothing read
    assert last_of_run(1, i32([1, 2, 3, -1]), 3) == 3
    chain = int32_stack(10)
    for a, b in [(5, 2), (2, 9), (9, 4)]:
        chain[a] = b
    assert last_and_largest(5, 5, chain, 4) == (4, 9)
    assert last_and_largest(5, 1, None, 1) == (5, 1)   # the start slot is not compared


def test_collecting_a_whole_chain():
    # next holds slots 0 and 1 only: reading next[2] would pass its end.
    target = int32_stack(5)
    collect(0, i32([1, 2]), 3, 1, target)
    assert list(target) == [I, 0, 1, 2, I]
    target = int32_stack(5)
    assert collect_follow(0, i32([1, 2, -1]), 3, 2, target) == -1
    assert list(target) == [I, I, 0, 1, 2]
    assert collect_follow(7, None, 0, 0, None) == 7
    collect(7, None, 0, 0, None)


@pytest.mark.parametrize("dst,src,run,result,next_links,prev_links", [
    # slots 1, 2 out of 0 1 2 3 onto an empty destination
    ((-1, -1, 0), [0, 1, 2, 3], (1, 2), (1, 0, 2, 2), {0: 3, 2: -1}, {3: 0, 1: -1}),
    # the head run 0, 1 onto the destination 7
    ((7, 7, 1), [0, 1, 2, 3], (0, 2), (0, 2, 7, 3), {1: 7}, {2: -1, 7: 1, 0: -1}),
])
def test_splice_examples(dst, src, run, result, next_links, prev_links):
    nxt, prv = int32_stack(8, -1), int32_stack(8, -1)
    for a, b in zip(src, src[1:]):
        nxt[a], prv[b] = b, a
    dsthead, dsttail, dstcount = dst
    start, n = run
    assert splice(dsthead, src[0], start, dsttail, nxt, dstcount, n, prv) == result
    assert all(nxt[s] == v for s, v in next_links.items())
    assert all(prv[s] == v for s, v in prev_links.items())


class Chains:
    """Several chains over one pair of link arrays, with the caller's
    (head, tail, count) of each and a list model beside them."""

    def __init__(self, rng, nslots, nchains):
        self.next, self.prev = int32_stack(nslots), int32_stack(nslots)
        cuts = sorted(rng.sample(range(1, nslots), nchains - 1))
        bounds = list(zip([0] + cuts, cuts + [nslots]))
        link_first(bounds[0][1], self.next, self.prev)
        for lo, hi in bounds[1:]:
            link_range(lo, hi, self.next, self.prev)
        self.model = [list(range(lo, hi)) for lo, hi in bounds]
        self.ends = []
        for slots in self.model:      # the caller closes each chain's ends
            self.prev[slots[0]], self.next[slots[-1]] = -1, -1
            self.ends.append([slots[0], slots[-1], len(slots)])

    def check(self):
        for (head, tail, count), slots in zip(self.ends, self.model):
            assert count == len(slots)
            if not slots:
                assert head == tail == -1
                continue
            forward, s = [], head
            while s >= 0 and len(forward) <= count:
                forward.append(s)
                s = self.next[s]
            backward, s = [], tail
            while s >= 0 and len(backward) <= count:
                backward.append(s)
                s = self.prev[s]
            assert forward == slots and backward == slots[::-1]

    def run(self, rng):
        """A chain that is not empty, and a run in it: (chain, start index, length)."""
        c = rng.choice([c for c, slots in enumerate(self.model) if slots])
        first = rng.randrange(len(self.model[c]))
        return c, first, rng.randint(1, len(self.model[c]) - first)


def step(chains, rng):
    c, first, n = chains.run(rng)
    slots = chains.model[c]
    start, run = slots[first], slots[first:first + n]
    after = slots[first + n] if first + n < len(slots) else -1
    action = rng.choice(["walk", "collect", "splice", "splice"])
    if action == "walk":
        assert last_of_run(start, chains.next, n) == run[-1]
        assert last_and_largest(start, start, chains.next, n) == (run[-1], max(run))
    elif action == "collect":
        pos = rng.randrange(3)
        for kernel, result in [(collect, None), (collect_follow, after)]:
            target = int32_stack(pos + n + 1)
            assert kernel(start, chains.next, n, pos, target) == result
            assert list(target) == [I] * pos + run + [I]
    else:
        d = rng.choice([d for d in range(len(chains.model)) if d != c])
        dsthead, dsttail, dstcount = chains.ends[d]
        srchead, srctail, srccount = chains.ends[c]
        before = chains.prev[start]        # overwritten by the splice
        dsthead, srchead, dsttail, dstcount = splice(dsthead, srchead, start, dsttail, chains.next, dstcount, n,
                                                     chains.prev)
        if after < 0:
            srctail = before
        chains.ends[d] = [dsthead, dsttail, dstcount]
        chains.ends[c] = [srchead, srctail, srccount - n]
        chains.model[d] = run + chains.model[d]
        del slots[first:first + n]


@pytest.mark.parametrize("seed", range(6))
def test_random_operations_against_a_list_model(seed):
    rng = random.Random(seed)
    chains = Chains(rng, rng.randint(4, 24), rng.randint(2, 4))
    chains.check()
    for _ in range(60):
        step(chains, rng)
        chains.check()

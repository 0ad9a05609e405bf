"""The program store: sizing, allocation and fill from an expression on the
result stack, row code lengths, the two release kernels and the capacity
doubling."""
import random
import subprocess
import sys
import textwrap

import pytest

from program_store import (ProgramStore, allocate_rows, release_leading, release_listed, row_code_length,
                           size_store)
from programs import random_program, write_expression
from stacks import INT32_SENTINEL, i32, int32_stack, work_stacks

EMPTY = ([10], [0.0])


def on_result_stack(expression, size=200):
    s = work_stacks(size)
    at = write_expression(s.ri32, s.ri64, s.rf64, expression, programs=True, start=(1, 1, 1))
    return s, at


def test_trivial_programs_are_not_stored():
    # Element 0: only trivial programs; element 1: a parametric one between
    # two trivial ones, then an empty program; element 2: no entries.
    expression = [
        (0, [(3, 1.5, EMPTY), (4, 0.0, ([2], [7.0]))]),
        (1, [(5, 0.0, ([2], [1.0])), (6, 0.0, ([2, 1, 5], [1.0, 4.0, 9.0])), (7, 0.0, EMPTY),
             (8, 0.0, ([], []))]),
        (2, []),
    ]
    s, at = on_result_stack(expression)
    store = ProgramStore(4)
    store.row_param_ptrb[2], store.row_param_ptre[2] = 3, 5  # a range that row 2 already has
    store.add(s, at, [2, 0, 3])
    assert (store.nterm, store.ntermcode) == (2, 3)
    assert list(store.row_param_ptrb) == [0, 0, 3, 0] and list(store.row_param_ptre) == [2, 0, 5, 0]
    assert list(store.param_code_sizes[:2]) == [3, 0]  # an empty program is stored with size 0
    assert list(store.param_varidx[:2]) == [6, 8]
    assert list(store.code[:3]) == [2, 1, 5] and list(store.cconst[:3]) == [1.0, 4.0, 9.0]
    assert store.row_code_ptr[0] == 0


@pytest.mark.parametrize("nidx,nonneg,expected", [(-5, True, False), (-5, False, False), (0, True, True),
                                                  (7, False, False)])
def test_fill_reports_terms_on_psd_elements(nidx, nonneg, expected):
    s, at = on_result_stack([(0, [(1, 0.0, ([1], [0.0])), (nidx, 0.0, ([1], [1.0]))])])
    store = ProgramStore(1)
    store.nonneg = nonneg
    store.add(s, at, [0])
    assert store.nonneg is expected


def test_cursors_continue_past_earlier_rows():
    s, at = on_result_stack([(0, [(1, 0.0, ([1, 2, 5], [0.0, 2.0, 0.0]))]), (1, [(2, 0.0, ([1], [1.0]))])])
    rows_ptrb, rows_ptre, code_ptr = int32_stack(3), int32_stack(3), int32_stack(3)
    assert allocate_rows(at["code"], at["codeptr"], 10, 4, i32([2, 0]), at["nelem"], at["ptr"], s.ri32,
                         code_ptr, rows_ptrb, rows_ptre) == (14, 6)
    assert list(rows_ptrb) == [5, INT32_SENTINEL, 4] and list(rows_ptre) == [6, INT32_SENTINEL, 5]
    assert list(code_ptr) == [13, INT32_SENTINEL, 10]
    assert size_store(at["code"], at["codeptr"], at["nelem"], 4, 10, at["ptr"], s.ri32) == (6, 14)


def random_store_expression(rng, nrow):
    """Elements with random programs, trivial ones and empty ones among them."""
    out = []
    for k in range(nrow):
        entries = []
        for _ in range(rng.randrange(0, 4)):
            prog = rng.choice([random_program(rng, 3), EMPTY, ([2], [1.0]), ([], [])])
            entries.append((rng.randint(-3, 9), 0.0, prog))
        out.append((k, entries))
    return out


def test_random_expressions_are_stored_entry_for_entry():
    rng = random.Random(137)
    for _ in range(30):
        nrow = rng.randrange(1, 6)
        expression = random_store_expression(rng, nrow)
        rows = rng.sample(range(8), nrow)
        s, at = on_result_stack(expression)
        store = ProgramStore(8)
        store.add(s, at, rows)
        expected = {}
        for r, (_, entries) in zip(rows, expression):
            terms = [(n, list(zip(*p))) for n, _, p in entries if not (len(p[0]) == 1 and p[0][0] in (2, 10))]
            if terms:
                expected[r] = terms
        assert store.rows() == expected
        assert store.nterm == sum(len(t) for t in expected.values())
        assert store.ntermcode == sum(len(p) for t in expected.values() for _, p in t)
        assert store.nonneg == all(n >= 0 for t in expected.values() for n, _ in t)
        for r in range(8):
            assert row_code_length(3, r, store.param_code_sizes, store.row_param_ptrb, store.row_param_ptre) == \
                3 + sum(len(p) for _, p in expected.get(r, []))


@pytest.mark.parametrize("which", [0, 1])
def test_row_code_length_needs_both_ranges(which):
    ranges = [i32([0]), i32([0])]
    ranges[which] = None
    with pytest.raises(TypeError):
        row_code_length(0, 0, i32([]), *ranges)


def filled_store():
    """Rows 0 and 2 with two and one stored terms."""
    s, at = on_result_stack([(0, [(1, 0.0, ([1, 2, 5], [0.0, 2.0, 0.0])), (2, 0.0, ([1], [1.0]))]),
                             (1, [(3, 0.0, ([1, 4], [2.0, 0.0]))])])
    store = ProgramStore(3)
    store.add(s, at, [0, 2])
    assert (store.nterm, store.ntermcode) == (3, 6)
    return store


def test_release_of_listed_rows():
    store = filled_store()
    store.release([2, 1, 2])  # row 1 never filled, row 2 listed twice
    assert (store.nterm, store.ntermcode) == (2, 4)
    assert list(store.row_param_ptrb) == [0, 0, 0] and list(store.row_param_ptre) == [2, 0, 0]
    store.release([0])
    assert (store.nterm, store.ntermcode) == (0, 0)
    assert store.evaluate([1.0] * 3) == []


def test_release_of_listed_rows_without_ranges_does_nothing():
    assert release_listed(6, i32([0, 1]), i32([3, 3]), None, i32([1, 2]), 3) == (6, 3)


def test_release_of_leading_rows_leaves_the_atom_total():
    store = filled_store()
    assert release_leading(store.nterm, i32([2, 0, 1]), 2, store.row_code_ptr, store.row_param_ptrb,
                           store.row_param_ptre) == 0
    assert list(store.row_param_ptrb) == [0, 0, 0] and list(store.row_param_ptre) == [0, 0, 0]


def test_release_of_leading_rows_without_code_pointer_does_nothing():
    store = filled_store()
    assert release_leading(store.nterm, i32([0, 2]), 2, None, store.row_param_ptrb, store.row_param_ptre) == 3
    assert list(store.row_param_ptre) == [2, 0, 3]


# (kernel number, arguments in its order, expected capacity or OverflowError)
BIG = 2**31 - 1
CAPACITY_CASES = [
    (143, (5, 6, 8), 16), (142, (6, 8, 5), 16), (141, (8, 8), 8), (140, (8, 8), 8),
    (141, (9, 8), 16), (140, (8, 9), 16),
    (143, (2, 6, 8), 8), (142, (6, 8, 2), 8),                 # room enough: cap itself
    (141, (-4, 0), 0), (140, (-3, -5), -3),                   # a capacity of 0 or less that suffices
    (141, (1, 0), 1), (141, (5, 0), 8), (140, (-2, 3), 4),    # growth from nothing starts at 1
    (143, (3, 0, -7), 4), (142, (2, 0, 1), 4),
    (141, (2**30 + 1, 2**30), 2**30 + 1),         # doubling would pass the range: the need itself
    (140, (3, BIG - 1), BIG - 1), (141, (BIG, 5), BIG),
    (143, (1, BIG, 16), OverflowError), (142, (BIG, 16, 1), OverflowError),
    (143, (BIG, BIG, BIG), OverflowError),
]


def test_capacity_doubling():
    # In a child process with a deadline: a loop that never ends fails the
    # test instead of hanging the run.
    script = textwrap.dedent(f"""
        import sys
        sys.path[:0] = {sys.path!r}
        import fragments
        for number, args, expected in {[(n, a, e if isinstance(e, int) else None) for n, a, e in CAPACITY_CASES]!r}:
            kernel = getattr(fragments, f"_c_closure_{{number}}")
            try:
                got = kernel(*args)
            except OverflowError as err:
                assert expected is None and str(err) == "Grown capacity exceeds the 32-bit range", (number, args)
            else:
                assert got == expected, (number, args, got, expected)
        print("ok")
    """)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=30)
    assert done.stdout.strip() == "ok", done.stderr

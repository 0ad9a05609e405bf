"""The inner product of an expression with a sparse constant vector: the
entries of the selected elements, scaled, against a reference built here,
the sizing pass against the fill, resumed fills; and the index steps
before it, strides of a shape and linear indices from a table."""
import random

import numpy as np
import pytest

from constant_operands import (assert_result_writes, caller, expression, operand_on_stacks, random_expression,
                               random_params, read_result, result_layout)
from programs import element_values, same_values
from result_checks import MULTIPLY_OPERAND as M
from stacks import f64, i32, i64, int64_stack

call = caller({number: names.split() for number, names in {
    447: "cconst code codeatom codeptr cof hassp innz nelem nidxs ptr rcconst rcode rcodeptr rcof rf64 ri32 ri64 "
         "rncodeatom rnidxs sp vcof vsub wf64 wi32 wi64",
    446: "hassp nelem ptr rnnz sp vsub wi32 wi64",
    449: "nd res s vsub",
    448: "nd s shape",
}.items()})


def random_vector(rng, size):
    vsub = sorted(rng.sample(range(size), rng.randint(0, size)))
    return vsub, [float(rng.choice([-2, -1, 0, 1, 3])) for _ in vsub]


def reference(e, vsub, vcof):
    """The result's entries: for each vector entry that meets a stored
    element, that element's entries times the vector value, each program
    followed by (2 c)(5)."""
    stored = dict(zip(e.pattern, e.elements))
    return [(n, c * fixed, None if p is None else (p[0] + [2, 5], p[1] + [c, M]))
            for v, c in zip(vsub, vcof) for n, fixed, p in stored.get(v, [])]


def inner_product(e, parts, start=(0, 0), natoms=None):
    """Sizing, then the fill over the vector given in `parts` (a list of
    (vsub, vcof) calls), closing the single element at the end as the
    caller does. Returns the result's entries, the stacks and the counts."""
    st, args = operand_on_stacks(e)
    args.update(hassp=e.sparse)
    vsub = [v for part, _ in parts for v in part]
    nnz = call(446, args, rnnz=0, vsub=i64(vsub))
    bound = args["ncodeatom"] + 2 * nnz
    layout = result_layout(1, start[1] + nnz, start[0] + bound)
    args.update(layout, rncodeatom=args["ncodeatom"] if natoms is None else natoms)
    codeatom, innz = start
    for part_sub, part_cof in parts:
        codeatom, innz = call(447, args, codeatom=codeatom, innz=innz, vsub=i64(part_sub), vcof=f64(part_cof))
    assert innz == start[1] + nnz
    st.ri32[layout["rptr"]], st.ri32[layout["rptr"] + 1] = 0, innz
    programs = e.programs and args["rncodeatom"] > 0
    if programs:
        st.ri32[layout["rcodeptr"]] = 0
    assert codeatom <= bound + start[0]
    return st, layout, (codeatom, innz), programs


@pytest.mark.parametrize("sparse", [False, True], ids=["dense", "sparse"])
@pytest.mark.parametrize("programs", [False, True], ids=["fixed", "programs"])
@pytest.mark.parametrize("seed", range(10))
def test_inner_product_equals_the_reference(sparse, programs, seed):
    rng = random.Random(f"{sparse}{programs}{seed}")
    rows, cols = rng.randint(1, 4), rng.randint(1, 4)
    e = random_expression(rng, rows, cols, sparse, programs)
    vsub, vcof = random_vector(rng, rows * cols)
    st, layout, (natoms, nnz), programs = inner_product(e, [(vsub, vcof)])
    assert_result_writes(st, layout, 1, nnz, natoms, False, programs)
    (_, entries), = read_result(st, layout, 1, False, programs)
    assert entries == reference(e, vsub, vcof)
    # and by value: the sum of the selected elements, weighted
    params = random_params(rng)
    values = element_values([(0, entries)], params)
    stored = element_values(list(zip(e.pattern, e.elements)), params)
    want = {}
    for v, c in zip(vsub, vcof):
        for n, x in stored.get(v, {}).items():
            want[n] = want.get(n, 0.0) + c * x
    assert same_values(values, {0: want})


@pytest.mark.parametrize("sparse", [False, True], ids=["dense", "sparse"])
def test_fill_over_two_parts_of_the_vector_equals_one_call(sparse):
    rng = random.Random(3)
    e = random_expression(rng, 3, 3, sparse, True)
    vsub, vcof = [0, 2, 4, 5, 8], [1.0, -2.0, 3.0, 0.0, 1.0]
    whole = inner_product(e, [(vsub, vcof)])
    for h in range(len(vsub) + 1):
        split = inner_product(e, [(vsub[:h], vcof[:h]), (vsub[h:], vcof[h:])])
        assert split[2] == whole[2]
        assert (split[0].ri32, split[0].ri64, split[0].rf64) == (whole[0].ri32, whole[0].ri64, whole[0].rf64)


def test_sparse_walk_selects_the_stored_elements_of_the_vector():
    # E stores linear indices 1, 4, 6; the vector 0, 4, 6, 8 meets 4 and 6
    e = expression(3, 3, [[(1, 1.0, None)], [(4, 2.0, None)], [(6, 3.0, None)]], pattern=[1, 4, 6])
    st, layout, counts, _ = inner_product(e, [([0, 4, 6, 8], [5.0, 6.0, 7.0, 8.0])])
    assert counts == (0, 2)
    assert read_result(st, layout, 1, False, False) == [(0, [(4, 12.0, None), (6, 21.0, None)])]


def test_entry_with_an_empty_program_gets_the_scale_alone():
    e = expression(1, 2, [[(7, 2.0, ([], []))], []], programs=True)
    # E's atom count is 0, so the result's flag is given; element 1 has no entries
    st, layout, counts, _ = inner_product(e, [([0, 1], [4.0, 5.0])], natoms=1)
    assert counts == (2, 1)
    assert read_result(st, layout, 1, False, True) == [(0, [(7, 8.0, ([2, 5], [4.0, M]))])]


def test_without_result_programs_no_atom_is_written():
    e = expression(1, 1, [[(7, 2.0, ([1], [0.0]))]], programs=True)
    st, layout, counts, programs = inner_product(e, [([0], [3.0])], start=(6, 0), natoms=0)
    assert counts == (6, 1) and not programs
    assert_result_writes(st, layout, 1, 1, 0, False, False)


@pytest.mark.parametrize("sparse", [False, True])
def test_empty_vector_writes_nothing_and_returns_the_counters(sparse):
    e = expression(1, 2, [[(7, 2.0, None)], [(8, 1.0, None)]], pattern=[0, 1] if sparse else None)
    st, args = operand_on_stacks(e)
    before = [bytes(a) for a in vars(st).values()]
    args.update(result_layout(1, 1, 0), hassp=sparse, rncodeatom=1, vsub=i64([]), vcof=f64([]))
    assert call(447, args, codeatom=3, innz=4) == (3, 4)
    assert call(446, args, rnnz=9) == 9
    assert [bytes(a) for a in vars(st).values()] == before


# ---- index steps --------------------------------------------------------------

@pytest.mark.parametrize("last,expected", [(1, [12, 4, 1]), (2, [24, 8, 2])])
def test_strides_of_a_shape_from_the_last_one(last, expected):
    s = int64_stack(3)
    s[2] = last
    assert call(448, dict(nd=3, s=s, shape=i32([-77, 3, 4]))) is None  # shape[0] is not read
    assert list(s) == expected


@pytest.mark.parametrize("nd", [1, 0, -1])
def test_strides_of_fewer_than_two_axes_write_nothing(nd):
    s = int64_stack(3)
    call(448, dict(nd=nd, s=s, shape=i32([2, 3, 4])))
    assert list(s) == list(int64_stack(3))


def test_linear_indices_add_to_what_res_holds():
    table = np.array([[1, 2, 3], [0, 0, 1]], dtype=np.int32)
    res = i64([0, 0])
    args = dict(nd=3, res=res, s=i64([12, 4, 1]), vsub=table)
    call(449, args)
    assert list(res) == [23, 1]
    call(449, args)
    assert list(res) == [46, 2]


def test_linear_indices_read_the_table_through_its_strides_and_nd_columns():
    # column-major storage of the rows (1, 2, 9) and (5, 0, 9); nd = 2
    table = np.array([[1, 5], [2, 0], [9, 9]], dtype=np.int32).T
    res = i64([100, 0])
    call(449, dict(nd=2, res=res, s=i64([10, 1]), vsub=table))
    assert list(res) == [112, 50]


@pytest.mark.parametrize("nd,table", [(0, np.ones((2, 2), dtype=np.int32)), (2, None)])
def test_linear_indices_without_axes_or_table_write_nothing(nd, table):
    res = int64_stack(2)
    call(449, dict(nd=nd, res=res, s=i64([1, 1]), vsub=table))
    assert list(res) == list(int64_stack(2))

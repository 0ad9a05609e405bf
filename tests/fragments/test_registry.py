"""The module's method table: exactly the built names, in descending order,
each with the argument format its kernel's signature gives, and aliases
sharing one kernel.

The expected formats live beside each subsystem's tests in files named
formats_*.py, each holding a dict FORMATS = {number: format}."""
import collections
import importlib.util
import pathlib
import re

import pytest

import _fragments_registry
import fragments

HERE = pathlib.Path(__file__).resolve().parent

# Names that share one kernel.
ALIAS_GROUPS = [
    (631, 630), (624, 617), (623, 616), (622, 615), (621, 614), (619, 611),
    (600, 598), (599, 597), (592, 206), (580, 579, 578), (577, 575), (576, 574),
    (568, 565, 550, 535, 530, 434, 397, 387, 381, 360), (561, 525), (548, 266),
    (536, 531), (534, 528, 433, 424), (533, 527, 430, 423), (507, 503, 501),
    (465, 458, 453), (461, 359, 355), (398, 384), (377, 372, 332), (365, 340),
    (364, 347), (363, 346, 338), (312, 311), (310, 179), (309, 308, 178, 177),
    (306, 257, 180, 175), (305, 174), (280, 279, 278, 276), (268, 249, 167),
    (262, 261, 193), (251, 227), (244, 223), (243, 222), (242, 221), (241, 220),
    (240, 218), (237, 219, 66, 53), (230, 213), (212, 153, 149), (211, 161, 157),
    (210, 160, 156, 147, 93, 56), (203, 202, 197), (200, 95, 58), (199, 71, 70),
    (198, 94, 69, 57), (196, 195), (190, 63, 50, 0), (169, 168), (162, 158, 148),
    (125, 118, 114), (122, 119, 115), (117, 113), (109, 107, 106), (98, 61),
    (97, 60), (92, 74), (91, 73), (90, 72), (68, 55), (67, 54), (65, 52), (64, 51),
    (62, 49), (38, 30), (37, 29), (36, 28), (34, 27), (31, 26), (14, 12), (13, 11),
    (6, 5),
]


def expected_formats():
    expected = {}
    for path in sorted(HERE.rglob("formats_*.py")):
        spec = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        for number, fmt in module.FORMATS.items():
            assert number not in expected, f"{number} listed twice"
            expected[number] = fmt
    return expected


REGISTERED = _fragments_registry.entries()
EXPECTED = expected_formats()


def test_each_name_registered_once():
    counts = collections.Counter(number for number, _, _, _ in REGISTERED)
    assert [n for n, c in counts.items() if c > 1] == []


def test_registered_names_are_exactly_the_built_ones():
    assert sorted(n for n, _, _, _ in REGISTERED) == sorted(EXPECTED)
    module_names = {n for n in vars(fragments) if n.startswith("_c_closure_")}
    assert module_names == {f"_c_closure_{n}" for n in EXPECTED}


def test_method_table_is_in_descending_order():
    numbers = [int(n[len("_c_closure_"):]) for n in vars(fragments) if n.startswith("_c_closure_")]
    assert numbers == sorted(numbers, reverse=True)


@pytest.mark.parametrize("number,fmt,kernel,entry", REGISTERED,
                         ids=[f"_c_closure_{r[0]}" for r in REGISTERED])
def test_derived_format(number, fmt, kernel, entry):
    assert fmt == EXPECTED[number]


def test_module_shape():
    assert fragments.__doc__ == ""
    assert all(getattr(fragments, f"_c_closure_{n}").__self__ is fragments for n in EXPECTED)


def test_aliases_share_one_kernel_and_nothing_else_does():
    kernel_of = {number: entry for number, _, _, entry in REGISTERED}
    groups = [g for g in ALIAS_GROUPS if any(n in kernel_of for n in g)]
    for group in groups:
        assert all(n in kernel_of for n in group), f"group {group} only partly built"
        assert len({kernel_of[n] for n in group}) == 1, group
    by_kernel = collections.defaultdict(set)
    for number, kernel in kernel_of.items():
        by_kernel[kernel].add(number)
    shared = sorted(tuple(sorted(s, reverse=True)) for s in by_kernel.values() if len(s) > 1)
    assert shared == sorted(tuple(sorted(g, reverse=True)) for g in groups)



SIGNATURES = _fragments_registry.signatures()
VIEW_CODES = {element + dims for element in "iqd" for dims in "12!"} | {"O1", "B1"}
RESULT_CODE = r"[niLp]|\([iLp]{2,5}\)"


def test_recorded_kinds_cover_every_buffer_and_result():
    assert sorted(SIGNATURES) == sorted(EXPECTED)
    for number, (fmt, views, result, names) in SIGNATURES.items():
        codes = views.split()
        assert fmt == EXPECTED[number]
        assert len(codes) == fmt.count("O") == len(names.split()) and set(codes) <= VIEW_CODES, number
        assert re.fullmatch(RESULT_CODE, result), number


@pytest.mark.parametrize("number,views,result", [
    (608, "i1", "n"),                    # one int32 buffer, None
    (396, "d1 i1 q1 i1", "(ii)"),        # an updated-argument tuple
    (390, "i1", "i"),                    # an int
    (393, "i1 q1", "p"),                 # a bool
    (560, "i1 q!", "n"),                 # a buffer without an absent form
    (286, "d2 d1 d2 d1", "i"),           # two-dimensional tables
    (444, "i1 B1", "n"),                 # an object array of int32 buffers
])
def test_view_and_result_kinds_follow_the_signature(number, views, result):
    assert SIGNATURES[number][1:3] == (views, result)

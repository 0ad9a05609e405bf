"""Rows of the stand-in library and the binding, each against the library
function called directly from C on the same data: the constraint-matrix
store's bulk writes and reads, and the binding's fixed cost per call.
They come with the stand-in's matrix store; until then there are none.

A row is a harness.Row of two harness.Side's; a reference that calls the
library from C belongs in bench/reference, linked against zarqo64_10_2 in
bench/CMakeLists.txt. run.py prints these rows as their own table."""


def rows():
    return []

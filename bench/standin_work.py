"""Rows of the stand-in library and the binding, each against the library
function called directly from C on the same data: the constraint-matrix
store's bulk writes and reads, and the binding's fixed cost per call.
They come with the stand-in's matrix store; until then there are none."""


def rows():
    return []

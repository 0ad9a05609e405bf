"""Random half-open boxes for the box-slice tests."""


def random_box(rng, nd):
    """(shape, first, last): extents 1 to 4, and per axis
    0 <= first <= last <= extent, so empty boxes come up too."""
    shape = [rng.randint(1, 5) for _ in range(nd)]
    first, last = [], []
    for extent in shape:
        a, b = sorted(rng.randint(0, extent) for _ in range(2))
        first.append(a)
        last.append(b)
    return shape, first, last

"""Two-dimensional numpy tables in the memory layouts that kernels must
read and write through both strides."""
import numpy as np

LAYOUTS = ["row-major", "column-major", "row-step"]


def table(values, dtype, layout, fill=0):
    """(view, base): `values` (a nested list, or a (rows, cols) shape to be
    filled with `fill`) as a 2-D array in `layout`; `base` is the array
    that owns the memory, so a test can see writes outside the view. The
    row-step layout uses every other row of a wider base."""
    a = np.full(values, fill, dtype) if isinstance(values, tuple) else np.array(values, dtype)
    a = a.reshape(a.shape[0], -1) if a.ndim == 1 else a
    if layout == "row-major":
        view = a.copy()
        return view, view
    if layout == "column-major":
        view = np.asfortranarray(a)
        return view, view
    rows, cols = a.shape
    base = np.full((2 * rows, cols + 1), fill, dtype)
    view = base[::2, :cols]
    view[...] = a
    return view, base


def written_outside(view, base, fill):
    """The number of slots of `base` outside `view` that no longer hold `fill`."""
    return int((base != fill).sum() - (view != fill).sum())

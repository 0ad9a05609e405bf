"""The axis radix sort run by its step kernels (set B), for views whose
entries come out of linear-index order."""
import fragments
from stacks import i32, int32_stack, int64_stack

identity = fragments._c_closure_237      # (curperm, n)
zero = fragments._c_closure_241          # (d, ptr, rshape)
count = fragments._c_closure_242         # (d, ptr, n, rshape, rsp, s)
prefix = fragments._c_closure_243        # (d, ptr, rshape)
scatter = fragments._c_closure_244       # (curperm, d, ptr, n, rshape, rsp, s, tgtperm)
strides = fragments._c_closure_240       # (nd, rshape, s)
bucket_bound = fragments._c_closure_239  # (seed, nd, rshape)


def radix_sorted(pattern, rshape):
    """The permutation that sorts the int64 buffer `pattern` of linear
    indices in an item of shape `rshape`: one pass per axis from the last."""
    n, nd = len(pattern), len(rshape)
    shape, s = i32(rshape), int64_stack(nd)
    s[nd - 1] = 1
    strides(nd, shape, s)
    ptr = int32_stack(bucket_bound(0, nd, shape) + 1)
    cur, tgt = int32_stack(n), int32_stack(n)
    identity(cur, n)
    for d in reversed(range(nd)):
        zero(d, ptr, shape)
        count(d, ptr, n, shape, pattern, s)
        prefix(d, ptr, shape)
        scatter(cur, d, ptr, n, shape, pattern, s, tgt)
        cur, tgt = tgt, cur
    return list(cur)

"""Reading back and checking what a kernel wrote on the result stack: that
exactly the result's parts were written, its terms, and that its rows
survive the row normal form (longest row, per-row sort, merge) as a caller
strings it."""
import fragments
from programs import element_values, read_expression, same_values, write_expression
from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL, work_stacks, written

MULTIPLY_OPERAND = FLOAT64_SENTINEL  # the operand slot of an appended (5) is never written


class ResultLayout:
    """Where a result of `nelem` elements, `nnz` entries and `natoms` atoms
    lies on the result stack: row pointer, program pointer and opcodes on
    ri32; pattern (when sparse) and native indices on ri64; fixed terms and
    atom operands on rf64; one untouched slot between parts."""

    def __init__(self, s, programs, sizes, nelem, sparse):
        self.s, self.programs, self.nelem, self.sparse = s, programs, nelem, sparse
        self.sizes = natoms, nnz = sizes
        self.rptr = 1
        self.rcodeptr = self.rptr + nelem + 2
        self.rcode = self.rcodeptr + nnz + 2
        self.rsp = 1
        self.rnidxs = self.rsp + nelem + 1 if sparse else 1
        self.rcof = 1
        self.rcconst = self.rcof + nnz + 1

    def check_writes(self, scaled_terms, row_start=False, program_start=False):
        """Exactly the result's parts are written; slot 0 of the row and of
        the program pointer only where `row_start`, `program_start` say,
        and the operand slot of each of the `scaled_terms` appended multiply
        atoms not at all."""
        s, (natoms, nnz) = self.s, self.sizes
        expected32 = list(range(self.rptr + (not row_start), self.rptr + self.nelem + 1))
        if self.programs:
            expected32 += list(range(self.rcodeptr + (not program_start), self.rcodeptr + nnz + 1))
            expected32 += list(range(self.rcode, self.rcode + natoms))
        assert written(s.ri32, INT32_SENTINEL) == expected32
        expected64 = list(range(self.rnidxs, self.rnidxs + nnz))
        if self.sparse:
            expected64 = list(range(self.rsp, self.rsp + self.nelem)) + expected64
        assert written(s.ri64, INT64_SENTINEL) == expected64
        atoms = list(range(self.rcconst, self.rcconst + (natoms if self.programs else 0)))
        unset = [a for a in atoms if s.rf64[a] == MULTIPLY_OPERAND]
        assert [s.ri32[self.rcode + a - self.rcconst] for a in unset] == [5] * scaled_terms
        assert written(s.rf64, FLOAT64_SENTINEL) == [
            k for k in list(range(self.rcof, self.rcof + nnz)) + atoms if k not in unset]

    def counts_written(self):
        """(atoms, entries) as the finished pointers say."""
        s = self.s
        entries = s.ri32[self.rptr + self.nelem] if self.nelem else 0
        return (s.ri32[self.rcodeptr + entries] if self.programs and entries else 0), entries

    def expression(self):
        """The result, with slot 0 of its pointers set as the caller does."""
        s = self.s
        s.ri32[self.rptr] = 0
        extra = {}
        if self.programs:
            s.ri32[self.rcodeptr] = 0
            extra = dict(codeptr=s.ri32, codeptr_pos=self.rcodeptr, code=s.ri32,
                         code_pos=self.rcode, cconst=s.rf64, cconst_pos=self.rcconst)
        if self.sparse:
            extra.update(sp=s.ri64, sp_pos=self.rsp)
        return read_expression(s.ri32, self.rptr, self.nelem, s.ri64, self.rnidxs, s.rf64,
                               self.rcof, **extra)


def terms(expression):
    """An expression with each program as a list of (opcode, operand), for
    exact comparison."""
    return [(k, [(n, c, list(zip(*p)) if p else p) for n, c, p in entries])
            for k, entries in expression]


PERM = 2


def check_normal_form(expression, params, programs, size=400):
    """Places `expression` on fresh operand stacks, brings its rows into
    normal form and checks that the sizing pass counted what the fill pass
    wrote, that every row is strictly ascending, and that every element
    keeps its value over `params`. Returns the normalised expression."""
    s = work_stacks(size)
    # Placed with a pattern so that elements keep their linear indices;
    # the row kernels never read it.
    at = write_expression(s.wi32, s.wi64, s.wf64, expression, sparse=True, programs=programs)
    maxlen = fragments._c_closure_390(0, at["nelem"], at["ptr"], s.wi32)
    xbuf = PERM + at["nnz"] + 1
    assert xbuf + 2 * maxlen <= size
    fragments._c_closure_391(at["nelem"], at["nidxs"], PERM, at["ptr"], s.wi32, s.wi64, xbuf, s.xi32)
    # The result's atoms: the operand's own plus the sum atoms counted here.
    sizes = fragments._c_closure_396(
        at["cof"], at["ncodeatom"], at["nelem"], at["nidxs"], PERM, at["ptr"], at["ncodeatom"], 0,
        s.wf64, s.wi32, s.wi64, s.xi32)
    rncodeatom, rnnz = sizes
    rptr, rnidxs, rcof, rcodeptr = 0, 0, 0, at["nelem"] + 2
    rcode, rcconst = rcodeptr + rnnz + 2, rnnz + 2
    cursors = fragments._c_closure_399(
        at["cconst"], at["code"], 0, at["codeptr"], at["cof"], at["ncodeatom"], at["nelem"],
        at["nidxs"], 0, PERM, at["ptr"], rcconst, rcode, rcodeptr, rcof,
        s.rf64, s.ri32, s.ri64, rncodeatom, rnidxs, rptr, s.wf64, s.wi32, s.wi64, s.xi32)
    assert cursors == sizes
    assert s.ri32[rptr + at["nelem"]] == rnnz
    extra = {}
    if at["ncodeatom"] > 0:
        assert s.ri32[rcodeptr + rnnz] == rncodeatom
        extra = dict(codeptr=s.ri32, codeptr_pos=rcodeptr, code=s.ri32, code_pos=rcode,
                     cconst=s.rf64, cconst_pos=rcconst)
    result = read_expression(s.ri32, rptr, at["nelem"], s.ri64, rnidxs, s.rf64, rcof,
                             sp=s.wi64, sp_pos=at["sp"], **extra)

    for _, entries in result:
        nidxs = [n for n, _, _ in entries]
        assert nidxs == sorted(set(nidxs))
    assert fragments._c_closure_393(True, at["nelem"], rnidxs, rptr, s.ri32, s.ri64)
    assert same_values(element_values(result, params), element_values(expression, params))
    return result

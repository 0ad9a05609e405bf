"""A program store as a caller keeps it: its arrays, grown with the
capacity kernels, filled from expressions on the result stack, released
row by row and evaluated into triplets, all through the module's kernels."""
from array import array

import fragments as F

from stacks import FLOAT64_SENTINEL, INT32_SENTINEL, INT64_SENTINEL

size_store = F._c_closure_135
allocate_rows = F._c_closure_136
fill_rows = F._c_closure_137
row_code_length = F._c_closure_139
release_listed = F._c_closure_138
release_leading = F._c_closure_144
grow_room = F._c_closure_143       # (need, used, cap)
grow_to = F._c_closure_141         # (need, cap)
evaluate_rows = F._c_closure_134


def grown(buf, cap, fill):
    """buf extended to cap slots with `fill`."""
    return buf + array(buf.typecode, [fill] * (cap - len(buf)))


class ProgramStore:
    def __init__(self, nrow):
        self.row_param_ptrb = array("i", [0] * nrow)
        self.row_param_ptre = array("i", [0] * nrow)
        self.row_code_ptr = array("i", [INT32_SENTINEL] * nrow)
        self.param_code_sizes = array("i")
        self.param_varidx = array("q")
        self.code = array("i")
        self.cconst = array("d")
        self.nterm = self.ntermcode = 0  # live totals
        self.term_end = self.atom_end = 0  # next free term and atom: released room is not reused
        self.nonneg = True

    def add(self, s, at, nativeidxs):
        """Stores the rows of the expression at `at` (write_expression's
        positions) on the result stack s.ri32 / s.ri64 / s.rf64."""
        nterm, ntermcode = size_store(at["code"], at["codeptr"], at["nelem"], 0, 0, at["ptr"], s.ri32)
        terms_cap = grow_room(nterm, self.term_end, len(self.param_code_sizes))
        atoms_cap = grow_room(ntermcode, self.atom_end, len(self.code))
        self.param_code_sizes = grown(self.param_code_sizes, terms_cap, INT32_SENTINEL)
        self.param_varidx = grown(self.param_varidx, terms_cap, INT64_SENTINEL)
        self.code = grown(self.code, atoms_cap, INT32_SENTINEL)
        self.cconst = grown(self.cconst, atoms_cap, FLOAT64_SENTINEL)
        rows = array("i", nativeidxs)
        atom_end, term_end = allocate_rows(at["code"], at["codeptr"], self.atom_end, self.term_end, rows,
                                           at["nelem"], at["ptr"], s.ri32, self.row_code_ptr,
                                           self.row_param_ptrb, self.row_param_ptre)
        assert (term_end - self.term_end, atom_end - self.atom_end) == (nterm, ntermcode)
        self.nonneg = fill_rows(self.cconst, at["cconst"], self.code, at["code"], at["codeptr"], rows,
                                at["nelem"], at["nidxs"], self.nonneg, self.param_code_sizes,
                                self.param_varidx, at["ptr"], s.rf64, s.ri32, s.ri64, self.row_code_ptr,
                                self.row_param_ptrb)
        self.term_end, self.atom_end = term_end, atom_end
        self.nterm += nterm
        self.ntermcode += ntermcode

    def release(self, rows):
        self.ntermcode, self.nterm = release_listed(self.ntermcode, array("i", rows), self.param_code_sizes,
                                                    self.row_param_ptrb, self.row_param_ptre, self.nterm)

    def evaluate(self, params, stack_room=64):
        """Triplets (row, low 32 bits of the native index, value) of every
        stored term, in store order."""
        n = max(self.nterm, 1)
        subi, subj = array("i", [INT32_SENTINEL] * n), array("i", [INT32_SENTINEL] * n)
        val = array("d", [FLOAT64_SENTINEL] * n)
        xf64 = array("d", [FLOAT64_SENTINEL] * stack_room)
        count, top = evaluate_rows(self.cconst, self.code, 0, self.param_code_sizes, array("d", params),
                                   self.param_varidx, self.row_code_ptr, self.row_param_ptrb,
                                   self.row_param_ptre, 1, 0, subi, subj, val, xf64)
        assert count == self.nterm and top == 0
        return list(zip(subi[:count], subj[:count], val[:count]))

    def rows(self):
        """{row: [(native index, program atoms), ...]} of the live rows, read
        from the arrays."""
        out = {}
        for r, (b, e) in enumerate(zip(self.row_param_ptrb, self.row_param_ptre)):
            if b >= e:
                continue
            c, terms = self.row_code_ptr[r], []
            for t in range(b, e):
                size = self.param_code_sizes[t]
                terms.append((self.param_varidx[t], list(zip(self.code[c:c + size], self.cconst[c:c + size]))))
                c += size
            out[r] = terms
        return out

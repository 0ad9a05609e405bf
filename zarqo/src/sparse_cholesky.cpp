// The up-looking sparse Cholesky factorisation: row k of L comes from a
// sparse triangular solve with the rows before it, its pattern from the
// elimination tree.
#include "sparse_cholesky.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "calls.hpp"

namespace zarqo {
namespace {

// The upper triangle of C = A[perm, perm], column by column: column k
// holds the entries C(i, k) with i <= k.
sparse_columns permuted_upper(const sparse_columns& lower, const std::vector<int32_t>& perm) {
    const int32_t n = lower.n;
    // The inverse of perm, which must hold each of 0 to n - 1 once. For perm = {2, 0, 1}, position
    // is {1, 2, 0}.
    std::vector<int32_t> position(n);  // of each row of A in C
    for (int32_t k = 0; k < n; ++k) position[perm[k]] = k;
    sparse_columns upper;
    upper.n = n;
    upper.start.assign(n + 1, 0);
    // An entry belongs to the column of its larger new position, since only the upper triangle is
    // kept. Counting one slot up lets the running sum below turn the counts into column starts.
    for (int32_t j = 0; j < n; ++j)
        for (int64_t p = lower.start[j]; p < lower.start[j + 1]; ++p)
            ++upper.start[std::max(position[lower.rows[p]], position[j]) + 1];
    for (int32_t k = 0; k < n; ++k) upper.start[k + 1] += upper.start[k];
    std::vector<int64_t> next(upper.start.begin(), upper.start.end() - 1);
    upper.rows.resize(lower.rows.size());
    upper.values.resize(lower.values.size());
    // The same walk again, now placing the entries. With the perm above, A(2, 0) has positions 0
    // and 1 and becomes C(0, 1). Rows within a column come out in no particular order, and
    // duplicates stay separate until factor_cholesky adds them up.
    for (int32_t j = 0; j < n; ++j)
        for (int64_t p = lower.start[j]; p < lower.start[j + 1]; ++p) {
            const int32_t a = position[lower.rows[p]];
            const int32_t b = position[j];
            const int64_t q = next[std::max(a, b)]++;
            upper.rows[q] = std::min(a, b);
            upper.values[q] = lower.values[p];
        }
    return upper;
}

// parent[i] becomes the first row k > i in which column i of L has an entry, or stays -1 for a
// root. Each entry C(i, k) is followed upwards from i, and a node met without an ancestor gets k
// as its parent. If columns 1 and 2 both hold row 0, then parent[0] = 1, and the walk for k = 2
// goes from 0 to 1 and sets parent[1] = 2, which is the fill-in L(2, 1).
std::vector<int32_t> elimination_tree(const sparse_columns& upper) {
    const int32_t n = upper.n;
    std::vector<int32_t> parent(n, -1);
    std::vector<int32_t> ancestor(n, -1);
    for (int32_t k = 0; k < n; ++k)
        for (int64_t p = upper.start[k]; p < upper.start[k + 1]; ++p)
            for (int32_t i = upper.rows[p]; i != -1 && i < k;) {
                const int32_t up = ancestor[i];
                // Pointing every node passed straight at k shortens later walks. The old ancestor
                // has to be read first, as the walk goes on from it.
                ancestor[i] = k;
                if (up == -1) parent[i] = k;
                i = up;
            }
    return parent;
}

// The pattern of row k of L without its diagonal, in an order in which
// each row comes after the rows it depends on.
class row_patterns {
public:
    // Holds a reference to `upper`, which must outlive this object. The stack is shared between
    // calls, so at() gives the pattern of the latest reach only.
    row_patterns(const sparse_columns& upper, std::vector<int32_t> parent)
        : upper_(upper), parent_(std::move(parent)), marked_(upper.n, 0), stack_(upper.n), path_(upper.n) {}

    // Fills the pattern into the stack; returns where it begins.
    int32_t reach(int32_t k) {
        // A new number for each call makes all old marks stale without clearing them.
        // factor_cholesky reaches every row twice, so the number can pass the int32_t range.
        const int64_t mark = ++reaches_;
        int32_t top = upper_.n;
        // Marking k first ends each climb there and keeps the diagonal out of the pattern. Rows in
        // column k have k as an ancestor, so a climb stops before it could step to -1.
        marked_[k] = mark;
        // Each climb is put in front of the earlier ones, with its own rows still ascending, so
        // descendants precede ancestors. With n = 4, parents 0 -> 2, 1 -> 2, 2 -> 3 and rows 0 and
        // 1 in column 3, the first climb finds 0, 2 and the second only 1, giving 1, 0, 2.
        for (int64_t p = upper_.start[k]; p < upper_.start[k + 1]; ++p) {
            int32_t length = 0;
            for (int32_t i = upper_.rows[p]; marked_[i] != mark; i = parent_[i]) {
                path_[length++] = i;
                marked_[i] = mark;
            }
            while (length > 0) stack_[--top] = path_[--length];
        }
        // The pattern runs from here to n - 1 in the stack; a result of n means that the row has
        // only its diagonal.
        return top;
    }
    int32_t at(int32_t position) const { return stack_[position]; }

private:
    const sparse_columns& upper_;
    std::vector<int32_t> parent_;
    std::vector<int64_t> marked_;  // with the number of the reach that found it
    int64_t reaches_ = 0;
    std::vector<int32_t> stack_;
    std::vector<int32_t> path_;
};

// Duplicate diagonal entries are summed before comparing, as the factorisation sums them too. The
// fallback of 1 keeps the threshold positive when no diagonal entry is.
double largest_diagonal(const sparse_columns& lower) {
    double s = 0.0;
    for (int32_t j = 0; j < lower.n; ++j) {
        double d = 0.0;
        for (int64_t p = lower.start[j]; p < lower.start[j + 1]; ++p)
            if (lower.rows[p] == j) d += lower.values[p];
        s = std::max(s, d);
    }
    return s > 0.0 ? s : 1.0;
}

}  // namespace

// Goes over the rows twice: first the patterns alone give the size of each column of L, then the
// values are computed into arrays of exactly that size.
cholesky_factor factor_cholesky(const sparse_columns& lower, std::vector<int32_t> perm, double tolsingular) {
    const int32_t n = lower.n;
    const sparse_columns upper = permuted_upper(lower, perm);
    row_patterns patterns(upper, elimination_tree(upper));

    cholesky_factor f;
    f.perm = std::move(perm);
    f.diag.assign(n, 0.0);
    sparse_columns& l = f.l;
    l.n = n;
    l.start.assign(n + 1, 0);
    // Row k adds one entry to its own column and one to each column in its pattern.
    for (int32_t k = 0; k < n; ++k) {
        ++l.start[k + 1];
        for (int32_t top = patterns.reach(k); top < n; ++top) ++l.start[patterns.at(top) + 1];
    }
    for (int32_t k = 0; k < n; ++k) l.start[k + 1] += l.start[k];
    l.rows.resize(l.start[n]);
    l.values.resize(l.start[n]);

    const double threshold = tolsingular > 0.0 ? tolsingular * largest_diagonal(lower) : 0.0;
    // The first free slot of each column. While row k is computed, column i holds its rows below k
    // in the slots from l.start[i] up to next[i].
    std::vector<int64_t> next(l.start.begin(), l.start.end() - 1);
    // Row k spread out densely. It must be all zero between rows, so each entry is cleared as soon
    // as it has been read.
    std::vector<double> x(n, 0.0);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t top = patterns.reach(k);
        for (int64_t p = upper.start[k]; p < upper.start[k + 1]; ++p) x[upper.rows[p]] += upper.values[p];
        double d = x[k];
        x[k] = 0.0;
        // Solves for row k of L. By the order of the pattern, x[i] has received all its updates
        // when its turn comes, and the updates it causes touch only rows still to come in the
        // pattern.
        for (int32_t t = top; t < n; ++t) {
            const int32_t i = patterns.at(t);
            const double lki = x[i] / l.values[l.start[i]];
            x[i] = 0.0;
            for (int64_t p = l.start[i] + 1; p < next[i]; ++p) x[l.rows[p]] -= l.values[p] * lki;
            d -= lki * lki;
            // Since k only grows, appending here keeps the rows of each column ascending.
            const int64_t q = next[i]++;
            l.rows[q] = k;
            l.values[q] = lki;
        }
        // Written as a negation so that a NaN pivot is caught too. With tolsingular = 0.01 and a
        // largest diagonal of 4 the threshold is 0.04; a pivot of 0.01 then records 0.03 in diag
        // and gives a diagonal of 0.2 in L.
        if (!(d > threshold)) {
            if (tolsingular > 0.0) {
                f.diag[k] = threshold - d;
                d = threshold;
            } else {
                fail(ZRQ_RES_ERR_NOT_POSITIVE_DEFINITE, "The matrix is not positive definite: pivot %d is %g.", k, d);
            }
        }
        // Nothing has been written to column k before this, so the diagonal lands at l.start[k],
        // where later rows look for their divisor.
        const int64_t q = next[k]++;
        l.rows[q] = k;
        l.values[q] = std::sqrt(d);
    }
    return f;
}

}  // namespace zarqo

using namespace zarqo;

namespace {

// The lower triangle of A as the caller gives it, checked.
sparse_columns checked_lower(int32_t n, const int32_t* anzc, const int64_t* aptrc, const int32_t* asubc,
                             const double* avalc) {
    require_count("n", n);
    require_array("anzc", anzc, n);
    require_array("aptrc", aptrc, n);
    sparse_columns lower;
    lower.n = n;
    lower.start.assign(n + 1, 0);
    for (int32_t j = 0; j < n; ++j) {
        // The last test keeps aptrc[j] + anzc[j] below from overflowing.
        if (anzc[j] < 0 || aptrc[j] < 0 || aptrc[j] > INT64_MAX - anzc[j])
            fail(ZRQ_RES_ERR_INCONSISTENT, "Column %d has %d entries from %lld.", j, anzc[j],
                 static_cast<long long>(aptrc[j]));
        require_array("asubc", asubc, anzc[j]);
        require_array("avalc", avalc, anzc[j]);
        for (int64_t p = aptrc[j]; p < aptrc[j] + anzc[j]; ++p)
            if (asubc[p] < j || asubc[p] >= n)
                fail(ZRQ_RES_ERR_INDEX, "Row %d of column %d lies outside [%d, %d).", asubc[p], j, j, n);
        // The copy is packed, though the caller's columns may have gaps or come in any order. With
        // anzc = {2, 1} and aptrc = {3, 0}, start is {0, 2, 3} and column 0 is read from positions
        // 3 and 4.
        lower.start[j + 1] = lower.start[j] + anzc[j];
    }
    lower.rows.reserve(lower.start[n]);
    lower.values.reserve(lower.start[n]);
    for (int32_t j = 0; j < n; ++j) {
        lower.rows.insert(lower.rows.end(), asubc + aptrc[j], asubc + aptrc[j] + anzc[j]);
        lower.values.insert(lower.values.end(), avalc + aptrc[j], avalc + aptrc[j] + anzc[j]);
    }
    return lower;
}

// The buffers come from malloc, so they must go back through free, not delete.
struct free_deleter {
    void operator()(void* p) const { std::free(p); }
};

// A copy the caller frees with ZRQ_freeenv.
template <class T>
std::unique_ptr<T, free_deleter> allocated_copy(const T* data, std::size_t count) {
    // At least one byte is requested, because malloc(0) may return null, which would look like a
    // failure here.
    std::unique_ptr<T, free_deleter> out(static_cast<T*>(std::malloc(count > 0 ? count * sizeof(T) : 1)));
    if (!out) throw std::bad_alloc();
    if (count > 0) std::memcpy(out.get(), data, count * sizeof(T));
    return out;
}

}  // namespace

extern "C" {

int ZRQ_computesparsecholesky(ZRQenv_t env, int32_t numthreads, int32_t ordermethod, double tolsingular, int32_t n,
                              const int32_t* anzc, const int64_t* aptrc, const int32_t* asubc, const double* avalc,
                              int32_t** perm, double** diag, int32_t** lnzc, int64_t** lptrc, int64_t* lsize,
                              int32_t** lsubc, double** lvalc) {
    return env_call(
        env, "ZRQ_computesparsecholesky",
        {{"numthreads", numthreads}, {"ordermethod", ordermethod}, {"tolsingular", tolsingular}, {"n", n},
         {"anzc", anzc}, {"aptrc", aptrc}, {"asubc", asubc}, {"avalc", avalc}},
        [&](environment&) {
            if (ordermethod != ZRQ_ORDER_NATURAL && ordermethod != ZRQ_ORDER_MINDEG)
                fail(ZRQ_RES_ERR_VALUE, "%d is no order of the sparse Cholesky factorisation.", ordermethod);
            for (const void* out : {static_cast<const void*>(perm), static_cast<const void*>(diag),
                                    static_cast<const void*>(lnzc), static_cast<const void*>(lptrc),
                                    static_cast<const void*>(lsize), static_cast<const void*>(lsubc),
                                    static_cast<const void*>(lvalc)})
                require_array("output", out, 1);
            const sparse_columns lower = checked_lower(n, anzc, aptrc, asubc, avalc);
            std::vector<int32_t> order;
            if (ordermethod == ZRQ_ORDER_MINDEG) {
                order = minimum_degree_order(lower);
            } else {
                order.resize(n);
                for (int32_t k = 0; k < n; ++k) order[k] = k;
            }
            const cholesky_factor f = factor_cholesky(lower, std::move(order), tolsingular);

            std::vector<int32_t> counts(n);
            for (int32_t j = 0; j < n; ++j) counts[j] = static_cast<int32_t>(f.l.start[j + 1] - f.l.start[j]);
            const std::size_t entries = f.l.rows.size();
            // Each copy is owned until the end, so if a later allocation throws, the earlier ones
            // are freed and the caller's pointers stay as they were.
            auto out_perm = allocated_copy(f.perm.data(), n);
            auto out_diag = allocated_copy(f.diag.data(), n);
            auto out_lnzc = allocated_copy(counts.data(), n);
            // Only the n column starts go out; the end of the last column is what lsize reports.
            auto out_lptrc = allocated_copy(f.l.start.data(), n);
            auto out_lsubc = allocated_copy(f.l.rows.data(), entries);
            auto out_lvalc = allocated_copy(f.l.values.data(), entries);
            // Written only now that nothing can fail.
            *perm = out_perm.release();
            *diag = out_diag.release();
            *lnzc = out_lnzc.release();
            *lptrc = out_lptrc.release();
            *lsize = static_cast<int64_t>(entries);
            *lsubc = out_lsubc.release();
            *lvalc = out_lvalc.release();
        });
}

// Each array from ZRQ_computesparsecholesky is its own malloc block and is freed by its own call.
int ZRQ_freeenv(ZRQenv_t env, void* buffer) {
    return env_call(env, "ZRQ_freeenv", {{"buffer", buffer}}, [&](environment&) { std::free(buffer); });
}

}  // extern "C"

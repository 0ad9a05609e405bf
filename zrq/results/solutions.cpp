// Whole solutions, their statuses and objective values, single items,
// and status keys by name.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// These take no arrays, so nothing has to be sized and no body is needed. The number ending each
// name counts the task along with the letters before it: iiiddd gives 7.
ZRQ_FORWARD(getsolsta_i_2, ZRQ_getsolsta);
ZRQ_FORWARD(getprosta_i_2, ZRQ_getprosta);
ZRQ_FORWARD(getprimalobj_i_2, ZRQ_getprimalobj);
ZRQ_FORWARD(getdualobj_i_2, ZRQ_getdualobj);
ZRQ_FORWARD(solutiondef_i_2, ZRQ_solutiondef);
ZRQ_FORWARD(deletesolution_i_2, ZRQ_deletesolution);
ZRQ_FORWARD(putconsolutioni_iiiddd_7, ZRQ_putconsolutioni);
ZRQ_FORWARD(putvarsolutionj_iiidddd_8, ZRQ_putvarsolutionj);
ZRQ_FORWARD(putsolutionyi_iid_4, ZRQ_putsolutionyi);
ZRQ_FORWARD(strtosk_s_2, ZRQ_strtosk);

// How an array is held to its count: exactly (the getters) or at least
// (the setters, whose library reads that many entries).
struct exactly {
    // A template, because the getters pass a different array type for each V.
    template <class A>
    static void keys(method& m, A& a, int64_t n) { m.keys(a, n); }
    template <class A>
    static void values(method& m, A& a, int64_t n) { m.length(a, n); }
};
// Plain functions are enough here: the setters' int32_t and double arrays both bind to
// memoryview_argument. A longer array passes, so with 3 constraints an xc of 4 entries is accepted
// and its last entry goes unused.
struct at_least {
    static void keys(method& m, const memoryview_argument& a, int64_t n) { m.keys_at_least(a, n); }
    static void values(method& m, const memoryview_argument& a, int64_t n) { m.at_least(a, n); }
};

// One count query before each array's test.
template <class Rule, class N, class A>
void sized_keys(method& m, task_handle task, int (*count)(ZRQtask_t, N*), A& a) {
    // N is deduced from the query's own signature, so the variable always has the width that the
    // library writes through the pointer. Rule takes int64_t, which holds an int32_t count without
    // loss.
    N n = 0;
    m.call(count, task, &n);
    Rule::keys(m, a, n);
}
template <class Rule, class N, class A>
void sized_values(method& m, task_handle task, int (*count)(ZRQtask_t, N*), A& a) {
    N n = 0;
    m.call(count, task, &n);
    Rule::values(m, a, n);
}

// The eleven arrays of a solution, in their order, each against its count.
template <class Rule, class K, class D>
void size_solution(method& m, task_handle task, K& skc, K& skx, K& skn, D& xc, D& xx, D& y, D& slc, D& suc, D& slx,
                   D& sux, D& snx) {
    sized_keys<Rule>(m, task, ZRQ_getnumcon, skc);
    sized_keys<Rule>(m, task, ZRQ_getnumvar, skx);
    sized_keys<Rule>(m, task, ZRQ_getnumcone, skn);
    sized_values<Rule>(m, task, ZRQ_getnumcon, xc);
    sized_values<Rule>(m, task, ZRQ_getnumvar, xx);
    // The list holds pointers because an initializer list cannot hold references, and copies would
    // leave the caller's arrays unsized.
    for (D* a : {&y, &slc, &suc}) sized_values<Rule>(m, task, ZRQ_getnumcon, *a);
    for (D* a : {&slx, &sux, &snx}) sized_values<Rule>(m, task, ZRQ_getnumvar, *a);
}

template <class V>
PyObject* solution_reader(method& m, task_handle task, int32_t whichsol, out<V, int32_t>& skc, out<V, int32_t>& skx,
                          out<V, int32_t>& skn, out<V, double>& xc, out<V, double>& xx, out<V, double>& y,
                          out<V, double>& slc, out<V, double>& suc, out<V, double>& slx, out<V, double>& sux,
                          out<V, double>& snx) {
    // The key arrays are tested before the first count query; the double arrays are tested only
    // after their own counts.
    m.expect_bytearrays(skc, skx, skn);
    size_solution<exactly>(m, task, skc, skx, skn, xc, xx, y, slc, suc, slx, sux, snx);
    int32_t prosta = 0, solsta = 0;
    // The two statuses are not arguments of the method: the library fills them and result hands
    // them back. The call is sequenced before the arguments of result are evaluated, so they are
    // read after the library has written them.
    return m
        .call(ZRQ_getsolution, task, whichsol, &prosta, &solsta, skc, skx, skn, xc, xx, y, slc, suc, slx, sux, snx)
        .result(prosta, solsta);
}
// 13 is the task, whichsol and eleven arrays; 2 is the task and whichsol, which precede the
// outputs.
ZRQ_TWINS(getsolution_iOOOOOOOOOOO, 13, 2, "skc skx skn xc xx y slc suc slx sux snx", solution_reader);

template <class V>
PyObject* solution_reader_new(method& m, task_handle task, int32_t whichsol, out<V, int32_t>& skc,
                              out<V, int32_t>& skx, out<V, int32_t>& skn, out<V, double>& xc, out<V, double>& xx,
                              out<V, double>& y, out<V, double>& slc, out<V, double>& suc, out<V, double>& slx,
                              out<V, double>& sux, out<V, double>& snx, out<V, double>& doty) {
    m.expect_bytearrays(skc, skx, skn);
    size_solution<exactly>(m, task, skc, skx, skn, xc, xx, y, slc, suc, slx, sux, snx);
    // doty is not among the arrays size_solution handles, so it is held to its own count, the
    // total over all ACCs, and must be sized before the library call below.
    sized_values<exactly>(m, task, ZRQ_getaccntot, doty);
    int32_t prosta = 0, solsta = 0;
    return m
        .call(ZRQ_getsolutionnew, task, whichsol, &prosta, &solsta, skc, skx, skn, xc, xx, y, slc, suc, slx, sux,
              snx, doty)
        .result(prosta, solsta);
}
ZRQ_TWINS(getsolutionnew_iOOOOOOOOOOOO, 14, 2, "skc skx skn xc xx y slc suc slx sux snx doty", solution_reader_new);

// The library reads as many entries of each array given as the task has
// items of its kind: each is held to that count before the call.
ZRQ_METHOD(putsolution_iOOOOOOOOOOO_13, "skc skx skn xc xx y slc suc slx sux snx",
           [](method& m, task_handle task, int32_t whichsol, array<int32_t>& skc, array<int32_t>& skx,
              array<int32_t>& skn, array<double>& xc, array<double>& xx, array<double>& y, array<double>& slc,
              array<double>& suc, array<double>& slx, array<double>& sux, array<double>& snx) {
               // This must stay ahead of the library call, which receives no lengths and so cannot
               // notice a short array itself.
               size_solution<at_least>(m, task, skc, skx, skn, xc, xx, y, slc, suc, slx, sux, snx);
               return m.call(ZRQ_putsolution, task, whichsol, skc, skx, skn, xc, xx, y, slc, suc, slx, sux, snx)
                   .result();
           });

ZRQ_METHOD(putsolutionnew_iOOOOOOOOOOOO_14, "skc skx skn xc xx y slc suc slx sux snx doty",
           [](method& m, task_handle task, int32_t whichsol, array<int32_t>& skc, array<int32_t>& skx,
              array<int32_t>& skn, array<double>& xc, array<double>& xx, array<double>& y, array<double>& slc,
              array<double>& suc, array<double>& slx, array<double>& sux, array<double>& snx, array<double>& doty) {
               size_solution<at_least>(m, task, skc, skx, skn, xc, xx, y, slc, suc, slx, sux, snx);
               // The same count as in the getter, but as a minimum: doty may be longer than the
               // ACC total.
               sized_values<at_least>(m, task, ZRQ_getaccntot, doty);
               return m
                   .call(ZRQ_putsolutionnew, task, whichsol, skc, skx, skn, xc, xx, y, slc, suc, slx, sux, snx,
                         doty)
                   .result();
           });

}  // namespace
}  // namespace zrq

// Sensitivity of bounds and objective coefficients, in outputs as long as
// the index lists, and the sensitivity report.
#include "frame/zrq.hpp"

namespace zrq {
namespace {

// The index lists are the only source of lengths here: the task is never asked for a count.
// Constraint-side and variable-side lists are independent, so either group may be longer than the
// other.
template <class V>
PyObject* primal(method& m, task_handle task, array<int32_t>& subi, array<int32_t>& marki, array<int32_t>& subj,
                 array<int32_t>& markj, out<V, double>& leftpricei, out<V, double>& rightpricei,
                 out<V, double>& leftrangei, out<V, double>& rightrangei, out<V, double>& leftpricej,
                 out<V, double>& rightpricej, out<V, double>& leftrangej, out<V, double>& rightrangej) {
    const int32_t numi = m.group32(subi, marki);
    const int32_t numj = m.group32(subj, markj);
    // With three entries in subi and marki and two in subj and markj, numi is 3 and numj is 2: the
    // four outputs ending in i take length 3, the four ending in j length 2.
    m.length(leftpricei, numi).length(rightpricei, numi).length(leftrangei, numi).length(rightrangei, numi);
    m.length(leftpricej, numj).length(rightpricej, numj).length(leftrangej, numj).length(rightrangej, numj);
    // All eight outputs share one type, so the compiler would not notice two of them swapped; keep
    // this order.
    return m
        .call(ZRQ_primalsensitivity, task, numi, subi, marki, numj, subj, markj, leftpricei, rightpricei, leftrangei,
              rightrangei, leftpricej, rightpricej, leftrangej, rightrangej)
        .result();
}
// 13 is the task plus twelve arrays; 5 is the task plus the four lists ahead of the outputs.
ZRQ_TWINS(primalsensitivity_OOOOOOOOOOOO, 13, 5,
          "subi marki subj markj leftpricei rightpricei leftrangei rightrangei leftpricej rightpricej leftrangej "
          "rightrangej",
          primal);

template <class V>
PyObject* dual(method& m, task_handle task, array<int32_t>& subj, out<V, double>& leftpricej,
               out<V, double>& rightpricej, out<V, double>& leftrangej, out<V, double>& rightrangej) {
    const int32_t numj = m.group32(subj);
    m.length(leftpricej, numj).length(rightpricej, numj).length(leftrangej, numj).length(rightrangej, numj);
    return m.call(ZRQ_dualsensitivity, task, numj, subj, leftpricej, rightpricej, leftrangej, rightrangej).result();
}
ZRQ_TWINS(dualsensitivity_OOOOO, 6, 2, "subj leftpricej rightpricej leftrangej rightrangej", dual);

ZRQ_FORWARD(sensitivityreport_i_2, ZRQ_sensitivityreport);

}  // namespace
}  // namespace zrq

// Sensitivity of chosen bounds and objective coefficients, and the report
// of all of them.
#include <string>
#include <vector>

#include "calls.hpp"
#include "sensitivity.hpp"

using namespace zarqo;

namespace {

// num indices in [0, end), each with a mark.
void require_marked(const char* name, int32_t num, const int32_t* sub, const char* mark_name, const int32_t* marks,
                    int32_t end) {
    // The list and the array are checked before the loop reads marks. With num = 0 the loop reads
    // nothing.
    require_list(name, num, sub, end);
    require_array(mark_name, marks, num);
    for (int32_t k = 0; k < num; ++k)
        if (marks[k] != ZRQ_MARK_LO && marks[k] != ZRQ_MARK_UP)
            fail(ZRQ_RES_ERR_VALUE, "Entry %d of %s is %d, neither lower (%d) nor upper (%d).", k, mark_name, marks[k],
                 ZRQ_MARK_LO, ZRQ_MARK_UP);
}

// Four output arrays, written only after every figure is known.
struct figures {
    // Entry k belongs to the k-th index the caller asked for, not to item k, and write keeps that
    // order.
    std::vector<sensitivity> rows;
    // Each output is optional: a null pointer skips that figure and leaves the others unaffected.
    // An array that is given needs room for rows.size() entries.
    void write(double* left_price, double* right_price, double* left_range, double* right_range) const {
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (left_price) left_price[k] = rows[k].left_price;
            if (right_price) right_price[k] = rows[k].right_price;
            if (left_range) left_range[k] = rows[k].left_range;
            if (right_range) right_range[k] = rows[k].right_range;
        }
    }
};

// The field widths must match those of the heading in sensitivity_report, or the columns no longer
// line up. A label longer than 12 characters is not cut and pushes its line to the right.
std::string figure_line(const std::string& item, const char* what, const sensitivity& s) {
    return text("  %-12s %-11s %14.8g %14.8g %14.8g %14.8g\n", item.c_str(), what, s.left_price, s.right_price,
                s.left_range, s.right_range);
}

// An item without a name is shown by its index within its own kind, so constraint 2 and variable 2
// both read "2"; the section headings tell them apart.
std::string label(const task_data& d, item_kind kind, int32_t index) {
    const std::string& name = d.names.of(kind).get(index);
    return name.empty() ? std::to_string(index) : name;
}

std::string sensitivity_report(const task_data& d) {
    // Built first because it fails when there is no optimal basic solution. Its one factorization
    // then serves every line of the report.
    const sensitivity_basis basis(d);
    std::string out = "Sensitivity of the optimal basic solution: prices per unit increase, to the left and right; "
                      "ranges of decrease (left) and increase (right) over which the basis stays optimal.\n";
    const std::string heading = text("  %-12s %-11s %14s %14s %14s %14s\n", "item", "", "left price", "right price",
                                     "left range", "right range");
    out += "Constraint bounds\n" + heading;
    for (int32_t i = 0; i < d.numcon; ++i) {
        const std::string item = label(d, item_kind::constraint, i);
        // Both sides are printed even when the optimum rests on neither. A basic item with value 4
        // and bounds 0 and 10 has prices 0; its lower bound has ranges inf and 4, its upper bound
        // 6 and inf.
        out += figure_line(item, "lower", basis.bound(i, ZRQ_MARK_LO));
        out += figure_line(item, "upper", basis.bound(i, ZRQ_MARK_UP));
    }
    out += "Variable bounds\n" + heading;
    for (int32_t j = 0; j < d.numvar; ++j) {
        const std::string item = label(d, item_kind::variable, j);
        // The basis numbers variables after the constraints: with numcon = 3, variable 2 is item
        // 5.
        out += figure_line(item, "lower", basis.bound(d.numcon + j, ZRQ_MARK_LO));
        out += figure_line(item, "upper", basis.bound(d.numcon + j, ZRQ_MARK_UP));
    }
    out += "Objective coefficients\n" + heading;
    // Unlike bound, objective takes the plain variable index and adds the offset itself.
    for (int32_t j = 0; j < d.numvar; ++j)
        out += figure_line(label(d, item_kind::variable, j), "coefficient", basis.objective(j));
    return out;
}

}  // namespace

extern "C" {

int ZRQ_primalsensitivity(ZRQtask_t task, int32_t numi, const int32_t* subi, const int32_t* marki, int32_t numj,
                          const int32_t* subj, const int32_t* markj, double* leftpricei, double* rightpricei,
                          double* leftrangei, double* rightrangei, double* leftpricej, double* rightpricej,
                          double* leftrangej, double* rightrangej) {
    return task_call(
        task, "ZRQ_primalsensitivity",
        {{"numi", numi}, {"subi", subi}, {"marki", marki}, {"numj", numj}, {"subj", subj}, {"markj", markj},
         {"leftpricei", leftpricei}, {"rightpricei", rightpricei}, {"leftrangei", leftrangei},
         {"rightrangei", rightrangei}, {"leftpricej", leftpricej}, {"rightpricej", rightpricej},
         {"leftrangej", leftrangej}, {"rightrangej", rightrangej}},
        [&](zarqo::task& t) {
            const task_data& d = t.data;
            // Both lists are checked before the basis is factored, so bad arguments are refused
            // ahead of the costly work.
            require_marked("subi", numi, subi, "marki", marki, d.numcon);
            require_marked("subj", numj, subj, "markj", markj, d.numvar);
            const sensitivity_basis basis(d);
            figures cons, vars;
            for (int32_t k = 0; k < numi; ++k) cons.rows.push_back(basis.bound(subi[k], marki[k]));
            for (int32_t k = 0; k < numj; ++k) vars.rows.push_back(basis.bound(d.numcon + subj[k], markj[k]));
            // Written only once both sets are complete, so a failure while computing the
            // variables' figures leaves the constraints' arrays untouched too.
            cons.write(leftpricei, rightpricei, leftrangei, rightrangei);
            vars.write(leftpricej, rightpricej, leftrangej, rightrangej);
        });
}

// Takes no marks, since a coefficient has no sides. Both prices are the variable's value at the
// optimum, and the ranges tell how far the coefficient can fall or rise before the basis stops
// being optimal.
int ZRQ_dualsensitivity(ZRQtask_t task, int32_t numj, const int32_t* subj, double* leftpricej, double* rightpricej,
                        double* leftrangej, double* rightrangej) {
    return task_call(task, "ZRQ_dualsensitivity",
                     {{"numj", numj}, {"subj", subj}, {"leftpricej", leftpricej}, {"rightpricej", rightpricej},
                      {"leftrangej", leftrangej}, {"rightrangej", rightrangej}},
                     [&](zarqo::task& t) {
                         require_list("subj", numj, subj, t.data.numvar);
                         const sensitivity_basis basis(t.data);
                         figures vars;
                         for (int32_t k = 0; k < numj; ++k) vars.rows.push_back(basis.objective(subj[k]));
                         vars.write(leftpricej, rightpricej, leftrangej, rightrangej);
                     });
}

int ZRQ_sensitivityreport(ZRQtask_t task, int32_t whichstream) {
    return task_call(task, "ZRQ_sensitivityreport", {{"whichstream", whichstream}}, [&](zarqo::task& t) {
        // Tested before the report is made, so a bad stream costs no factorization.
        if (whichstream < 0 || whichstream >= num_streams)
            fail(ZRQ_RES_ERR_VALUE, "Argument whichstream is %d, no stream.", whichstream);
        // The text is complete before emit starts, so a basis that cannot be built leaves no
        // partial report on the stream.
        emit(t, whichstream, sensitivity_report(t.data));
    });
}

}  // extern "C"

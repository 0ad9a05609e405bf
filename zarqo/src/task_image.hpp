// A task's data as plain lists: what every data format carries, written
// from the stores and read back into a task through the library's own
// setters, so that a file is checked exactly as a caller's data is.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model.hpp"

namespace zarqo {

// Sparse entries of a matrix whose rows are numbered by Row.
template <class Row>
struct triplets {
    std::vector<Row> i;
    std::vector<int32_t> j;
    std::vector<double> v;

    std::size_t size() const { return v.size(); }
    void add(Row row, int32_t col, double value) {
        i.push_back(row);
        j.push_back(col);
        v.push_back(value);
    }
};

// One weighted-sum entry of a PSD coefficient: row, PSD variable, terms.
template <class Row>
struct psd_entry {
    Row row;
    int32_t barvar;
    std::vector<int64_t> matrices;
    std::vector<double> weights;
};

// Block triplets: row, PSD variable, and (k, l) with l <= k.
template <class Row>
struct psd_blocks {
    std::vector<Row> row;
    std::vector<int32_t> barvar, k, l;
    std::vector<double> v;

    std::size_t size() const { return v.size(); }
    void add(Row r, int32_t j, int32_t kk, int32_t ll, double value) {
        row.push_back(r);
        barvar.push_back(j);
        k.push_back(kk);
        l.push_back(ll);
        v.push_back(value);
    }
};

struct symmat_image {
    int32_t dim;
    std::vector<int32_t> i, j;
    std::vector<double> v;
};

struct task_image {
    std::string task_name, objective_name;
    int32_t numcon = 0, numvar = 0;
    double tolzero = 1.0e-9;
    int32_t sense = ZRQ_OBJECTIVE_SENSE_MINIMIZE;
    double cfix = 0.0;
    std::vector<double> c;                   // numvar entries
    std::vector<int32_t> bkc, bkx;           // numcon and numvar entries
    std::vector<double> blc, buc, blx, bux;
    std::vector<int32_t> integers;           // ascending
    triplets<int32_t> a;                     // by column
    triplets<int32_t> qobj;                  // lower triangle
    std::vector<int32_t> qcon_k;             // with qcon: Q^k entries
    triplets<int32_t> qcon;

    std::vector<cone> cones;
    std::vector<int32_t> barvar_dims;
    std::vector<symmat_image> symmats;
    std::vector<domain> domains;
    int64_t numafe = 0;
    std::vector<double> g;                   // numafe entries
    triplets<int64_t> f;
    std::vector<psd_entry<int64_t>> barf;
    psd_blocks<int64_t> barf_blocks;
    std::vector<acc> accs;
    std::vector<djc> djcs;
    std::vector<psd_entry<int32_t>> bara;    // rows: constraints
    psd_blocks<int32_t> bara_blocks;
    std::vector<psd_entry<int32_t>> barc;    // row 0
    psd_blocks<int32_t> barc_blocks;

    // The named items of each kind, ascending.
    std::array<std::vector<std::pair<int64_t, std::string>>, num_item_kinds> names;

    // Sized for numcon constraints and numvar variables with the defaults
    // of appended items: free, continuous, no objective coefficient.
    void size_items();
    // Whether there is more than a linear or mixed-integer task: what MPS
    // and LP cannot carry. The name of the first such part, else null.
    const char* beyond_linear() const;
};

task_image image_of(const task_data& d);
// A new task's data built from the image by the setters; a failing setter
// fails with ZRQ_RES_ERR_MALFORMED and its message.
task_data data_of(const task_image& image);

const char* bound_key_word(int32_t bk);  // "lo", "up", "fx", "fr", "ra"
int32_t bound_key_of_word(std::string_view word);  // -1 for another word
const char* item_kind_word(item_kind kind);  // "con", "var", ...
int item_kind_of_word(std::string_view word);  // -1 for another word

}  // namespace zarqo

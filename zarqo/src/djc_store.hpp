// A task's disjunctive constraints (DJCs). DJC k is a list of terms: term
// t takes the next term_sizes[t] domains of its domain list, and each of
// those domains the next n of its AFE list (n the domain's size), with one
// constant of b per AFE. The store keeps what it is given; djc_reader
// checks it against the task's domains and AFEs first.
#pragma once

#include <cstdint>
#include <vector>

#include "domain_store.hpp"

namespace zarqo {

struct djc {
    std::vector<int64_t> domains;
    std::vector<int64_t> afes;
    std::vector<double> b;  // one per AFE
    std::vector<int64_t> term_sizes;
};

class djc_store {
public:
    int64_t count() const { return static_cast<int64_t>(items_.size()); }
    // Whether the task holds any DJC (the solve takes none).
    bool any() const { return !items_.empty(); }
    // Never below the number held nor the last capacity put.
    int64_t capacity() const { return capacity_ > count() ? capacity_ : count(); }
    void set_capacity(int64_t maxnumdjc) { capacity_ = maxnumdjc; }

    const djc& at(int64_t k) const;  // ZRQ_RES_ERR_INDEX outside [0, count)
    // num empty DJCs, of no terms.
    void append(int64_t num);
    // DJCs first, first + 1, ... become the given ones.
    void replace(int64_t first, std::vector<djc> replacements);

    // The lengths of all DJCs' lists together.
    int64_t domain_total() const { return domains_; }
    int64_t afe_total() const { return afes_; }
    int64_t term_total() const { return terms_; }

    // Reads of all DJCs in index order.
    template <class Visit>
    void each(Visit&& visit) const {
        for (const djc& d : items_) visit(d);
    }

private:
    void count_in(const djc& d, int64_t sign);

    std::vector<djc> items_;
    int64_t capacity_ = 0;
    int64_t domains_ = 0;
    int64_t afes_ = 0;
    int64_t terms_ = 0;
};

// The lists that a DJC writer is given, read from the front one DJC at a
// time. The constructor refuses negative counts (ZRQ_RES_ERR_SIZE) and
// null lists with entries (ZRQ_RES_ERR_NULL_ARGUMENT); a null b means
// zeros.
struct djc_lists {
    int64_t numdomidx;
    const int64_t* domidxlist;
    int64_t numafeidx;
    const int64_t* afeidxlist;
    const double* b;
    int64_t numterms;
    const int64_t* termsizelist;
};

class djc_reader {
public:
    djc_reader(const djc_lists& lists, const domain_store& domains, int64_t numafe);

    // The next DJC, of `terms` terms. Every term size is at least 1
    // (ZRQ_RES_ERR_SIZE), every domain and AFE index exists
    // (ZRQ_RES_ERR_INDEX). Lists that run short give
    // ZRQ_RES_ERR_INCONSISTENT.
    djc take(int64_t terms);
    // One DJC of all the lists: the term sizes add up to the number of
    // domains (ZRQ_RES_ERR_INCONSISTENT), the AFE list is as long as those
    // domains' sizes together (ZRQ_RES_ERR_SIZE).
    djc take_all();
    // ZRQ_RES_ERR_INCONSISTENT unless every list is used up.
    void finish() const;

private:
    djc take(int64_t terms, bool whole);

    djc_lists lists_;
    const domain_store& domains_;
    int64_t numafe_;
    int64_t next_domain_ = 0;
    int64_t next_afe_ = 0;
    int64_t next_term_ = 0;
};

}  // namespace zarqo

/*
 * Keeps a task's DJCs with running totals of their list lengths, and cuts a caller's flat lists
 * into DJCs. The reader holds one position in each of the term, domain and AFE lists; a take
 * checks the next stretch of each, copies it and then moves the positions on. The store's replace
 * checks nothing itself, so its callers read and check the new DJCs first and make sure the range
 * exists. The reader refers to the domain store, which must outlive it.
 */
#include "djc_store.hpp"

#include <utility>

#include "calls.hpp"

namespace zarqo {

const djc& djc_store::at(int64_t k) const {
    require_index("djcidx", k, count());
    return items_[k];
}

// The new DJCs have empty lists, so the totals stay right without an update. num must not be
// negative, as it is added to an unsigned size.
void djc_store::append(int64_t num) {
    items_.resize(items_.size() + num);
}

void djc_store::count_in(const djc& d, int64_t sign) {
    domains_ += sign * static_cast<int64_t>(d.domains.size());
    afes_ += sign * static_cast<int64_t>(d.afes.size());
    terms_ += sign * static_cast<int64_t>(d.term_sizes.size());
}

void djc_store::replace(int64_t first, std::vector<djc> replacements) {
    for (std::size_t k = 0; k < replacements.size(); ++k) {
        djc& held = items_[first + k];
        // The old lengths have to leave the totals before the move overwrites them. Replacing a
        // DJC of 2 domains by one of 5 takes 2 off and adds 5.
        count_in(held, -1);
        held = std::move(replacements[k]);
        count_in(held, +1);
    }
}

namespace {

long long ll(int64_t v) { return static_cast<long long>(v); }

// a + b, or INT64_MAX when it overflows: more than any list holds.
int64_t capped_sum(int64_t a, int64_t b) {
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? INT64_MAX : sum;
}

}  // namespace

djc_reader::djc_reader(const djc_lists& lists, const domain_store& domains, int64_t numafe)
    : lists_(lists), domains_(domains), numafe_(numafe) {
    require_count("numdomidx", lists.numdomidx);
    require_count("numafeidx", lists.numafeidx);
    require_count("numterms", lists.numterms);
    require_array("domidxlist", lists.domidxlist, lists.numdomidx);
    require_array("afeidxlist", lists.afeidxlist, lists.numafeidx);
    require_array("termsizelist", lists.termsizelist, lists.numterms);
}

djc djc_reader::take(int64_t terms) { return take(terms, false); }

djc djc_reader::take_all() { return take(lists_.numterms, true); }

// With term sizes {2, 1} and domains of sizes 3, 1 and 2, the first take of one term uses 2
// domains and 3 + 1 = 4 AFEs; the next starts at term 1, domain 2 and AFE 4.
djc djc_reader::take(int64_t terms, bool whole) {
    if (terms < 0) fail(ZRQ_RES_ERR_SIZE, "A DJC of %lld terms.", ll(terms));
    if (terms > lists_.numterms - next_term_)
        fail(ZRQ_RES_ERR_INCONSISTENT, "%lld more term sizes wanted where %lld are left.", ll(terms),
             ll(lists_.numterms - next_term_));
    const int64_t* sizes = lists_.termsizelist + next_term_;
    int64_t numdomain = 0;
    for (int64_t t = 0; t < terms; ++t) {
        if (sizes[t] < 1)
            fail(ZRQ_RES_ERR_SIZE, "termsizelist[%lld] is %lld; a term holds at least one domain.",
                 ll(next_term_ + t), ll(sizes[t]));
        // A plain sum of huge sizes could wrap to a negative number and pass the comparison below.
        numdomain = capped_sum(numdomain, sizes[t]);
    }
    const int64_t domains_left = lists_.numdomidx - next_domain_;
    if (whole ? numdomain != domains_left : numdomain > domains_left)
        fail(ZRQ_RES_ERR_INCONSISTENT, "The term sizes add up to %lld domains where %lld are %s.", ll(numdomain),
             ll(domains_left), whole ? "given" : "left");

    const int64_t* domidx = lists_.domidxlist + next_domain_;
    int64_t numafe = 0;
    for (int64_t k = 0; k < numdomain; ++k) {
        // The index must be checked before the next line uses it to look up the domain's size.
        require_index("domidxlist", domidx[k], domains_.count());
        numafe = capped_sum(numafe, domains_.domains[domidx[k]].n);
    }
    const int64_t afes_left = lists_.numafeidx - next_afe_;
    if (whole && numafe != afes_left)
        fail(ZRQ_RES_ERR_SIZE, "The domains take %lld AFEs where %lld are given.", ll(numafe), ll(afes_left));
    // Reached with a mismatch just when reading part of the lists, where a surplus is left for the
    // next take.
    if (numafe > afes_left)
        fail(ZRQ_RES_ERR_INCONSISTENT, "The domains take %lld AFEs where %lld are left.", ll(numafe), ll(afes_left));

    const int64_t* afeidx = lists_.afeidxlist + next_afe_;
    for (int64_t k = 0; k < numafe; ++k) require_index("afeidxlist", afeidx[k], numafe_);

    djc out;
    out.term_sizes.assign(sizes, sizes + terms);
    out.domains.assign(domidx, domidx + numdomain);
    out.afes.assign(afeidx, afeidx + numafe);
    // b is read at the AFE position, since it runs parallel to the AFE list.
    if (lists_.b)
        out.b.assign(lists_.b + next_afe_, lists_.b + next_afe_ + numafe);
    else
        out.b.assign(numafe, 0.0);
    next_term_ += terms;
    next_domain_ += numdomain;
    next_afe_ += numafe;
    return out;
}

// Leftovers are an error even when no DJC was taken, so an empty slice needs empty lists.
void djc_reader::finish() const {
    if (next_term_ != lists_.numterms || next_domain_ != lists_.numdomidx || next_afe_ != lists_.numafeidx)
        fail(ZRQ_RES_ERR_INCONSISTENT, "The DJCs leave %lld term sizes, %lld domains and %lld AFEs unused.",
             ll(lists_.numterms - next_term_), ll(lists_.numdomidx - next_domain_), ll(lists_.numafeidx - next_afe_));
}

}  // namespace zarqo

// Task data to plain lists and back.
#include "task_image.hpp"

#include "calls.hpp"

namespace zarqo {
namespace {

// Indexed by the bound key's code, so the order must follow the ZRQ_BK_ values from 0 to
// ZRQ_BK_RA. bound_key_of_word searches the same table for the way back.
constexpr const char* key_words[] = {"lo", "up", "fx", "fr", "ra"};
// Indexed by item_kind: the order must be that of the enumeration, and there must be
// num_item_kinds words.
constexpr const char* kind_words[] = {"con", "var", "cone", "barvar", "domain", "djc", "acc"};

// Turns each stored sum into one entry with two parallel lists: matrices[n] goes with weights[n].
// Row is 64 bits wide for affine expressions and 32 for constraints, and a different row type
// gives a different instance.
template <class Row, class Sums>
void copy_sums(const Sums& sums, std::vector<psd_entry<Row>>& out) {
    sums.for_each([&](Row row, int32_t barvar, const weighted_sum& terms) {
        psd_entry<Row> e{row, barvar, {}, {}};
        for (const psd_term& t : terms) {
            e.matrices.push_back(t.matidx);
            e.weights.push_back(t.weight);
        }
        out.push_back(std::move(e));
    });
}

template <class Row, class Blocks>
void copy_blocks(const Blocks& blocks, psd_blocks<Row>& out) {
    const std::size_t n = static_cast<std::size_t>(blocks.count());
    // write_all fills plain arrays through pointers, so the five vectors get their full length
    // first.
    out.row.resize(n);
    out.barvar.resize(n);
    out.k.resize(n);
    out.l.resize(n);
    out.v.resize(n);
    blocks.write_all(out.row.data(), out.barvar.data(), out.k.data(), out.l.data(), out.v.data());
}

// The setters of the scratch task, a failure thrown with its message.
class builder {
public:
    builder() = default;
    ZRQtask_t handle() { return &scratch_; }
    // Turns the setters' return codes into exceptions, so data_of can list its calls without
    // testing each one. Running out of memory keeps its own code, since the data are not to blame;
    // other failures become ZRQ_RES_ERR_MALFORMED with the scratch task's last message.
    void operator()(int code) const {
        if (code == ZRQ_RES_OK) return;
        if (code == ZRQ_RES_ERR_MEMORY) throw error{code, "Out of memory."};
        throw error{ZRQ_RES_ERR_MALFORMED, "The data make no task: " + scratch_.last_message};
    }
    task_data& data() { return scratch_.data; }

private:
    // Calls made here are the library's own: no journal, no injections.
    internal_calls inside_;
    // Declared after inside_, so the scratch task is both built and destroyed while that guard is
    // in force.
    zrq_task_s scratch_;
};

// The index is not used: data_of appends the domains in the order of the image, so into the empty
// scratch task each goes in at its old position. ACCs and DJCs, which name domains by index,
// depend on this.
int append_domain(ZRQtask_t t, const domain& d) {
    int64_t idx = 0;
    switch (d.type) {
        case ZRQ_DOMAIN_R: return ZRQ_appendrdomain(t, d.n, &idx);
        case ZRQ_DOMAIN_RPLUS: return ZRQ_appendrplusdomain(t, d.n, &idx);
        case ZRQ_DOMAIN_RMINUS: return ZRQ_appendrminusdomain(t, d.n, &idx);
        case ZRQ_DOMAIN_RZERO: return ZRQ_appendrzerodomain(t, d.n, &idx);
        case ZRQ_DOMAIN_QUADRATIC_CONE: return ZRQ_appendquadraticconedomain(t, d.n, &idx);
        case ZRQ_DOMAIN_RQUADRATIC_CONE: return ZRQ_appendrquadraticconedomain(t, d.n, &idx);
        case ZRQ_DOMAIN_PRIMAL_GEO_MEAN_CONE: return ZRQ_appendprimalgeomeanconedomain(t, d.n, &idx);
        case ZRQ_DOMAIN_DUAL_GEO_MEAN_CONE: return ZRQ_appenddualgeomeanconedomain(t, d.n, &idx);
        case ZRQ_DOMAIN_SVEC_PSD_CONE: return ZRQ_appendsvecpsdconedomain(t, d.n, &idx);
        case ZRQ_DOMAIN_PRIMAL_EXP_CONE:
        case ZRQ_DOMAIN_DUAL_EXP_CONE:
            // The setters for exponential cones take no size, so a domain of any other size would
            // silently become one of size 3.
            if (d.n != 3) fail(ZRQ_RES_ERR_MALFORMED, "An exponential cone domain of size %lld.", static_cast<long long>(d.n));
            return d.type == ZRQ_DOMAIN_PRIMAL_EXP_CONE ? ZRQ_appendprimalexpconedomain(t, &idx)
                                                         : ZRQ_appenddualexpconedomain(t, &idx);
        case ZRQ_DOMAIN_PRIMAL_POWER_CONE:
            // The number of exponents is passed beside the dimension, as the two may differ.
            return ZRQ_appendprimalpowerconedomain(t, d.n, static_cast<int64_t>(d.alpha.size()), d.alpha.data(), &idx);
        case ZRQ_DOMAIN_DUAL_POWER_CONE:
            return ZRQ_appenddualpowerconedomain(t, d.n, static_cast<int64_t>(d.alpha.size()), d.alpha.data(), &idx);
        default: fail(ZRQ_RES_ERR_MALFORMED, "%d is no domain type.", d.type);
    }
}

int put_name(ZRQtask_t t, item_kind kind, int64_t index, const char* name) {
    // Called only for the kinds whose setters take a 32-bit index. Without the test, an index such
    // as 4294967297 would be cut to 1 and name the wrong item.
    const auto i32 = [&] {
        if (index > INT32_MAX) fail(ZRQ_RES_ERR_MALFORMED, "A name of item %lld.", static_cast<long long>(index));
        return static_cast<int32_t>(index);
    };
    switch (kind) {
        case item_kind::constraint: return ZRQ_putconname(t, i32(), name);
        case item_kind::variable: return ZRQ_putvarname(t, i32(), name);
        case item_kind::cone: return ZRQ_putconename(t, i32(), name);
        case item_kind::barvar: return ZRQ_putbarvarname(t, i32(), name);
        case item_kind::domain: return ZRQ_putdomainname(t, index, name);
        case item_kind::djc: return ZRQ_putdjcname(t, index, name);
        case item_kind::acc: return ZRQ_putaccname(t, index, name);
    }
    // Reached only by a value outside the enumeration; the error code makes the builder throw.
    return ZRQ_RES_ERR_VALUE;
}

template <class T>
void require_length(const std::vector<T>& v, std::size_t n, const char* what) {
    // The setters get a pointer and one common count, so a list that is too short would be read
    // past its end. Parsed input must therefore pass here before its vectors are handed on.
    if (v.size() != n) fail(ZRQ_RES_ERR_MALFORMED, "%zu %s given for %zu items.", v.size(), what, n);
}

// Refuses what does not fit instead of letting the cast change the number.
int32_t count32(std::size_t n, const char* what) {
    if (n > static_cast<std::size_t>(INT32_MAX)) fail(ZRQ_RES_ERR_MALFORMED, "Too many %s.", what);
    return static_cast<int32_t>(n);
}

}  // namespace

// Needs numcon and numvar to be set. Afterwards each row and column exists as free with a zero
// cost, so a reader need only overwrite what its input mentions.
void task_image::size_items() {
    c.assign(numvar, 0.0);
    bkc.assign(numcon, ZRQ_BK_FR);
    blc.assign(numcon, -INFINITY);
    buc.assign(numcon, INFINITY);
    bkx.assign(numvar, ZRQ_BK_FR);
    blx.assign(numvar, -INFINITY);
    bux.assign(numvar, INFINITY);
}

// The order of the tests decides which part is named when a task has several: with both cones and
// domains, the answer is "cones".
const char* task_image::beyond_linear() const {
    if (qobj.size() || qcon.size()) return "quadratic terms";
    if (!cones.empty()) return "cones";
    if (!barvar_dims.empty()) return "semidefinite variables";
    if (!symmats.empty()) return "symmetric matrices";
    if (!domains.empty()) return "domains";
    if (numafe > 0) return "affine expressions";
    if (!accs.empty()) return "affine conic constraints";
    if (!djcs.empty()) return "disjunctive constraints";
    return nullptr;
}

// Copies the data into lists whose positions are the items' indices. References between items,
// such as a PSD term's matrix number, are copied unchanged and hold again because data_of appends
// in the same order.
task_image image_of(const task_data& d) {
    task_image m;
    m.task_name = d.names.task;
    m.objective_name = d.names.objective;
    m.numcon = d.numcon;
    m.numvar = d.numvar;
    m.tolzero = d.tolzero;
    m.sense = d.obj.sense;
    m.cfix = d.obj.cfix;
    m.c = d.obj.c;
    for (const bound& b : d.con_bounds) {
        m.bkc.push_back(b.key);
        m.blc.push_back(b.lower);
        m.buc.push_back(b.upper);
    }
    for (const bound& b : d.var_bounds) {
        m.bkx.push_back(b.key);
        m.blx.push_back(b.lower);
        m.bux.push_back(b.upper);
    }
    // Only the integer variables are listed; data_of sets the type of these and leaves the others
    // at the setter's default.
    for (int32_t j = 0; j < d.numvar; ++j)
        if (d.vartypes.types[j] == ZRQ_VAR_TYPE_INT) m.integers.push_back(j);

    std::vector<int64_t> starts;
    d.a.export_columns(starts, m.a.i, m.a.v);
    m.a.j.resize(m.a.i.size());
    // The columns come out compressed: column j owns the entries from starts[j] up to starts[j +
    // 1]. Spelling out j turns them into triplets: starts = {0, 2, 3} gives j = {0, 0, 1}. An
    // empty column fills nothing.
    for (int32_t j = 0; j < d.numvar; ++j)
        std::fill(m.a.j.begin() + starts[j], m.a.j.begin() + starts[j + 1], j);

    for (const qterm& q : d.quad.objective.terms()) m.qobj.add(q.i, q.j, q.value);
    for (int32_t k = 0; k < d.numcon; ++k)
        for (const qterm& q : d.quad.constraints[k].terms()) {
            // Runs parallel to qcon, one constraint number per term; data_of compares the two
            // lengths.
            m.qcon_k.push_back(k);
            m.qcon.add(q.i, q.j, q.value);
        }

    for (int32_t k = 0; k < d.cones.count(); ++k) m.cones.push_back(d.cones.at(k));
    m.barvar_dims = d.barvars.dims;
    for (int64_t k = 0; k < d.symmats.count(); ++k) {
        symmat_image s{d.symmats.dim(k), {}, {}, {}};
        const std::size_t nz = static_cast<std::size_t>(d.symmats.nonzeros(k));
        // write skips null arrays and otherwise copies nz values, so the vectors are sized first.
        s.i.resize(nz);
        s.j.resize(nz);
        s.v.resize(nz);
        d.symmats.write(k, s.i.data(), s.j.data(), s.v.data());
        m.symmats.push_back(std::move(s));
    }
    m.domains = d.domains.domains;

    m.numafe = d.afes.count();
    m.g = d.afes.g;
    const std::size_t fnz = static_cast<std::size_t>(d.afes.f.nonzeros());
    m.f.i.resize(fnz);
    m.f.j.resize(fnz);
    m.f.v.resize(fnz);
    d.afes.f.write_all(m.f.i.data(), m.f.j.data(), m.f.v.data());
    copy_sums(d.afes.barf, m.barf);
    copy_blocks(d.afes.barf_blocks, m.barf_blocks);
    m.accs = d.accs.all();
    d.djcs.each([&](const djc& x) { m.djcs.push_back(x); });
    copy_sums(d.bars.a.sums(), m.bara);
    copy_blocks(d.bars.a_blocks, m.bara_blocks);
    copy_sums(d.bars.c.sums(), m.barc);
    copy_blocks(d.bars.c_blocks, m.barc_blocks);

    // Only names that are not empty are kept, each with its index, so a task with one name among a
    // million variables gives one pair.
    for (int kind = 0; kind < num_item_kinds; ++kind) {
        const name_table& table = d.names.items[kind];
        for (int64_t k = 0; k < table.held(); ++k)
            if (!table.get(k).empty()) m.names[kind].emplace_back(k, table.get(k));
    }
    return m;
}

// Rebuilds the data through the library's own setters on a scratch task, so a file's content meets
// the same checks as a caller's arguments. The order matters: items are appended before the terms
// that name them by index, and names come last. A failure throws, and the scratch task is dropped.
task_data data_of(const task_image& m) {
    builder put;
    ZRQtask_t t = put.handle();
    // The slice setters below get numvar, numcon or numafe as the length and cannot see the
    // vectors' own sizes, so these are compared first.
    require_length(m.c, m.numvar, "objective coefficients");
    for (const auto* v : {&m.bkc}) require_length(*v, m.numcon, "constraint bound keys");
    for (const auto* v : {&m.blc, &m.buc}) require_length(*v, m.numcon, "constraint bounds");
    require_length(m.bkx, m.numvar, "variable bound keys");
    for (const auto* v : {&m.blx, &m.bux}) require_length(*v, m.numvar, "variable bounds");
    require_length(m.g, m.numafe, "AFE constants");
    require_length(m.qcon_k, m.qcon.size(), "constraint numbers of quadratic terms");

    // Set before any entry of A goes in, so that the image's tolerance, and not the scratch task's
    // initial one, is in force then.
    put(ZRQ_putatruncatetol(t, m.tolzero));
    put(ZRQ_appendcons(t, m.numcon));
    put(ZRQ_appendvars(t, m.numvar));
    // PSD variables, symmetric matrices and domains come first because the entries and constraints
    // below refer to them by number.
    put(ZRQ_appendbarvars(t, count32(m.barvar_dims.size(), "PSD variables"), m.barvar_dims.data()));
    for (const symmat_image& s : m.symmats) {
        int64_t idx = 0;
        put(ZRQ_appendsparsesymmat(t, s.dim, static_cast<int64_t>(s.v.size()), s.i.data(), s.j.data(), s.v.data(),
                                   &idx));
    }
    for (const domain& d : m.domains) put(append_domain(t, d));

    // The affine expressions must exist before their entries, constants and PSD terms are put, and
    // before ACCs and DJCs use them.
    put(ZRQ_appendafes(t, m.numafe));
    put(ZRQ_putafefentrylist(t, static_cast<int64_t>(m.f.size()), m.f.i.data(), m.f.j.data(), m.f.v.data()));
    put(ZRQ_putafegslice(t, 0, m.numafe, m.g.data()));
    for (const auto& e : m.barf)
        put(ZRQ_putafebarfentry(t, e.row, e.barvar, static_cast<int64_t>(e.matrices.size()), e.matrices.data(),
                                e.weights.data()));
    const psd_blocks<int64_t>& fb = m.barf_blocks;
    put(ZRQ_putafebarfblocktriplet(t, static_cast<int64_t>(fb.size()), fb.row.data(), fb.barvar.data(), fb.k.data(),
                                   fb.l.data(), fb.v.data()));

    put(ZRQ_putaijlist64(t, static_cast<int64_t>(m.a.size()), m.a.i.data(), m.a.j.data(), m.a.v.data()));
    put(ZRQ_putconboundslice(t, 0, m.numcon, m.bkc.data(), m.blc.data(), m.buc.data()));
    put(ZRQ_putvarboundslice(t, 0, m.numvar, m.bkx.data(), m.blx.data(), m.bux.data()));
    put(ZRQ_putcslice(t, 0, m.numvar, m.c.data()));
    put(ZRQ_putcfix(t, m.cfix));
    put(ZRQ_putobjsense(t, m.sense));
    // The setter takes one type per listed variable, so the same type is repeated to the length of
    // the list.
    const std::vector<int32_t> int_types(m.integers.size(), ZRQ_VAR_TYPE_INT);
    put(ZRQ_putvartypelist(t, count32(m.integers.size(), "integer variables"), m.integers.data(), int_types.data()));
    put(ZRQ_putqobj(t, count32(m.qobj.size(), "quadratic terms"), m.qobj.i.data(), m.qobj.j.data(), m.qobj.v.data()));
    put(ZRQ_putqcon(t, count32(m.qcon.size(), "quadratic terms"), m.qcon_k.data(), m.qcon.i.data(), m.qcon.j.data(),
                    m.qcon.v.data()));

    for (const cone& k : m.cones)
        put(ZRQ_appendcone(t, k.type, k.parameter, count32(k.members.size(), "cone members"), k.members.data()));
    for (const acc& a : m.accs) {
        // The setter receives b without a length of its own; a.rows() is the only count passed.
        require_length(a.b, a.afe.size(), "constants of an ACC");
        put(ZRQ_appendacc(t, a.domain, a.rows(), a.afe.data(), a.b.data()));
    }
    // All disjunctive constraints are made empty at once and then filled by index in the loop.
    put(ZRQ_appenddjcs(t, static_cast<int64_t>(m.djcs.size())));
    for (std::size_t k = 0; k < m.djcs.size(); ++k) {
        const djc& x = m.djcs[k];
        require_length(x.b, x.afes.size(), "constants of a DJC");
        put(ZRQ_putdjc(t, static_cast<int64_t>(k), static_cast<int64_t>(x.domains.size()), x.domains.data(),
                       static_cast<int64_t>(x.afes.size()), x.afes.data(), x.b.data(),
                       static_cast<int64_t>(x.term_sizes.size()), x.term_sizes.data()));
    }
    for (const auto& e : m.bara)
        put(ZRQ_putbaraij(t, e.row, e.barvar, static_cast<int64_t>(e.matrices.size()), e.matrices.data(),
                          e.weights.data()));
    const psd_blocks<int32_t>& ab = m.bara_blocks;
    put(ZRQ_putbarablocktriplet(t, static_cast<int64_t>(ab.size()), ab.row.data(), ab.barvar.data(), ab.k.data(),
                                ab.l.data(), ab.v.data()));
    // The row of an entry is not passed: there is just one objective, so the PSD variable alone
    // says where the terms go. The same holds for the block triplets below.
    for (const auto& e : m.barc)
        put(ZRQ_putbarcj(t, e.barvar, static_cast<int64_t>(e.matrices.size()), e.matrices.data(), e.weights.data()));
    const psd_blocks<int32_t>& cb = m.barc_blocks;
    put(ZRQ_putbarcblocktriplet(t, static_cast<int64_t>(cb.size()), cb.barvar.data(), cb.k.data(), cb.l.data(),
                                cb.v.data()));

    // An index without an item is left for the naming setters to judge, which is why names wait
    // until everything has been appended.
    for (int kind = 0; kind < num_item_kinds; ++kind)
        for (const auto& [index, name] : m.names[kind]) put(put_name(t, static_cast<item_kind>(kind), index, name.c_str()));
    put(ZRQ_puttaskname(t, m.task_name.c_str()));
    put(ZRQ_putobjname(t, m.objective_name.c_str()));
    // The builder ends with this function, so its data are moved out instead of copied. std::move
    // is needed because data() returns a reference to a member.
    return std::move(put.data());
}

// Out-of-range keys give "?" instead of reading outside the table, so the result can always be
// printed.
const char* bound_key_word(int32_t bk) { return bk >= 0 && bk <= ZRQ_BK_RA ? key_words[bk] : "?"; }

// The match is exact, including case. A word that is no key gives -1, which callers must test
// before using the result as a key.
int32_t bound_key_of_word(std::string_view word) {
    for (int32_t k = 0; k <= ZRQ_BK_RA; ++k)
        if (word == key_words[k]) return k;
    return -1;
}

// Unlike bound_key_word this has no range test: the kind must be one of the enumeration's values.
const char* item_kind_word(item_kind kind) { return kind_words[static_cast<int>(kind)]; }

// Returns an int and not an item_kind, so that -1 can say the word names no kind.
int item_kind_of_word(std::string_view word) {
    for (int k = 0; k < num_item_kinds; ++k)
        if (word == kind_words[k]) return k;
    return -1;
}

}  // namespace zarqo

// The library's version, its introduction, and the name and description
// of every response code it returns.
#include <cstring>

#include "calls.hpp"

using namespace zarqo;

namespace {

// The strings are literals, so entries can be handed around without ownership.
struct code_text {
    int32_t code;
    const char* name;
    const char* description;
};

// The symbol serves as the value and, through #, as its own spelling, so name and code cannot
// drift apart. The operator takes the argument unexpanded, which keeps the symbol's name even
// where the constant is itself a macro.
#define ZRQ_CODE(symbol, description) {symbol, #symbol, description}

// Every code that the library returns.
constexpr code_text code_texts[] = {
    ZRQ_CODE(ZRQ_RES_OK, "No error occurred."),
    ZRQ_CODE(ZRQ_RES_TRM_STOPPED, "The progress callback asked the operation to stop."),
    ZRQ_CODE(ZRQ_RES_TRM_STALL, "The solver gave up on numerical trouble."),
    ZRQ_CODE(ZRQ_RES_ERR_NULL_HANDLE, "The task or environment handle is null."),
    ZRQ_CODE(ZRQ_RES_ERR_NULL_ARGUMENT, "A required array, string or function is null."),
    ZRQ_CODE(ZRQ_RES_ERR_FILE_OPEN, "A file cannot be opened."),
    ZRQ_CODE(ZRQ_RES_ERR_INDEX, "An index is out of range."),
    ZRQ_CODE(ZRQ_RES_ERR_SIZE, "A count or capacity is negative or does not fit."),
    ZRQ_CODE(ZRQ_RES_ERR_INCONSISTENT, "Arguments contradict each other."),
    ZRQ_CODE(ZRQ_RES_ERR_VALUE, "A value is outside its domain."),
    ZRQ_CODE(ZRQ_RES_ERR_SPACE, "An output array is too small."),
    ZRQ_CODE(ZRQ_RES_ERR_FORMAT, "The data format or compression is unknown."),
    ZRQ_CODE(ZRQ_RES_ERR_WRITE, "The writer took fewer bytes than offered."),
    ZRQ_CODE(ZRQ_RES_ERR_MEMORY, "The library ran out of memory."),
    ZRQ_CODE(ZRQ_RES_ERR_UNSUPPORTED, "Cannot solve: the task has parts that the solvers do not take."),
    ZRQ_CODE(ZRQ_RES_ERR_NOT_CONVEX, "The quadratic objective is not convex (concave when maximizing)."),
    ZRQ_CODE(ZRQ_RES_ERR_UNDEF_SOLUTION, "The solution is not defined."),
    ZRQ_CODE(ZRQ_RES_ERR_BASIS, "The basic solution names no nonsingular basis."),
    ZRQ_CODE(ZRQ_RES_ERR_NOT_INFEASIBLE, "The solution is no certificate of infeasibility."),
    ZRQ_CODE(ZRQ_RES_ERR_NOT_POSITIVE_DEFINITE, "The matrix to factor is not positive definite."),
    ZRQ_CODE(ZRQ_RES_ERR_NOT_CONVERGED, "The eigenvalue iteration did not converge."),
    ZRQ_CODE(ZRQ_RES_ERR_PARAM_UNKNOWN, "No parameter of this kind has that name or identifier."),
    ZRQ_CODE(ZRQ_RES_ERR_PARAM_VALUE, "The parameter value does not parse or is not valid."),
    ZRQ_CODE(ZRQ_RES_ERR_INFO_ITEM, "The information item is unknown."),
    ZRQ_CODE(ZRQ_RES_ERR_NAME_FORMAT, "The name format is malformed."),
    ZRQ_CODE(ZRQ_RES_ERR_FILE_READ, "A file cannot be read."),
    ZRQ_CODE(ZRQ_RES_ERR_FILE_WRITE, "A file cannot be written."),
    ZRQ_CODE(ZRQ_RES_ERR_STORE, "The task's stores are inconsistent."),
    ZRQ_CODE(ZRQ_RES_ERR_MALFORMED, "A file or text does not follow its format, or its data make no task."),
    ZRQ_CODE(ZRQ_RES_ERR_REMOTE_UNAVAILABLE,
             "Remote optimization is unavailable: no server can be reached; only the server \"inprocess\" "
             "solves, in this process."),
    ZRQ_CODE(ZRQ_RES_ERR_TOKEN_UNKNOWN, "No asynchronous optimization job holds the token."),
};

#undef ZRQ_CODE

// Fills a caller's buffer, which must hold ZRQ_MAX_STR_LEN characters whatever the length of the
// text: strncpy pads a short text with zeros up to the limit. A null buffer is skipped, so a
// caller may ask for only one of several texts.
void copy_text(char* out, const char* text) {
    if (!out) return;
    std::strncpy(out, text, ZRQ_MAX_STR_LEN - 1);
    // strncpy writes no terminator when the text fills the limit, so the last character is set by
    // hand.
    out[ZRQ_MAX_STR_LEN - 1] = '\0';
}

}  // namespace

extern "C" {

// Works without a task or an environment, so it can be called before either exists; journal and
// guarded receive null pointers instead.
int ZRQ_getversion(int32_t* major, int32_t* minor, int32_t* revision) {
    const char* name = "ZRQ_getversion";
    detail::journal(name, {}, nullptr);
    return detail::guarded(name, nullptr, nullptr, [&] {
        // The braces give the constant the type of the output and refuse a value that would not
        // fit it.
        put(major, int32_t{ZRQ_VERSION_MAJOR});
        put(minor, int32_t{ZRQ_VERSION_MINOR});
        put(revision, int32_t{ZRQ_VERSION_REVISION});
    });
}

// Searches the table from the front and copies the texts of the first match. ZRQ_RES_OK, for
// example, yields "ZRQ_RES_OK" and "No error occurred." For a code outside the table the call
// fails with ZRQ_RES_ERR_VALUE and leaves both buffers untouched.
int ZRQ_getcodedesc(int32_t code, char* symname, char* str) {
    const char* name = "ZRQ_getcodedesc";
    // The call goes to the journal before the lookup, so one with an unknown code is passed there
    // too.
    detail::journal(name, {{"code", code}, {"symname", symname}, {"str", str}}, nullptr);
    return detail::guarded(name, nullptr, nullptr, [&] {
        for (const code_text& c : code_texts)
            if (c.code == code) {
                copy_text(symname, c.name);
                copy_text(str, c.description);
                // Leaves the lambda only; the function then returns what guarded makes of it.
                return;
            }
        // Reached only when no entry matched. A code added to the library needs its line in the
        // table, or it ends here.
        fail(ZRQ_RES_ERR_VALUE, "%d is no response code of the library.", code);
    });
}

// Streams are numbered from 0 to num_streams - 1. The range is checked before anything is emitted,
// so a wrong number writes nothing.
int ZRQ_echointro(ZRQenv_t env, int32_t whichstream) {
    return env_call(env, "ZRQ_echointro", {{"whichstream", whichstream}}, [&](environment& e) {
        if (whichstream < 0 || whichstream >= num_streams) fail(ZRQ_RES_ERR_VALUE, "%d is no stream.", whichstream);
        // The numbers come from the same constants that ZRQ_getversion returns, which keeps the
        // two in agreement.
        emit(e, whichstream,
             text("zarqo64_10_2, the ZARQO optimizer library stand-in, version %d.%d.%d\n", ZRQ_VERSION_MAJOR,
                  ZRQ_VERSION_MINOR, ZRQ_VERSION_REVISION));
    });
}

}  // extern "C"

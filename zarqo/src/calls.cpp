/*
 * Builds the library's messages, delivers them to the caller's functions and tests arguments for
 * the exported functions. A test that does not hold calls fail, which throws an error; guarded in
 * calls.hpp catches it and hands it to record, which returns the response code. The tests must
 * therefore run inside the body of a task or environment call.
 */
#include "calls.hpp"

#include <cstdarg>

namespace zarqo {

// Formats twice, first to measure and then to write. The first pass uses up args, so the second
// needs its own copy. A format that fails gives an empty string.
std::string text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(n > 0 ? n : 0, '\0');
    // The size counts the terminating null, which lands on the one the string already keeps after
    // its last character.
    std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

void fail(int code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 511 characters plus the terminating null.
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    throw error{code, buffer};
}

void emit(const stream_links& links, int stream, const std::string& message) {
    // Copied first: the receiver may relink the stream.
    const stream_link link = links[stream];
    if (link.func) link.func(link.handle, message.c_str());
}

bool report_progress(task& t, int32_t caller, bool with_items) {
    const ZRQcallbackfunc func = t.progress;
    void* handle = t.progress_handle;
    if (!func) return false;
    ZRQtask_t self = static_cast<zrq_task_s*>(&t);
    // Without items the callback gets null for the three arrays. With them, the arrays belong to a
    // local object and last only for the duration of the call.
    if (!with_items) return func(self, handle, caller, nullptr, nullptr, nullptr) != 0;
    const information items = current_information(t);
    return func(self, handle, caller, items.dou.data(), items.integer.data(), items.lint.data()) != 0;
}

namespace detail {

// A call on a task passes both task and environment, and then only the task is told. The stored
// message lacks the "Error" prefix and code that the stream line has.
int record(task* t, environment* e, const char* name, const error& err) {
    const std::string message = std::string(name) + ": " + err.message;
    if (t) {
        t->last_code = err.code;
        t->last_message = message;
        emit(*t, ZRQ_STREAM_ERR, text("Error %d: %s\n", err.code, message.c_str()));
    } else if (e) {
        emit(*e, ZRQ_STREAM_ERR, text("Error %d: %s\n", err.code, message.c_str()));
    }
    return err.code;
}

}  // namespace detail

void require_index(const char* name, int64_t value, int64_t end) {
    if (value < 0 || value >= end)
        fail(ZRQ_RES_ERR_INDEX, "Argument %s is %lld, outside [0, %lld).", name, static_cast<long long>(value),
             static_cast<long long>(end));
}

void require_range(int64_t first, int64_t last, int64_t end) {
    // The order is tested first, so [5, 3) is inconsistent even when 5 is out of range. Once it
    // holds, testing the two outer ends covers the whole range, and [end, end) passes as empty.
    if (first > last)
        fail(ZRQ_RES_ERR_INCONSISTENT, "The range [%lld, %lld) ends before it begins.", static_cast<long long>(first),
             static_cast<long long>(last));
    if (first < 0 || last > end)
        fail(ZRQ_RES_ERR_INDEX, "The range [%lld, %lld) lies outside [0, %lld).", static_cast<long long>(first),
             static_cast<long long>(last), static_cast<long long>(end));
}

void require_count(const char* name, int64_t n) {
    if (n < 0) fail(ZRQ_RES_ERR_SIZE, "Argument %s is negative (%lld).", name, static_cast<long long>(n));
}

// A null pointer is accepted when no entries are to be read.
void require_array(const char* name, const void* p, int64_t n) {
    if (!p && n > 0) fail(ZRQ_RES_ERR_NULL_ARGUMENT, "Argument %s is null.", name);
}

void require_list(const char* name, int64_t num, const int32_t* sub, int64_t end) {
    require_count("num", num);
    require_array(name, sub, num);
    for (int64_t k = 0; k < num; ++k) require_index(name, sub[k], end);
}

void require_space(int64_t room, int64_t needed) {
    if (room < needed)
        fail(ZRQ_RES_ERR_SPACE, "Room for %lld entries given where %lld are needed.", static_cast<long long>(room),
             static_cast<long long>(needed));
}

void require_capacity(const char* name, int64_t capacity, int64_t held) {
    require_count(name, capacity);
    if (capacity < held)
        fail(ZRQ_RES_ERR_SIZE, "Argument %s is %lld, below the %lld held.", name, static_cast<long long>(capacity),
             static_cast<long long>(held));
}

// As repeats are refused, exactly num marks are set. With end 4, the subset {3, 1} marks items 1
// and 3.
std::vector<bool> marked_subset(int32_t num, const int32_t* subset, int32_t end) {
    require_count("num", num);
    require_array("subset", subset, num);
    std::vector<bool> marks(end);
    for (int32_t k = 0; k < num; ++k) {
        require_index("subset", subset[k], end);
        if (marks[subset[k]]) fail(ZRQ_RES_ERR_INCONSISTENT, "Item %d is named twice in subset.", subset[k]);
        marks[subset[k]] = true;
    }
    return marks;
}

}  // namespace zarqo

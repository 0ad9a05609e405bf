// Scratch tables of the few kernels that need them.
//
//     scratch<int64_t> cursor(n);
//     if (cursor.failed()) return out_of_memory;   // before any write
//
// A table of zero or negative size is never requested and never fails.
// The memory is freed when the table goes out of scope, on every way out.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "views.hpp"

namespace fragments {

template <class T>
class scratch {
public:
    explicit scratch(int64_t n) {
        if (n <= 0) return;
        if (static_cast<uint64_t>(n) > SIZE_MAX / sizeof(T)) {
            failed_ = true;
            return;
        }
        data_ = static_cast<T*>(std::malloc(static_cast<size_t>(n) * sizeof(T)));
        failed_ = data_ == nullptr;
        if (!failed_) size_ = n;
    }
    ~scratch() { std::free(data_); }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;

    bool failed() const { return failed_; }
    T* data() const { return data_; }
    T& operator[](int64_t k) const { return data_[k]; }

    // The whole table as a view, for the routines that take views; empty
    // when nothing was requested.
    strided<T> view() const { return {data_, 1, size_, data_ != nullptr}; }

private:
    T* data_ = nullptr;
    int64_t size_ = 0;
    bool failed_ = false;
};

}  // namespace fragments

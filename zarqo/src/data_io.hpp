// Where task data and solutions go and come from: files (plain or
// gzip-compressed through zlib), the caller's writer function and texts in
// memory. Writers fill a text_writer, which hands its bytes to a sink in
// chunks; readers take the whole input as one string.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "zarqo.h"

namespace zarqo {

enum class compression { none, gzip };

// Takes the bytes of one output in order; finish() ends it (flushing what a
// compressor holds back, closing a file) and reports every failure.
class data_sink {
public:
    virtual ~data_sink() = default;
    virtual void put(const char* data, std::size_t n) = 0;
    virtual void finish() = 0;
};

// A file made anew (ZRQ_RES_ERR_FILE_OPEN when it cannot be).
std::unique_ptr<data_sink> file_sink(const char* filename, compression c);
// The caller's writer (ZRQ_RES_ERR_WRITE when it takes less than offered).
std::unique_ptr<data_sink> function_sink(ZRQwritefunc func, void* handle, compression c);

// Text built in a buffer and handed on in pieces of about chunk_size
// bytes, and at every section end, so that the writer's calls stay few.
class text_writer {
public:
    static constexpr std::size_t chunk_size = 1 << 16;

    explicit text_writer(data_sink& sink) : sink_(sink) {}
    text_writer& operator<<(std::string_view s) {
        buffer_.append(s);
        return *this;
    }
    text_writer& operator<<(char c) {
        buffer_.push_back(c);
        return *this;
    }
    text_writer& operator<<(int64_t v);
    text_writer& operator<<(int32_t v) { return *this << static_cast<int64_t>(v); }
    // The shortest text that reads back as the same double.
    text_writer& number(double v);
    // Ends a line; hands the buffer on once it is large.
    void end_line() {
        buffer_.push_back('\n');
        if (buffer_.size() >= chunk_size) flush();
    }
    void flush();
    void finish() {
        flush();
        sink_.finish();
    }

private:
    data_sink& sink_;
    std::string buffer_;
};

// The whole file: ZRQ_RES_ERR_FILE_OPEN when it cannot be opened,
// ZRQ_RES_ERR_FILE_READ when it cannot be read, or, asked for gzip, is not
// gzip-compressed.
std::string read_file(const char* filename, compression c);

bool has_suffix(std::string_view name, std::string_view suffix);
constexpr std::string_view gzip_suffix = ".gz";
// Compression by a ZRQ_COMPRESS_* code (ZRQ_RES_ERR_FORMAT for another),
// or by the name's ".gz".
compression compression_of(int32_t code);
compression compression_of_name(const char* filename);

}  // namespace zarqo

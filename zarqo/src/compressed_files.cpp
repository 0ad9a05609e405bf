// Files and writer functions as data sinks, gzip through zlib on the way,
// and whole files read back.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <zlib.h>

#include "calls.hpp"
#include "data_io.hpp"

namespace zarqo {
namespace {

// Owns the open file. A caller that wants to know whether the data arrived must call finish; the
// destructor closes a file left open by an error, but reports nothing.
class plain_file : public data_sink {
public:
    explicit plain_file(const char* filename) : name_(filename), file_(std::fopen(filename, "wb")) {
        if (!file_) fail(ZRQ_RES_ERR_FILE_OPEN, "Cannot open '%s': %s.", filename, std::strerror(errno));
    }
    ~plain_file() override {
        if (file_) std::fclose(file_);
    }
    void put(const char* data, std::size_t n) override {
        if (std::fwrite(data, 1, n, file_) != n) fail(ZRQ_RES_ERR_FILE_WRITE, "Cannot write '%s'.", name_.c_str());
    }
    // Written data may still sit in the C library's buffer, so a full disk can show up only on
    // closing.
    void finish() override {
        const bool failed = std::fclose(file_) != 0;
        // The stream is gone even when fclose fails. Clearing the pointer before the error is
        // raised keeps the destructor from closing it twice.
        file_ = nullptr;
        if (failed) fail(ZRQ_RES_ERR_FILE_WRITE, "Cannot write '%s'.", name_.c_str());
    }

private:
    std::string name_;
    std::FILE* file_;
};

class writer_function : public data_sink {
public:
    writer_function(ZRQwritefunc func, void* handle) : func_(func), handle_(handle) {
        if (!func) fail(ZRQ_RES_ERR_NULL_ARGUMENT, "Argument func is null.");
    }
    void put(const char* data, std::size_t n) override {
        // The compressor can hand on empty blocks; the user's function is not bothered with them.
        if (n == 0) return;
        // A short count is an error at once; the rest is not offered again.
        const std::size_t taken = func_(handle_, data, n);
        if (taken != n) fail(ZRQ_RES_ERR_WRITE, "The writer took %zu of %zu bytes.", taken, n);
    }
    void finish() override {}

private:
    ZRQwritefunc func_;
    void* handle_;
};

// Deflates into the gzip format and hands the result to another sink.
class gzip_sink : public data_sink {
public:
    explicit gzip_sink(std::unique_ptr<data_sink> inner) : inner_(std::move(inner)) {
        // 15 + 16: the largest window, with the gzip header and trailer.
        if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            fail(ZRQ_RES_ERR_MEMORY, "Cannot start the gzip compression.");
    }
    // Frees zlib's state whether or not finish was reached. Without finish the output has no gzip
    // trailer.
    ~gzip_sink() override { deflateEnd(&stream_); }
    // zlib may keep the input to itself for a while, so a call here need not produce output.
    void put(const char* data, std::size_t n) override { pump(data, n, Z_NO_FLUSH); }
    // The order matters: the remaining data and the trailer must reach the inner sink before it
    // closes.
    void finish() override {
        pump(nullptr, 0, Z_FINISH);
        inner_->finish();
    }

private:
    // Runs deflate until it has no more to give. A full output buffer means that more may be
    // waiting: 150000 pending bytes leave in blocks of 65536, 65536 and 18928. When finishing, the
    // loop also waits for Z_STREAM_END.
    void pump(const char* data, std::size_t n, int flush) {
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream_.avail_in = static_cast<uInt>(n);
        char out[1 << 16];
        int status;
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(out);
            stream_.avail_out = sizeof out;
            status = deflate(&stream_, flush);
            // Z_BUF_ERROR is let through on purpose: it arises when the previous round filled the
            // buffer exactly and nothing was left, and then an empty block ends the loop.
            if (status == Z_STREAM_ERROR) fail(ZRQ_RES_ERR_MEMORY, "The gzip compression failed.");
            inner_->put(out, sizeof out - stream_.avail_out);
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }

    std::unique_ptr<data_sink> inner_;
    // Zeroed because deflateInit2 reads the allocator fields; null selects zlib's own.
    z_stream stream_{};
};

std::unique_ptr<data_sink> compressed(std::unique_ptr<data_sink> sink, compression c) {
    if (c == compression::gzip) return std::make_unique<gzip_sink>(std::move(sink));
    return sink;
}

}  // namespace

// The file is opened, and an existing one emptied, here rather than at the first write, so an open
// error comes before any data is produced.
std::unique_ptr<data_sink> file_sink(const char* filename, compression c) {
    require_array("filename", filename, 1);
    return compressed(std::make_unique<plain_file>(filename), c);
}

std::unique_ptr<data_sink> function_sink(ZRQwritefunc func, void* handle, compression c) {
    return compressed(std::make_unique<writer_function>(func, handle), c);
}

// The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminator, so
// the text is appended by its end pointer.
text_writer& text_writer::operator<<(int64_t v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    buffer_.append(digits, end);
    return *this;
}

text_writer& text_writer::number(double v) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    buffer_.append(digits, end);
    return *this;
}

// Hands the buffered text on but does not finish the sink.
void text_writer::flush() {
    if (buffer_.empty()) return;
    sink_.put(buffer_.data(), buffer_.size());
    buffer_.clear();
}

std::string read_file(const char* filename, compression c) {
    require_array("filename", filename, 1);
    std::string all;
    if (c == compression::none) {
        std::FILE* file = std::fopen(filename, "rb");
        if (!file) fail(ZRQ_RES_ERR_FILE_OPEN, "Cannot open '%s': %s.", filename, std::strerror(errno));
        char chunk[1 << 16];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) all.append(chunk, n);
        // The error flag has to be read while the stream is still open.
        const bool failed = std::ferror(file);
        std::fclose(file);
        if (failed) fail(ZRQ_RES_ERR_FILE_READ, "Cannot read '%s'.", filename);
        return all;
    }
    // gzopen opens a missing file for reading without complaint only in
    // zlib's transparent mode, so the open test comes first.
    std::FILE* probe = std::fopen(filename, "rb");
    if (!probe) fail(ZRQ_RES_ERR_FILE_OPEN, "Cannot open '%s': %s.", filename, std::strerror(errno));
    std::fclose(probe);
    gzFile file = gzopen(filename, "rb");
    if (!file) fail(ZRQ_RES_ERR_FILE_OPEN, "Cannot open '%s'.", filename);
    char chunk[1 << 16];
    int n;
    while ((n = gzread(file, chunk, sizeof chunk)) > 0) all.append(chunk, n);
    // gzread returns 0 at the end of the data and a negative number on an error.
    const bool failed = n < 0;
    // gzdirect tells that zlib passed the bytes through undecoded; it must be asked before
    // gzclose. An empty file is accepted as empty text.
    const bool plain = gzdirect(file) && !all.empty();
    gzclose(file);
    if (failed) fail(ZRQ_RES_ERR_FILE_READ, "Cannot read '%s': the gzip data is damaged.", filename);
    if (plain) fail(ZRQ_RES_ERR_FILE_READ, "Cannot read '%s': it is not gzip-compressed.", filename);
    return all;
}

// The length test comes first, as the subtraction would wrap around for a name shorter than the
// suffix.
bool has_suffix(std::string_view name, std::string_view suffix) {
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

compression compression_of(int32_t code) {
    if (code == ZRQ_COMPRESS_NONE) return compression::none;
    if (code == ZRQ_COMPRESS_GZIP) return compression::gzip;
    fail(ZRQ_RES_ERR_FORMAT, "Unknown compression %d.", code);
}

// Goes by the name alone and opens nothing.
compression compression_of_name(const char* filename) {
    require_array("filename", filename, 1);
    return has_suffix(filename, gzip_suffix) ? compression::gzip : compression::none;
}

}  // namespace zarqo

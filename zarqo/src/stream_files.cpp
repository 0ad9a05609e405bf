// Files linked to the streams of environments and tasks: every message of
// the stream also goes to its file, flushed as it arrives.
#include "calls.hpp"

namespace zarqo {
namespace {

using stream_files = std::array<std::FILE*, num_streams>;

// An unlinked stream holds null here and is skipped. The index is used unchecked, so callers must
// pass a stream number from 0 to num_streams - 1.
void write_to_file(const stream_files& files, int stream, const std::string& message) {
    if (std::FILE* file = files[stream]) {
        std::fputs(message.c_str(), file);
        // Without the flush the text would wait in the C library's buffer and be lost if the
        // process ended abnormally.
        std::fflush(file);
    }
}

// Takes the handles by reference and sets them to null, so a second call closes nothing twice and
// a later write_to_file does nothing.
void close_files(stream_files& files) {
    for (std::FILE*& file : files) {
        if (file) std::fclose(file);
        file = nullptr;
    }
}

// Opens the file first, so that a failure keeps the link held before.
void link_file(stream_files& files, int32_t whichstream, const char* filename, int32_t append) {
    // Both argument checks come before fopen, because mode "w" empties an existing file as soon as
    // it is opened.
    if (whichstream < 0 || whichstream >= num_streams) fail(ZRQ_RES_ERR_VALUE, "%d is no stream.", whichstream);
    require_array("filename", filename, 1);
    std::FILE* opened = std::fopen(filename, append ? "a" : "w");
    if (!opened) fail(ZRQ_RES_ERR_FILE_OPEN, "Cannot open the file '%s'.", filename);
    // The old handle is closed only once its successor is open. write_to_file flushes after each
    // message, so closing leaves none of its text to write.
    if (std::FILE* before = files[whichstream]) std::fclose(before);
    files[whichstream] = opened;
}

}  // namespace

void emit(const environment& e, int stream, const std::string& message) {
    write_to_file(e.stream_files, stream, message);
    emit(e.streams, stream, message);
}

void close_stream_files(environment& e) { close_files(e.stream_files); }

void emit(const task& t, int stream, const std::string& message) {
    // Tested before both outputs, so a log level of 0 silences the linked file as well as the
    // stream. Messages to other streams, such as warnings, pass whatever the level.
    if (stream == ZRQ_STREAM_LOG && t.params.integer[ZRQ_IPAR_LOG] <= 0) return;
    write_to_file(t.stream_files, stream, message);
    emit(t.streams, stream, message);
}

void close_stream_files(task& t) { close_files(t.stream_files); }

}  // namespace zarqo

using namespace zarqo;

extern "C" {

int ZRQ_linkfiletoenvstream(ZRQenv_t env, int32_t whichstream, const char* filename, int32_t append) {
    return env_call(env, "ZRQ_linkfiletoenvstream",
                    {{"whichstream", whichstream}, {"filename", filename}, {"append", append}},
                    [&](environment& e) { link_file(e.stream_files, whichstream, filename, append); });
}

int ZRQ_linkfiletotaskstream(ZRQtask_t task, int32_t whichstream, const char* filename, int32_t append) {
    return task_call(task, "ZRQ_linkfiletotaskstream",
                     {{"whichstream", whichstream}, {"filename", filename}, {"append", append}},
                     [&](zarqo::task& t) { link_file(t.stream_files, whichstream, filename, append); });
}

}  // extern "C"

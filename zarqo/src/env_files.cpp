// Files linked to the streams of an environment.
#include "calls.hpp"

namespace zarqo {

// The linked file gets the message first, then the overload that takes the streams. The stream
// number is used as an index without a test, so the caller must pass one below num_streams.
void emit(const environment& e, int stream, const std::string& message) {
    if (std::FILE* file = e.stream_files[stream]) {
        std::fputs(message.c_str(), file);
        // Flushed per message, so the text has left the process's buffer even if the process ends
        // abruptly.
        std::fflush(file);
    }
    emit(e.streams, stream, message);
}

void close_stream_files(environment& e) {
    // The loop variable is a reference so that the null reaches the array; a second call then
    // finds nothing to close.
    for (std::FILE*& file : e.stream_files) {
        if (file) std::fclose(file);
        file = nullptr;
    }
}

}  // namespace zarqo

using namespace zarqo;

extern "C" {

int ZRQ_linkfiletoenvstream(ZRQenv_t env, int32_t whichstream, const char* filename, int32_t append) {
    return env_call(env, "ZRQ_linkfiletoenvstream", {{"whichstream", whichstream}, {"filename", filename},
                                                     {"append", append}},
                    [&](environment& e) {
                        if (whichstream < 0 || whichstream >= num_streams)
                            fail(ZRQ_RES_ERR_VALUE, "%d is no stream.", whichstream);
                        require_array("filename", filename, 1);
                        std::FILE* opened = std::fopen(filename, append ? "a" : "w");
                        if (!opened) fail(ZRQ_RES_ERR_FILE_OPEN, "Cannot open the file '%s'.", filename);
                        // The old file is closed only after the new one has opened, so a failed
                        // open leaves the earlier link in place.
                        if (std::FILE* before = e.stream_files[whichstream]) std::fclose(before);
                        e.stream_files[whichstream] = opened;
                    });
}

}  // extern "C"

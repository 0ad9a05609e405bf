/*
 * Splits a string of space-separated names into owned strings; leading, trailing and repeated
 * spaces yield no empty word, and an empty string yields none.
 */
#include "entry.hpp"

namespace zrq {

std::vector<std::string> split_words(std::string_view s) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < s.size()) {
        const std::size_t begin = s.find_first_not_of(' ', at);
        if (begin == std::string_view::npos) break;
        const std::size_t end = std::min(s.find(' ', begin), s.size());
        words.emplace_back(s.substr(begin, end - begin));
        at = end;
    }
    return words;
}

}  // namespace zrq

// For the tests and the fuzz of the list model: Latin-1 standing in for the ANSI code page, and a list's
// texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/list/slideshow_list.hpp"

namespace orvane::test {

// Each letter up to U+00FF as the byte of its value; nothing for any other text.
inline std::optional<std::string> Latin1(std::wstring_view text) {
    std::string bytes;
    for (wchar_t c : text) {
        if (c > 0xFF) return std::nullopt;
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

inline std::vector<std::wstring> Texts(const SlideshowList& list) {
    std::vector<std::wstring> texts;
    for (std::size_t i = 0; i < list.size(); ++i) texts.push_back(list.Text(i));
    return texts;
}

}  // namespace orvane::test

// How a list file was saved, as its first bytes say: ANSI, or Unicode after a byte-order mark.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvane {

// Only kAnsi is what the player reads; a save always writes kAnsi.
enum class ListEncoding { kAnsi, kUtf8, kUtf16Le, kUtf16Be };

// The encoding a byte-order mark at the start of bytes says (UTF-8, UTF-16 LE or BE, as Notepad saves
// them); kAnsi without one.
constexpr ListEncoding EncodingMarked(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return ListEncoding::kUtf8;
    if (bytes.starts_with("\xFF\xFE")) return ListEncoding::kUtf16Le;
    if (bytes.starts_with("\xFE\xFF")) return ListEncoding::kUtf16Be;
    return ListEncoding::kAnsi;
}

// Whether bytes start with a byte-order mark: a Unicode text, which the player does not read.
constexpr bool Marked(std::string_view bytes) {
    return EncodingMarked(bytes) != ListEncoding::kAnsi;
}

// The size of the mark that starts a file of that encoding.
constexpr std::size_t MarkSize(ListEncoding encoding) {
    return encoding == ListEncoding::kAnsi ? 0 : encoding == ListEncoding::kUtf8 ? 3 : 2;
}

}  // namespace orvane

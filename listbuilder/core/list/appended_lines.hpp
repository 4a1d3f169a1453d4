// The bytes of one append to the slideshow list file, built whole from lines already in the ANSI code page.
// Pure: no file or system call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view kLineEnd = "\r\n";

// What must come before new lines so that the first starts a line of its own, given the existing file's last
// bytes (empty for an empty file). A hand edit can leave the last line without its end: "\r\n" then, or just
// "\n" after a lone CR, which completes the CR LF rather than adding a blank line.
std::string_view LineEndToComplete(std::string_view file_tail);

// The bytes of one append, made line by line straight in the buffer that is written, with room kept in front
// for the completion above, which is known only once the file is open.
class AppendedLines {
public:
    AppendedLines() : bytes_(kLineEnd.size(), '\0') {}
    void Reserve(std::size_t line_bytes) { bytes_.reserve(kLineEnd.size() + line_bytes); }
    // A line's bytes, given in one piece or several, then its end.
    void Add(std::string_view piece) { bytes_.append(piece); }
    // ASCII text, each character its own byte, as in every ANSI code page.
    void AddAscii(std::wstring_view ascii) {
        for (const wchar_t c : ascii) bytes_.push_back(static_cast<char>(c));
    }
    void EndLine() {
        bytes_.append(kLineEnd);
        ++lines_;
    }
    std::size_t Lines() const { return lines_; }
    // The whole operation: the completion, then each line followed by CR LF. Zero lines give nothing, so an
    // append of nothing leaves the file as it was, even one whose last line has no end.
    std::string_view Completed(std::string_view file_tail);

private:
    std::string bytes_;
    std::size_t lines_ = 0;
};

}  // namespace orvane

// Line building for the slideshow list file and command-line quoting.
#include "core/list_lines.hpp"

namespace orvane {

std::string_view LineEndToComplete(std::string_view file_tail) {
    if (file_tail.empty() || file_tail.back() == '\n') return {};
    if (file_tail.back() == '\r') return "\n";
    return kLineEnd;
}

std::string BuildAppendBytes(std::span<const std::string> encoded_lines, std::string_view file_tail) {
    if (encoded_lines.empty()) return {};
    std::string_view lead = LineEndToComplete(file_tail);
    std::size_t size = lead.size();
    for (const std::string& line : encoded_lines) size += line.size() + kLineEnd.size();
    std::string bytes;
    bytes.reserve(size);
    bytes.append(lead);
    for (const std::string& line : encoded_lines) {
        bytes.append(line);
        bytes.append(kLineEnd);
    }
    return bytes;
}

bool FitsOnOneLine(std::wstring_view path) {
    return path.find_first_of(std::wstring_view(L"\0\r\n", 3)) == std::wstring_view::npos;
}

std::wstring QuoteArgument(std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring_view::npos) {
        return std::wstring(argument);
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there each must be doubled, and the quote escaped.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

}  // namespace orvane

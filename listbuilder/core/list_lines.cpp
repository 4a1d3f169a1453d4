// Line building for the slideshow list file and command-line quoting.
#include "core/list_lines.hpp"

#include <algorithm>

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
    // The length is given because the text starts with NUL: measured as a C string it would be
    // empty and match nothing.
    return path.find_first_of(std::wstring_view(L"\0\r\n", 3)) == std::wstring_view::npos;
}

PathFault NameFault(std::wstring_view name) {
    for (wchar_t c : name) {
        if (c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos)
            return PathFault::kCharacter;
    }
    // Tested before the trailing dot, which both of these names have.
    if (name == L"." || name == L"..") return PathFault::kNone;
    if (!name.empty() && (name.back() == L'.' || name.back() == L' ')) return PathFault::kTrailingDotOrSpace;
    return PathFault::kNone;
}

PathFault PathFaultOf(std::wstring_view path) {
    // The root's own colon and backslashes are no names.
    if (path.starts_with(L"\\\\?\\")) {
        // Left in, the ? of this prefix would count as a character fault.
        // \\?\UNC\server\share\a.jpg is cut to server\share\a.jpg, whose server and share are then
        // checked as names too.
        path.remove_prefix(4);
        if (path.starts_with(L"UNC\\")) path.remove_prefix(4);
    } else if (path.starts_with(L"\\\\")) {
        path.remove_prefix(2);
    }
    // Setting bit 0x20 turns C (0x43) into c (0x63), so one range covers both cases.
    if (path.size() >= 2 && path[1] == L':' && ((path[0] | 0x20) >= L'a' && (path[0] | 0x20) <= L'z'))
        path.remove_prefix(2);
    // Character faults first: a control character is the reason even in a name that also ends in a dot.
    PathFault found = PathFault::kNone;
    while (!path.empty()) {
        const size_t end = std::min(path.find(L'\\'), path.size());
        const PathFault fault = NameFault(path.substr(0, end));
        if (fault == PathFault::kCharacter) return fault;
        // The first lesser fault is kept while later names are searched: c:\a.\b?.jpg gives
        // kCharacter, c:\a.\b.jpg gives kTrailingDotOrSpace.
        if (found == PathFault::kNone) found = fault;
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return found;
}

std::wstring QuoteArgument(std::wstring_view argument) {
    // An empty argument needs its quotes, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring_view::npos) {
        return std::wstring(argument);
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            // Held back until the next character shows how many to write: one before a quote
            // becomes three, one before a letter stays one.
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there each must be doubled, and the quote escaped.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    // The closing quote comes next, so a final run is doubled: one left single would escape it.
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

}  // namespace orvane

// What in a path Windows, and so the player, would read as another path, or none.
#include "core/paths/path_faults.hpp"

#include <algorithm>

#include "core/paths/name_case.hpp"

namespace orvane {

bool FitsOnOneLine(std::wstring_view path) {
    return path.find_first_of(std::wstring_view(L"\0\r\n", 3)) == std::wstring_view::npos;
}

PathFault NameFault(std::wstring_view name) {
    // Every line of a list is checked as it opens: a switch, not a search of the set for each character
    // (wmemchr, which under Wine is a call a character).
    for (wchar_t c : name) {
        if (c < 0x20) return PathFault::kCharacter;
        switch (c) {
            case L'<':
            case L'>':
            case L':':
            case L'"':
            case L'/':
            case L'\\':
            case L'|':
            case L'?':
            case L'*':
                return PathFault::kCharacter;
            default:
                break;
        }
    }
    if (name == L"." || name == L"..") return PathFault::kNone;
    if (!name.empty() && (name.back() == L'.' || name.back() == L' ')) return PathFault::kTrailingDotOrSpace;
    return PathFault::kNone;
}

bool IsDeviceName(std::wstring_view name) {
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
    for (std::wstring_view device : {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$"}) {
        if (FoldedEqual(base, device)) return true;
    }
    if (base.size() != 4 ||
        !(FoldedEqual(base.substr(0, 3), L"com") || FoldedEqual(base.substr(0, 3), L"lpt")))
        return false;
    // The superscripts are Latin-1's; COM0 and LPT0 name files, as Windows reads them.
    const wchar_t digit = base[3];
    return (digit >= L'1' && digit <= L'9') || digit == L'\u00b9' || digit == L'\u00b2' || digit == L'\u00b3';
}

PathFault FileNameFault(std::wstring_view name) {
    const PathFault fault = NameFault(name);
    if (fault == PathFault::kCharacter) return fault;
    // A device's name that ends in a dot is still the device: the dot is dropped first.
    return IsDeviceName(name) ? PathFault::kDevice : fault;
}

namespace {

PathFault FaultOfNames(std::wstring_view path, bool ends_in_file) {
    // The root's own colon and backslashes are no names.
    if (path.starts_with(L"\\\\?\\")) {
        path.remove_prefix(4);
        if (path.starts_with(L"UNC\\")) path.remove_prefix(4);
    } else if (path.starts_with(L"\\\\")) {
        path.remove_prefix(2);
    }
    if (path.size() >= 2 && path[1] == L':' && ((path[0] | 0x20) >= L'a' && (path[0] | 0x20) <= L'z'))
        path.remove_prefix(2);
    // Character faults first: a control character is the reason even in a name that also ends in a dot.
    PathFault found = PathFault::kNone;
    while (!path.empty()) {
        const size_t end = std::min(path.find(L'\\'), path.size());
        // Windows reads only the last name as a device; a folder may bear one's name.
        const PathFault fault = ends_in_file && end == path.size() ? FileNameFault(path.substr(0, end))
                                                                   : NameFault(path.substr(0, end));
        if (fault == PathFault::kCharacter) return fault;
        if (found == PathFault::kNone) found = fault;
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return found;
}

}  // namespace

PathFault PathFaultOf(std::wstring_view path) {
    return FaultOfNames(path, true);
}

PathFault FolderFaultOf(std::wstring_view folder) {
    return FaultOfNames(folder, false);
}

}  // namespace orvane

// "." and ".." resolved, once for every caller.
#include "core/paths/path_names.hpp"

#include <algorithm>

namespace orvane {

ResolvedNames ResolveNames(std::wstring_view path, bool slash_separates) {
    const std::wstring_view separators =
        slash_separates ? std::wstring_view(L"\\/") : std::wstring_view(L"\\");
    ResolvedNames resolved;
    while (!path.empty()) {
        // The last name has no separator after it, so npos is cut to the path's size, and the
        // removal below never passes the end. In "a\" nothing is left after the separator, so no
        // empty name is seen and changed stays false.
        const std::size_t end = std::min(path.find_first_of(separators), path.size());
        const std::wstring_view name = path.substr(0, end);
        path.remove_prefix(std::min(end + 1, path.size()));
        if (name.empty() || name == L"." || name == L"..") {
            resolved.changed = true;
            // A ".." with no name left to take away is dropped too: "a\..\..\b" gives only "b".
            if (name == L".." && !resolved.names.empty()) resolved.names.pop_back();
            continue;
        }
        resolved.names.push_back(name);
    }
    return resolved;
}

}  // namespace orvane

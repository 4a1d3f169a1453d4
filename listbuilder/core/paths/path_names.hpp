// The names of a path as Windows resolves them before it opens anything.
#pragma once

#include <string_view>
#include <vector>

namespace orvane {

struct ResolvedNames {
    std::vector<std::wstring_view> names;  // views of the path given
    bool changed = false;  // some name was empty, "." or "..": the names differ from the path's
};

// The names of a path after its root: empty names and "." dropped, and each ".." taking away the name before
// it (none beyond the root). A backslash separates names, and a slash too where slash_separates.
[[nodiscard]] ResolvedNames ResolveNames(std::wstring_view path, bool slash_separates);

}  // namespace orvane

// Another slideshow list than the player's: a copy of the rows written to a file the user names, whole or not
// at all, and the test that a name is not the player's list under another spelling.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "win/base/failure.hpp"

namespace orvane {

// bytes in a temporary beside path, flushed, then one rename that puts it in path's place: a failure at any
// step leaves what was at path as it was, and nothing beside it.
[[nodiscard]] std::optional<Failure> WriteListCopy(const std::wstring& path, std::string_view bytes);

// Whether the two paths name one file: the same file where both are there, else the same full long path as
// Windows compares names (case, a short name, "..", '/').
[[nodiscard]] bool SameFileName(const std::wstring& a, const std::wstring& b);

}  // namespace orvane

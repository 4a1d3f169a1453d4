// One read of a folder serves both the folder list (its subfolders) and the file list (its matching files,
// kept to the best 100 as they come), so opening a folder enumerates it once, however big it is.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/paths/folder_listing.hpp"

namespace orvane {

// A folder's files that match a pattern list: how many, and the first in Explorer's order (100 unless names
// keeps more). Folders, hidden and system files are left out.
struct FolderFiles {
    std::wstring folder;
    std::wstring pattern;
    BestNames names;
    // Asked now and then while the folder is read: false breaks the reading off (ERROR_CANCELLED).
    std::function<bool()> going_on = {};
};

// Reads folder once. Fills subfolders and files when given (files->pattern says what to keep). Returns 0,
// or the system's error code for a folder that cannot be listed (or whose listing broke off).
[[nodiscard]] DWORD ReadFolder(const std::wstring& folder, std::vector<std::wstring>* subfolders,
                               FolderFiles* files);

// "folder\*", with no second backslash after a drive's root.
std::wstring AllEntriesOf(const std::wstring& folder);

}  // namespace orvane

// One listing of a folder with every entry's long name, short alias and file id, and the lines it lets an
// append write for paths the code page cannot hold: each folder is listed once, however many of its files
// are written, and a file's alias is opened only where the listing shows that it may name another entry.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/aliases.hpp"
#include "win/list_file.hpp"

namespace orvane {

struct FolderListing {
    std::vector<FolderEntry> entries;
    DWORD volume = 0;  // the serial number of the folder's volume, which with an entry's id names the file
};

// Lists every entry of folder, "." and ".." and hidden ones too. Returns 0 or the system's error code.
[[nodiscard]] DWORD ListFolder(const std::wstring& folder, FolderListing& listing);

// Whether both paths open one file: the same volume and file index. A short name is made by the file system
// and need not name the file it was made for: Wine hashes long names into 15 bits, and a file may bear
// another's alias as its own long name.
bool SameFile(const std::wstring& a, const std::wstring& b);

// For each full path: the bytes in code_page of the path itself, or of one that opens the very same file
// (its folder's and its name's short names), or nothing when there is none. Paths of one folder are checked
// from one listing of it, taken now. progress hears of the paths that needed their folder's listing; once it
// says to stop, the paths not yet checked are left without a line.
std::vector<std::optional<std::string>> LinesFor(std::span<const std::wstring* const> paths, UINT code_page,
                                                 const CheckProgress& progress = {});

}  // namespace orvane

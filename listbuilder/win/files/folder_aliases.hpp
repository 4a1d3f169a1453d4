// One listing of a folder with every entry's long name, short alias and file id, and the lines it lets an
// append write for paths the code page cannot hold: each folder is listed once, however many of its files
// are written, and a file's alias is opened only where the listing shows that it may name another entry.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/paths/aliases.hpp"
#include "win/files/list_file.hpp"

namespace orvane {

// The entries' names are held by the listing, in blocks that stay where they are as it grows.
struct FolderListing {
    std::vector<FolderEntry> entries;
    DWORD volume = 0;  // the serial number of the folder's volume, which with an entry's id names the file
    std::vector<std::unique_ptr<wchar_t[]>> text;
};

// Lists every entry of folder, "." and ".." and hidden ones too, into listing emptied (the room of its
// entries kept). Returns 0 or the system's error code;
// going_on is asked between two parts of a big folder, and false breaks the listing off (ERROR_CANCELLED).
[[nodiscard]] DWORD ListFolder(const std::wstring& folder, FolderListing& listing,
                               const std::function<bool()>& going_on = {});

// Whether both paths open one file: the same volume and file index. A short name is made by the file system
// and need not name the file it was made for: Wine hashes long names into 15 bits, and a file may bear
// another's alias as its own long name.
bool SameFile(const std::wstring& a, const std::wstring& b);

// A path as a name in a folder, or a full path in name when folder is empty.
struct PathParts {
    std::wstring_view folder;
    std::wstring_view name;
};

// The lines of some paths, one for each or none, in the code page, held in one buffer: a line is the path
// itself, or its folder's short path and a short name, given in two pieces.
class PathLines {
public:
    explicit PathLines(std::size_t paths) : lines_(paths) {}
    struct Pieces {
        std::string_view folder;  // with its backslash; empty when name is the whole line
        std::string_view name;
    };
    [[nodiscard]] std::optional<Pieces> Of(std::size_t path) const;
    // A folder's bytes, for the lines Set after it.
    void AddFolder(std::string bytes) { folders_.push_back(std::move(bytes)); }
    // The line of path: the last folder added, if in_folder, then name.
    void Set(std::size_t path, bool in_folder, std::string_view name);

private:
    static constexpr std::uint32_t kNoLine = UINT32_MAX;
    static constexpr std::uint32_t kWhole = UINT32_MAX - 1;  // name is the whole line
    struct Line {
        std::uint32_t folder = kNoLine;  // else the index in folders_, or kWhole
        std::uint32_t at = 0;            // name's, in names_
        std::uint32_t size = 0;
    };
    std::vector<std::string> folders_;
    std::string names_;
    std::vector<Line> lines_;
};

// For each path: the bytes in code_page of the path itself, or of one that opens the very same file (its
// folder's and its name's short names), or nothing when there is none. Paths of one folder are checked from
// one listing of it, taken now. progress hears of the paths that needed their folder's listing; once it says
// to stop, the paths not yet checked are left without a line.
// The paths are count, path(i) giving the i-th: a caller's own entries need no copy as parts.
PathLines LinesFor(std::size_t count, const std::function<PathParts(std::size_t)>& path, UINT code_page,
                   const CheckProgress& progress = {});

}  // namespace orvane

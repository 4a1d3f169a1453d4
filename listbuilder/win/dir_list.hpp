// The folder list: the open folder's tree (its drive root, each folder down to it, then its subfolders),
// one indented entry each, in the list's own colours. Opening an entry on a double-click belongs to folder
// mode.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/failure.hpp"
#include "win/gdi.hpp"

namespace orvane {

class DirList {
public:
    // Opens the current folder.
    std::optional<Failure> Create(HWND parent, int id, RECT place, const Look& look);
    HWND hwnd() const { return hwnd_; }

    // Opens a folder given as a path, or as a drive such as "c:" (its current folder). On failure the list
    // keeps the folder it had.
    std::optional<Failure> SetPath(const std::wstring& path);
    // The open folder, ending in a backslash only for a drive's root.
    const std::wstring& Path() const { return path_; }
    // The folder of each entry, in the list's order.
    const std::vector<std::wstring>& Entries() const { return entries_; }

    HBRUSH Colour(HDC dc) const;

private:
    HWND hwnd_ = nullptr;
    Look look_{};
    UniqueBrush back_brush_;
    std::wstring path_;
    std::vector<std::wstring> entries_;
};

}  // namespace orvane

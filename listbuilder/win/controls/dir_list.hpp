// The folder list: the open folder's tree (its drive root, each folder down to it, then its subfolders),
// one indented entry each, in the list's own colours. A double-click or Enter on an entry opens it; every
// opening runs the change handler at once. Reading the folder also gathers its matching files for the file
// list, so a folder is read once.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/base/failure.hpp"
#include "win/base/gdi.hpp"
#include "win/files/folder_read.hpp"

namespace orvane {

class DirList {
public:
    DirList() = default;
    DirList(const DirList&) = delete;
    DirList& operator=(const DirList&) = delete;

    // Opens the current folder, or the nearest one that can be read: its nearest readable parent, else the
    // root of its drive, else the Windows folder. A folder fallen back on becomes the current folder, so that
    // its drive alone names a folder that exists. Fails only when the list cannot be made.
    [[nodiscard]] std::optional<Failure> Create(HWND parent, int id, RECT place, const Look& look);
    HWND hwnd() const { return hwnd_; }

    // Runs after every opening of a folder, before the call that opened it returns.
    void OnChange(std::function<void()> change) { change_ = std::move(change); }
    // While reading a folder, also keep its files that match *pattern_list (read at each opening).
    void GatherFiles(const std::wstring* pattern_list) { pattern_list_ = pattern_list; }

    // Opens a folder given as a path, or as a drive such as "c:" (its current folder). On failure the list
    // keeps the folder it had, and the failure says what could not be opened.
    [[nodiscard]] std::optional<Failure> SetPath(const std::wstring& path);
    // Opens the selected entry, as a double-click or Enter does.
    [[nodiscard]] std::optional<Failure> OpenSelected();
    // The open folder, ending in a backslash only for a drive's root; empty if none could be opened.
    const std::wstring& Path() const { return path_; }
    // The folder of each entry, in the list's order.
    const std::vector<std::wstring>& Entries() const { return entries_; }
    // The files gathered by the last opening (see GatherFiles); they are handed over once.
    FolderFiles TakeFiles() { return std::exchange(files_, FolderFiles{}); }

    HBRUSH Colour(HDC dc) const;

private:
    static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                     DWORD_PTR data);
    [[nodiscard]] std::optional<Failure> Open(const std::wstring& path, bool run_change);

    HWND hwnd_ = nullptr;
    Look look_{};
    UniqueBrush back_brush_;
    std::wstring path_;
    std::vector<std::wstring> entries_;
    size_t open_index_ = 0;
    std::function<void()> change_;
    const std::wstring* pattern_list_ = nullptr;
    FolderFiles files_;
};

}  // namespace orvane

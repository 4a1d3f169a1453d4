// The hidden file list: a folder's files matching a pattern list, named without their folder; no folders,
// no hidden or system files. It counts every match and keeps the first 100 in Explorer's order, so its
// memory does not grow with the folder. Its list box is created hidden and never shown.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/base/failure.hpp"
#include "win/files/folder_read.hpp"

namespace orvane {

class FileList {
public:
    [[nodiscard]] std::optional<Failure> Create(HWND parent, int id, RECT place);
    HWND hwnd() const { return hwnd_; }

    // Takes effect at the next reading of a folder.
    void SetPattern(std::wstring pattern) { pattern_ = std::move(pattern); }
    // Reads the folder with the pattern list, unless gathered already holds what that reading would give
    // (the same folder read for the same list, as the folder list does when it opens a folder).
    [[nodiscard]] std::optional<Failure> SetPath(std::wstring folder, FolderFiles gathered = {});
    // Every matching file.
    size_t Count() const { return count_; }
    // The first 100 of them in Explorer's order.
    const std::vector<std::wstring>& Names() const { return names_; }

private:
    void Show(const FolderFiles& files);

    HWND hwnd_ = nullptr;
    std::wstring pattern_ = L"*.*";
    std::wstring folder_;
    size_t count_ = 0;
    std::vector<std::wstring> names_;
};

}  // namespace orvane

// The hidden file list: a folder's files matching a pattern list, named without their folder, in the file
// system's order; no folders, no hidden or system files. Its list box is created hidden and never shown.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/failure.hpp"

namespace orvane {

class FileList {
public:
    std::optional<Failure> Create(HWND parent, int id, RECT place);
    HWND hwnd() const { return hwnd_; }

    // Each change reads the folder again.
    std::optional<Failure> SetPattern(std::wstring pattern);
    std::optional<Failure> SetPath(std::wstring folder);
    const std::vector<std::wstring>& Names() const { return names_; }

private:
    std::optional<Failure> Refresh();

    HWND hwnd_ = nullptr;
    std::wstring pattern_ = L"*.*";
    std::wstring folder_;
    std::vector<std::wstring> names_;
};

}  // namespace orvane

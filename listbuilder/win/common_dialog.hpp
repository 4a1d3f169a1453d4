// The open-file dialog component: a filter written "description|patterns|...", a file name, and showing the
// system's open-file dialog. Showing returns once the user has picked a file or cancelled.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "win/failure.hpp"

namespace orvane {

class CommonDialog {
public:
    void SetFilter(std::wstring filter) { filter_ = std::move(filter); }
    void SetFileName(std::wstring file_name) { file_name_ = std::move(file_name); }
    // After a pick, the full path of the picked file; after a cancel, empty.
    const std::wstring& FileName() const { return file_name_; }

    // A cancel is not a failure.
    std::optional<Failure> ShowOpen(HWND owner);

private:
    std::wstring filter_;
    std::wstring file_name_;
};

}  // namespace orvane

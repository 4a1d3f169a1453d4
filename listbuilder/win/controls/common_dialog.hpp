// The open-file dialog component: a filter written "description|patterns|...", a file name, and showing the
// system's open-file dialog, modal to its owner. Showing returns once the user has picked a file or
// cancelled.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <optional>
#include <string>

#include "win/base/failure.hpp"

namespace orvane {

class CommonDialog {
public:
    // GetOpenFileNameW, with CommDlgExtendedError when it returns FALSE: 0 for a cancel, else the dialog's
    // own failure. Replaceable so that a test can stand in for the user, or make the dialog fail.
    using ShowStep = std::function<BOOL(OPENFILENAMEW& dialog, DWORD& extended_error)>;

    CommonDialog();
    explicit CommonDialog(ShowStep show);

    void SetFilter(std::wstring filter) { filter_ = std::move(filter); }
    void SetFileName(std::wstring file_name) { file_name_ = std::move(file_name); }
    // After a pick, the full path of the picked file; after a cancel, empty.
    const std::wstring& FileName() const { return file_name_; }

    // Takes only a file that exists, and opens in the folder of the last pick. A cancel is not a failure.
    [[nodiscard]] std::optional<Failure> ShowOpen(HWND owner);

private:
    ShowStep show_;
    std::wstring filter_;
    std::wstring file_name_;
    std::wstring last_folder_;
};

// What an extended error of the common dialogs (CommDlgExtendedError) means, in French, with its name.
std::wstring CommonDialogErrorText(DWORD code);

}  // namespace orvane

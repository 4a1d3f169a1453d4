// The open-file dialog component: a filter written "description|patterns|...", a file name, and showing the
// system's open-file dialog, modal to its owner. Showing returns once the user has picked a file or
// cancelled.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // The same dialog, taking several files at once: after a pick their full paths in the dialog's order, in
    // FileNames(); FileName() is then the first.
    [[nodiscard]] std::optional<Failure> ShowOpenMany(HWND owner);
    const std::vector<std::wstring>& FileNames() const { return file_names_; }

    // The folder the next show opens in, with its backslash (empty: the system's choice): the last one picked
    // in, by this dialog or by another of the same user's picks (a folder picker).
    const std::wstring& LastFolder() const { return last_folder_; }
    void SetLastFolder(std::wstring folder) { last_folder_ = std::move(folder); }

private:
    [[nodiscard]] std::optional<Failure> Show(HWND owner, DWORD more_flags);

    ShowStep show_;
    std::wstring filter_;
    std::wstring file_name_;
    std::vector<std::wstring> file_names_;
    std::wstring last_folder_;
};

// "description|patterns" of every picture the slideshow shows: file-by-file mode's filter.
std::wstring PicturesFilter();

// What a pick under OFN_ALLOWMULTISELECT | OFN_EXPLORER left in its buffer, as full paths: one full path, or
// the folder then each name, all ended by a NUL and the whole by a second one. A name given whole (typed as a
// full path) stays as it is.
std::vector<std::wstring> PickedPaths(std::wstring_view buffer);

// What an extended error of the common dialogs (CommDlgExtendedError) means, in French, with its name.
std::wstring CommonDialogErrorText(DWORD code);

}  // namespace orvane

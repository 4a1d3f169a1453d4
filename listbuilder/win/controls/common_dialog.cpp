// CommonDialog: GetOpenFileName with our filter and file name, and the texts of its extended errors.
#include "win/controls/common_dialog.hpp"

#include <cderr.h>

#include <cwchar>
#include <vector>

#include "res/resource.h"
#include "win/base/late_bound.hpp"
#include "win/base/texts.hpp"

namespace orvane {
namespace {

// The longest path Windows takes, with its terminating null: no pick is cut or refused for its length.
constexpr DWORD kFileNameSize = 32768;

[[nodiscard]] BOOL SystemDialog(OPENFILENAMEW& dialog, DWORD& extended_error) {
    static const auto open = LateBound<decltype(GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    static const auto error =
        LateBound<decltype(CommDlgExtendedError)>(L"comdlg32.dll", "CommDlgExtendedError");
    // Without its DLL the dialog cannot start: said as the dialog says it of itself.
    if (open == nullptr || error == nullptr) {
        extended_error = CDERR_INITIALIZATION;
        return FALSE;
    }
    const BOOL picked = open(&dialog);
    extended_error = picked ? 0 : error();
    return picked;
}

// The folder part of a full path, with its backslash, as the dialog's starting folder.
std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

struct ExtendedError {
    DWORD code;
    const wchar_t* name;
    UINT meaning;
};

constexpr ExtendedError kExtendedErrors[] = {
    {CDERR_DIALOGFAILURE, L"CDERR_DIALOGFAILURE", IDS_CDERR_DIALOGFAILURE},
    {CDERR_STRUCTSIZE, L"CDERR_STRUCTSIZE", IDS_CDERR_STRUCTSIZE},
    {CDERR_INITIALIZATION, L"CDERR_INITIALIZATION", IDS_CDERR_INITIALIZATION},
    {CDERR_NOTEMPLATE, L"CDERR_NOTEMPLATE", IDS_CDERR_NOTEMPLATE},
    {CDERR_NOHINSTANCE, L"CDERR_NOHINSTANCE", IDS_CDERR_NOHINSTANCE},
    {CDERR_LOADSTRFAILURE, L"CDERR_LOADSTRFAILURE", IDS_CDERR_LOADSTRFAILURE},
    {CDERR_FINDRESFAILURE, L"CDERR_FINDRESFAILURE", IDS_CDERR_FINDRESFAILURE},
    {CDERR_LOADRESFAILURE, L"CDERR_LOADRESFAILURE", IDS_CDERR_LOADRESFAILURE},
    {CDERR_LOCKRESFAILURE, L"CDERR_LOCKRESFAILURE", IDS_CDERR_LOCKRESFAILURE},
    {CDERR_MEMALLOCFAILURE, L"CDERR_MEMALLOCFAILURE", IDS_CDERR_MEMALLOCFAILURE},
    {CDERR_MEMLOCKFAILURE, L"CDERR_MEMLOCKFAILURE", IDS_CDERR_MEMLOCKFAILURE},
    {CDERR_NOHOOK, L"CDERR_NOHOOK", IDS_CDERR_NOHOOK},
    {CDERR_REGISTERMSGFAIL, L"CDERR_REGISTERMSGFAIL", IDS_CDERR_REGISTERMSGFAIL},
    {FNERR_SUBCLASSFAILURE, L"FNERR_SUBCLASSFAILURE", IDS_FNERR_SUBCLASSFAILURE},
    {FNERR_INVALIDFILENAME, L"FNERR_INVALIDFILENAME", IDS_FNERR_INVALIDFILENAME},
    {FNERR_BUFFERTOOSMALL, L"FNERR_BUFFERTOOSMALL", IDS_FNERR_BUFFERTOOSMALL},
};

}  // namespace

CommonDialog::CommonDialog() : show_(SystemDialog) {}

CommonDialog::CommonDialog(ShowStep show) : show_(std::move(show)) {}

std::optional<Failure> CommonDialog::ShowOpen(HWND owner) {
    // The dialog wants "description\0patterns\0...\0\0" where the component takes '|' between the parts.
    std::vector<wchar_t> filter(filter_.begin(), filter_.end());
    for (wchar_t& c : filter) {
        if (c == L'|') c = L'\0';
    }
    filter.push_back(L'\0');
    filter.push_back(L'\0');

    std::vector<wchar_t> name(kFileNameSize, L'\0');
    file_name_.copy(name.data(), name.size() - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter_.empty() ? nullptr : filter.data();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    // Without a folder of our own, the first show opens where the system's default puts it.
    dialog.lpstrInitialDir = last_folder_.empty() ? nullptr : last_folder_.c_str();
    // The dialog itself tells the user, in the system's language, when a typed name names no file.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
    DWORD error = 0;
    if (show_(dialog, error)) {
        file_name_ = name.data();
        last_folder_ = FolderOf(file_name_);
        return std::nullopt;
    }
    file_name_.clear();
    if (error == 0) return std::nullopt;
    return Failure{ResourceString(IDS_DIALOG_FAILED), L"", 0, CommonDialogErrorText(error)};
}

std::wstring CommonDialogErrorText(DWORD code) {
    wchar_t hex[16];
    std::swprintf(hex, 16, L"0x%04lX", static_cast<unsigned long>(code));
    for (const ExtendedError& known : kExtendedErrors) {
        if (known.code == code)
            return ResourceString(IDS_DIALOG_ERROR, {ResourceString(known.meaning), known.name, hex});
    }
    return ResourceString(IDS_DIALOG_UNKNOWN_ERROR, {hex});
}

}  // namespace orvane

// CommonDialog: GetOpenFileName with our filter and file name, and the texts of its extended errors.
#include "win/controls/common_dialog.hpp"

#include <cderr.h>

#include <cwchar>
#include <vector>

#include "core/paths/folder_listing.hpp"
#include "core/paths/patterns.hpp"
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
    return Show(owner, 0);
}

std::optional<Failure> CommonDialog::ShowOpenMany(HWND owner) {
    return Show(owner, OFN_ALLOWMULTISELECT);
}

std::optional<Failure> CommonDialog::Show(HWND owner, DWORD more_flags) {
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
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | more_flags;
    DWORD error = 0;
    if (show_(dialog, error)) {
        if ((more_flags & OFN_ALLOWMULTISELECT) != 0) {
            file_names_ = PickedPaths(std::wstring_view(name.data(), name.size()));
            file_name_ = file_names_.empty() ? std::wstring() : file_names_.front();
        } else {
            file_name_ = name.data();
            file_names_ = {file_name_};
        }
        last_folder_ = FolderOf(file_name_);
        return std::nullopt;
    }
    file_name_.clear();
    file_names_.clear();
    if (error == 0) return std::nullopt;
    return Failure{ResourceString(IDS_DIALOG_FAILED), L"", 0, CommonDialogErrorText(error)};
}

std::wstring PicturesFilter() {
    return ResourceString(IDS_FILTER_IMAGES) + L"|" + std::wstring(kTouimPatterns);
}

std::vector<std::wstring> PickedPaths(std::wstring_view buffer) {
    std::vector<std::wstring_view> parts;
    while (!buffer.empty() && buffer.front() != L'\0') {
        const size_t end = buffer.find(L'\0');
        parts.push_back(buffer.substr(0, end));
        buffer.remove_prefix(end == std::wstring_view::npos ? buffer.size() : end + 1);
    }
    if (parts.size() <= 1) return {parts.begin(), parts.end()};
    std::vector<std::wstring> paths;
    paths.reserve(parts.size() - 1);
    const auto whole = [](std::wstring_view name) {
        return name.starts_with(L"\\\\") || (name.size() >= 2 && name[1] == L':');
    };
    for (size_t i = 1; i < parts.size(); ++i)
        paths.push_back(whole(parts[i]) ? std::wstring(parts[i]) : PathIn(parts.front(), parts[i]));
    return paths;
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

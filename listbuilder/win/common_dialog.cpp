// CommonDialog: GetOpenFileName with our filter and file name.
#include "win/common_dialog.hpp"

#include <commdlg.h>

#include <vector>

namespace orvane {

std::optional<Failure> CommonDialog::ShowOpen(HWND owner) {
    // The dialog wants "description\0patterns\0...\0\0" where the component takes '|' between the parts.
    std::vector<wchar_t> filter(filter_.begin(), filter_.end());
    for (wchar_t& c : filter) {
        if (c == L'|') c = L'\0';
    }
    filter.push_back(L'\0');
    filter.push_back(L'\0');

    std::vector<wchar_t> name(32768, L'\0');
    file_name_.copy(name.data(), name.size() - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter_.empty() ? nullptr : filter.data();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.Flags = OFN_EXPLORER;
    if (GetOpenFileNameW(&dialog)) {
        file_name_ = name.data();
        return std::nullopt;
    }
    file_name_.clear();
    const DWORD error = CommDlgExtendedError();
    if (error == 0) return std::nullopt;
    return Failure{L"", L"", error, L""};
}

}  // namespace orvane

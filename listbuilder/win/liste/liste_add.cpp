// The list window's additions: pictures picked in file-by-file mode's open-file dialog, or a folder picked in
// the system's folder picker, with its subfolders if the user wants them; both put in as a drop puts its
// paths in, after the last selected row.
#include <windows.h>

#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

#include "core/paths/dropped.hpp"
#include "res/resource.h"
#include "win/base/late_bound.hpp"
#include "win/base/texts.hpp"
#include "win/controls/common_dialog.hpp"
#include "win/explorer/dropped_lines.hpp"
#include "win/liste/liste.hpp"
#include "win/liste/liste_questions.hpp"

namespace orvane {

namespace {

// The picker opens on the folder the callback's data names, when one does.
int CALLBACK StartIn(HWND picker, UINT message, LPARAM, LPARAM folder) {
    if (message == BFFM_INITIALIZED && folder != 0) SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, folder);
    return 0;
}

}  // namespace

size_t Liste::AddedAt() const {
    const Selection selection = Selected();
    return selection.empty() ? list_.size() : selection.back() + 1;
}

void Liste::AddPictures_Click() {
    CommonDialog& dialog = *pictures_dialog_;
    dialog.SetFilter(PicturesFilter());
    dialog.SetFileName(L"");
    const std::optional<Failure> failure = dialog.ShowOpenMany(hwnd());
    std::vector<std::wstring> picked = dialog.FileNames();
    // The next show starts with no name, file-by-file mode's included.
    dialog.SetFileName(L"");
    if (failure) {
        ReportFailure(hwnd(), *failure);
        return;
    }
    if (picked.empty()) return;
    drops_.push_back({AddedAt(), std::move(picked), DropOrder::kAsGiven, false});
    InsertDropped();
}

std::optional<std::wstring> Liste::PickFolder() {
    // Loaded only by those who pick a folder, as the open-file dialog's DLL is.
    static const auto browse = LateBound<decltype(SHBrowseForFolderW)>(L"shell32.dll", "SHBrowseForFolderW");
    static const auto path_of =
        LateBound<decltype(SHGetPathFromIDListW)>(L"shell32.dll", "SHGetPathFromIDListW");
    if (browse == nullptr || path_of == nullptr) {
        ReportFailure(hwnd(), Failure{ResourceString(IDS_LISTE_NO_FOLDER_PICKER), L"", 0, L""});
        return std::nullopt;
    }
    const std::wstring title = ResourceString(IDS_LISTE_PICK_FOLDER);
    // Without its backslash, but a drive's root's: the form the picker selects.
    std::wstring start = pictures_dialog_->LastFolder();
    if (start.size() > 3 && start.back() == L'\\') start.pop_back();
    BROWSEINFOW info{};
    info.hwndOwner = hwnd();
    info.lpszTitle = title.c_str();
    // No edit box: Wine's picker returns its tree's selection whatever is typed there.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = StartIn;
    info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE picked = browse(&info);
    if (picked == nullptr) return std::nullopt;
    std::wstring path(MAX_PATH, L'\0');
    const bool named = path_of(picked, path.data()) != FALSE;
    CoTaskMemFree(picked);
    if (!named) return std::nullopt;
    path.resize(path.find(L'\0'));
    if (path.empty()) return std::nullopt;
    return path;
}

void Liste::AddFolder_Click() {
    const size_t at = AddedAt();
    std::optional<std::wstring> folder = PickFolder();
    if (!folder) return;
    // The next pick of either kind opens where this one was.
    pictures_dialog_->SetLastFolder(folder->back() == L'\\' ? *folder : *folder + L'\\');
    bool subfolders = false;
    if (!SubfoldersToAdd(*folder).empty()) {
        switch (Ask(kAskSubfolders, {*folder})) {
            case IDYES:
                subfolders = true;
                break;
            case IDNO:
                break;
            default:
                return;
        }
    }
    drops_.push_back({at, {std::move(*folder)}, DropOrder::kByFolder, subfolders});
    InsertDropped();
}

}  // namespace orvane

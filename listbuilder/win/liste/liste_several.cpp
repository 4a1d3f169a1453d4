// The list window and other lists than the player's: a copy of the rows saved under another name, another
// list read into the rows; finding a row by typing its name, selecting them all; and the size, place and view
// the window opens with again while Orvane runs.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <optional>
#include <string>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "core/paths/name_case.hpp"
#include "res/resource.h"
#include "win/base/late_bound.hpp"
#include "win/base/texts.hpp"
#include "win/base/wait_cursor.hpp"
#include "win/controls/common_dialog.hpp"
#include "win/files/list_copy.hpp"
#include "win/files/list_store.hpp"
#include "win/liste/liste.hpp"
#include "win/liste/liste_questions.hpp"

namespace orvane {

namespace {

// In memory only, for the run: the programs keep no settings.
struct Kept {
    RECT place{};  // in screen coordinates, as it was when not maximised
    bool maximized = false;
    bool thumbnails = false;
};
std::optional<Kept>& KeptWindow() {
    static std::optional<Kept> kept;
    return kept;
}

// Both dialogs start where the last of them picked.
std::wstring& LastListFolder() {
    static std::wstring folder;
    return folder;
}

std::wstring LinesOf(size_t count) {
    return ResourceString(count <= 1 ? IDS_LISTE_LINES_ONE : IDS_LISTE_LINES_MANY, {std::to_wstring(count)});
}

}  // namespace

bool Liste::KeptPlace(RECT& place, bool& thumbnails) {
    const std::optional<Kept>& kept = KeptWindow();
    if (!kept) return false;
    thumbnails = kept->thumbnails;
    RECT wanted = kept->place;
    // A screen gone since, or moved: at its size where it opens the first time, on a screen that is there.
    // Kept in part on one, it is brought inside that screen's work area, so that its caption can be reached.
    HMONITOR monitor = MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL);
    if (monitor == nullptr) {
        OffsetRect(&wanted, place.left - wanted.left, place.top - wanted.top);
        monitor = MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST);
    }
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& work = info.rcWork;
        const LONG width = wanted.right - wanted.left;
        const LONG height = wanted.bottom - wanted.top;
        LONG left = wanted.left;
        LONG top = wanted.top;
        if (left + width > work.right) left = work.right - width;
        if (left < work.left) left = work.left;
        if (top + height > work.bottom) top = work.bottom - height;
        if (top < work.top) top = work.top;
        wanted = RECT{left, top, left + width, top + height};
    }
    place = wanted;
    return kept->maximized;
}

void Liste::KeepPlace() const {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    Kept kept;
    kept.thumbnails = thumbnails_;
    if (!GetWindowPlacement(hwnd(), &placement)) return;
    kept.maximized =
        placement.showCmd == SW_SHOWMAXIMIZED ||
        (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED) != 0);
    if (placement.showCmd == SW_SHOWNORMAL || placement.showCmd == SW_NORMAL) {
        GetWindowRect(hwnd(), &kept.place);
    } else {
        // The normal place is in the coordinates of the work area of the primary screen.
        kept.place = placement.rcNormalPosition;
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info))
            OffsetRect(&kept.place, info.rcWork.left - info.rcMonitor.left,
                       info.rcWork.top - info.rcMonitor.top);
    }
    KeptWindow() = kept;
}

std::optional<std::wstring> Liste::AskListName(bool save) {
    // The dialog wants "description\0patterns\0...\0\0" where the string table has '|' between the parts.
    std::wstring filter = ResourceString(IDS_LISTE_LIST_FILTER);
    for (wchar_t& c : filter)
        if (c == L'|') c = L'\0';
    filter.push_back(L'\0');
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring title = ResourceString(save ? IDS_LISTE_COPY_TITLE : IDS_LISTE_OTHER_TITLE);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = hwnd();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrInitialDir = LastListFolder().empty() ? nullptr : LastListFolder().c_str();
    dialog.lpstrDefExt = L"ima";
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                   (save ? OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN : OFN_FILEMUSTEXIST);
    static const auto open = LateBound<decltype(GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    static const auto save_as = LateBound<decltype(GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    static const auto error =
        LateBound<decltype(CommDlgExtendedError)>(L"comdlg32.dll", "CommDlgExtendedError");
    const auto show = save ? save_as : open;
    if (show == nullptr || error == nullptr) {
        ReportFailure(hwnd(), Failure{ResourceString(IDS_DIALOG_FAILED), L"", ERROR_MOD_NOT_FOUND, {}});
        return std::nullopt;
    }
    if (!show(&dialog)) {
        if (const DWORD code = error(); code != 0)
            ReportFailure(hwnd(),
                          Failure{ResourceString(IDS_DIALOG_FAILED), L"", 0, CommonDialogErrorText(code)});
        return std::nullopt;
    }
    std::wstring picked = name.data();
    const size_t slash = picked.find_last_of(L"\\/");
    if (slash != std::wstring::npos) LastListFolder() = picked.substr(0, slash + 1);
    return picked;
}

void Liste::SaveCopy_Click() {
    const std::optional<std::wstring> path = AskListName(true);
    if (!path) return;
    // The list itself is written only by "Enregistrer", which keeps what other programs append to it.
    if (SameFileName(*path, list_file_)) {
        MessageBoxW(hwnd(), ResourceString(IDS_LISTE_COPY_IS_LIST, {*path}).c_str(),
                    ResourceString(IDS_TITLE).c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    const SerializedList written = Serialize(list_, AnsiEncoderFor());
    if (!written.unwritable.empty()) {
        std::wstring lines = L"\n";
        for (size_t line : written.unwritable)
            lines += L"\n" + std::to_wstring(line + 1) + L"\u00a0: " + list_.Text(line);
        if (Ask(written.unwritable.size() == 1 ? kUnwritableOne : kUnwritable, {}, lines) != IDOK) return;
    }
    std::optional<Failure> failure;
    {
        WaitCursor wait;
        failure = WriteListCopy(*path, written.bytes);
    }
    if (failure) {
        ReportFailure(hwnd(), *failure);
        return;
    }
    const size_t lines = list_.size() - written.unwritable.size();
    Refresh(Selected(), ResourceString(IDS_LISTE_COPY_SAVED, {LinesOf(lines), *path}));
}

void Liste::OpenOther_Click() {
    const std::optional<std::wstring> path = AskListName(false);
    if (!path) return;
    LoadResult loaded;
    {
        WaitCursor wait;
        loaded = LoadList(*path);
    }
    if (loaded.missing) loaded.failure = Failure{L"", *path, ERROR_FILE_NOT_FOUND, {}};
    if (loaded.failure) {
        loaded.failure->action = ResourceString(IDS_LISTE_OTHER_READ_FAILED);
        ReportFailure(hwnd(), *loaded.failure);
        return;
    }
    // As texts, whatever the other file's encoding: a save writes them as ANSI, as it writes a Unicode list.
    std::vector<std::wstring> texts;
    texts.reserve(loaded.list.size());
    for (size_t i = 0; i < loaded.list.size(); ++i) texts.push_back(loaded.list.Text(i));
    list_.ReplaceAll(texts);
    Refresh(texts.empty() ? Selection{} : Selection{0},
            ResourceString(IDS_LISTE_OTHER_READ, {LinesOf(texts.size()), *path}));
}

LRESULT Liste::OnFindItem(const NMLVFINDITEMW& find) {
    const LVFINDINFOW& info = find.lvfi;
    if ((info.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || info.psz == nullptr) return -1;
    const std::wstring typed = FoldedName(info.psz);
    const size_t count = list_.size();
    if (typed.empty() || count == 0) return -1;
    // The view gives where to start: the row after the focused one for a new search, the same row while the
    // name is typed on.
    const size_t start = find.iStart < 0 || static_cast<size_t>(find.iStart) >= count ? 0 : find.iStart;
    const bool partial = (info.flags & LVFI_PARTIAL) != 0;
    const bool wrap = (info.flags & LVFI_WRAP) != 0;
    for (size_t k = 0; k < count; ++k) {
        if (!wrap && start + k >= count) break;
        const size_t row = (start + k) % count;
        // The name the "Nom" column shows: the first column holds the number.
        const std::wstring name = FoldedName(FileNameOf(ShownPath(row)));
        if (partial ? name.starts_with(typed) : name == typed) return static_cast<LRESULT>(row);
    }
    return -1;
}

void Liste::SelectAll() {
    if (list_.size() == 0) return;
    LVITEMW item{};
    item.state = LVIS_SELECTED;
    item.stateMask = LVIS_SELECTED;
    SendMessageW(view_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    QueueSelectionChanged();
}

}  // namespace orvane

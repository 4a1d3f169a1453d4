// The list window's work: the rows the view asks for, the commands on the lines, the check of every line, and
// the save. What the commands compute is SlideshowList's (core/slideshow_list.hpp); the file half is
// win/liste/list_store.
#include <commctrl.h>

#include <algorithm>

#include "core/slideshow_list.hpp"
#include "res/resource.h"
#include "win/liste/list_store.hpp"
#include "win/liste/liste.hpp"
#include "win/wait_cursor.hpp"

namespace orvane {

void Liste::Load() {
    LoadedList loaded = LoadList(list_file_);
    if (loaded.failure) ReportFailure(hwnd(), *loaded.failure);
    list_ = std::move(loaded.list);
    Refresh({});
}

Selection Liste::Selected() const {
    Selection selection;
    int index = -1;
    while ((index = static_cast<int>(SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(index),
                                                  LVNI_SELECTED))) >= 0)
        selection.push_back(static_cast<size_t>(index));
    return selection;
}

void Liste::Refresh(const Selection& selection) {
    const size_t count = list_.size();
    SendMessageW(view_, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOSCROLL);
    const UINT caption = count == 0 ? IDS_LISTE_CAPTION_NONE : count == 1 ? IDS_LISTE_CAPTION_ONE
                                                                          : IDS_LISTE_CAPTION_MANY;
    SetWindowTextW(hwnd(), ResourceString(caption, {std::to_wstring(count)}).c_str());

    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(view_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    for (size_t row : selection) {
        if (row >= count) continue;
        item.state = LVIS_SELECTED | (row == selection.front() ? LVIS_FOCUSED : 0);
        SendMessageW(view_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    }
    if (!selection.empty() && selection.front() < count)
        SendMessageW(view_, LVM_ENSUREVISIBLE, selection.front(), FALSE);

    const bool unicode = list_.encoding() != ListEncoding::kAnsi;
    if (unicode) SetWindowTextW(note_, ResourceString(IDS_LISTE_UNICODE_NOTE).c_str());
    if ((IsWindowVisible(note_) != FALSE) != unicode) {
        ShowWindow(note_, unicode ? SW_SHOW : SW_HIDE);
        LayOut();
    }
    EnableWindow(GetDlgItem(hwnd(), IDC_LISTE_UNDO), list_.CanUndo());
    InvalidateRect(view_, nullptr, FALSE);
}

void Liste::CheckShown() {
    const auto top = static_cast<size_t>(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0));
    const auto page = static_cast<size_t>(SendMessageW(view_, LVM_GETCOUNTPERPAGE, 0, 0));
    list_.CheckFiles(top, std::min(list_.size(), top + page + 1), FileFactsOf);
}

std::wstring Liste::StateText(size_t line) {
    const LineCheck check = list_.StateOf(line);
    const unsigned id = LineStateTextId(check.state);
    if (id == 0) return {};
    return ResourceString(id, {std::to_wstring(check.duplicate_of + 1)});
}

void Liste::OnGetDispInfo(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 || static_cast<size_t>(item.iItem) >= list_.size()) return;
    const auto line = static_cast<size_t>(item.iItem);
    switch (item.iSubItem) {
        case 0:
            cell_ = std::to_wstring(line + 1);
            break;
        case 1:
            cell_ = FileNameOf(list_.Text(line));
            break;
        case 2:
            cell_ = FolderOf(list_.Text(line));
            break;
        default:
            // The rows are asked for as they are drawn: the file system only for those, once each.
            CheckShown();
            cell_ = StateText(line);
            break;
    }
    item.pszText = cell_.data();
}

void Liste::Up_Click() {
    Refresh(list_.MoveUp(Selected()));
}

void Liste::Down_Click() {
    Refresh(list_.MoveDown(Selected()));
}

void Liste::Remove_Click() {
    Selection removed = Selected();
    if (removed.empty()) return;
    list_.Remove(removed);
    // The row after the last removed one takes the selection, so Del again goes on down the list.
    const size_t next = removed.front() - 0;
    Refresh(list_.size() == 0 ? Selection{} : Selection{std::min(next, list_.size() - 1)});
}

void Liste::Duplicates_Click() {
    list_.RemoveDuplicates();
    Refresh({});
}

void Liste::Missing_Click() {
    WaitCursor wait;
    list_.RemoveMissing(FileFactsOf);
    Refresh({});
}

void Liste::Undo_Click() {
    if (!list_.CanUndo()) return;
    Refresh(list_.Undo());
}

void Liste::Check_Click() {
    if (checking_) return;
    checking_ = true;
    stop_checking_ = false;
    ShowWindow(progress_, SW_SHOW);
    LayOut();
    SendMessageW(progress_, PBM_SETRANGE32, 0, 1000);
    SendMessageW(progress_, PBM_SETPOS, 0, 0);
    const std::wstring caption = ResourceString(IDS_LISTE_CHECKING);
    std::wstring before(static_cast<size_t>(GetWindowTextLengthW(hwnd())) + 1, L'\0');
    before.resize(static_cast<size_t>(GetWindowTextW(hwnd(), before.data(), static_cast<int>(before.size()))));
    SetWindowTextW(hwnd(), caption.c_str());
    DWORD last = GetTickCount();
    list_.CheckAllFiles(FileFactsOf, [&](size_t done, size_t total) {
        if (GetTickCount() - last < 50) return !stop_checking_;
        last = GetTickCount();
        SendMessageW(progress_, PBM_SETPOS, total == 0 ? 0 : static_cast<WPARAM>(done * 1000 / total), 0);
        // The window keeps answering meanwhile, and Esc reaches it: only keys and paints are taken here.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                stop_checking_ = true;
                break;
            }
            if ((message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)) {
                stop_checking_ = true;
                continue;
            }
            // Input other than Esc waits for the end of the check.
            if ((message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
                (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return !stop_checking_;
    });
    ShowWindow(progress_, SW_HIDE);
    LayOut();
    checking_ = false;
    Refresh(Selected());
}

bool Liste::Save_Click() {
    WaitCursor wait;
    const SaveOutcome outcome = SaveList(list_file_, list_, hwnd());
    Refresh(Selected());
    return outcome.saved;
}

}  // namespace orvane

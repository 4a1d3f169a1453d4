// The list window's work: the rows the view asks for, the commands on the lines, the check of every line, and
// the save. What the commands compute is SlideshowList's (core/slideshow_list.hpp); the file half is
// win/liste/list_store.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "core/slideshow_list.hpp"
#include "res/resource.h"
#include "win/dropped_lines.hpp"
#include "win/liste/list_store.hpp"
#include "win/liste/liste.hpp"
#include "win/liste/liste_pictures.hpp"
#include "win/liste/liste_questions.hpp"
#include "win/wait_cursor.hpp"

namespace orvane {

void Liste::Load() {
    LoadResult loaded = LoadList(list_file_);
    if (loaded.failure) ReportFailure(hwnd(), *loaded.failure);
    list_ = std::move(loaded.list);
    read_only_ = loaded.read_only;
    Refresh({});
}

std::wstring Liste::NoteText() const {
    std::wstring encoding;
    switch (list_.encoding()) {
        case ListEncoding::kAnsi:
            break;
        case ListEncoding::kUtf8:
            encoding = L"UTF-8";
            break;
        case ListEncoding::kUtf16Le:
            encoding = L"UTF-16 LE";
            break;
        case ListEncoding::kUtf16Be:
            encoding = L"UTF-16 BE";
            break;
    }
    // What "Enregistrer" would do is not said of a list it cannot write.
    if (read_only_) {
        std::wstring note = ResourceString(IDS_LIST_READ_ONLY_NOTE);
        if (!encoding.empty()) note += L" " + ResourceString(IDS_LISTE_READ_ONLY_UNICODE, {encoding});
        return note;
    }
    std::wstring note;
    const auto add = [&note](const std::wstring& text) { note += (note.empty() ? L"" : L"\n") + text; };
    if (!encoding.empty()) add(ResourceString(IDS_LIST_UNICODE_NOTE, {encoding}));
    if (list_.line_ends_repaired()) add(ResourceString(IDS_LIST_ENDS_REPAIRED_NOTE));
    return note;
}

Selection Liste::Selected() const {
    Selection selection;
    int index = -1;
    while ((index = static_cast<int>(
                SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(index), LVNI_SELECTED))) >= 0)
        selection.push_back(static_cast<size_t>(index));
    return selection;
}

void Liste::Refresh(const Selection& selection) {
    const size_t count = list_.size();
    SendMessageW(view_, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOSCROLL);
    const UINT caption = count == 0   ? IDS_LISTE_CAPTION_NONE
                         : count == 1 ? IDS_LISTE_CAPTION_ONE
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

    const std::wstring note = NoteText();
    SetWindowTextW(note_, note.c_str());
    if ((IsWindowVisible(note_) != FALSE) != !note.empty()) {
        ShowWindow(note_, note.empty() ? SW_HIDE : SW_SHOW);
        LayOut();
    }
    EnableWindow(GetDlgItem(hwnd(), IDC_LISTE_UNDO), list_.CanUndo());
    EnableSave();
    if (pictures_) pictures_->ForgetShown();
    InvalidateRect(view_, nullptr, FALSE);
    // The selected row may hold another line now.
    QueueSelectionChanged();
}

void Liste::CheckShown() {
    const auto top = static_cast<size_t>(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0));
    const auto page = static_cast<size_t>(SendMessageW(view_, LVM_GETCOUNTPERPAGE, 0, 0));
    list_.CheckFiles(top, std::min(list_.size(), top + page + 1), FileFactsOf);
}

std::wstring Liste::StateText(size_t line) {
    const LineCheck check = list_.StateOf(line);
    const unsigned id = LineStateTextId(check.state);
    // A line the player can take may still hold no picture it can show: what its decode found.
    if (id == 0) return pictures_ ? pictures_->StateText(list_.Text(line)) : std::wstring();
    return ResourceString(id, {std::to_wstring(check.duplicate_of + 1)});
}

void Liste::OnGetDispInfo(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if ((item.mask & (LVIF_TEXT | LVIF_IMAGE)) == 0 || item.iItem < 0 ||
        static_cast<size_t>(item.iItem) >= list_.size())
        return;
    const auto line = static_cast<size_t>(item.iItem);
    // Every thumbnail keeps the room of the one blank image; the picture is drawn over it.
    if ((item.mask & LVIF_IMAGE) != 0) item.iImage = 0;
    switch (item.iSubItem) {
        case 0:
            // A thumbnail's label is its number and name; the rows' first column, the number alone.
            cell_ = thumbnails_ ? ResourceString(IDS_LISTE_THUMBNAIL_LABEL,
                                                 {std::to_wstring(line + 1), FileNameOf(list_.Text(line))})
                                : std::to_wstring(line + 1);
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
    if ((item.mask & LVIF_TEXT) != 0) item.pszText = cell_.data();
}

void Liste::BeginRowDrag() {
    if (checking_ || Selected().empty()) return;
    dragging_ = true;
    SetCapture(hwnd());
}

size_t Liste::InsertionRow(POINT client) const {
    POINT in_view = client;
    MapWindowPoints(hwnd(), view_, &in_view, 1);
    LVHITTESTINFO hit{};
    hit.pt = in_view;
    const int row = static_cast<int>(SendMessageW(view_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (row < 0) {
        // Above the first row (the header) or below the last.
        const auto top = static_cast<size_t>(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0));
        RECT first{LVIR_BOUNDS, 0, 0, 0};
        if (list_.size() > 0 &&
            SendMessageW(view_, LVM_GETITEMRECT, top, reinterpret_cast<LPARAM>(&first)) != FALSE &&
            in_view.y < first.top)
            return top;
        return list_.size();
    }
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(view_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    // The lower half of a row puts them after it; of a thumbnail, its right half.
    const bool after = thumbnails_ ? in_view.x >= (bounds.left + bounds.right) / 2
                                   : in_view.y >= (bounds.top + bounds.bottom) / 2;
    return static_cast<size_t>(row) + (after ? 1 : 0);
}

void Liste::EndRowDrag(std::optional<POINT> released) {
    dragging_ = false;
    if (GetCapture() == hwnd()) ReleaseCapture();
    if (!released) return;
    const POINT point = *released;
    RECT view_place{};
    GetWindowRect(view_, &view_place);
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&view_place), 2);
    // Let go outside the rows: no move.
    if (!PtInRect(&view_place, point)) return;
    const Selection selection = Selected();
    Refresh(list_.MoveTo(selection, InsertionRow(point)));
}

void Liste::QueueDrop(std::vector<std::wstring> paths, POINT client) {
    drops_.push_back({InsertionRow(client), std::move(paths)});
    PostMessageW(hwnd(), kDropPending, 0, 0);
}

void Liste::InsertDropped() {
    while (!drops_.empty()) {
        PendingDrop drop = std::move(drops_.front());
        drops_.erase(drops_.begin());
        DroppedLines dropped;
        {
            WaitCursor wait;
            dropped = LinesOfDrop(std::move(drop.paths));
        }
        if (!dropped.lines.empty()) {
            const std::vector<std::wstring> texts = FullPaths(dropped.lines);
            Refresh(list_.Insert(std::min(drop.at, list_.size()), texts));
        }
        if (!dropped.refused.empty()) ReportFailure(hwnd(), RefusedReport(dropped.refused, GetACP()));
        if (dropped.skipped.Count() > 0)
            MessageBoxW(hwnd(), SkippedText(dropped.skipped).c_str(), ResourceString(IDS_TITLE).c_str(),
                        MB_OK | MB_ICONWARNING);
    }
}

void Liste::QueueSelectionChanged() {
    if (selection_queued_) return;
    selection_queued_ = PostMessageW(hwnd(), kSelectionChanged, 0, 0) != FALSE;
}

std::optional<std::wstring> Liste::PathOfRow(size_t row) {
    if (row >= list_.size() || list_.StateOf(row).state == LineState::kEmpty) return std::nullopt;
    return list_.Text(row);
}

void Liste::SelectionChanged() {
    selection_queued_ = false;
    if (!pictures_) return;
    // The row with the focus, when it is selected; else the first selected.
    int row = static_cast<int>(SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (row < 0 ||
        (SendMessageW(view_, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) == 0)
        row = static_cast<int>(SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    pictures_->Preview(row < 0 ? std::nullopt : PathOfRow(static_cast<size_t>(row)));
}

void Liste::Thumbnails_Click() {
    thumbnails_ = !thumbnails_;
    SendMessageW(GetDlgItem(hwnd(), IDC_LISTE_THUMBNAILS), BM_SETCHECK,
                 thumbnails_ ? BST_CHECKED : BST_UNCHECKED, 0);
    if (pictures_) pictures_->ForgetShown();
    SendMessageW(view_, LVM_SETVIEW, thumbnails_ ? LV_VIEW_ICON : LV_VIEW_DETAILS, 0);
    SendMessageW(view_, LVM_ARRANGE, LVA_DEFAULT, 0);
    const int focused =
        static_cast<int>(SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (focused >= 0) SendMessageW(view_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(focused), FALSE);
    InvalidateRect(view_, nullptr, TRUE);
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

void Liste::Both_Click() {
    WaitCursor wait;
    list_.RemoveDuplicatesAndMissing(FileFactsOf);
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
    before.resize(
        static_cast<size_t>(GetWindowTextW(hwnd(), before.data(), static_cast<int>(before.size()))));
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

Liste::SaveEnd Liste::Save_Click() {
    SaveSettings settings;
    for (;;) {
        SaveResult result;
        {
            WaitCursor wait;
            result = SaveList(list_file_, list_, settings);
        }
        Refresh(Selected());
        switch (result.outcome) {
            case SaveResult::Outcome::kSaved:
                if (result.appended_kept > 0) {
                    const std::wstring kept =
                        result.appended_kept == 1
                            ? ResourceString(IDS_LIST_APPENDED_KEPT_ONE)
                            : ResourceString(IDS_LIST_APPENDED_KEPT, {std::to_wstring(result.appended_kept)});
                    MessageBoxW(hwnd(), kept.c_str(), ResourceString(IDS_TITLE).c_str(), MB_ICONINFORMATION);
                }
                return SaveEnd::kSaved;
            case SaveResult::Outcome::kFailed:
                if (result.failure) ReportFailure(hwnd(), *result.failure);
                return SaveEnd::kFailed;
            case SaveResult::Outcome::kUnwritable: {
                std::wstring lines = L"\n";
                for (size_t line : result.unwritable)
                    lines += L"\n" + std::to_wstring(line + 1) + L"\u00a0: " + list_.Text(line);
                if (Ask(kUnwritable, {}, lines) != IDOK) return SaveEnd::kKept;
                settings.without_unwritable = true;
                break;
            }
            case SaveResult::Outcome::kChangedOnDisk:
                switch (Ask(kChangedOnDisk, {std::to_wstring(result.lines_on_disk)})) {
                    case IDRETRY:
                        Load();
                        return SaveEnd::kReadAgain;
                    case IDOK:
                        settings.overwrite_changes = true;
                        break;
                    default:
                        return SaveEnd::kKept;
                }
                break;
        }
    }
}

}  // namespace orvane

// The list window's work: the rows the view asks for, the commands on the lines, the check of every line, and
// the save. What the commands compute is SlideshowList's (core/list/slideshow_list.hpp); the file half is
// win/files/list_store.
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <future>
#include <optional>
#include <system_error>

#include "core/list/slideshow_list.hpp"
#include "res/resource.h"
#include "win/base/busy_loop.hpp"
#include "win/base/wait_cursor.hpp"
#include "win/explorer/dropped_lines.hpp"
#include "win/files/list_store.hpp"
#include "win/liste/liste.hpp"
#include "win/liste/liste_pictures.hpp"
#include "win/liste/liste_questions.hpp"
#include "win/liste/picture.hpp"

namespace orvane {

void Liste::Load(bool opening) {
    // What was handed over is in the file read.
    handed_over_bytes_.clear();
    handed_over_pending_ = false;
    LoadResult loaded = LoadList(list_file_);
    if (loaded.failure) ReportFailure(hwnd(), *loaded.failure);
    list_ = std::move(loaded.list);
    read_only_ = loaded.read_only;
    if (opening) {
        // The caption counts every line (Refresh): other threads count them while this one asks the file
        // system for the long paths. Both only read the list.
        std::future<LineCounts> counted;
        try {
            counted = std::async(std::launch::async, [this] { return list_.Counts(); });
        } catch (const std::system_error&) {
            // Counted by Refresh, then.
        }
        KnowFirstLongPaths();
        if (counted.valid()) counted.get();
    }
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
        if (!said_.empty()) note += L"\n" + said_;
        return note;
    }
    std::wstring note;
    const auto add = [&note](const std::wstring& text) { note += (note.empty() ? L"" : L"\n") + text; };
    if (!encoding.empty()) add(ResourceString(IDS_LIST_UNICODE_NOTE, {encoding}));
    if (list_.line_ends_repaired()) add(ResourceString(IDS_LIST_ENDS_REPAIRED_NOTE));
    if (!said_.empty()) add(said_);
    return note;
}

namespace {

std::wstring LinesText(size_t count) {
    return ResourceString(count <= 1 ? IDS_LISTE_LINES_ONE : IDS_LISTE_LINES_MANY, {std::to_wstring(count)});
}

std::wstring RemovedText(size_t count) {
    return count == 0 ? ResourceString(IDS_LISTE_REMOVED_NONE)
                      : ResourceString(IDS_LISTE_REMOVED_SOME, {LinesText(count)});
}

}  // namespace

Selection Liste::Selected() const {
    Selection selection;
    int index = -1;
    // Starting from -1, each search goes on after the row last found and ends with -1. The rows
    // therefore come out in ascending order, and front() is the topmost one.
    while ((index = static_cast<int>(
                SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(index), LVNI_SELECTED))) >= 0)
        selection.push_back(static_cast<size_t>(index));
    return selection;
}

void Liste::Refresh(const Selection& selection, std::wstring said) {
    said_ = std::move(said);
    const size_t count = list_.size();
    SendMessageW(view_, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOSCROLL);
    const LineCounts counts = list_.Counts();
    const UINT caption = counts.images == 0   ? IDS_LISTE_CAPTION_NONE
                         : counts.images == 1 ? IDS_LISTE_CAPTION_ONE
                                              : IDS_LISTE_CAPTION_MANY;
    std::wstring title = ResourceString(caption, {std::to_wstring(counts.images)});
    if (counts.others == 1) title = ResourceString(IDS_LISTE_CAPTION_OTHER_ONE, {title});
    if (counts.others > 1)
        title = ResourceString(IDS_LISTE_CAPTION_OTHERS, {title, std::to_wstring(counts.others)});
    SetWindowTextW(hwnd(), title.c_str());

    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Asked of every row, the view (Wine's) walks them all: a view with no row selected or focused, as it
    // opens, has nothing to clear.
    if (SendMessageW(view_, LVM_GETSELECTEDCOUNT, 0, 0) != 0 ||
        SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) != -1)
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
    // The row under the pointer may hold another line now: its tip is asked again.
    tip_row_.reset();
    if (tip_ != nullptr) SendMessageW(tip_, TTM_POP, 0, 0);
    InvalidateRect(view_, nullptr, FALSE);
    // The selected row may hold another line now.
    QueueSelectionChanged();
}

namespace {

// Whether the file system has a say in the state: the line names a file, as far as its text tells.
bool NamesAFile(LineState state) {
    return state == LineState::kOk || state == LineState::kDuplicateOf || state == LineState::kMissing ||
           state == LineState::kHandedOver;
}

}  // namespace

void Liste::WantState(size_t row) {
    if (asking_states_ || !pictures_ || row >= list_.size() || !NamesAFile(list_.StateOf(row).state)) return;
    // Drawn, not read by another program or a screen reader: only the rows on screen are asked about.
    if (!RowShown(row)) return;
    states_.Want(row, list_.Text(row));
    if (!states_queued_) states_queued_ = PostMessageW(hwnd(), kStatesWanted, 0, 0) != FALSE;
}

bool Liste::RowShown(size_t row) const {
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    RECT client{};
    RECT common{};
    GetClientRect(view_, &client);
    return row < list_.size() &&
           SendMessageW(view_, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds)) != FALSE &&
           IntersectRect(&common, &bounds, &client) != FALSE;
}

void Liste::AskStates() {
    states_queued_ = false;
    if (!pictures_) return;
    std::vector<FactsAsk> asks;
    asking_states_ = true;
    // The rows asked before and still shown stay asked, so that the answers on their way reach them.
    std::vector<StateQuestions::Question> batch = states_.Ask([this](size_t row) { return RowShown(row); });
    asking_states_ = false;
    for (const auto& [row, path, fresh] : batch) {
        // The stamp only where the list knows what the file system said of this line: a line the list has
        // forgotten (read again, saved) is told again whatever the file's stamp.
        const auto stamp = state_stamps_.find(path);
        const bool known = stamp != state_stamps_.end() && list_.StateOf(row).file_checked;
        const bool long_name = MayHoldShortName(path) && !long_paths_.contains(path);
        asks.push_back(
            {path, known ? std::optional<FileStamp>(stamp->second) : std::nullopt, long_name, fresh});
    }
    pictures_->AskFacts(std::move(asks));
}

bool Liste::TakeStates() {
    if (!pictures_) return false;
    // Nothing may change the list while a walk has it: what the worker found waits in it.
    if (Checking()) return false;
    std::vector<FactsResult> found = pictures_->TakeFacts();
    bool changed = false;
    bool renamed = false;
    for (const FactsResult& result : found) {
        if (result.long_path && result.long_path->empty()) {
            // No file there now: asked again when drawn, so a file made meanwhile gets its name.
            if (const auto kept = long_paths_.find(result.path); kept != long_paths_.end()) {
                renamed |= !kept->second.empty();
                long_paths_.erase(kept);
            }
        } else if (result.long_path) {
            // Kept whatever the rows are now: another row may hold the same line.
            std::wstring spelt = *result.long_path == result.path ? std::wstring() : *result.long_path;
            auto [kept, added] = long_paths_.try_emplace(result.path, spelt);
            if (added ? !spelt.empty() : kept->second != spelt) renamed = true;
            kept->second = std::move(spelt);
        }
        bool told = false;
        for (const size_t row : states_.Answer(result.path)) {
            if (row >= list_.size() || list_.Text(row) != result.path) continue;
            const bool news = list_.Tell(row, result.facts);
            changed |= news;
            // Found while a check walked the list, and not what the check found: one of the two is older, so
            // the row is asked again.
            told |= !walk_ending_ || !news;
        }
        // A stamp kept for a row not told would keep it from ever being told.
        if (told) state_stamps_.insert_or_assign(result.path, result.stamp);
    }
    // The pane says the selected row's path too.
    if (renamed) QueueSelectionChanged();
    return changed || renamed;
}

void Liste::TakeHandedOver() {
    // A box of this window, a check or a drag of rows has the list: the rows come once it is done.
    if (Checking() || dragging_ || IsWindowEnabled(hwnd()) == FALSE) {
        handed_over_pending_ = true;
        return;
    }
    handed_over_pending_ = false;
    LoadResult now = LoadList(list_file_);
    if (now.failure) {
        // Held by another writer, say: tried again with the next look at the rows.
        handed_over_pending_ = true;
        return;
    }
    const std::string bytes = std::exchange(handed_over_bytes_, {});
    const std::optional<std::string_view> appended = AppendedSince(list_.file_bytes(), now.list.file_bytes());
    if (appended && appended->empty()) return;  // a save took them in already
    if (appended) {
        const std::string whole = now.list.file_bytes();
        const size_t from = whole.size() - appended->size();
        list_.KeepHandedOver(whole, std::string_view(whole).substr(from));
    } else {
        // Changed on disk in another way, which the save asks about: the lines are rows all the same, so that
        // writing over the file keeps them as reading it again does.
        SlideshowList handed = ReadList(bytes, AnsiDecoderFor());
        std::vector<std::wstring> texts;
        for (size_t i = 0; i < handed.size(); ++i)
            if (handed.StateOf(i).state != LineState::kEmpty) texts.push_back(handed.Text(i));
        list_.AddHandedOver(texts);
    }
    Refresh(Selected());
}

std::wstring Liste::StateText(size_t line) {
    // duplicate_of counts from 0 and the number column from 1, so a value of 4 is shown as 5.
    const LineCheck check = list_.StateOf(line);
    const unsigned id = LineStateTextId(check.state);
    // A line the player can take may still hold no picture it can show: what its decode found.
    if (id == 0) return pictures_ ? pictures_->StateText(list_.Text(line)) : std::wstring();
    return ResourceString(id, {std::to_wstring(check.duplicate_of + 1)});
}

std::wstring Liste::ShownPath(size_t line) const {
    std::wstring text = list_.Text(line);
    if (!MayHoldShortName(text)) return text;
    const auto found = long_paths_.find(text);
    return found == long_paths_.end() || found->second.empty() ? text : found->second;
}

void Liste::KnowFirstLongPaths() {
    const auto top = static_cast<size_t>(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0));
    // The rows of a page, and the view's size may not be final yet: a few more.
    const auto page =
        static_cast<size_t>(std::max<LRESULT>(0, SendMessageW(view_, LVM_GETCOUNTPERPAGE, 0, 0)));
    const size_t end = std::min(list_.size(), top + page + 8);
    for (size_t line = top; line < end; ++line) {
        std::wstring text = list_.Text(line);
        if (!MayHoldShortName(text) || long_paths_.contains(text)) continue;
        std::wstring spelt = LongPathOf(text);
        if (spelt.empty()) continue;  // no file there: asked again when drawn
        if (spelt == text) spelt.clear();
        long_paths_.emplace(std::move(text), std::move(spelt));
    }
}

namespace {

// Beside the names the oleacc subclass gives the view.
constexpr UINT_PTR kTipSubclass = 0x7105;

}  // namespace

void Liste::CreateTip() {
    // The list-view's own info tips are not had everywhere (Wine's view adds no tool to its tooltip): the
    // window keeps one tooltip of its own over the rows.
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(), nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    if (tip_ == nullptr) return;  // no tip: the pane still says the selected row's path
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(view_);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SetWindowSubclass(view_, ViewSubclass, kTipSubclass, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Liste::ViewSubclass(HWND view, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                     DWORD_PTR self) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            reinterpret_cast<Liste*>(self)->PointerOverView(message, wparam, lparam);
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(view, ViewSubclass, id);
            break;
    }
    return DefSubclassProc(view, message, wparam, lparam);
}

void Liste::PointerOverView(UINT message, WPARAM wparam, LPARAM lparam) {
    if (tip_ == nullptr) return;
    if (message == WM_MOUSEMOVE) {
        LVHITTESTINFO hit{};
        hit.pt = POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        const int row = static_cast<int>(SendMessageW(view_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        const std::optional<size_t> now =
            row >= 0 && static_cast<size_t>(row) < list_.size() ? std::optional<size_t>(row) : std::nullopt;
        // Onto another row: the tip of the last one goes, and the new one's comes after the usual wait.
        if (now != tip_row_) {
            tip_row_ = now;
            SendMessageW(tip_, TTM_POP, 0, 0);
        }
    }
    MSG relayed{view_, message, wparam, lparam, static_cast<DWORD>(GetMessageTime()), {}};
    SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void Liste::OnTipText(NMTTDISPINFOW& info) {
    // Empty off the rows, which shows no tip.
    tip_text_ = tip_row_ && *tip_row_ < list_.size() ? ShownPath(*tip_row_) : std::wstring();
    info.lpszText = tip_text_.data();
    info.hinst = nullptr;
}

void Liste::DrawNumber(const NMLVCUSTOMDRAW& draw) const {
    const auto row = static_cast<WPARAM>(draw.nmcd.dwItemSpec);
    RECT cell{LVIR_BOUNDS, 0, 0, 0};
    if (SendMessageW(view_, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&cell)) == FALSE) return;
    cell.right = cell.left + static_cast<LONG>(SendMessageW(view_, LVM_GETCOLUMNWIDTH, 0, 0));
    // The colours the view gives the rest of the row: the selection's, brighter where the rows have the
    // focus, or the rows' own.
    const bool selected = (SendMessageW(view_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const bool focused = GetFocus() == view_;
    COLORREF back = static_cast<COLORREF>(SendMessageW(view_, LVM_GETTEXTBKCOLOR, 0, 0));
    COLORREF ink = static_cast<COLORREF>(SendMessageW(view_, LVM_GETTEXTCOLOR, 0, 0));
    if (back == CLR_NONE || back == CLR_DEFAULT) back = GetSysColor(COLOR_WINDOW);
    if (ink == CLR_DEFAULT) ink = GetSysColor(COLOR_WINDOWTEXT);
    if (selected) {
        back = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        ink = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    }
    HDC dc = draw.nmcd.hdc;
    const int saved = SaveDC(dc);
    SetDCBrushColor(dc, back);
    FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(view_, WM_GETFONT, 0, 0)));
    SetTextColor(dc, ink);
    SetBkMode(dc, TRANSPARENT);
    // The room the view keeps on either side of a cell's text.
    InflateRect(&cell, -MulDiv(6, dpi_, 96), 0);
    const std::wstring number = std::to_wstring(row + 1);
    DrawTextW(dc, number.c_str(), static_cast<int>(number.size()), &cell,
              DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    RestoreDC(dc, saved);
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
            if (thumbnails_) {
                // The icon view asks for no other column: the long name is asked for here.
                WantState(line);
                cell_ = ResourceString(IDS_LISTE_THUMBNAIL_LABEL,
                                       {std::to_wstring(line + 1), FileNameOf(ShownPath(line))});
            } else {
                cell_ = std::to_wstring(line + 1);
            }
            break;
        case 1:
            WantState(line);
            cell_ = FileNameOf(ShownPath(line));
            break;
        case 2:
            cell_ = FolderOf(ShownPath(line));
            break;
        default:
            // Asked again each time it is drawn, on the worker: the file may have been made or deleted since.
            WantState(line);
            cell_ = StateText(line);
            if (!thumbnails_ && !cell_.empty()) {
                // The view's own measure of the text, and the room it keeps on either side of a cell's text.
                const int width = static_cast<int>(SendMessageW(view_, LVM_GETSTRINGWIDTHW, 0,
                                                                reinterpret_cast<LPARAM>(cell_.c_str()))) +
                                  MulDiv(14, dpi_, 96);
                if (width > state_width_) {
                    state_width_ = width;
                    // Not while the view asks for its text: once it is done.
                    PostMessageW(hwnd(), kColumnsWanted, 0, 0);
                }
            }
            break;
    }
    if ((item.mask & LVIF_TEXT) != 0) item.pszText = cell_.data();
}

void Liste::BeginRowDrag() {
    if (Checking() || Selected().empty()) return;
    if (tip_ != nullptr) SendMessageW(tip_, TTM_POP, 0, 0);
    dragging_ = true;
    SetCapture(hwnd());
    SetTimer(hwnd(), kDragScrollTimer, 60, nullptr);
}

void Liste::ShowInsertion(std::optional<size_t> row) {
    if (row == insertion_) return;
    insertion_ = row;
    InvalidateRect(view_, nullptr, FALSE);
}

void Liste::DrawInsertionLine(HDC dc) const {
    if (!dragging_ || !insertion_ || list_.size() == 0) return;
    const bool past = *insertion_ >= list_.size();
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    if (SendMessageW(view_, LVM_GETITEMRECT, past ? list_.size() - 1 : *insertion_,
                     reinterpret_cast<LPARAM>(&bounds)) == FALSE)
        return;
    const int thickness = std::max(2, MulDiv(2, dpi_, 96));
    RECT line{};
    if (thumbnails_) {
        // Drawn by the window, as the rows' line is: the list-view's own insertion mark is not had everywhere
        // (Wine's shows none). Up the left of the thumbnail the rows go before, or the right of the last.
        const int x = past ? bounds.right : bounds.left;
        line = RECT{x - thickness / 2, bounds.top, x - thickness / 2 + thickness, bounds.bottom};
    } else {
        // Along the top of the row the rows go before, or the bottom of the last.
        RECT client{};
        GetClientRect(view_, &client);
        const int y = past ? bounds.bottom : bounds.top;
        line = RECT{client.left, y - thickness / 2, client.right, y - thickness / 2 + thickness};
    }
    FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWTEXT));
}

void Liste::DragScroll() {
    if (!dragging_ || list_.size() == 0) return;
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(view_, &pointer);
    RECT client{};
    GetClientRect(view_, &client);
    const auto top = static_cast<size_t>(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0));
    RECT first{LVIR_BOUNDS, 0, 0, 0};
    if (SendMessageW(view_, LVM_GETITEMRECT, top, reinterpret_cast<LPARAM>(&first)) == FALSE) return;
    // The rows begin below the header: the edge is the first row's top, not the view's.
    const int row_height = std::max(1, static_cast<int>(first.bottom - first.top));
    const int upper = thumbnails_ ? client.top : std::max<int>(client.top, first.top);
    int by = 0;
    if (pointer.y < upper + row_height / 2) by = -row_height;
    if (pointer.y >= client.bottom - row_height / 2) by = row_height;
    if (by == 0) return;
    SendMessageW(view_, LVM_SCROLL, 0, by);
    POINT in_window = pointer;
    MapWindowPoints(view_, hwnd(), &in_window, 1);
    insertion_.reset();
    ShowInsertion(InsertionRow(in_window));
}

// Finds the row under the point, then decides between before and after it. For a row 4 that spans
// 80 to 100, a y of 89 gives 4 and a y of 90 gives 5. The result runs from 0 to size(), both
// included.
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
        // Above the first visible row the answer is that row, not row 0, so in a scrolled list the
        // lines go in where the user is looking. Any other miss gives the end of the list.
        if (list_.size() > 0 &&
            SendMessageW(view_, LVM_GETITEMRECT, top, reinterpret_cast<LPARAM>(&first)) != FALSE &&
            in_view.y < first.top)
            return top;
        return list_.size();
    }
    // LVM_GETITEMRECT reads which rectangle is wanted from the left member, hence LVIR_BOUNDS in a
    // rectangle that is about to be filled.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(view_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    // The lower half of a row puts them after it; of a thumbnail, its right half.
    const bool after = thumbnails_ ? in_view.x >= (bounds.left + bounds.right) / 2
                                   : in_view.y >= (bounds.top + bounds.bottom) / 2;
    return static_cast<size_t>(row) + (after ? 1 : 0);
}

void Liste::EndRowDrag(std::optional<POINT> released) {
    dragging_ = false;
    KillTimer(hwnd(), kDragScrollTimer);
    ShowInsertion(std::nullopt);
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
    // The row is fixed now, while the view still shows what the pointer was over; by the time the
    // message is handled the view may have scrolled.
    drops_.push_back({InsertionRow(client), std::move(paths)});
    PostMessageW(hwnd(), kDropPending, 0, 0);
}

// What passes while the list window walks its list (a check, a drop read): nothing that could change the list
// may run meanwhile. Input waits for nothing, since the work is short and a key is not typed ahead; a drop or
// a command is posted again once the work is over; the close box, Alt+F4 or a close posted stop it, then the
// close is asked.
WhileBusy DuringListWork(const MSG& message, HWND window, UINT drop_pending) {
    const bool ours = message.hwnd == window || IsChild(window, message.hwnd) != FALSE;
    if (!ours) return WhileBusy::kDispatch;
    const UINT kind = message.message;
    if (kind == WM_KEYDOWN && message.wParam == VK_ESCAPE) return WhileBusy::kStop;
    if (kind == WM_SYSKEYDOWN && message.wParam == VK_F4) return WhileBusy::kClose;
    if ((kind == WM_NCLBUTTONDOWN || kind == WM_NCLBUTTONDBLCLK) && message.wParam == HTCLOSE)
        return WhileBusy::kClose;
    if (kind == WM_CLOSE) return WhileBusy::kClose;
    if (kind == WM_DROPFILES || kind == WM_COMMAND || kind == WM_SYSCOMMAND || kind == drop_pending)
        return WhileBusy::kHold;
    // A click on the caption's buttons, its menu or its edges would start a loop of the system's own.
    if ((kind >= WM_KEYFIRST && kind <= WM_KEYLAST) || (kind >= WM_MOUSEFIRST && kind <= WM_MOUSELAST) ||
        (kind >= WM_NCLBUTTONDOWN && kind <= WM_NCMBUTTONDBLCLK) ||
        (kind >= WM_NCXBUTTONDOWN && kind <= WM_NCXBUTTONDBLCLK))
        return WhileBusy::kDrop;
    return WhileBusy::kDispatch;
}

void Liste::InsertDropped() {
    while (!drops_.empty() && !done_) {
        PendingDrop drop = std::move(drops_.front());
        drops_.erase(drops_.begin());
        // Read as the main window reads a batch: its folders whole, with progress and Esc, nothing inserted
        // before the end, since a folder read in part is no line of the drop's order yet.
        check_ = CheckState::kRunning;
        std::optional<BusyLoop> loop;
        loop.emplace(BusyPolicy{
            0, 0, [this](const MSG& message) { return DuringListWork(message, hwnd(), kDropPending); }});
        const DWORD start = GetTickCount();
        DWORD last = start;
        bool shown = false;
        const auto going_on = [&](size_t lines) {
            const DWORD now = GetTickCount();
            if (now - last < kWalkBreathMs) return check_ == CheckState::kRunning;
            last = now;
            // A quick drop looks as it always did.
            if (now - start >= kDropProgressDelayMs) {
                if (!shown) ShowProgress(true);
                shown = true;
                SetWindowTextW(hwnd(), ResourceString(IDS_BATCH_READING, {std::to_wstring(lines)}).c_str());
            }
            Breathe(*loop);
            return check_ == CheckState::kRunning;
        };
        DroppedLines dropped;
        if (drop.subfolders && drop.paths.size() == 1) {
            // The walk down is part of the read: its progress and Esc are the read's.
            std::optional<std::vector<std::wstring>> tree = FolderTree(
                std::move(drop.paths.front()), SubfoldersToAdd, [&](size_t) { return going_on(0); });
            if (tree) {
                dropped = LinesOfDrop(std::move(*tree), going_on, drop.order);
            } else {
                dropped.stopped = true;
            }
        } else {
            dropped = LinesOfDrop(std::move(drop.paths), going_on, drop.order);
        }
        if (shown) ShowProgress(false);
        const bool close = check_ == CheckState::kClosing;
        check_ = CheckState::kIdle;
        if (dropped.stopped) {
            Refresh(Selected(), ResourceString(IDS_LISTE_DROP_STOPPED));
        } else {
            if (!dropped.lines.empty()) {
                const std::vector<std::wstring> texts = FullPaths(dropped.lines);
                Refresh(list_.Insert(std::min(drop.at, list_.size()), texts));
            } else if (shown) {
                Refresh(Selected());
            }
        }
        if (EndWalk(loop, close)) return;
        if (dropped.stopped) continue;
        if (!dropped.refused.empty()) ReportFailure(hwnd(), RefusedReport(dropped.refused, GetACP()));
        if (dropped.skipped.Count() > 0)
            MessageBoxW(hwnd(), SkippedText(dropped.skipped).c_str(), ResourceString(IDS_TITLE).c_str(),
                        MB_OK | MB_ICONWARNING);
    }
}

void Liste::QueueSelectionChanged() {
    if (selection_queued_) return;
    // The flag goes up only if the message was really posted. Were it set after a failed post, no
    // later change would ever be queued and the preview would stay as it is.
    selection_queued_ = PostMessageW(hwnd(), kSelectionChanged, 0, 0) != FALSE;
}

// Serves both the preview and the callback given to ListePictures, either of which may name a row
// that no longer exists; such a row, like an empty line, has no path.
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
    if (row < 0) {
        pictures_->Preview(std::nullopt);
        return;
    }
    // A line that names no file the player shows: the pane says what its row says, rather than what a decode
    // of it would find.
    const auto line = static_cast<size_t>(row);
    if (line < list_.size() && !NamesAFile(list_.StateOf(line).state)) {
        pictures_->Preview(list_.Text(line), ShownPath(line), StateText(line));
        return;
    }
    const std::optional<std::wstring> path = PathOfRow(line);
    pictures_->Preview(path, path ? ShownPath(line) : std::wstring());
}

void Liste::Thumbnails_Click() {
    thumbnails_ = !thumbnails_;
    SendMessageW(GetDlgItem(hwnd(), IDC_LISTE_THUMBNAILS), BM_SETCHECK,
                 thumbnails_ ? BST_CHECKED : BST_UNCHECKED, 0);
    if (pictures_) pictures_->ForgetShown();
    SendMessageW(view_, LVM_SETVIEW, thumbnails_ ? LV_VIEW_ICON : LV_VIEW_DETAILS, 0);
    SendMessageW(view_, LVM_ARRANGE, LVA_DEFAULT, 0);
    // The count given again, so the view measures its scroll range by the new view's items.
    SendMessageW(view_, LVM_SETITEMCOUNT, static_cast<WPARAM>(list_.size()), LVSICF_NOSCROLL);
    const int focused =
        static_cast<int>(SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (focused >= 0) SendMessageW(view_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(focused), FALSE);
    InvalidateRect(view_, nullptr, TRUE);
}

// The view selects the rows MoveUp returns, not the ones selected before, so the next press works
// from where that move left off.
void Liste::Up_Click() {
    Refresh(list_.MoveUp(Selected()));
}

void Liste::Down_Click() {
    Refresh(list_.MoveDown(Selected()));
}

void Liste::Remove_Click() {
    Selection removed = Selected();
    if (removed.empty()) return;
    Refresh(list_.Remove(removed), RemovedText(removed.size()));
}

void Liste::Duplicates_Click() {
    const size_t removed = list_.RemoveDuplicates();
    const UINT said = removed == 0   ? IDS_LISTE_DUPLICATES_NONE
                      : removed == 1 ? IDS_LISTE_DUPLICATES_ONE
                                     : IDS_LISTE_DUPLICATES_MANY;
    Refresh({}, ResourceString(said, {std::to_wstring(removed)}));
}

void Liste::Missing_Click() {
    WaitCursor wait;
    const size_t removed = list_.RemoveMissing(FileFactsOf);
    Refresh({}, RemovedText(removed));
}

void Liste::Both_Click() {
    WaitCursor wait;
    const size_t removed = list_.RemoveDuplicatesAndMissing(FileFactsOf);
    Refresh({}, RemovedText(removed));
}

void Liste::NotShown_Click() {
    const size_t removed = list_.RemoveNotShown();
    Refresh({}, RemovedText(removed));
}

void Liste::Undo_Click() {
    // Ctrl+Z arrives here even while the Undo button is disabled.
    if (!list_.CanUndo()) return;
    Refresh(list_.Undo());
}

void Liste::Breathe(BusyLoop& loop) {
    loop.Take();
    if (loop.CloseAsked()) StopCheck(true);
    if (loop.StopAsked() || loop.QuitTaken()) StopCheck(false);
}

bool Liste::EndWalk(std::optional<BusyLoop>& loop, bool close) {
    std::vector<MSG> held = std::exchange(held_, {});
    for (const MSG& message : loop->TakeHeld()) held.push_back(message);
    loop.reset();
    if (close) {
        OnClose();
        if (done_) {
            // The window goes: what was dropped on it goes with it, as a close stops a drop.
            for (const MSG& message : held)
                if (message.message == WM_DROPFILES) FinishDrop(reinterpret_cast<HDROP>(message.wParam));
            drops_.clear();
            return true;
        }
    }
    for (const MSG& message : held)
        PostMessageW(message.hwnd, message.message, message.wParam, message.lParam);
    if (!drops_.empty()) PostMessageW(hwnd(), kDropPending, 0, 0);
    if (handed_over_pending_) PostMessageW(hwnd(), kHandedOverMessage, 0, 0);
    walk_ending_ = true;
    TakeFound();
    walk_ending_ = false;
    return false;
}

void Liste::ShowProgress(bool marquee) {
    const LONG_PTR style = GetWindowLongPtrW(progress_, GWL_STYLE);
    SetWindowLongPtrW(progress_, GWL_STYLE, marquee ? style | PBS_MARQUEE : style & ~LONG_PTR{PBS_MARQUEE});
    SendMessageW(progress_, PBM_SETMARQUEE, marquee ? TRUE : FALSE, 0);
    ShowWindow(progress_, marquee ? SW_SHOW : SW_HIDE);
    LayOut();
}

void Liste::StopCheck(bool then_close) {
    if (!Checking()) return;
    check_ = then_close ? CheckState::kClosing
                        : (check_ == CheckState::kClosing ? CheckState::kClosing : CheckState::kStopping);
}

void Liste::Check_Click() {
    if (Checking()) return;
    check_ = CheckState::kRunning;
    ShowWindow(progress_, SW_SHOW);
    LayOut();
    SendMessageW(progress_, PBM_SETRANGE32, 0, 1000);
    SendMessageW(progress_, PBM_SETPOS, 0, 0);
    SetWindowTextW(hwnd(), ResourceString(IDS_LISTE_CHECKING).c_str());
    DWORD last = GetTickCount();
    size_t checked = 0;
    // For the check's whole life: a quit taken is posted again once it is over.
    std::optional<BusyLoop> loop;
    loop.emplace(BusyPolicy{
        0, 0, [this](const MSG& message) { return DuringListWork(message, hwnd(), kDropPending); }});
    const bool whole = list_.CheckAllFiles(FileFactsOf, [&](size_t done, size_t total) {
        checked = done;
        if (GetTickCount() - last < kWalkBreathMs) return check_ == CheckState::kRunning;
        last = GetTickCount();
        SendMessageW(progress_, PBM_SETPOS, total == 0 ? 0 : static_cast<WPARAM>(done * 1000 / total), 0);
        Breathe(*loop);
        return check_ == CheckState::kRunning;
    });
    ShowWindow(progress_, SW_HIDE);
    LayOut();
    const bool close = check_ == CheckState::kClosing;
    check_ = CheckState::kIdle;
    std::wstring said;
    if (whole) {
        size_t missing = 0;
        for (size_t i = 0; i < list_.size(); ++i) missing += list_.StateOf(i).state == LineState::kMissing;
        const UINT id = missing == 0   ? IDS_LISTE_CHECKED_NONE
                        : missing == 1 ? IDS_LISTE_CHECKED_ONE
                                       : IDS_LISTE_CHECKED_MANY;
        said = ResourceString(id, {LinesText(list_.size()), std::to_wstring(missing)});
    } else {
        said = ResourceString(IDS_LISTE_CHECK_STOPPED, {std::to_wstring(checked), LinesText(list_.size())});
    }
    Refresh(Selected(), said);
    static_cast<void>(EndWalk(loop, close));
}

Liste::SaveEnd Liste::Save_Click() {
    SaveSettings settings;
    for (;;) {
        // Lines handed over while a question of this save was open are rows before the list is written: an
        // overwrite keeps them.
        if (handed_over_pending_) TakeHandedOver();
        SaveResult result;
        {
            WaitCursor wait;
            result = SaveList(list_file_, list_, settings);
        }
        // A save that wrote says so in the same refresh: the note is not hidden and shown again in between.
        if (result.outcome != SaveResult::Outcome::kSaved) Refresh(Selected());
        switch (result.outcome) {
            case SaveResult::Outcome::kSaved: {
                std::wstring said = ResourceString(IDS_LISTE_SAVED_LINES, {LinesText(list_.size())});
                if (result.appended_kept == 1) said += L" " + ResourceString(IDS_LIST_APPENDED_KEPT_ONE);
                if (result.appended_kept > 1)
                    said += L" " +
                            ResourceString(IDS_LIST_APPENDED_KEPT, {std::to_wstring(result.appended_kept)});
                Refresh(Selected(), said);
                return SaveEnd::kSaved;
            }
            case SaveResult::Outcome::kFailed:
                if (result.failure) ReportFailure(hwnd(), *result.failure);
                return SaveEnd::kFailed;
            case SaveResult::Outcome::kUnwritable: {
                std::wstring lines = L"\n";
                for (size_t line : result.unwritable)
                    lines += L"\n" + std::to_wstring(line + 1) + L"\u00a0: " + list_.Text(line);
                if (Ask(result.unwritable.size() == 1 ? kUnwritableOne : kUnwritable, {}, lines) != IDOK)
                    return SaveEnd::kKept;
                settings.without_unwritable = true;
                break;
            }
            case SaveResult::Outcome::kChangedOnDisk:
                const size_t lost = result.lines_on_disk;
                const UINT id = lost == 0   ? IDS_LISTE_LOSE_NONE
                                : lost == 1 ? IDS_LISTE_LOSE_ONE
                                            : IDS_LISTE_LOSE_MANY;
                switch (Ask(kChangedOnDisk, {ResourceString(id, {std::to_wstring(lost)})})) {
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

// Liste: building the window "Liste du diaporama", its modal loop, and dispatching its commands and keys.
#include "win/liste/liste.hpp"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "core/window/liste_layout.hpp"
#include "core/window/spoken.hpp"
#include "core/window/twips.hpp"
#include "res/resource.h"
#include "win/base/child_control.hpp"
#include "win/controls/accessible.hpp"
#include "win/controls/common_dialog.hpp"
#include "win/liste/liste_open.hpp"
#include "win/liste/liste_pictures.hpp"
#include "win/liste/liste_questions.hpp"

namespace orvane {

namespace {

// Builds the list window and runs it as a modal loop over its owner. RunModal creates the window
// and its controls, loads the list, then pumps messages until done_ is set by OnClose or by
// WM_DESTROY. Shortcuts and button clicks both end as WM_COMMAND in Handle, so OnCommand serves
// them alike, while drops and selection changes come back to Handle as posted messages. Order
// counts here: the DPI and the font come before the controls, the buttons before the key table
// read from their captions, and the controls before Load, whose Refresh writes to them.
constexpr wchar_t kListeClass[] = L"OrvaneListe";

// The shortcuts that no button's access key gives: Alt+Up and Alt+Down move, Del removes, Ctrl+Z undoes. And
// every button's access key, read from its caption, so that one table answers every key of the window before
// the dialog manager or the focused list-view sees it, and a change of wording moves the key with it.
HACCEL MakeKeys(const std::vector<HWND>& buttons) {
    std::vector<ACCEL> keys = {
        {FALT | FVIRTKEY, VK_UP, IDC_LISTE_UP},           {FALT | FVIRTKEY, VK_DOWN, IDC_LISTE_DOWN},
        {FVIRTKEY, VK_DELETE, IDC_LISTE_REMOVE},          {FCONTROL | FVIRTKEY, 'Z', IDC_LISTE_UNDO},
        {FCONTROL | FVIRTKEY, 'A', IDC_LISTE_SELECT_ALL},
    };
    for (HWND button : buttons) {
        wchar_t text[128] = L"";
        GetWindowTextW(button, text, static_cast<int>(std::size(text)));
        const wchar_t letter = AccessKeyOf(text);
        if (letter == 0) continue;
        const SHORT key = VkKeyScanW(letter);
        if (key == -1) continue;
        keys.push_back(
            {FALT | FVIRTKEY, static_cast<WORD>(LOBYTE(key)), static_cast<WORD>(GetDlgCtrlID(button))});
    }
    return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

// The index of a column here is the iSubItem that OnGetDispInfo switches on: 0 the number, 1 the
// name, 2 the folder, 3 the state. A column added or moved needs the same change there and in
// kColumnWidths, which is read with the same index.
constexpr UINT kColumns[] = {IDS_LISTE_COL_NUMBER, IDS_LISTE_COL_NAME, IDS_LISTE_COL_FOLDER,
                             IDS_LISTE_COL_STATE};
// At 96 DPI; the four fit beside the preview pane in the window as it opens.
constexpr int kColumnWidths[] = {44, 140, 130, 140};

// The system's message font, as dialogs use it, at the given DPI.
HFONT MessageFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // On failure the caller gets null: RunModal then goes on without a font of its own, and
    // OnDpiChanged keeps the font it already has.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, 96);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

struct Search {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindListe(HWND window, LPARAM lparam) {
    auto& search = *reinterpret_cast<Search*>(lparam);
    wchar_t name[64] = L"";
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    if (wcscmp(name, kListeClass) != 0 || GetWindow(window, GW_OWNER) != search.owner) return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

void OpenListe(HWND owner, const std::wstring& list_file, CommonDialog* pictures) {
    Liste liste(list_file, pictures);
    liste.RunModal(owner);
}

HWND ListeOver(HWND owner) {
    Search search{owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindListe, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void ListeHandedOver(HWND owner, std::string bytes) {
    // Sent, so that the bytes are the window's before this returns; taken in once it is free (a post).
    if (HWND liste = ListeOver(owner))
        SendMessageW(liste, Liste::kHandedOverMessage, 0, reinterpret_cast<LPARAM>(&bytes));
}

Liste::Liste(std::wstring list_file, CommonDialog* pictures)
    : list_file_(std::move(list_file)), pictures_dialog_(pictures) {
    if (pictures_dialog_ == nullptr) {
        own_dialog_ = std::make_unique<CommonDialog>();
        pictures_dialog_ = own_dialog_.get();
    }
}

// RunModal has destroyed the window on every way out before this runs, so no control still draws
// with font_ when it is deleted.
Liste::~Liste() {
    // The worker's thread ends before the window's font and images go.
    pictures_.reset();
    if (thumbnail_room_ != nullptr) ImageList_Destroy(thumbnail_room_);
    if (font_ != nullptr) DeleteObject(font_);
}

void Liste::RunModal(HWND owner) {
    WNDCLASSEXW window_class{};
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.hIcon = static_cast<HICON>(LoadImageW(window_class.hInstance, MAKEINTRESOURCEW(IDI_ORVANE),
                                                       IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR | LR_SHARED));
    window_class.lpszClassName = kListeClass;
    std::optional<Failure> failure = Register(window_class);
    bool maximized = false;
    bool thumbnails = false;
    if (!failure) {
        HDC screen = GetDC(nullptr);
        dpi_ = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
        if (screen != nullptr) ReleaseDC(nullptr, screen);
        if (dpi_ <= 0) dpi_ = 96;
        font_ = MessageFont(dpi_);
        const int width = MulDiv(1000, dpi_, 96);
        const int height = MulDiv(600, dpi_, 96);
        RECT owner_place{};
        GetWindowRect(owner, &owner_place);
        RECT place{owner_place.left + 20, owner_place.top + 20, owner_place.left + 20 + width,
                   owner_place.top + 20 + height};
        maximized = KeptPlace(place, thumbnails);
        // WS_EX_ACCEPTFILES takes the older WM_DROPFILES without linking shell32, which the start would load.
        failure = Create(WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, kListeClass, L"",
                         WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place, owner, nullptr);
    }
    if (!failure) failure = CreateControls();
    if (failure) {
        if (hwnd() != nullptr) DestroyWindow(hwnd());
        ReportFailure(owner, *failure);
        return;
    }
    keys_ = MakeKeys(buttons_);
    // On the rows themselves: OLE looks for the target under the pointer, not at its parents, under Wine.
    static_cast<void>(drop_target_.Register(
        view_, [this] { return IsWindowEnabled(hwnd()) != FALSE && !Checking(); },
        [this](std::vector<std::wstring> paths, POINT screen) {
            ScreenToClient(hwnd(), &screen);
            QueueDrop(std::move(paths), screen);
        }));
    // Laid out before the rows come: the view is then sized while it holds none.
    LayOut();
    if (thumbnails) Thumbnails_Click();
    Load(true);
    SetTimer(hwnd(), kLookAgainTimer, 1000, nullptr);
    EnableWindow(owner, FALSE);
    ShowWindow(hwnd(), maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    SetFocus(view_);

    MSG message;
    bool quit = false;
    while (!done_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            quit = got == 0;
            break;
        }
        // Any other key pressed since (Alt alone again, F10) may open the window menu as it should.
        if (message.message == WM_KEYDOWN ||
            (message.message == WM_SYSKEYDOWN && (HIWORD(message.lParam) & KF_REPEAT) == 0))
            alt_chord_taken_ = false;
        if (keys_ != nullptr && TranslateAcceleratorW(hwnd(), keys_, &message)) {
            if (message.message == WM_SYSKEYDOWN) alt_chord_taken_ = true;
            continue;
        }
        if (message.message == WM_CHAR && PressedByLetter(message)) continue;
        if (!IsDialogMessageW(hwnd(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (hwnd() != nullptr && IsWindow(hwnd()) != FALSE) KeepPlace();
    // The owner is enabled before this window goes, so the activation goes back to it, not elsewhere.
    EnableWindow(owner, TRUE);
    drop_target_.Revoke();
    if (hwnd() != nullptr) DestroyWindow(hwnd());
    if (keys_ != nullptr) DestroyAcceleratorTable(keys_);
    keys_ = nullptr;
    if (quit) PostQuitMessage(static_cast<int>(message.wParam));
}

bool Liste::PressedByLetter(const MSG& message) {
    // Where the control with the focus takes no letters, a letter alone is a button's access key, as in a
    // dialog; but the dialog manager clicks the button, which takes the focus from where the user left it.
    const HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(hwnd(), focus)) return false;
    const auto wants = SendMessageW(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
    if ((wants & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0) return false;
    // CharUpperW converts one character passed in the place of the pointer.
    const auto upper = [](wchar_t c) {
        return reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c))));
    };
    const ULONG_PTR typed = upper(static_cast<wchar_t>(message.wParam));
    for (HWND button : buttons_) {
        wchar_t text[128] = L"";
        GetWindowTextW(button, text, static_cast<int>(std::size(text)));
        const wchar_t letter = AccessKeyOf(text);
        if (letter == 0 || upper(letter) != typed) continue;
        if (IsWindowEnabled(button) == FALSE || IsWindowVisible(button) == FALSE) return true;
        OnCommand(static_cast<UINT>(GetDlgCtrlID(button)));
        return true;
    }
    return false;
}

std::optional<Failure> Liste::CreateControls() {
    const DWORD view_style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_OWNERDATA |
                             LVS_SHOWSELALWAYS | LVS_AUTOARRANGE;
    if (auto failure = CreateControl(view_, hwnd(), IDC_LISTE_VIEW, 0, WC_LISTVIEWW, L"", view_style, RECT{}))
        return failure;
    SendMessageW(view_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    CreateTip();
    // A column inserted first is always left-aligned: the header's number goes right of one that comes after
    // a placeholder, which then goes (the numbers themselves are drawn by DrawNumber).
    LVCOLUMNW placeholder{};
    placeholder.mask = LVCF_WIDTH;
    SendMessageW(view_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&placeholder));
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        std::wstring text = ResourceString(kColumns[i]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | (i == 0 ? LVCF_FMT : 0);
        column.fmt = LVCFMT_RIGHT;
        column.cx = MulDiv(kColumnWidths[i], dpi_, 96);
        column.pszText = text.data();
        column.iSubItem = i;
        SendMessageW(view_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i + 1), reinterpret_cast<LPARAM>(&column));
    }
    SendMessageW(view_, LVM_DELETECOLUMN, 0, 0);
    static_cast<void>(
        GiveAccessibleName(view_, ROLE_SYSTEM_LIST, [] { return ResourceString(IDS_LISTE_VIEW_NAME); }));
    // The preview pane, after the rows in the tab order.
    pictures_ = std::make_unique<ListePictures>(hwnd(), [this](size_t row) { return PathOfRow(row); });
    if (auto failure = pictures_->Create(font_, dpi_)) return failure;
    const int side = pictures_->ThumbnailSide();
    thumbnail_room_ = ImageList_Create(side, side, ILC_COLOR32, 1, 0);
    if (thumbnail_room_ != nullptr) {
        BITMAPINFO blank{};
        blank.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP image = CreateDIBSection(nullptr, &blank, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (image != nullptr) {
            // The rows' own background, opaque: nothing of it shows under a thumbnail or in its place.
            const COLORREF back = GetSysColor(COLOR_WINDOW);
            const DWORD pixel =
                0xFF000000u | (GetRValue(back) << 16) | (GetGValue(back) << 8) | GetBValue(back);
            std::fill_n(static_cast<DWORD*>(bits), static_cast<size_t>(side) * side, pixel);
            ImageList_Add(thumbnail_room_, image, nullptr);
            DeleteObject(image);
        }
        SendMessageW(view_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(thumbnail_room_));
    }
    for (const ListeButton& row : kListeButtons) {
        HWND button = nullptr;
        // The thumbnails' toggle stays pressed while they show.
        const DWORD kind = row.id == IDC_LISTE_THUMBNAILS ? BS_CHECKBOX | BS_PUSHLIKE : BS_PUSHBUTTON;
        if (auto failure =
                CreateControl(button, hwnd(), row.id, 0, L"BUTTON", ResourceString(row.text).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, RECT{}))
            return failure;
        buttons_.push_back(button);
        // Wine's oleacc takes a button for a plain client: its name and role are given, as Windows gives
        // them.
        std::wstring spoken = WithoutAccessKeys(ResourceString(row.text));
        static_cast<void>(GiveAccessibleName(
            button, row.id == IDC_LISTE_THUMBNAILS ? ROLE_SYSTEM_CHECKBUTTON : ROLE_SYSTEM_PUSHBUTTON,
            [spoken] { return spoken; }));
    }
    if (auto failure =
            CreateControl(note_, hwnd(), IDC_LISTE_NOTE, 0, L"STATIC", L"", WS_CHILD | SS_LEFT, RECT{}))
        return failure;
    if (auto failure =
            CreateControl(progress_, hwnd(), IDC_LISTE_PROGRESS, 0, PROGRESS_CLASSW, L"", WS_CHILD, RECT{}))
        return failure;
    GiveFont(false);
    return std::nullopt;
}

void Liste::EnableSave() {
    const HWND save = GetDlgItem(hwnd(), IDC_LISTE_SAVE);
    // A control turned off with the focus would leave the window with none.
    if (read_only_ && GetFocus() == save) SetFocus(view_);
    EnableWindow(save, !read_only_);
}

void Liste::GiveFont(bool redraw) {
    std::vector<HWND> controls = buttons_;
    controls.insert(controls.end(), {view_, note_});
    for (HWND control : controls) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), redraw);
    // The buttons' column is as wide as its longest caption, so that none is cut: measured once, in pixels at
    // 96 DPI, so that it scales with the window as the rest of the layout does.
    if (buttons_width_ != 0) return;
    buttons_width_ = 190;
    HDC dc = GetDC(hwnd());
    if (dc == nullptr) return;
    const HGDIOBJ before = SelectObject(dc, font_);
    for (HWND button : buttons_) {
        const int length = GetWindowTextLengthW(button);
        std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
        caption.resize(static_cast<size_t>(GetWindowTextW(button, caption.data(), length + 1)));
        RECT room{};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &room, DT_CALCRECT | DT_SINGLELINE);
        buttons_width_ = std::max(buttons_width_, MulDiv(room.right, 96, dpi_) + 20);
    }
    SelectObject(dc, before);
    ReleaseDC(hwnd(), dc);
}

void Liste::OnDpiChanged(int dpi, const RECT& suggested) {
    if (dpi > 0 && dpi != dpi_) {
        const int before = dpi_;
        dpi_ = dpi;
        // The controls draw with the old font until they have the new one: only then does it go.
        if (HFONT font = MessageFont(dpi_); font != nullptr) {
            HFONT old = font_;
            font_ = font;
            GiveFont(true);
            if (old != nullptr) DeleteObject(old);
        }
        state_width_ = MulDiv(state_width_, dpi_, before);
        // The columns keep the widths the user gave them, in the new DPI's pixels.
        for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
            const auto width = static_cast<int>(SendMessageW(view_, LVM_GETCOLUMNWIDTH, i, 0));
            SendMessageW(view_, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(MulDiv(width, dpi_, before), 0));
        }
    }
    SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    LayOut();
}

ListeMeasures Liste::Measures() const {
    ListeMeasures measures;
    measures.margin = MulDiv(8, dpi_, 96);
    measures.gap = MulDiv(6, dpi_, 96);
    measures.button_width = MulDiv(buttons_width_, dpi_, 96);
    measures.button_height = MulDiv(26, dpi_, 96);
    measures.buttons = buttons_.size();
    measures.note_height = IsWindowVisible(note_) ? MulDiv(36, dpi_, 96) : 0;
    measures.progress_height = IsWindowVisible(progress_) ? MulDiv(18, dpi_, 96) : 0;
    measures.least_pane = MulDiv(160, dpi_, 96);
    measures.least_rows = MulDiv(100, dpi_, 96);
    return measures;
}

void Liste::LayOut() {
    RECT client{};
    GetClientRect(hwnd(), &client);
    const ListeMeasures measures = Measures();
    const ListePlaces places = ListeLayout(client.right, client.bottom, measures);
    // The window shown sends the size it was laid out at before it showed.
    std::vector<int> flat;
    for (const Box& box : {places.note, places.rows, places.pane, places.progress})
        flat.insert(flat.end(), {box.left, box.top, box.width, box.height});
    for (const Box& box : places.buttons) flat.insert(flat.end(), {box.left, box.top, box.width, box.height});
    flat.insert(flat.end(), {measures.note_height, measures.progress_height});
    if (flat == laid_out_) return;
    laid_out_ = std::move(flat);
    // All in one step, each drawn afresh: moved one by one with their old bits, a control would carry along
    // what a sibling not yet moved had drawn where it lands (strips of the picture on the buttons).
    HDWP batch = BeginDeferWindowPos(static_cast<int>(buttons_.size()) + 4);
    const auto place = [&batch](HWND control, const Box& box) {
        constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
        if (batch != nullptr)
            batch = DeferWindowPos(batch, control, nullptr, box.left, box.top, box.width, box.height, kFlags);
        if (batch == nullptr)
            SetWindowPos(control, nullptr, box.left, box.top, box.width, box.height, kFlags);
    };
    if (measures.note_height > 0) place(note_, places.note);
    place(view_, places.rows);
    if (pictures_) place(pictures_->pane(), places.pane);
    for (size_t i = 0; i < buttons_.size(); ++i) place(buttons_[i], places.buttons[i]);
    if (measures.progress_height > 0) place(progress_, places.progress);
    if (batch != nullptr) EndDeferWindowPos(batch);
    // The view's new width is its own only once the batch is done.
    FitColumns();
    if (pictures_) pictures_->PaneResized();
}

void Liste::FitColumns() {
    RECT inside{};
    GetClientRect(view_, &inside);
    // The room is the same whether the vertical scroll bar shows or not, so that its coming never makes the
    // columns overflow.
    int room = inside.right;
    if ((GetWindowLongW(view_, GWL_STYLE) & WS_VSCROLL) == 0) room -= GetSystemMetrics(SM_CXVSCROLL);
    std::vector<ListeColumn> columns;
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        const int wanted = MulDiv(kColumnWidths[i], dpi_, 96);
        const bool named = i == 1 || i == 2;
        const int least = named ? MulDiv(60, dpi_, 96) : wanted;
        columns.push_back({wanted, i == 3 ? std::max(least, state_width_) : least, named});
    }
    const std::vector<int> widths = ListeColumnWidths(room, columns);
    for (int i = 0; i < static_cast<int>(widths.size()); ++i)
        if (SendMessageW(view_, LVM_GETCOLUMNWIDTH, i, 0) != widths[i])
            SendMessageW(view_, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(widths[i], 0));
}

LRESULT Liste::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == ListePictures::kReady) {
        TakeFound();
        return 0;
    }
    switch (message) {
        case WM_COMMAND:
            return OnCommand(LOWORD(wparam));
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<NMHDR*>(lparam));
        case WM_SIZE:
            LayOut();
            return 0;
        case WM_GETMINMAXINFO: {
            if (buttons_.empty() || IsIconic(hwnd())) break;
            // The frame as it is at the window's DPI: the window's rectangle less its client area.
            RECT outer{};
            RECT client{};
            GetWindowRect(hwnd(), &outer);
            GetClientRect(hwnd(), &client);
            ListeMeasures measures = Measures();
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            if (GetMonitorInfoW(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST), &monitor))
                measures.most_height = (monitor.rcWork.bottom - monitor.rcWork.top) -
                                       ((outer.bottom - outer.top) - client.bottom);
            const Extent least = ListeLeastClient(measures);
            auto& limits = *reinterpret_cast<MINMAXINFO*>(lparam);
            limits.ptMinTrackSize.x = least.width + (outer.right - outer.left) - client.right;
            limits.ptMinTrackSize.y = least.height + (outer.bottom - outer.top) - client.bottom;
            return 0;
        }
        case kColumnsWanted:
            FitColumns();
            return 0;
        case WM_MOUSEMOVE:
            if (dragging_) ShowInsertion(InsertionRow(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}));
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
            return 0;
        case WM_LBUTTONUP:
            // Under the capture, the release's own point, in the client area.
            if (dragging_) EndRowDrag(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
            return 0;
        case WM_CAPTURECHANGED:
            if (dragging_) EndRowDrag(std::nullopt);
            return 0;
        case WM_DROPFILES: {
            // The check walks the list: the drop waits for its end.
            if (Checking()) {
                held_.push_back(MSG{hwnd(), message, wparam, lparam, 0, {}});
                return 0;
            }
            // A program that drops files the older way, without OLE: the same paths, the same rules.
            const auto drop = reinterpret_cast<HDROP>(wparam);
            std::vector<std::wstring> paths = DroppedPaths(drop);
            const POINT at = DroppedPoint(drop);
            FinishDrop(drop);
            if (!paths.empty()) QueueDrop(std::move(paths), at);
            return 0;
        }
        case kDropPending:
            // After the check, which posts this again.
            if (!Checking()) InsertDropped();
            return 0;
        case kSelectionChanged:
            SelectionChanged();
            return 0;
        case kStatesWanted:
            AskStates();
            return 0;
        case kDatesRead:
            // Only wakes the wait of a sort that reads dates.
            return 0;
        case kHandedOverMessage:
            if (lparam != 0) {
                handed_over_bytes_ += *reinterpret_cast<const std::string*>(lparam);
                handed_over_pending_ = true;
                PostMessageW(hwnd(), kHandedOverMessage, 0, 0);
            } else {
                TakeHandedOver();
            }
            return 0;
        case WM_TIMER:
            if (wparam == kDragScrollTimer) {
                DragScroll();
                return 0;
            }
            if (wparam == kLookAgainTimer && !Checking() && IsWindowEnabled(hwnd()) != FALSE) {
                InvalidateRect(view_, nullptr, FALSE);
                if (handed_over_pending_) TakeHandedOver();
            }
            return 0;
        case WM_ENABLE:
            // A box of the window closed: lines handed over meanwhile come in now.
            if (wparam != FALSE && handed_over_pending_) PostMessageW(hwnd(), kHandedOverMessage, 0, 0);
            return Default(message, wparam, lparam);
        case WM_CLOSE:
            // Sent while the check walks the list (the close box reached through another window's loop): the
            // check stops first.
            if (Checking()) {
                StopCheck(true);
                return 0;
            }
            OnClose();
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wparam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(hwnd(), focus)) saved_focus_ = focus;
            } else if (saved_focus_ != nullptr && IsWindow(saved_focus_)) {
                SetFocus(saved_focus_);
                return 0;
            }
            return Default(message, wparam, lparam);
        case WM_SYSCOMMAND:
            // The Alt of a shortcut the keys took, let go: the default procedure never saw the chord's key
            // and takes the Alt for one pressed alone, which would open the window menu over the next key.
            if ((wparam & 0xFFF0) == SC_KEYMENU && lparam == 0 && alt_chord_taken_) {
                alt_chord_taken_ = false;
                return 0;
            }
            return Default(message, wparam, lparam);
        case WM_DESTROY:
            done_ = true;
            return 0;
    }
    return Default(message, wparam, lparam);
}

LRESULT Liste::OnCommand(UINT id) {
    // While the check walks the list, only a stop reaches it.
    if (Checking() && id != IDC_LISTE_CLOSE && id != IDCANCEL) return 0;
    switch (id) {
        case IDC_LISTE_UP:
            Up_Click();
            break;
        case IDC_LISTE_DOWN:
            Down_Click();
            break;
        case IDC_LISTE_REMOVE:
            Remove_Click();
            break;
        case IDC_LISTE_DUPLICATES:
            Duplicates_Click();
            break;
        case IDC_LISTE_MISSING:
            Missing_Click();
            break;
        case IDC_LISTE_BOTH:
            Both_Click();
            break;
        case IDC_LISTE_NOT_SHOWN:
            NotShown_Click();
            break;
        case IDC_LISTE_UNDO:
            Undo_Click();
            break;
        case IDC_LISTE_CHECK:
            Check_Click();
            break;
        case IDC_LISTE_SAVE:
            // Its access key reaches here through the accelerators even while the button is off.
            if (!read_only_) static_cast<void>(Save_Click());
            break;
        case IDC_LISTE_THUMBNAILS:
            Thumbnails_Click();
            break;
        case IDC_LISTE_ADD_PICTURES:
            AddPictures_Click();
            break;
        case IDC_LISTE_ADD_FOLDER:
            AddFolder_Click();
            break;
        case IDC_LISTE_SAVE_COPY:
            SaveCopy_Click();
            break;
        case IDC_LISTE_OPEN_OTHER:
            OpenOther_Click();
            break;
        case IDC_LISTE_SELECT_ALL:
            SelectAll();
            break;
        case IDC_LISTE_SORT:
            Sort_Click();
            break;
        case IDC_LISTE_CLOSE:
        case IDCANCEL:
            if (Checking()) {
                StopCheck(false);
            } else {
                OnClose();
            }
            break;
    }
    return 0;
}

LRESULT Liste::OnNotify(NMHDR& header) {
    if (tip_ != nullptr && header.hwndFrom == tip_) {
        if (header.code == TTN_GETDISPINFOW) OnTipText(reinterpret_cast<NMTTDISPINFOW&>(header));
        return 0;
    }
    if (header.hwndFrom != view_) return 0;
    if (header.code == LVN_GETDISPINFOW) OnGetDispInfo(reinterpret_cast<NMLVDISPINFOW&>(header));
    if (header.code == LVN_ODFINDITEMW) return OnFindItem(reinterpret_cast<const NMLVFINDITEMW&>(header));
    if (header.code == LVN_BEGINDRAG) BeginRowDrag();
    if (header.code == LVN_COLUMNCLICK) ColumnClicked(reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
    if (header.code == LVN_ITEMCHANGED || header.code == LVN_ODSTATECHANGED) QueueSelectionChanged();
    if (header.code == NM_CUSTOMDRAW && pictures_) {
        auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
        if (draw.nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
            if (thumbnails_ || draw.iSubItem != 0) return CDRF_DODEFAULT;
            DrawNumber(draw);
            return CDRF_SKIPDEFAULT;
        }
        LRESULT result = pictures_->CustomDraw(draw, thumbnails_);
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && !thumbnails_) result |= CDRF_NOTIFYSUBITEMDRAW;
        if (draw.nmcd.dwDrawStage == CDDS_POSTPAINT) DrawInsertionLine(draw.nmcd.hdc);
        return result;
    }
    return 0;
}

int Liste::Ask(const Question& question, std::initializer_list<std::wstring_view> inserts,
               const std::wstring& after) {
    const std::wstring text = ResourceString(question.text, inserts) + after;
    std::vector<std::wstring> captions;
    for (const Answer& answer : question.answers) captions.push_back(ResourceString(answer.text));
    std::vector<TASKDIALOG_BUTTON> buttons;
    for (size_t i = 0; i < captions.size(); ++i)
        buttons.push_back({question.answers[i].id, captions[i].c_str()});
    const std::wstring title = ResourceString(IDS_TITLE);
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = hwnd();
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = title.c_str();
    config.pszContent = text.c_str();
    config.pButtons = buttons.data();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.nDefaultButton = question.default_id;
    int chosen = IDCANCEL;
    // Without the box, nothing is done: the same as giving up.
    if (FAILED(TaskDialogIndirect(&config, &chosen, nullptr, nullptr))) return IDCANCEL;
    return chosen;
}

void Liste::OnClose() {
    // Another close while one is asked (posted, from the taskbar, dispatched by the box's own loop) would put
    // a second question over the first, and each answer would only uncover the one beneath.
    if (done_ || closing_) return;
    closing_ = true;
    // The window goes only once what the user chose is done: a save that did not write keeps it open.
    const bool go = [&] {
        if (!list_.modified()) return true;
        if (read_only_) return Ask(kAskReadOnly) == IDNO;
        switch (Ask(kAskSave)) {
            case IDNO:
                return true;
            case IDYES:
                return Save_Click() == SaveEnd::kSaved;
            default:
                return false;
        }
    }();
    closing_ = false;
    if (go) done_ = true;
}

}  // namespace orvane

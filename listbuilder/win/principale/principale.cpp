// Principale: building the window and its controls, dispatching its messages to the named handlers.
#include "win/principale/principale.hpp"

#include <commctrl.h>
#include <shellapi.h>

#include <utility>

#include "core/paths/image_types.hpp"
#include "core/window/twips.hpp"
#include "res/resource.h"
#include "win/base/child_control.hpp"
#include "win/base/fonts.hpp"
#include "win/explorer/principale_class.hpp"
#include "win/files/list_commands.hpp"
#include "win/liste/liste_open.hpp"

namespace orvane {

namespace {

constexpr UINT kText2Clicked = WM_APP + 1;
constexpr UINT kCreateControls = WM_APP + 2;

constexpr COLORREF kBackground = RGB(0, 192, 192);
constexpr COLORREF kText2Back = RGB(128, 255, 255);
constexpr COLORREF kText2Text = RGB(0, 0, 128);
constexpr COLORREF kCommand1Back = RGB(255, 0, 0);
constexpr COLORREF kPictureBack = RGB(255, 255, 192);
constexpr COLORREF kPictureText = RGB(192, 0, 0);
constexpr COLORREF kDir1Back = RGB(255, 255, 128);
constexpr COLORREF kDir1Text = RGB(0, 128, 0);
constexpr COLORREF kDrive1Back = RGB(128, 255, 255);
constexpr COLORREF kDrive1Text = RGB(0, 0, 255);
constexpr COLORREF kLabel2Back = RGB(192, 255, 192);
constexpr COLORREF kLabel2Text = RGB(0, 128, 0);
constexpr COLORREF kLabel1Back = RGB(255, 192, 192);
constexpr COLORREF kLabel1Text = RGB(192, 0, 0);

// The menu loop's keys, seen by a message filter of this thread: one window a thread, one menu at a time.
thread_local bool menu_key_pressed = false;

BOOL CALLBACK PassOnUiState(HWND child, LPARAM change) {
    SendMessageW(child, WM_UPDATEUISTATE, static_cast<WPARAM>(change), 0);
    return TRUE;
}

int ScreenDpi() {
    WindowDc screen(nullptr);
    const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : 96;
}

}  // namespace

// The image types' entries are answered from their table, by ImageType_Click.
const Principale::Command Principale::kMenuCommands[] = {
    {IDM_VOIR, &Principale::Voir_Click},       {IDM_FICHIER, &Principale::Fichier_Click},
    {IDM_MOD, &Principale::mod_Click},         {IDM_SUPR, &Principale::supr_Click},
    {IDM_QUITTER, &Principale::Quitter_Click},
};

// Saisie and choim have no handler.
const Principale::Command Principale::kSubmenuClicks[] = {
    {IDM_DOSSIER, &Principale::Dossier_Click},
    {IDM_REAMENAGEMENT, &Principale::Reamenagement_Click},
};

Principale::Principale(Paths paths) : paths_(std::move(paths)) {}

std::optional<Failure> Principale::Create() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.hInstance = instance;
    window_class.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_ORVANE), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR | LR_SHARED));
    window_class.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_ORVANE), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR | LR_SHARED));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kPrincipaleClass;
    if (auto failure = Register(window_class)) return failure;

    dpi_ = ScreenDpi();
    MakeFonts();
    background_brush_.reset(CreateSolidBrush(kBackground));
    text2_brush_.reset(CreateSolidBrush(kText2Back));
    command1_brush_.reset(CreateSolidBrush(kCommand1Back));
    label1_brush_.reset(CreateSolidBrush(kLabel1Back));
    label2_brush_.reset(CreateSolidBrush(kLabel2Back));

    HMENU menu = LoadMenuBar(instance);
    if (menu == nullptr) return Failure{ResourceString(IDS_START_FAILED), L"", GetLastError(), L""};
    submenus_ = SubmenuEntries(menu);
    // Created hidden; the start sequence shows it. WS_EX_CONTROLPARENT lets the dialog manager tab through;
    // WS_EX_ACCEPTFILES takes the older WM_DROPFILES from the moment the window is seen, without shell32.
    if (auto failure = Window::Create(
            WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, kPrincipaleClass, ResourceString(IDS_CAPTION).c_str(),
            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, StoredPlace(870, 1620, 9180, 6690), nullptr, menu)) {
        DestroyMenu(menu);
        return failure;
    }
    return std::nullopt;
}

void Principale::Load() {
    h = 7200;
    w = 9600;
    hc = ScreenTwips(GetSystemMetrics(SM_CYSCREEN), dpi_);
    wc = ScreenTwips(GetSystemMetrics(SM_CXSCREEN), dpi_);
    // Before the window is shown: a window that can be seen takes a drag. What comes before its controls
    // waits in batches_. A thread not in OLE takes no OLE drop: then only the older WM_DROPFILES brings
    // dropped paths, and there is nothing more to do or say.
    static_cast<void>(drop_target_.Register(
        hwnd(), [this] { return IsWindowEnabled(hwnd()) != FALSE; },
        [this](std::vector<std::wstring> paths, POINT) { OfferPaths(std::move(paths), false); }));
    // Sizes the controls, then gives the window its size and place and shows it.
    LayOutWindow();
    // Blank mode shows none of the working controls, so the window is ready without them: they are made,
    // hidden, once it has nothing else to do (a timer comes only when no other message waits), or first by
    // whichever handler needs them.
    if (SetTimer(hwnd(), kCreateControls, USER_TIMER_MINIMUM, nullptr) == 0)
        PostMessageW(hwnd(), kCreateControls, 0, 0);
}

bool Principale::ControlsMade() {
    if (controls_ != Controls::kNone) return controls_ == Controls::kMade;
    controls_ = Controls::kMaking;
    KillTimer(hwnd(), kCreateControls);
    if (auto failure = CreateControls()) {
        // The window cannot work without them: say why, and end.
        ReportFailure(hwnd(), *failure);
        exit_code_ = 1;
        DestroyWindow(hwnd());
        return false;
    }
    Apply(kLoadHides);
    controls_ = Controls::kMade;
    // A drop taken before the controls existed is added now.
    Do(batches_.Freed());
    return true;
}

RECT Principale::StoredPlace(int left, int top, int width, int height) const {
    const int x = TwipsToPixels(left, dpi_);
    const int y = TwipsToPixels(top, dpi_);
    return RECT{x, y, x + TwipsToPixels(width, dpi_), y + TwipsToPixels(height, dpi_)};
}

std::optional<Failure> Principale::CreateControls() {
    // Block 3 of the layout needs the drive list's own height, which follows its font: the list is made
    // first, and every other control straight in its place, so that none is made and then moved at start.
    // ArrangeTabOrder then sets the tab order.
    if (auto f = drive1_.Create(hwnd(), IDC_DRIVE1, StoredPlace(240, 550, 1935, 360),
                                Look{kDrive1Back, kDrive1Text, serif_975_bold_.get()}))
        return f;
    LayOutControls();
    // Read-only: the box says what happened and takes no typing, so every confirmation reads the same.
    if (auto f = CreateEdit(text2_, IDC_TEXT2, IDS_TEXT2, ES_MULTILINE | ES_READONLY, LaidOut(Control::Text2),
                            serif_975_bold_.get()))
        return f;
    SetWindowSubclass(text2_, Text2Subclass, 0, 0);
    // Not laid out: hidden for good, it only holds names.
    if (auto f = file1_.Create(hwnd(), IDC_FILE1, StoredPlace(2520, 960, 975, 60))) return f;
    SendMessageW(file1_.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(default_font_.get()), FALSE);
    if (auto f = CreateCommand1(LaidOut(Control::Command1))) return f;
    const Look column{kPictureBack, kPictureText, serif_675_bold_.get()};
    if (auto f = picture4_.Create(hwnd(), IDC_PICTURE4, LaidOut(Control::Picture4), column)) return f;
    if (auto f = picture3_.Create(hwnd(), IDC_PICTURE3, LaidOut(Control::Picture3), column)) return f;
    if (auto f = picture2_.Create(hwnd(), IDC_PICTURE2, LaidOut(Control::Picture2), column)) return f;
    if (auto f = picture1_.Create(hwnd(), IDC_PICTURE1, LaidOut(Control::Picture1), column)) return f;
    if (auto f = dir1_.Create(hwnd(), IDC_DIR1, LaidOut(Control::Dir1),
                              Look{kDir1Back, kDir1Text, serif_975_bold_.get()}))
        return f;
    dir1_.GatherFiles(&filtre);
    dir1_.OnChange([this] { Dir1_Change(); });
    if (auto f =
            CreateEdit(text1_, IDC_TEXT1, 0, ES_AUTOHSCROLL, LaidOut(Control::Text1), default_font_.get()))
        return f;
    if (auto f =
            CreateStatic(label2_, IDC_LABEL2, IDS_LABEL2, LaidOut(Control::Label2), serif_12_bold_.get()))
        return f;
    if (auto f =
            CreateStatic(label1_, IDC_LABEL1, IDS_LABEL1, LaidOut(Control::Label1), serif_12_bold_.get()))
        return f;
    // Below the lowest control, which is in its place by now.
    if (auto f = CreateStatusBar()) return f;
    ArrangeTabOrder();
    NameControls();
    return std::nullopt;
}

std::optional<Failure> Principale::CreateStatic(HWND& control, int id, UINT text, RECT place, HFONT font) {
    // SS_LEFT wraps the caption at word boundaries; a static never takes the focus.
    if (auto failure = CreateControl(control, hwnd(), id, 0, L"STATIC", ResourceString(text).c_str(),
                                     WS_CHILD | SS_LEFT, place))
        return failure;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return std::nullopt;
}

std::optional<Failure> Principale::CreateEdit(HWND& control, int id, UINT text, DWORD style, RECT place,
                                              HFONT font) {
    const std::wstring caption = text != 0 ? ResourceString(text) : std::wstring();
    if (auto failure = CreateControl(control, hwnd(), id, WS_EX_CLIENTEDGE, L"EDIT", caption.c_str(),
                                     WS_CHILD | WS_TABSTOP | style, place))
        return failure;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return std::nullopt;
}

std::optional<Failure> Principale::CreateCommand1(RECT place) {
    // Visual styles paint a push button in the theme's colours: owner-draw is the way to show it red.
    if (auto failure =
            CreateControl(command1_, hwnd(), IDC_COMMAND1, 0, L"BUTTON", ResourceString(IDS_COMMAND1).c_str(),
                          WS_CHILD | WS_TABSTOP | BS_OWNERDRAW, place))
        return failure;
    SendMessageW(command1_, WM_SETFONT, reinterpret_cast<WPARAM>(serif_975_.get()), FALSE);
    return std::nullopt;
}

std::optional<Failure> Principale::CreateStatusBar() {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    // Hidden until a batch of paths has something to tell. The window places it (PlaceStatusBar), so that it
    // never covers a control where the layout leaves less than its usual height. No grip: it would stand over
    // the window's own sizing border.
    if (auto failure = CreateControl(status_, hwnd(), IDC_STATUS, 0, STATUSCLASSNAMEW, L"",
                                     WS_CHILD | CCS_BOTTOM | CCS_NORESIZE | CCS_NOPARENTALIGN, RECT{}))
        return failure;
    PlaceStatusBar();
    return std::nullopt;
}

void Principale::ArrangeTabOrder() {
    // Tab follows the Z order of the children: put them in tab-index order, 0 on top.
    const HWND order[] = {text1_,           drive1_.hwnd(), dir1_.hwnd(),     picture1_.hwnd(),
                          label1_,          label2_,        picture2_.hwnd(), picture3_.hwnd(),
                          picture4_.hwnd(), command1_,      file1_.hwnd(),    text2_};
    HWND previous = HWND_TOP;
    for (HWND control : order) {
        SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control;
    }
}

HWND Principale::ControlWindow(Control control) const {
    switch (control) {
        case Control::Text1:
            return text1_;
        case Control::Text2:
            return text2_;
        case Control::Command1:
            return command1_;
        case Control::Label1:
            return label1_;
        case Control::Label2:
            return label2_;
        case Control::Drive1:
            return drive1_.hwnd();
        case Control::Dir1:
            return dir1_.hwnd();
        case Control::Picture1:
            return picture1_.hwnd();
        case Control::Picture2:
            return picture2_.hwnd();
        case Control::Picture3:
            return picture3_.hwnd();
        case Control::Picture4:
            return picture4_.hwnd();
    }
    return nullptr;
}

void Principale::Apply(std::span<const VisibilityStep> steps, bool keep_status) {
    // Read first: hiding the focused control gives the focus to the window.
    HWND focus = GetFocus();
    // What a batch added is news only until the window changes mode.
    if (status_ != nullptr && !keep_status) ShowWindow(status_, SW_HIDE);
    for (const VisibilityStep& step : steps) {
        // Left alone when it is already so: a show or a hide still moves and repaints it.
        const HWND control = ControlWindow(step.control);
        const bool visible = (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
        if (visible != step.visible) ShowWindow(control, step.visible ? SW_SHOWNA : SW_HIDE);
    }
    // Keys must not go on to a control that was just hidden: the focus moves on to the next Tab stop still
    // shown, as Tab would take it, or to the window when none is.
    if (focus != nullptr && focus != hwnd() && IsChild(hwnd(), focus) && !IsWindowVisible(focus)) {
        HWND next = GetNextDlgTabItem(hwnd(), focus, FALSE);
        const bool usable =
            next != nullptr && next != focus && IsWindowVisible(next) && IsWindowEnabled(next);
        SetFocus(usable ? next : hwnd());
    }
}

LRESULT Principale::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (batch_ != nullptr && BusyRefuses(message, wparam, lparam)) return 0;
    switch (message) {
        case WM_ERASEBKGND:
            return OnEraseBackground(reinterpret_cast<HDC>(wparam));
        case WM_INITMENUPOPUP:
            return OnInitMenuPopup(reinterpret_cast<HMENU>(wparam), HIWORD(lparam) != 0);
        case WM_ENTERMENULOOP:
            OnEnterMenuLoop();
            return Default(message, wparam, lparam);
        case WM_EXITMENULOOP:
            OnExitMenuLoop();
            return Default(message, wparam, lparam);
        case WM_COMMAND:
            return OnCommand(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            return OnControlColour(message, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
        case DM_GETDEFID:
            return OnGetDefaultId();
        case WM_MEASUREITEM:
            return OnMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lparam));
        case WM_DRAWITEM:
            return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        case kText2Clicked:
            Text2_Click();
            return 0;
        case kCreateControls:
            static_cast<void>(ControlsMade());
            return 0;
        case WM_TIMER:
            if (wparam != kCreateControls) return Default(message, wparam, lparam);
            static_cast<void>(ControlsMade());
            return 0;
        case WM_DPICHANGED:
            return OnDpiChanged(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
        case WM_ACTIVATE:
            return OnActivate(LOWORD(wparam), HIWORD(wparam) != 0, wparam, lparam);
        case WM_SIZE:
            OnSize(wparam);
            return Default(message, wparam, lparam);
        case WM_SETFOCUS:
            // A restored window gets the focus and, as a dialog does, hands it on to the saved control.
            if (RestoreFocus()) return 0;
            return Default(message, wparam, lparam);
        case WM_DROPFILES:
            return OnDropFiles(reinterpret_cast<HDROP>(wparam));
        case WM_COPYDATA:
            return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lparam));
        case kAddPending:
            RunQueue();
            return 0;
        case WM_ENABLE:
            // A box or dialog closed: paths that came meanwhile are added now.
            if (wparam != FALSE) Do(batches_.Freed());
            return 0;
        case WM_CLOSE:
            AskClose();
            return 0;
        case WM_DESTROY:
            return OnDestroy();
        default:
            return Default(message, wparam, lparam);
    }
}

LRESULT Principale::OnDestroy() {
    drop_target_.Revoke();
    if (menu_hook_ != nullptr) UnhookWindowsHookEx(std::exchange(menu_hook_, nullptr));
    PostQuitMessage(exit_code_);
    return 0;
}

LRESULT Principale::OnActivate(UINT state, bool minimized, WPARAM wparam, LPARAM lparam) {
    // A window that is not a dialog keeps no focus of its own across a deactivation: a box, a dialog or
    // another program would leave it on the window, and a keyboard user would have to Tab from the start.
    if (state == WA_INACTIVE) {
        SaveFocus();
        // The default handling still runs: without it Wine stops bringing another process's OLE drags here.
        return Default(WM_ACTIVATE, wparam, lparam);
    }
    // A minimised window is activated with no control on show: the saved one waits for an activation shown.
    if (minimized) return Default(WM_ACTIVATE, wparam, lparam);
    if (RestoreFocus()) return 0;
    // Given back already (a restore's WM_SETFOCUS comes first): the default would take it to the window.
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(hwnd(), focus)) return 0;
    return Default(WM_ACTIVATE, wparam, lparam);
}

void Principale::SaveFocus() {
    HWND focus = GetFocus();
    saved_focus_ = focus != nullptr && IsChild(hwnd(), focus) ? focus : nullptr;
}

bool Principale::RestoreFocus() {
    HWND saved = std::exchange(saved_focus_, nullptr);
    if (saved == nullptr || !IsChild(hwnd(), saved) || !IsWindowVisible(saved) || !IsWindowEnabled(saved))
        return false;
    SetFocus(saved);
    return true;
}

void Principale::OnSize(WPARAM kind) {
    // A window minimised while active may stay active, with no WA_INACTIVE.
    if (kind == SIZE_MINIMIZED) SaveFocus();
    PlaceStatusBar();
}

LRESULT Principale::OnEraseBackground(HDC dc) {
    RECT client;
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, background_brush_.get());
    return 1;
}

LRESULT Principale::OnInitMenuPopup(HMENU submenu, bool system_menu) {
    if (system_menu) return 0;
    const std::optional<UINT> entry = EntryOf(submenus_, submenu);
    if (!entry) return 0;
    for (const Command& command : kSubmenuClicks) {
        if (command.id == *entry) (this->*command.click)();
    }
    return 0;
}

LRESULT CALLBACK Principale::MenuKeys(int code, WPARAM wparam, LPARAM lparam) {
    const auto* message = reinterpret_cast<const MSG*>(lparam);
    if (code == MSGF_MENU && message != nullptr &&
        (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN))
        menu_key_pressed = true;
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void Principale::OnEnterMenuLoop() {
    menu_key_pressed = false;
    if (menu_hook_ == nullptr)
        menu_hook_ = SetWindowsHookExW(WH_MSGFILTER, MenuKeys, nullptr, GetCurrentThreadId());
}

void Principale::OnExitMenuLoop() {
    if (menu_hook_ != nullptr) UnhookWindowsHookEx(std::exchange(menu_hook_, nullptr));
    if (!std::exchange(menu_key_pressed, false)) return;
    // A keyboard user leaves the menu: the focus must be somewhere they can see, as the first Tab would put
    // it when the window itself holds it, and its cue drawn now rather than after that Tab.
    if (GetFocus() == hwnd()) {
        HWND first = GetNextDlgTabItem(hwnd(), nullptr, FALSE);
        if (first != nullptr && IsWindowVisible(first) && IsWindowEnabled(first)) SetFocus(first);
    }
    // Sent to the window and its tree, each control told itself: Wine's windows keep no cue state, so its
    // default handling passes on no change of it.
    const WPARAM shown = MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS);
    SendMessageW(hwnd(), WM_UPDATEUISTATE, shown, 0);
    EnumChildWindows(hwnd(), PassOnUiState, static_cast<LPARAM>(shown));
}

LRESULT Principale::OnCommand(UINT id, UINT code, HWND control) {
    if (control == nullptr && code == 0) {
        if (const ImageType* type = ImageTypeOf(id)) ImageType_Click(*type);
        for (const Command& command : kMenuCommands) {
            if (command.id == id) (this->*command.click)();
        }
    } else if (control == command1_ && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
        // An owner-drawn button reports a second quick click as a double-click: it is a press all the same.
        Command1_Click();
    } else if (control == drive1_.hwnd() && drive1_.Notify(code)) {
        Drive1_Change();
    } else if (control == dir1_.hwnd() && code == LBN_DBLCLK) {
        Dir1_DblClick();
    }
    return 0;
}

LRESULT Principale::OnControlColour(UINT message, HDC dc, HWND control) {
    const auto paint = [dc](COLORREF text, COLORREF back, HBRUSH brush) {
        SetTextColor(dc, text);
        SetBkColor(dc, back);
        return reinterpret_cast<LRESULT>(brush);
    };
    if (control == text2_) return paint(kText2Text, kText2Back, text2_brush_.get());
    if (control == label1_) return paint(kLabel1Text, kLabel1Back, label1_brush_.get());
    if (control == label2_) return paint(kLabel2Text, kLabel2Back, label2_brush_.get());
    if (control == dir1_.hwnd()) return reinterpret_cast<LRESULT>(dir1_.Colour(dc));
    COMBOBOXINFO drive_parts{};
    drive_parts.cbSize = sizeof drive_parts;
    if (GetComboBoxInfo(drive1_.hwnd(), &drive_parts) && control == drive_parts.hwndList) {
        return reinterpret_cast<LRESULT>(drive1_.Colour(dc));
    }
    // The platform's colours for the control's own kind: an edit's differ from a static's.
    return Default(message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
}

LRESULT Principale::OnGetDefaultId() {
    // Enter makes the dialog manager press the default button. As in a dialog, a focused push button is the
    // default; the manager does not make an owner-drawn one so by itself.
    if (GetFocus() == command1_) return MAKELRESULT(IDC_COMMAND1, DC_HASDEFID);
    return 0;
}

LRESULT Principale::OnMeasureItem(MEASUREITEMSTRUCT& item) {
    if (item.CtlID == IDC_DRIVE1) drive1_.Measure(item);
    return TRUE;
}

LRESULT Principale::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID == IDC_DRIVE1) drive1_.Draw(item);
    if (item.CtlID == IDC_COMMAND1) DrawCommand1(item);
    return TRUE;
}

void Principale::DrawCommand1(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &box, command1_brush_.get());
    DrawEdge(dc, &box, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    wchar_t caption[64] = L"";
    GetWindowTextW(item.hwndItem, caption, 64);
    SelectedObject font(dc, serif_975_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT text = box;
    if (pressed) OffsetRect(&text, 1, 1);
    // The '&' underlines the access key, unless the user has not used the keyboard yet (ODS_NOACCEL).
    const UINT prefix = (item.itemState & ODS_NOACCEL) != 0 ? DT_HIDEPREFIX : 0;
    DrawTextW(dc, caption, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | prefix);
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        RECT focus = box;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
}

LRESULT CALLBACK Principale::Text2Subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                           UINT_PTR id, DWORD_PTR) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A click is a press and a release on the box, as on a button: it holds the pointer in between. A
            // double-click ends the program at its first click.
            SetCapture(window);
            return 0;
        case WM_MOUSEMOVE:
            // No selection is dragged out while the box is pressed.
            if (GetCapture() == window) return 0;
            break;
        case WM_LBUTTONUP:
            if (GetCapture() == window) {
                ReleaseCapture();
                RECT client;
                GetClientRect(window, &client);
                // Posted, not handled here: closing the window destroys this text box while it handles the
                // click.
                const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
                if (PtInRect(&client, at)) PostMessageW(GetParent(window), kText2Clicked, 0, 0);
            }
            return 0;
        case WM_GETDLGCODE: {
            // A multi-line edit that takes Esc posts WM_CLOSE to its parent, as for closing a dialog. Esc
            // goes to the dialog manager instead, which sends an IDCANCEL that no entry of this window
            // answers.
            // A multi-line edit also keeps Tab for itself: it goes to the dialog manager too, so the box is a
            // Tab stop like any other and never keeps the focus.
            LRESULT code = DefSubclassProc(window, message, wparam, lparam) & ~DLGC_WANTTAB;
            const auto* key = reinterpret_cast<const MSG*>(lparam);
            if (key != nullptr && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
                (key->wParam == VK_ESCAPE || key->wParam == VK_TAB))
                code &= ~(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
            return code;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, Text2Subclass, id);
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

void Principale::CacheTout() {
    Apply(kCacheTout);
}

void Principale::Reamenagement_Click() {
    CacheTout();
}

void Principale::Dossier_Click() {
    if (!ControlsMade()) return;
    Apply(kDossier);
}

void Principale::ImageType_Click(const ImageType& type) {
    filtre = type.patterns;
}

void Principale::Voir_Click() {
    OpenListe(hwnd(), paths_.list_file, &common_dialog1_);
}

void Principale::mod_Click() {
    if (auto failure = OpenInNotepad(paths_.notepad, paths_.list_file)) ReportFailure(hwnd(), *failure);
}

void Principale::supr_Click() {
    DeleteListFile(paths_.list_file);
}

void Principale::Quitter_Click() {
    AskClose();
}

void Principale::Text2_Click() {
    AskClose();
}

}  // namespace orvane

// The start benchmark's floor: the least a window must do to be where Orvane's is once it is ready. The same
// common-controls manifest, one button, OLE entered and a drop target registered before the window is shown,
// then a message loop with the dialog manager. It takes every drag with the copy effect and adds nothing.
//
// Given "liste FILE", it is also the list window's floor: a menu whose V opens an owned window that reads
// FILE whole, splits it into lines, looks up the long names of the first screen's lines written by a short
// name, and shows its rows in a virtual report list-view beside as many buttons as Orvane's list window has,
// modal to the main window until it is closed.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr wchar_t kClass[] = L"OrvaneBenchReadyWindow";
constexpr wchar_t kListClass[] = L"OrvaneBenchListWindow";
// Kept apart from IDOK (1) and IDCANCEL (2), which the dialog manager can send, so Procedure opens
// the list only for the menu item.
constexpr UINT kOpenList = 100;
// As many as the list window's kListeButtons.
constexpr int kButtons = 17;
// The buttons take the ids 200 to 216, by which the WM_SIZE layout finds them again; none of them
// is IDCANCEL, the one command that closes the list window.
constexpr UINT kFirstButton = 200;

// A window class with the arrow cursor and the dialog face, as both of the floor's windows are.
ATOM RegisterPlainClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = name;
    // Gives 0 on failure, also when the class is already registered: wWinMain ends on that, while
    // OpenList disregards it.
    return RegisterClassExW(&type);
}

// The list window's floor.
struct ListWindow {
    std::wstring file;
    HWND window = nullptr;
    HWND view = nullptr;
    HFONT font = nullptr;
    // The views in lines point into this buffer, so it must not be changed or resized once
    // ReadLines has split it.
    std::string bytes;
    std::vector<std::string_view> lines;
    // The first screen's lines by their index, spelt long; empty for one shown as written.
    std::vector<std::wstring> long_names;
    // The text last handed to the list-view. It lives here because the view reads it through a
    // pointer after OnDispInfo has returned.
    std::wstring cell;
    bool done = false;
};
// Points to OpenList's local while a list window is open and is null otherwise, so ListProcedure
// tests it before use.
ListWindow* g_list = nullptr;

// Fills bytes, then lines. A file that cannot be opened leaves both empty, and the list then has
// no rows.
void ReadLines(ListWindow& list) {
    HANDLE file = CreateFileW(list.file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    list.bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    ReadFile(file, list.bytes.data(), static_cast<DWORD>(list.bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Cut to what was really read before any view is taken, so that no line covers the zero
    // filling.
    list.bytes.resize(read);
    size_t begin = 0;
    for (size_t i = 0; i < list.bytes.size(); ++i) {
        if (list.bytes[i] != '\n') continue;
        // With "a\r\nb\n", the LF at 2 ends a line at 1, giving "a", and the next begins at 3. The
        // test i > begin keeps an empty line from looking at the byte before its own start, which
        // at i = 0 does not exist.
        const size_t end = i > begin && list.bytes[i - 1] == '\r' ? i - 1 : i;
        list.lines.emplace_back(list.bytes.data() + begin, end - begin);
        begin = i + 1;
    }
}

// Decodes from the ANSI code page in one call: one unit per byte is room enough, since no
// character there gives more units than it has bytes. Empty input or a failed conversion gives an
// empty string.
std::wstring Wide(std::string_view bytes) {
    std::wstring text(bytes.size(), L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                           text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
}

// The line must be below lines.size(). Rows past the end of long_names, and those whose entry is
// empty, are decoded anew at each request.
std::wstring Shown(ListWindow& list, size_t line) {
    if (line < list.long_names.size() && !list.long_names[line].empty()) return list.long_names[line];
    return Wide(list.lines[line]);
}

// Answers the virtual view's request for one cell. Requests for anything but text, or for a row
// outside the lines, are left untouched.
void OnDispInfo(ListWindow& list, NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 ||
        static_cast<size_t>(item.iItem) >= list.lines.size())
        return;
    const size_t line = static_cast<size_t>(item.iItem);
    const std::wstring path = Shown(list, line);
    // "C:\a\b.txt" has its last backslash at 4, so the name starts at 5: "b.txt" goes to column 1
    // and "C:\a\" to column 2. Without a backslash the whole text is the name and the folder is
    // empty.
    const size_t slash = path.rfind(L'\\');
    const size_t name = slash == std::wstring::npos ? 0 : slash + 1;
    switch (item.iSubItem) {
        case 0:
            list.cell = std::to_wstring(line + 1);
            break;
        case 1:
            list.cell = path.substr(name);
            break;
        case 2:
            list.cell = path.substr(0, name);
            break;
        default:
            list.cell.clear();
    }
    item.pszText = list.cell.data();
}

LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    ListWindow* list = g_list;
    switch (message) {
        case WM_NOTIFY: {
            auto& header = *reinterpret_cast<NMHDR*>(lparam);
            if (list != nullptr && header.hwndFrom == list->view && header.code == LVN_GETDISPINFOW)
                OnDispInfo(*list, reinterpret_cast<NMLVDISPINFOW&>(header));
            return 0;
        }
        case WM_SIZE: {
            // Size messages can come while the window is being created, before there is a view to
            // place.
            if (list == nullptr || list->view == nullptr) return 0;
            const int width = LOWORD(lparam), height = HIWORD(lparam);
            const int buttons = 200, button_height = 26, margin = 8;
            // For a client area of 1000 by 600 the view is (1000 - 200 - 24) * 3 / 5 = 465 wide
            // and 584 high. The buttons stand at x = 792, one every 30 pixels.
            MoveWindow(list->view, margin, margin, (width - buttons - 3 * margin) * 3 / 5,
                       height - 2 * margin, TRUE);
            for (int i = 0; i < kButtons; ++i)
                MoveWindow(GetDlgItem(window, static_cast<int>(kFirstButton) + i), width - margin - buttons,
                           margin + i * (button_height + 4), buttons, button_height, TRUE);
            return 0;
        }
        case WM_COMMAND:
            // The dialog manager turns Esc into IDCANCEL. The numbered buttons' commands end here
            // without effect.
            if (LOWORD(wparam) == IDCANCEL && list != nullptr) list->done = true;
            return 0;
        case WM_CLOSE:
            // Only marks the end and keeps the message from DefWindowProcW, which would destroy
            // the window before OpenList has enabled the owner again.
            if (list != nullptr) list->done = true;
            return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Returns only once the list is closed: it runs its own message loop inside the owner's
// WM_COMMAND, so the local ListWindow outlives the window that uses it.
void OpenList(HWND owner, const std::wstring& file) {
    ListWindow list;
    list.file = file;
    g_list = &list;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Registered by the first opening; a later one finds it there.
    static_cast<void>(RegisterPlainClass(instance, kListClass, ListProcedure));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        list.font = CreateFontIndirectW(&metrics.lfMessageFont);
    RECT place{};
    GetWindowRect(owner, &place);
    list.window =
        CreateWindowExW(WS_EX_CONTROLPARENT, kListClass, L"Liste", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        place.left + 20, place.top + 20, 1000, 600, owner, nullptr, instance, nullptr);
    // With LVS_OWNERDATA the view stores no text and asks for each cell through LVN_GETDISPINFOW.
    // Its size stays zero until the WM_SIZE sent below.
    list.view = CreateWindowExW(
        0, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, 0, 0,
        0, 0, list.window, nullptr, instance, nullptr);
    SendMessageW(list.view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    const wchar_t* titles[] = {L"N°", L"Nom", L"Dossier", L"État"};
    const int widths[] = {44, 140, 130, 140};
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.cx = widths[i];
        column.pszText = const_cast<wchar_t*>(titles[i]);
        // This number comes back as iSubItem in OnDispInfo; column 3 has no case of its own there
        // and stays blank.
        column.iSubItem = i;
        SendMessageW(list.view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    SendMessageW(list.view, WM_SETFONT, reinterpret_cast<WPARAM>(list.font), FALSE);
    for (int i = 0; i < kButtons; ++i) {
        const std::wstring caption = L"Bouton &" + std::to_wstring(i + 1);
        HWND button = CreateWindowExW(
            0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, list.window,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kFirstButton + i)), instance, nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(list.font), FALSE);
    }
    ReadLines(list);
    RECT client{};
    GetClientRect(list.window, &client);
    // Sent by hand because the controls did not exist when the window got its first size. It must
    // come before LVM_GETCOUNTPERPAGE, whose answer depends on the view's height.
    SendMessageW(list.window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    SendMessageW(list.view, LVM_SETITEMCOUNT, list.lines.size(), LVSICF_NOSCROLL);
    // The first screen's lines written by a short name are shown by their long one.
    const size_t page =
        static_cast<size_t>(std::max<LRESULT>(0, SendMessageW(list.view, LVM_GETCOUNTPERPAGE, 0, 0)));
    // Eight rows more than a full page, within the file: a page of 20 gives 28 names for 100
    // lines, and 5 for 5 lines.
    list.long_names.resize(std::min(list.lines.size(), page + 8));
    for (size_t line = 0; line < list.long_names.size(); ++line) {
        // Generated short names carry a tilde, so other lines are spared a file system lookup and
        // their empty entry shows them as written.
        if (list.lines[line].find('~') == std::string_view::npos) continue;
        const std::wstring path = Wide(list.lines[line]);
        std::wstring spelt(32768, L'\0');
        const DWORD length = GetLongPathNameW(path.c_str(), spelt.data(), static_cast<DWORD>(spelt.size()));
        // The result is 0 on failure and the size needed when the buffer is too small; in both
        // cases the line stays as written.
        if (length > 0 && length < spelt.size()) list.long_names[line] = spelt.substr(0, length);
    }
    EnableWindow(owner, FALSE);
    ShowWindow(list.window, SW_SHOW);
    SetFocus(list.view);
    MSG message;
    // ListProcedure sets done while a message is being handled, so it is tested before waiting for
    // the next one.
    while (!list.done && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(list.window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // Enabled before the list is destroyed: Windows cannot activate a disabled owner and would
    // bring another window forward.
    EnableWindow(owner, TRUE);
    DestroyWindow(list.window);
    // Cleared after DestroyWindow, whose messages still reach ListProcedure, and before the local
    // it points to goes away.
    g_list = nullptr;
    if (list.font != nullptr) DeleteObject(list.font);
}

std::wstring g_list_file;

class CopyTarget final : public IDropTarget {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
            *object = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives as long as the program; the counts are kept only to answer as COM asks.
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override { return --references_; }
    STDMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Copy(effect); }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override { return Copy(effect); }
    STDMETHODIMP DragLeave() override { return S_OK; }
    STDMETHODIMP Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Copy(effect); }

private:
    // On entry effect holds what the source allows. Copy and move (3) becomes copy (1); move alone
    // (2) becomes 0, which refuses the drop.
    static HRESULT Copy(DWORD* effect) {
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    ULONG references_ = 1;
};

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND && LOWORD(wparam) == kOpenList && !g_list_file.empty()) {
        OpenList(window, g_list_file);
        return 0;
    }
    if (message == WM_DESTROY) {
        // Done while the window handle is still valid, and before wWinMain leaves OLE.
        RevokeDragDrop(window);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int show) {
    const std::wstring_view arguments = command_line;
    // Drops the six characters of "liste " and takes the rest as it stands, blanks and quotes
    // included. If nothing follows, the name stays empty and no menu is made.
    if (arguments.starts_with(L"liste ")) g_list_file = arguments.substr(6);
    // RegisterDragDrop fails on a thread that has not entered OLE this way.
    if (FAILED(OleInitialize(nullptr))) return 1;
    if (RegisterPlainClass(instance, kClass, Procedure) == 0) return 1;
    HMENU menu = nullptr;
    if (!g_list_file.empty()) {
        menu = CreateMenu();
        HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, kOpenList, L"&Voir et ranger la liste…");
        // The popup now belongs to the menu bar, which is destroyed along with the window.
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&Réaménagement");
    }
    HWND window =
        CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, kClass, L"Ready", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, menu, instance, nullptr);
    if (window == nullptr) return 1;
    CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 20, 100,
                    30, window, reinterpret_cast<HMENU>(IDOK), instance, nullptr);
    CopyTarget target;
    if (FAILED(RegisterDragDrop(window, &target))) return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Handles Tab, Enter and the like for the main window; messages it has taken must not be
        // dispatched again.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    OleUninitialize();
    return 0;
}

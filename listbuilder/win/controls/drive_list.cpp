// DriveList: the drives from GetLogicalDriveStrings, drawn in the list's own colours.
#include "win/controls/drive_list.hpp"

#include <commctrl.h>

#include <cwctype>
#include <utility>
#include <vector>

#include "res/resource.h"
#include "win/base/child_control.hpp"
#include "win/base/texts.hpp"

namespace orvane {

namespace {

// "C:\" becomes "c:", the way a drive list names a drive.
std::wstring DriveOf(const wchar_t* root) {
    std::wstring entry;
    entry += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(root[0])));
    entry += L':';
    return entry;
}

// "c: [volume]" for a fixed drive with a volume name. Removable, optical and network drives are not asked:
// an empty reader or a lost server can take seconds to answer.
std::wstring NamedEntry(const wchar_t* root) {
    std::wstring entry = DriveOf(root);
    const UINT type = GetDriveTypeW(root);
    if (type != DRIVE_FIXED && type != DRIVE_RAMDISK) return entry;
    wchar_t volume[MAX_PATH + 1] = L"";
    DWORD previous_mode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_mode);
    const BOOL named =
        GetVolumeInformationW(root, volume, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0);
    SetThreadErrorMode(previous_mode, nullptr);
    if (named && volume[0] != L'\0') entry += std::wstring(L" [") + volume + L"]";
    return entry;
}

}  // namespace

std::optional<Failure> DriveList::Create(HWND parent, int id, RECT place, const Look& look) {
    look_ = look;
    back_brush_.reset(CreateSolidBrush(look.back));
    // The height given to a combo box includes its dropped list; the field's height follows the font.
    constexpr int kDroppedHeight = 160;
    if (auto failure = CreateControl(
            hwnd_, parent, id, 0, L"COMBOBOX", L"",
            WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
            RECT{place.left, place.top, place.right, place.top + kDroppedHeight}))
        return failure;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(look.font), FALSE);
    SetWindowSubclass(hwnd_, Subclass, 0, reinterpret_cast<DWORD_PTR>(this));

    std::vector<wchar_t> roots(512);
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(roots.size()), roots.data());
    if (length == 0 || length > roots.size()) {
        return Failure{ResourceString(IDS_START_FAILED), L"", GetLastError(), L""};
    }
    wchar_t current[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, current);
    // The letters only: volume names are read when the list is first opened, so that no drive slows the
    // start.
    for (const wchar_t* root = roots.data(); *root != L'\0'; root += wcslen(root) + 1) {
        const std::wstring entry = DriveOf(root);
        SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    Select(current);
    return std::nullopt;
}

void DriveList::Select(const std::wstring& path) {
    if (path.size() < 2 || path[1] != L':') return;
    const std::wstring drive = DriveOf(path.c_str());
    const LRESULT count = SendMessageW(hwnd_, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        if (Entry(index).substr(0, 2) == drive) {
            SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            settled_ = drive;
            return;
        }
    }
}

void DriveList::Refuse(const std::wstring& path) {
    const LRESULT refused = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
    Select(path);
    refused_ = refused;
}

LRESULT CALLBACK DriveList::Subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                     DWORD_PTR data) {
    auto* self = reinterpret_cast<DriveList*>(data);
    switch (message) {
        case WM_KEYDOWN: {
            // The closed list moves its selection from the drive it shows, which is the one before a refused
            // drive: from there an arrow would pick the refused drive again and again. An arrow that goes on
            // the way of the refusal moves from the refused drive instead; any other key forgets it.
            const LRESULT refused = std::exchange(self->refused_, CB_ERR);
            const LRESULT shown = SendMessageW(window, CB_GETCURSEL, 0, 0);
            const bool closed = !SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0);
            const bool onward = (wparam == VK_DOWN || wparam == VK_RIGHT) ? refused > shown
                                : (wparam == VK_UP || wparam == VK_LEFT)  ? refused < shown
                                                                          : false;
            if (!closed || refused == CB_ERR || shown == CB_ERR || !onward) break;
            SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(refused), 0);
            const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
            // No drive past the refused one: the list shows the drive still open.
            if (SendMessageW(window, CB_GETCURSEL, 0, 0) == refused)
                SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, Subclass, id);
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

void DriveList::ReadVolumeNames() {
    if (named_) return;
    named_ = true;
    const LRESULT selected = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
    const LRESULT count = SendMessageW(hwnd_, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        const std::wstring root = Entry(index).substr(0, 2) + L"\\";
        const std::wstring entry = NamedEntry(root.c_str());
        if (entry.size() == 2) continue;
        SendMessageW(hwnd_, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
        SendMessageW(hwnd_, CB_INSERTSTRING, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

bool DriveList::Notify(UINT code) {
    if (code == CBN_DROPDOWN) ReadVolumeNames();
    if (code != CBN_SELCHANGE && code != CBN_CLOSEUP) return false;
    if (SendMessageW(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) return false;
    const std::wstring drive = Drive();
    if (drive.empty() || drive == settled_) return false;
    settled_ = drive;
    // Picked another way (the mouse, a letter): the next arrow starts from the drive shown.
    refused_ = CB_ERR;
    return true;
}

std::wstring DriveList::Drive() const {
    const LRESULT index = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
    // The entry's letter and colon, without the volume name.
    return index == CB_ERR ? std::wstring() : Entry(index).substr(0, 2);
}

std::wstring DriveList::Entry(LRESULT index) const {
    const LRESULT length = SendMessageW(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return L"";
    std::wstring text(static_cast<size_t>(length), L'\0');
    SendMessageW(hwnd_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text;
}

void DriveList::Measure(MEASUREITEMSTRUCT& item) const {
    // Sent while the combo box is being created, before hwnd_ is known: measure on the screen's DC.
    WindowDc dc(nullptr);
    SelectedObject font(dc.get(), look_.font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    item.itemHeight = static_cast<UINT>(metrics.tmHeight + 2);
}

void DriveList::Draw(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    // In the dropped list the highlighted entry uses the system's highlight; the field keeps the list's
    // colours.
    const bool highlighted = (item.itemState & ODS_SELECTED) != 0 && (item.itemState & ODS_COMBOBOXEDIT) == 0;
    FillRect(dc, &box, highlighted ? GetSysColorBrush(COLOR_HIGHLIGHT) : back_brush_.get());
    if (item.itemID != static_cast<UINT>(-1)) {
        const auto length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
        std::wstring text(length > 0 ? static_cast<size_t>(length) : 0, L'\0');
        SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
        SelectedObject font(dc, look_.font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : look_.text);
        RECT inner = box;
        inner.left += 2;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    }
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) DrawFocusRect(dc, &box);
}

HBRUSH DriveList::Colour(HDC dc) const {
    SetTextColor(dc, look_.text);
    SetBkColor(dc, look_.back);
    return back_brush_.get();
}

void DriveList::SetFont(HFONT font) {
    look_.font = font;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    MEASUREITEMSTRUCT item{};
    Measure(item);
    // -1 is the field, 0 the entries of the dropped list.
    SendMessageW(hwnd_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item.itemHeight);
    SendMessageW(hwnd_, CB_SETITEMHEIGHT, 0, item.itemHeight);
}

}  // namespace orvane

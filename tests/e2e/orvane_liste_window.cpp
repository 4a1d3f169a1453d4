/*
 * Puts a list file in place, starts the application on it, and drives its list window from the
 * test process with keys, mouse and window messages. SetUp clears the old list, lets Prepare write
 * a new one and then runs the base SetUp; OpenByMenu or Open then stores liste_ and view_, which
 * the later presses, drags and row readings depend on. Input is handled by another process in its
 * own time, so most steps poll with WaitUntil for a visible effect before going on. Free helpers
 * read and write the list file, find buttons and copy screen pixels.
 */
#include "orvane_liste_window.hpp"

// After windows.h, which they need.
#include <commctrl.h>
#include <objbase.h>

namespace orvane_e2e {

std::string ListBytes() {
    return orvane::test::ReadBytes(kListFile).value_or("<none>");
}

void WriteList(const std::string& bytes, DWORD attributes) {
    // A case may have left the file read-only, which would make the write fail, so the attributes
    // are reset first and the wanted ones set last.
    SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, bytes)) << "the list file could not be written";
    ASSERT_TRUE(SetFileAttributesW(kListFile.c_str(), attributes));
}

namespace {

struct ButtonQuery {
    const std::wstring* caption;
    HWND found;
};

BOOL CALLBACK MatchButton(HWND child, LPARAM param) {
    auto* query = reinterpret_cast<ButtonQuery*>(param);
    wchar_t kind[16] = L"";
    GetClassNameW(child, kind, static_cast<int>(std::size(kind)));
    // The class is compared without case, the caption exactly, so a caption with an access key
    // must carry its "&". Returning FALSE ends the enumeration, so the first match wins.
    if (lstrcmpiW(kind, L"Button") != 0 || TextOf(child) != *query->caption) return TRUE;
    query->found = child;
    return FALSE;
}

}  // namespace

HWND ButtonOf(HWND box, const std::wstring& caption) {
    ButtonQuery query{&caption, nullptr};
    // The enumeration finishes before it returns, so the query may live on the stack; with no
    // match, found stays null.
    EnumChildWindows(box, MatchButton, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

HWND ButtonOf(HWND box, UINT text) {
    return ButtonOf(box, Said(text));
}

WORD AccessKeyOf(UINT text) {
    const std::wstring caption = Said(text);
    const size_t mark = caption.find(L'&');
    if (mark == std::wstring::npos || mark + 1 >= caption.size()) return 0;
    // For "&Nom" the mark is at 0 and 'N' gives 0x4E plus a Shift flag in the high byte; LOBYTE
    // drops the flag. The key depends on the current keyboard layout.
    return LOBYTE(VkKeyScanW(caption[mark + 1]));
}

std::vector<DWORD> ScreenPixels(RECT& place) {
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // With no overlap IntersectRect empties place, so the size test below returns no pixels.
    IntersectRect(&place, &place, &screen);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    std::vector<DWORD> pixels;
    if (width <= 0 || height <= 0) return pixels;
    BITMAPINFO info{};
    // The negative height puts the top row first, and 32 bits a pixel leaves no padding between
    // rows: pixel (x, y) is at y * width + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen_dc = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen_dc);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, screen_dc, place.left, place.top, SRCCOPY)) {
            // GDI may still hold the copy in its batch; it must be done before the bits are read
            // directly.
            GdiFlush();
            const auto* first = static_cast<const DWORD*>(bits);
            pixels.assign(first, first + static_cast<size_t>(width) * height);
        }
        // A bitmap cannot be deleted while selected in a DC. Its bits go with it, hence the copy
        // into pixels above.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen_dc);
    return pixels;
}

void OrvaneListeWindow::SetUp() {
    if (with_com_) {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // Set only once COM has started, since TearDown runs even after a failed SetUp and must
        // balance only a successful start.
        com_ = true;
    }
    ASSERT_TRUE(folder_.ok());
    SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(kListFile.c_str());
    Prepare();
    // A failed ASSERT in Prepare returns from Prepare alone, so it is checked here before the
    // application starts.
    if (HasFatalFailure()) return;
    Orvane::SetUp();
}

void OrvaneListeWindow::TearDown() {
    Orvane::TearDown();
    SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(kListFile.c_str());
    if (com_) CoUninitialize();
}

void OrvaneListeWindow::ListFiles(const std::vector<std::wstring>& names) {
    std::string bytes;
    // Every line ends in CR LF, the last included; no names makes an empty file, not a missing
    // one.
    for (const std::wstring& name : names) bytes += e2e::InCodePage(folder_ / name, CP_ACP) + "\r\n";
    WriteList(bytes);
}

void OrvaneListeWindow::OpenByMenu() {
    Do(Move::Voir);
    if (HasFatalFailure()) return;
    liste_ = WaitForWindow(process_->id(), kListeClass);
    ASSERT_NE(liste_, nullptr) << "no list window: " << InputState(window_);
    view_ = Control(liste_, IDC_LISTE_VIEW);
    ASSERT_NE(view_, nullptr);
}

void OrvaneListeWindow::Open() {
    OpenByMenu();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(BackInFront());
    // An empty list has no row for Home to select, so the wait below could not succeed.
    if (SendMessageW(view_, LVM_GETITEMCOUNT, 0, 0) == 0) return;
    // Keys sent just as a new window comes to the front can be lost under Wine: Home, harmless to repeat,
    // until it has selected the first row, proves that they arrive.
    bool arrived = false;
    for (int attempt = 0; attempt < 10 && !arrived; ++attempt) {
        PressKey(VK_HOME, true);
        arrived = WaitUntil([&] { return Focused() == 0; }, 1s);
    }
    ASSERT_TRUE(arrived) << "Home did not select the first row: " << InputState(liste_);
}

testing::AssertionResult OrvaneListeWindow::BackInFront() const {
    if (!BringToFront(liste_)) return testing::AssertionFailure() << InputState(liste_);
    if (!WaitUntil([&] { return FocusOf(liste_) == view_; }))
        return testing::AssertionFailure() << "the rows have no focus: " << InputState(liste_);
    // An Alt sent just after an activation loses its Alt.
    Sleep(150);
    return testing::AssertionSuccess();
}

LRESULT OrvaneListeWindow::Selected() const {
    // Starting from -1 searches from the first row: the result is the first selected row, or -1
    // when there is none.
    return SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
}

LRESULT OrvaneListeWindow::Focused() const {
    return SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED);
}

std::vector<std::wstring> OrvaneListeWindow::Shown() const {
    return ListViewTexts(view_, 1);
}

testing::AssertionResult OrvaneListeWindow::ShowsNames(const std::vector<std::wstring>& names) const {
    std::vector<std::wstring> seen;
    // The predicate keeps its latest reading in seen, so a failure reports the rows that were last
    // compared.
    if (WaitUntil([&] { return (seen = Shown()) == names; })) return testing::AssertionSuccess();
    std::string text;
    for (const std::wstring& name : seen) text += " [" + Utf8(name) + "]";
    return testing::AssertionFailure() << "the rows show" << text;
}

void OrvaneListeWindow::PressButton(UINT text) const {
    // Esc is sent only while a menu is active, because without one it would close the list window
    // itself.
    for (int i = 0; i < 3 && e2e::InMenuMode(liste_); ++i) {
        PressKey(VK_ESCAPE);
        WaitUntil([&] { return !e2e::InMenuMode(liste_); }, 2s);
    }
    PressAltKey(AccessKeyOf(text));
}

POINT OrvaneListeWindow::InRow(size_t row, bool lower) const {
    const RECT bounds = ListViewRow(view_, row);
    // A row from 100 to 120 has a quarter of 5, giving 105 for the upper point and 115 for the
    // lower.
    const int quarter = (bounds.bottom - bounds.top) / 4;
    return POINT{bounds.left + 80, lower ? bounds.bottom - quarter : bounds.top + quarter};
}

testing::AssertionResult OrvaneListeWindow::DragFromRowTowards(size_t row, POINT to) const {
    // Lets the double-click time pass, so that this press is not paired with an earlier click.
    Sleep(GetDoubleClickTime() + 100);
    const POINT at = InRow(row, true);
    if (!MoveToAndStay(at)) return testing::AssertionFailure() << "the pointer would not stay on the row";
    SendButton(MOUSEEVENTF_LEFTDOWN);
    // The row's selection shows that the press was handled; only then does the pointer start to
    // move.
    if (!WaitUntil(
            [&] { return (SendMessageW(view_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0; }))
        return testing::AssertionFailure() << "the press selected no row: " << InputState(liste_);
    for (int step = 1; step <= 8; ++step)
        if (!MoveTo({at.x + (to.x - at.x) * step / 8, at.y + (to.y - at.y) * step / 8}))
            return testing::AssertionFailure() << "the pointer did not move";
    if (!MoveToAndStay(to)) return testing::AssertionFailure() << "the pointer would not stay";
    return testing::AssertionSuccess();
}

}  // namespace orvane_e2e

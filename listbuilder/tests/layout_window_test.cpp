// Principale in this process, laid out at start, then told it moved to a screen of another DPI; its controls
// made after the window is shown, or first by a mode opened before; and the window "Liste du diaporama" told
// the same while it runs.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include "core/window/twips.hpp"
#include "pump.hpp"
#include "res/resource.h"
#include "tests/list_test_files.hpp"
#include "win/liste/liste_open.hpp"
#include "win/principale/principale.hpp"

namespace orvane {
namespace {

constexpr std::array<int, 12> kControlIds = {IDC_TEXT1,    IDC_TEXT2,    IDC_COMMAND1, IDC_LABEL1,
                                             IDC_LABEL2,   IDC_DRIVE1,   IDC_DIR1,     IDC_PICTURE1,
                                             IDC_PICTURE2, IDC_PICTURE3, IDC_PICTURE4, IDC_FILE1};

using orvane::test::PumpUntil;

RECT PlaceInParent(HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

LONG FontHeightOf(HWND control) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW described{};
    if (font == nullptr || GetObjectW(font, sizeof described, &described) == 0) return 0;
    return described.lfHeight;
}

// Principale made and shown in this process, as Orvane's start leaves it before any message is handled.
class ShownPrincipale : public testing::Test {
protected:
    // The list files are named after the suite, so that no two suites share one.
    void Show(const std::wstring& suite) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        window_.emplace(Principale::Paths{std::wstring(temp) + L"orvane-" + suite + L"-test.ima",
                                          L"c:\\windows\\notepad.exe",
                                          std::wstring(temp) + L"Orvane-" + suite + L"-test.ima"});
        ASSERT_FALSE(window_->Create());
        window_->Load();
    }
    void TearDown() override {
        window_.reset();
        PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    HWND hwnd() const { return window_->hwnd(); }
    HWND ControlOf(int id) const { return GetDlgItem(hwnd(), id); }

    std::optional<Principale> window_;
};

class OrvaneDpiChange : public ShownPrincipale {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Show(L"dpi"));
        ASSERT_TRUE(PumpUntil([&] { return GetDlgItem(hwnd(), IDC_LABEL1) != nullptr; }));
        WindowDc screen(nullptr);
        dpi_ = GetDeviceCaps(screen.get(), LOGPIXELSY);
    }

    int dpi_ = 96;
};

TEST_F(OrvaneDpiChange, FontsKeepTheirPointSizesAtTheNewDpi) {
    EXPECT_EQ(FontHeightOf(ControlOf(IDC_LABEL1)), FontHeight(1200, dpi_));
    EXPECT_EQ(FontHeightOf(ControlOf(IDC_TEXT2)), FontHeight(975, dpi_));
    const LONG text1_before = FontHeightOf(ControlOf(IDC_TEXT1));
    RECT drive_before{};
    GetWindowRect(ControlOf(IDC_DRIVE1), &drive_before);

    const int dpi = dpi_ * 3 / 2;
    RECT suggested{};
    GetWindowRect(hwnd(), &suggested);
    SendMessageW(hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));

    EXPECT_EQ(FontHeightOf(ControlOf(IDC_LABEL1)), FontHeight(1200, dpi));
    EXPECT_EQ(FontHeightOf(ControlOf(IDC_LABEL2)), FontHeight(1200, dpi));
    EXPECT_EQ(FontHeightOf(ControlOf(IDC_TEXT2)), FontHeight(975, dpi));
    EXPECT_EQ(FontHeightOf(ControlOf(IDC_DIR1)), FontHeight(975, dpi));
    // The message font, at the new DPI (within a pixel of the old one scaled).
    EXPECT_NEAR(FontHeightOf(ControlOf(IDC_TEXT1)), text1_before * 3 / 2, 1);
    // The drive list's field follows its font.
    RECT drive_after{};
    GetWindowRect(ControlOf(IDC_DRIVE1), &drive_after);
    EXPECT_GT(drive_after.bottom - drive_after.top, (drive_before.bottom - drive_before.top) * 5 / 4);
}

TEST_F(OrvaneDpiChange, WindowTakesTheSuggestedRectangleAndControlsScaleByTheRatio) {
    std::array<RECT, kControlIds.size()> before{};
    for (size_t i = 0; i < kControlIds.size(); ++i) before[i] = PlaceInParent(ControlOf(kControlIds[i]));

    const int dpi = dpi_ * 3 / 2;
    RECT current{};
    GetWindowRect(hwnd(), &current);
    const RECT suggested{current.left + 10, current.top + 20, current.left + 10 + 700,
                         current.top + 20 + 500};
    SendMessageW(hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));

    RECT now{};
    GetWindowRect(hwnd(), &now);
    EXPECT_TRUE(EqualRect(&now, &suggested))
        << now.left << "," << now.top << " " << now.right - now.left << "x" << now.bottom - now.top;
    for (size_t i = 0; i < kControlIds.size(); ++i) {
        SCOPED_TRACE(kControlIds[i]);
        const RECT after = PlaceInParent(ControlOf(kControlIds[i]));
        EXPECT_NEAR(after.left, before[i].left * 1.5, 1);
        EXPECT_NEAR(after.top, before[i].top * 1.5, 1);
        EXPECT_NEAR(after.right - after.left, (before[i].right - before[i].left) * 1.5, 1);
        // The drive list's field has the height of its font, not of its share of the window.
        if (kControlIds[i] != IDC_DRIVE1) {
            EXPECT_NEAR(after.bottom - after.top, (before[i].bottom - before[i].top) * 1.5, 1);
        }
    }
}

// The window just shown, before it has handled any message: what the start made before showing it.
class OrvaneStartControls : public ShownPrincipale {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Show(L"start"));
        ASSERT_TRUE(IsWindowVisible(hwnd()));
    }
    bool Visible(int id) const { return IsWindowVisible(ControlOf(id)) != FALSE; }
};

TEST_F(OrvaneStartControls, AreMadeHiddenOnlyOnceTheShownWindowIsIdle) {
    // Blank mode shows none of them: the window went on screen without any.
    EXPECT_EQ(GetWindow(hwnd(), GW_CHILD), nullptr);
    ASSERT_TRUE(PumpUntil([&] {
        for (int id : kControlIds) {
            if (GetDlgItem(hwnd(), id) == nullptr) return false;
        }
        return GetDlgItem(hwnd(), IDC_STATUS) != nullptr;
    }));
    for (int id : kControlIds) EXPECT_FALSE(Visible(id)) << id;
    EXPECT_FALSE(Visible(IDC_STATUS));
}

TEST_F(OrvaneStartControls, FolderModeOpenedBeforeTheyAreMadeMakesThemAndShowsIt) {
    // The menu opened at once, as a user's Alt may come before the window is idle.
    HMENU dossier = nullptr;
    for (const SubmenuEntry& entry : SubmenuEntries(GetMenu(hwnd()))) {
        if (entry.entry == IDM_DOSSIER) dossier = entry.submenu;
    }
    ASSERT_NE(dossier, nullptr);
    SendMessageW(hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(dossier), 0);
    for (int id : {IDC_LABEL1, IDC_LABEL2, IDC_DRIVE1, IDC_DIR1, IDC_PICTURE1, IDC_PICTURE2, IDC_PICTURE3,
                   IDC_PICTURE4, IDC_COMMAND1})
        EXPECT_TRUE(Visible(id)) << id;
    for (int id : {IDC_TEXT1, IDC_TEXT2, IDC_FILE1}) EXPECT_FALSE(Visible(id)) << id;
    // Made once only: the idle moment that follows makes no second set.
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    int children = 0;
    for (HWND child = GetWindow(hwnd(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        ++children;
    EXPECT_EQ(children, static_cast<int>(kControlIds.size()) + 1);
}

// What the list window looked like before and after a WM_DPICHANGED sent to it from inside its own modal
// loop.
struct ListeSeen {
    bool sent = false;
    int dpi = 96;
    RECT suggested{};
    RECT window{};
    RECT client{};
    RECT view_before{}, view_after{};
    RECT button_before{}, button_after{};
    LONG font_before = 0, font_after = 0;
    int column_before = 0, column_after = 0;
};
ListeSeen* g_liste_seen = nullptr;

HWND ListeOfThisProcess() {
    for (HWND window = FindWindowW(L"OrvaneListe", nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, L"OrvaneListe", nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId()) return window;
    }
    return nullptr;
}

// A thread timer, so that it fires inside the list window's own message loop.
void CALLBACK MoveListeToAnotherDpi(HWND, UINT, UINT_PTR timer, DWORD) {
    ListeSeen& seen = *g_liste_seen;
    const HWND liste = ListeOfThisProcess();
    if (liste == nullptr || !IsWindowVisible(liste)) return;
    KillTimer(nullptr, timer);
    const HWND view = GetDlgItem(liste, IDC_LISTE_VIEW);
    const HWND button = GetDlgItem(liste, IDC_LISTE_SAVE);
    seen.view_before = PlaceInParent(view);
    seen.button_before = PlaceInParent(button);
    seen.font_before = FontHeightOf(button);
    // The number's column, of one width at a DPI: the others share the rows' width, whatever it is.
    seen.column_before = static_cast<int>(SendMessageW(view, LVM_GETCOLUMNWIDTH, 0, 0));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(liste, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // No larger than the screen, which bounds a window's size, and as tall as it, never under the window's
    // least height at the new DPI, which bounds it too: that least is made to fit the screen. 125 %: at 150 %
    // the window's seventeen buttons fit the tests' 1024 × 768 screen neither in one column nor in two.
    seen.suggested = RECT{work.left + 10, work.top, work.left + 10 + 900, work.bottom};
    SendMessageW(liste, WM_DPICHANGED, MAKEWPARAM(seen.dpi * 5 / 4, seen.dpi * 5 / 4),
                 reinterpret_cast<LPARAM>(&seen.suggested));
    seen.sent = true;
    GetWindowRect(liste, &seen.window);
    GetClientRect(liste, &seen.client);
    seen.view_after = PlaceInParent(view);
    seen.button_after = PlaceInParent(button);
    seen.font_after = FontHeightOf(button);
    seen.column_after = static_cast<int>(SendMessageW(view, LVM_GETCOLUMNWIDTH, 0, 0));
    // Nothing changed in the list: it closes without a question.
    PostMessageW(liste, WM_CLOSE, 0, 0);
}

TEST(OrvaneListeDpiChange, TakesTheSuggestedRectangleAndScalesItsFontColumnsAndLayout) {
    test::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::wstring list = folder / L"diaporama.ima";
    ASSERT_TRUE(test::WriteBytes(list, "c:\\a.jpg\r\nc:\\b.gif\r\n"));
    const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200,
                                       nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    ListeSeen seen;
    {
        HDC screen = GetDC(nullptr);
        seen.dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    g_liste_seen = &seen;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, MoveListeToAnotherDpi);
    ASSERT_NE(timer, 0u);
    OpenListe(owner, list);
    KillTimer(nullptr, timer);
    g_liste_seen = nullptr;
    DestroyWindow(owner);
    ASSERT_TRUE(seen.sent) << "the list window never showed";

    EXPECT_TRUE(EqualRect(&seen.window, &seen.suggested))
        << seen.window.left << "," << seen.window.top << " " << seen.window.right - seen.window.left << "x"
        << seen.window.bottom - seen.window.top;
    EXPECT_NEAR(seen.font_after, seen.font_before * 1.25, 1);
    EXPECT_NEAR(seen.column_after, seen.column_before * 1.25, 1);
    // The margins and the buttons' size are in the new DPI's pixels, laid out in the new client area.
    EXPECT_NEAR(seen.view_after.left, seen.view_before.left * 1.25, 1);
    EXPECT_NEAR(seen.view_after.top, seen.view_before.top * 1.25, 1);
    EXPECT_NEAR(seen.button_after.right - seen.button_after.left,
                (seen.button_before.right - seen.button_before.left) * 1.25, 1);
    EXPECT_NEAR(seen.button_after.bottom - seen.button_after.top,
                (seen.button_before.bottom - seen.button_before.top) * 1.25, 1);
    EXPECT_EQ(seen.button_after.right, seen.client.right - seen.view_after.left);
    EXPECT_EQ(seen.view_after.bottom, seen.client.bottom - seen.view_after.left);
}

}  // namespace
}  // namespace orvane

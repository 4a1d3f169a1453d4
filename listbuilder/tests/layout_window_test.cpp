// Principale in this process, laid out at start, then told it moved to a screen of another DPI.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include "core/twips.hpp"
#include "res/resource.h"
#include "win/principale.hpp"

namespace orvane {
namespace {

constexpr std::array<int, 12> kControlIds = {IDC_TEXT1,    IDC_TEXT2,    IDC_COMMAND1, IDC_LABEL1,
                                             IDC_LABEL2,   IDC_DRIVE1,   IDC_DIR1,     IDC_PICTURE1,
                                             IDC_PICTURE2, IDC_PICTURE3, IDC_PICTURE4, IDC_FILE1};

// Handles what is queued until cond holds or the time is up.
bool PumpUntil(const std::function<bool()>& cond,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
    return true;
}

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

class OrvaneDpiChange : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        window_.emplace(Principale::Paths{std::wstring(temp) + L"orvane-dpi-test.ima",
                                          L"c:\\windows\\notepad.exe",
                                          std::wstring(temp) + L"Orvane-dpi-test.ima"});
        ASSERT_FALSE(window_->Create());
        window_->Load();
        ASSERT_TRUE(PumpUntil([&] { return GetDlgItem(hwnd(), IDC_LABEL1) != nullptr; }));
        WindowDc screen(nullptr);
        dpi_ = GetDeviceCaps(screen.get(), LOGPIXELSY);
    }
    void TearDown() override {
        window_.reset();
        PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    HWND hwnd() const { return window_->hwnd(); }
    HWND ControlOf(int id) const { return GetDlgItem(hwnd(), id); }

    std::optional<Principale> window_;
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

}  // namespace
}  // namespace orvane

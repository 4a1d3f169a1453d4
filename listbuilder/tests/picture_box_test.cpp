// The picture box keeps what it drew: a repaint into another DC draws the same lines, erasing clears them.
#include <gtest/gtest.h>
#include <windows.h>

#include "win/base/fonts.hpp"
#include "win/base/gdi.hpp"
#include "win/controls/picture_box.hpp"

namespace orvane {
namespace {

// The tests compare pixels with these two colours exactly, so SetUp gives the same two to the
// box's Look. A pixel that differs from kBack counts as ink in InkByBand and FocusSidePixels.
constexpr COLORREF kBack = RGB(255, 255, 192);
constexpr COLORREF kInk = RGB(192, 0, 0);
constexpr int kWidth = 120;
constexpr int kHeight = 200;

class PictureBoxTest : public testing::Test {
protected:
    void SetUp() override {
        font_ = SerifFont(975, true, 96);
        ASSERT_TRUE(font_);
        parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, kWidth + 20, kHeight + 20, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        // Create is expected to give a result that tests false when it worked, hence ASSERT_FALSE
        // where the parent window is checked for a handle.
        ASSERT_FALSE(box_.Create(parent_, 7, RECT{0, 0, kWidth, kHeight}, Look{kBack, kInk, font_.get()}));
    }
    void TearDown() override { DestroyWindow(parent_); }

    // Calls visit(y, pixel) for each pixel of the client area, as WM_PRINTCLIENT draws it.
    template <class Visit>
    void Printed(Visit visit) {
        WindowDc screen(nullptr);
        // The bitmap is made compatible with the screen's DC and not with this one: a new memory
        // DC holds a monochrome bitmap, and one made to match it would lose the colours that the
        // tests compare.
        HDC memory = CreateCompatibleDC(screen.get());
        UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), kWidth, kHeight));
        {
            // The block keeps the bitmap selected for the drawing and for the GetPixel calls, and
            // ends before DeleteDC runs and before the bitmap itself is destroyed.
            SelectedObject selected(memory, bitmap.get());
            SendMessageW(box_.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
            RECT client;
            GetClientRect(box_.hwnd(), &client);
            for (int y = 0; y < client.bottom; ++y) {
                for (int x = 0; x < client.right; ++x) visit(y, GetPixel(memory, x, y));
            }
        }
        DeleteDC(memory);
    }

    // Ink pixels per band of 8 pixels down the client area.
    std::vector<int> InkByBand() {
        std::vector<int> bands(kHeight / 8, 0);
        Printed([&](int y, COLORREF pixel) {
            // The height gives 200 / 8 = 25 bands, so y = 199 falls in band 24; the bound keeps a
            // taller client area from writing past the vector. Blended edge pixels of letters
            // count as ink too.
            if (pixel != kBack && y / 8 < static_cast<int>(bands.size())) ++bands[static_cast<size_t>(y / 8)];
        });
        return bands;
    }

    // Declared before box_ so that it is destroyed after it: the box's Look was given the bare
    // font handle.
    UniqueFont font_;
    HWND parent_ = nullptr;
    PictureBox box_;
};

TEST_F(PictureBoxTest, LinesGoDownFromTheDrawingPositionAndStartAtTheLeftEdge) {
    box_.SetDrawingPosition(POINT{5, 3});
    box_.DrawLine(L" un");
    box_.DrawLine(L" deux");
    ASSERT_EQ(box_.Lines().size(), 2u);
    EXPECT_EQ(box_.Lines()[0].at.x, 5);
    EXPECT_EQ(box_.Lines()[0].at.y, 3);
    EXPECT_EQ(box_.Lines()[1].at.x, 0);
    // The line height depends on the font, so the test only asks that the second line lies more
    // than 8 pixels below the first.
    EXPECT_GT(box_.Lines()[1].at.y, 3 + 8);
    EXPECT_EQ(box_.DrawingPosition().x, 0);
    // With a line height h the second line is at 3 + h and the position after it at 3 + 2h, which
    // is 2 * (3 + h) - 3. For h = 16 that is 19, then 35.
    EXPECT_EQ(box_.DrawingPosition().y, 2 * box_.Lines()[1].at.y - 3);
}

TEST_F(PictureBoxTest, RepaintDrawsTheKeptLinesAndEraseLeavesOnlyTheBackground) {
    for (int band : InkByBand()) EXPECT_EQ(band, 0);

    box_.DrawLine(L"Wxyz.gif");
    const std::vector<int> drawn = InkByBand();
    EXPECT_GT(drawn[0] + drawn[1], 10);
    // Bands 0 and 1 are y 0 to 15, and band 4 starts at y = 32. Bands 2 and 3 are left unchecked,
    // since the height of one line of this font may reach into them.
    for (size_t i = 4; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], 0) << "band " << i;

    box_.Erase();
    EXPECT_TRUE(box_.Lines().empty());
    for (int band : InkByBand()) EXPECT_EQ(band, 0);
}

TEST_F(PictureBoxTest, DrawsInItsTextColourOnItsBackground) {
    box_.DrawLine(L"Wxyz.gif");
    int ink = 0;
    int back = 0;
    int other = 0;
    // The nested conditional yields one of the three counters itself, not a copy, so the increment
    // lands on the counter chosen.
    Printed([&](int, COLORREF pixel) { ++(pixel == kInk ? ink : pixel == kBack ? back : other); });
    // Smoothed edges of the letters may blend the two; the strokes themselves are the text colour.
    EXPECT_GT(ink, 10);
    EXPECT_GT(back, ink);
    EXPECT_LE(other, ink);
}

TEST_F(PictureBoxTest, ALineWiderThanTheBoxIsCutAtItsEdge) {
    // Two hundred letters are far wider than the 120 pixels of the box; were they wrapped, further
    // lines would put ink into band 4 and below.
    box_.DrawLine(std::wstring(200, L'W'));
    const std::vector<int> drawn = InkByBand();
    EXPECT_GT(drawn[0] + drawn[1], 10);
    for (size_t i = 4; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], 0) << "the line must not wrap, band " << i;
}

// The focus rectangle runs one pixel inside the client edge: the pixels of its right side that are not
// background, as WM_PRINTCLIENT draws the box.
int FocusSidePixels(HWND box) {
    RECT client;
    GetClientRect(box, &client);
    WindowDc screen(nullptr);
    HDC memory = CreateCompatibleDC(screen.get());
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    int count = 0;
    {
        SelectedObject selected(memory, bitmap.get());
        SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        // The column client.right - 2 is the one just inside the last. Four rows are skipped at
        // each end so that the top and bottom sides of the rectangle add nothing.
        for (int y = 4; y < client.bottom - 4; ++y) count += GetPixel(memory, client.right - 2, y) != kBack;
    }
    DeleteDC(memory);
    return count;
}

TEST_F(PictureBoxTest, TheFocusRectangleShowsWhileFocusedUnlessTheKeyboardCuesAreHidden) {
    ShowWindow(parent_, SW_SHOWNORMAL);
    ShowWindow(box_.hwnd(), SW_SHOWNORMAL);
    const auto cue = [&](WORD action) {
        // The flag names what is hidden, so UIS_CLEAR shows the focus cues and UIS_SET hides them.
        SendMessageW(box_.hwnd(), WM_UPDATEUISTATE, MAKEWPARAM(action, UISF_HIDEFOCUS), 0);
    };
    // The cues are shown first, so that the zero that follows can only come from the missing
    // focus.
    cue(UIS_CLEAR);
    EXPECT_EQ(FocusSidePixels(box_.hwnd()), 0) << "a rectangle without the focus";
    SetFocus(box_.hwnd());
    ASSERT_EQ(GetFocus(), box_.hwnd());
    EXPECT_GT(FocusSidePixels(box_.hwnd()), 0) << "no rectangle with the focus";
    cue(UIS_SET);
    EXPECT_EQ(FocusSidePixels(box_.hwnd()), 0) << "a rectangle with the cues hidden";
    cue(UIS_CLEAR);
    EXPECT_GT(FocusSidePixels(box_.hwnd()), 0) << "no rectangle once the cues are shown again";
    SetFocus(parent_);
    EXPECT_EQ(FocusSidePixels(box_.hwnd()), 0) << "the rectangle stayed after the focus left";
}

}  // namespace
}  // namespace orvane

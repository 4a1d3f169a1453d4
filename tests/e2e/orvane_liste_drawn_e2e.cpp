// What the list window draws, read off the screen of another process driven with real input: each number at
// the right of its column, in the colours of the rest of its row; a mark between the thumbnails where a drag
// puts them; the tip over a row, saying its full path and following the pointer.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvane_liste_window.hpp"

namespace orvane_e2e {
namespace {

std::wstring Named(int i) {
    return L"p" + std::to_wstring(100 + i) + L".jpg";
}

std::string Lines(const std::wstring& folder, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += e2e::InCodePage(folder + L"\\" + Named(i), CP_ACP) + "\r\n";
    return bytes;
}

// The tooltips of a process that show, and what each says.
struct Tips {
    DWORD process;
    std::vector<std::wstring> said;
};

BOOL CALLBACK CollectTip(HWND window, LPARAM param) {
    auto& tips = *reinterpret_cast<Tips*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t kind[32] = L"";
    GetClassNameW(window, kind, static_cast<int>(std::size(kind)));
    if (process == tips.process && lstrcmpiW(kind, TOOLTIPS_CLASSW) == 0 && IsWindowVisible(window))
        tips.said.push_back(TextOf(window));
    return TRUE;
}

class OrvaneListeDrawn : public OrvaneListeWindow {
protected:
    std::vector<std::wstring> TipsShown() const {
        Tips tips{process_->id(), {}};
        EnumWindows(CollectTip, reinterpret_cast<LPARAM>(&tips));
        return tips.said;
    }
    testing::AssertionResult TipSays(const std::wstring& path) const {
        std::vector<std::wstring> seen;
        if (WaitUntil([&] {
                seen = TipsShown();
                return seen == std::vector<std::wstring>{path};
            }))
            return testing::AssertionSuccess();
        std::string said;
        for (const std::wstring& text : seen) said += " [" + Utf8(text) + "]";
        return testing::AssertionFailure() << "the tips showing:" << said << "; " << InputState(liste_);
    }
};

// Where the ink of a row's number cell is, from the cell's left, within its edges (where the focus rectangle
// goes), against the colour most of the cell has.
struct Ink {
    int left = -1;  // -1 when there is none
    int right = -1;
    DWORD background = 0;
};

Ink NumberInk(HWND view, size_t row) {
    RECT cell = ListViewRow(view, row);
    cell.right = cell.left + static_cast<int>(SendMessageW(view, LVM_GETCOLUMNWIDTH, 0, 0));
    InflateRect(&cell, -2, -2);
    const std::vector<DWORD> pixels = ScreenPixels(cell);
    Ink ink;
    const int width = cell.right - cell.left;
    if (pixels.empty() || width <= 0) return ink;
    std::vector<DWORD> sorted = pixels;
    std::sort(sorted.begin(), sorted.end());
    size_t most = 0;
    for (size_t i = 0, run = 0; i < sorted.size(); ++i) {
        run = i > 0 && sorted[i] == sorted[i - 1] ? run + 1 : 1;
        if (run > most) {
            most = run;
            ink.background = sorted[i];
        }
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == ink.background) continue;
        const int x = static_cast<int>(i % width) + 2;
        ink.left = ink.left < 0 ? x : std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
    }
    return ink;
}

// The background of a row's name cell, right of its short name.
DWORD NameBackground(HWND view, size_t row) {
    const RECT bounds = ListViewRow(view, row);
    const int name_end = bounds.left + static_cast<int>(SendMessageW(view, LVM_GETCOLUMNWIDTH, 0, 0)) +
                         static_cast<int>(SendMessageW(view, LVM_GETCOLUMNWIDTH, 1, 0));
    RECT spot{name_end - 6, (bounds.top + bounds.bottom) / 2, name_end - 5,
              (bounds.top + bounds.bottom) / 2 + 1};
    const std::vector<DWORD> pixels = ScreenPixels(spot);
    return pixels.empty() ? 0xFFFFFFFF : pixels[0];
}

TEST_F(OrvaneListeDrawn, EachNumberEndsAtTheRightOfItsColumnInTheColoursOfItsRow) {
    WriteList(Lines(folder_.path(), 120));
    Open();
    if (HasFatalFailure()) return;
    const int width = static_cast<int>(SendMessageW(view_, LVM_GETCOLUMNWIDTH, 0, 0));
    ASSERT_GT(width, 30);
    const auto numbers_end_right = [&](size_t first, size_t last) {
        for (size_t row = first; row <= last; ++row) {
            SCOPED_TRACE("row " + std::to_string(row + 1) + ", the column " + std::to_string(width) + " px");
            const Ink ink = NumberInk(view_, row);
            ASSERT_GE(ink.left, 0) << "no number drawn";
            // The view's margin is a few pixels; a number drawn at the left ends in the column's first half.
            EXPECT_GE(ink.right, width - 14);
            EXPECT_LT(ink.right, width - 2);
            EXPECT_GT(ink.left, width / 3);
        }
    };
    // The first row selected, the rows focused: the number's cell has the selection's colour of its row.
    ASSERT_TRUE(WaitUntil([&] { return NumberInk(view_, 0).left >= 0; }));
    numbers_end_right(0, 8);
    EXPECT_TRUE(WaitUntil([&] { return NumberInk(view_, 0).background == NameBackground(view_, 0); }))
        << std::hex << NumberInk(view_, 0).background << " beside " << NameBackground(view_, 0);
    EXPECT_NE(NumberInk(view_, 0).background, NumberInk(view_, 1).background) << "the selection is not drawn";
    EXPECT_EQ(NumberInk(view_, 1).background, NameBackground(view_, 1));

    // Three figures, the last row selected.
    PressKey(VK_END, true);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == 119; }));
    const auto top = static_cast<size_t>(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0));
    ASSERT_LE(top, 99u) << "the row of 100 is not shown";
    ASSERT_TRUE(WaitUntil([&] { return NumberInk(view_, 119).background == NameBackground(view_, 119); }));
    numbers_end_right(99, 119);

    // The focus elsewhere: the selection keeps its dimmer colour in the number's cell too.
    HWND pane = Control(liste_, IDC_LISTE_PREVIEW);
    ASSERT_NE(pane, nullptr);
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(liste_) == pane; })) << InputState(liste_);
    EXPECT_TRUE(WaitUntil([&] { return NumberInk(view_, 119).background == NameBackground(view_, 119); }))
        << std::hex << NumberInk(view_, 119).background << " beside " << NameBackground(view_, 119);
    numbers_end_right(118, 119);
}

TEST_F(OrvaneListeDrawn, AThumbnailDragShowsAMarkBetweenTheThumbnailsWhereTheyWillGo) {
    WriteList(Lines(folder_.path(), 12));
    Open();
    if (HasFatalFailure()) return;
    PressAltKey(AccessKeyOf(IDS_LISTE_THUMBNAILS));
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) == LV_VIEW_ICON; }))
        << InputState(liste_);
    const RECT first = ListViewRow(view_, 0);
    const RECT second = ListViewRow(view_, 1);
    ASSERT_EQ(second.top, first.top) << "the first two thumbnails are not side by side";
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // A line of ink up the left edge of the second thumbnail, most of its height.
    const auto mark_seen = [&] {
        const RECT at = ListViewRow(view_, 1);
        for (int x = at.left - 2; x <= at.left + 1; ++x) {
            int dark = 0;
            for (int y = at.top; y < at.bottom; ++y)
                if (ScreenPixel({x, y}) == ink) ++dark;
            if (dark >= (at.bottom - at.top) * 4 / 5) return true;
        }
        return false;
    };
    ASSERT_FALSE(mark_seen()) << "a line before the drag";
    // The third thumbnail, over the left half of the second: it goes between the first two.
    const POINT over{second.left + (second.right - second.left) / 4, (second.top + second.bottom) / 2};
    ASSERT_TRUE(DragFromRowTowards(2, over));
    EXPECT_TRUE(WaitUntil(mark_seen)) << "no mark between the first thumbnail and the second";
    SendButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(WaitUntil([&] {
        return ListViewTexts(view_, 1, 0, 3) == std::vector<std::wstring>{Named(0), Named(2), Named(1)};
    })) << "the third thumbnail did not move";
    EXPECT_TRUE(WaitUntil([&] { return !mark_seen(); })) << "the mark stayed after the drop";
}

TEST_F(OrvaneListeDrawn, TheTipOverARowSaysItsFullPathAndFollowsThePointer) {
    WriteList(Lines(folder_.path(), 20));
    Open();
    if (HasFatalFailure()) return;
    for (const size_t row : {size_t{3}, size_t{7}}) {
        SCOPED_TRACE("row " + std::to_string(row));
        ASSERT_TRUE(MoveToAndStay(InRow(row, false)));
        EXPECT_TRUE(TipSays(folder_ / Named(static_cast<int>(row))));
    }
    // Off the rows, over the header: no tip.
    const RECT inside = ClientOnScreen(view_);
    ASSERT_TRUE(MoveToAndStay({InRow(0, false).x, inside.top + 3}));
    EXPECT_TRUE(WaitUntil([&] { return TipsShown().empty(); })) << "a tip over the header";
}

}  // namespace
}  // namespace orvane_e2e

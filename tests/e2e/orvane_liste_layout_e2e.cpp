// The list window's layout seen from another process with real mouse input: made as small as it goes by
// its frame, every button shows whole and apart; maximised, the columns fill the rows; a state is never cut;
// a row drag shows where the rows will go, and held at the bottom edge it scrolls the rows.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "said.hpp"
#include "win/liste/liste_questions.hpp"

namespace orvane_e2e {
namespace {

std::string Lines(const std::wstring& folder, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += e2e::InCodePage(folder + L"\\p" + std::to_wstring(100 + i) + L".jpg", CP_ACP) + "\r\n";
    return bytes;
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           "," + std::to_string(r.bottom) + ")";
}

class OrvaneListeLayout : public OrvaneListeWindow {
protected:
    // In front with the rows focused, and no key sent to it.
    void Open() {
        OpenByMenu();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(BackInFront());
    }
    int ColumnWidth(int column) const {
        return static_cast<int>(SendMessageW(view_, LVM_GETCOLUMNWIDTH, column, 0));
    }
    int ColumnsWidth() const {
        int sum = 0;
        for (int i = 0; i < 4; ++i) sum += ColumnWidth(i);
        return sum;
    }
};

TEST_F(OrvaneListeLayout, MadeAsSmallAsItGoesByItsFrameEveryButtonShowsWholeAndApart) {
    WriteList(Lines(folder_.path(), 3));
    Open();
    if (HasFatalFailure()) return;
    RECT before{};
    GetWindowRect(liste_, &before);
    // The lower right corner of the frame, dragged far up and to the left.
    const POINT corner{before.right - 2, before.bottom - 2};
    ASSERT_TRUE(MoveToAndStay(corner));
    SendButton(MOUSEEVENTF_LEFTDOWN);
    const POINT far_off{before.left + 20, before.top + 20};
    for (int step = 1; step <= 10; ++step)
        ASSERT_TRUE(MoveTo(
            {corner.x + (far_off.x - corner.x) * step / 10, corner.y + (far_off.y - corner.y) * step / 10}));
    // The sizing loop keeps the pointer where the frame stops: it may never get there.
    MoveTo(far_off);
    Sleep(300);
    SendButton(MOUSEEVENTF_LEFTUP);
    RECT after{};
    ASSERT_TRUE(WaitUntil([&] {
        GetWindowRect(liste_, &after);
        return after.right - after.left < before.right - before.left &&
               after.bottom - after.top < before.bottom - before.top && CaptureOf(liste_) == nullptr;
    })) << "the frame's drag did not make the window smaller: "
        << Describe(after);
    Sleep(300);
    GetWindowRect(liste_, &after);
    const RECT client = ClientOnScreen(liste_);
    SCOPED_TRACE("window " + Describe(after) + ", client " + Describe(client));
    RECT rows{};
    GetWindowRect(view_, &rows);
    std::vector<RECT> seen;
    for (const orvane::ListeButton& row : orvane::kListeButtons) {
        HWND button = Control(liste_, row.id);
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(Utf8(TextOf(button)));
        EXPECT_TRUE(IsWindowVisible(button));
        RECT place{};
        GetWindowRect(button, &place);
        EXPECT_GT(place.bottom - place.top, 10);
        EXPECT_GT(place.right - place.left, 100);
        RECT common{};
        EXPECT_TRUE(IntersectRect(&common, &place, &client) && EqualRect(&common, &place) != FALSE)
            << "cut: " << Describe(place);
        EXPECT_FALSE(IntersectRect(&common, &place, &rows)) << "over the rows: " << Describe(place);
        for (const RECT& other : seen)
            EXPECT_FALSE(IntersectRect(&common, &place, &other))
                << "over another button: " << Describe(place);
        seen.push_back(place);
    }
    EXPECT_EQ(seen.size(), std::size(orvane::kListeButtons));
    // The rows and the pane keep some room.
    EXPECT_GT(rows.right - rows.left, 60);
    HWND pane = Control(liste_, IDC_LISTE_PREVIEW);
    if (pane != nullptr) {
        RECT shown{};
        GetWindowRect(pane, &shown);
        EXPECT_GT(shown.right - shown.left, 60);
    }
}

TEST_F(OrvaneListeLayout, MaximisedTheColumnsFillTheRowsAndAStateIsNeverCut) {
    // A name the player would read otherwise: the longest state of a line.
    WriteList(Lines(folder_.path(), 3) + e2e::InCodePage(folder_ / L"p.jpg.", CP_ACP) + "\r\n");
    Open();
    if (HasFatalFailure()) return;
    const std::wstring bad_name = orvane::test::Said(IDS_STATE_BAD_NAME);
    ASSERT_TRUE(WaitUntil([&] {
        return ListViewTexts(view_, 3, 3, 1) == std::vector<std::wstring>{bad_name};
    })) << "the state of the last line is not the one awaited";
    // The state's text as the system's message font lays it, which the window uses.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE text{};
    GetTextExtentPoint32W(dc, bad_name.c_str(), static_cast<int>(bad_name.size()), &text);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    EXPECT_TRUE(WaitUntil([&] { return ColumnWidth(3) >= text.cx + 8; }))
        << "the state column is " << ColumnWidth(3) << " px for a text of " << text.cx;

    // From a small window, so that maximised it gains room on any screen.
    ASSERT_TRUE(SetWindowPos(liste_, nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE));
    const int folder_before = ColumnWidth(2);
    const int before = ColumnsWidth();
    ShowWindow(liste_, SW_MAXIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(liste_) != FALSE; }));
    RECT inside{};
    const int scroll_bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_TRUE(WaitUntil([&] {
        GetClientRect(view_, &inside);
        const int sum = ColumnsWidth();
        return sum <= inside.right && sum >= inside.right - scroll_bar - 2;
    })) << "the columns take "
        << ColumnsWidth() << " px of the rows' " << inside.right;
    EXPECT_GT(ColumnWidth(2), folder_before)
        << "the folder did not widen: " << ColumnWidth(0) << " " << ColumnWidth(1) << " " << ColumnWidth(2)
        << " " << ColumnWidth(3);
    EXPECT_GE(ColumnWidth(3), text.cx + 8) << "the state column narrowed";
    ShowWindow(liste_, SW_RESTORE);
    // Restored, they narrow back to what they were.
    EXPECT_TRUE(WaitUntil([&] { return ColumnsWidth() == before; }))
        << "restored, the columns take " << ColumnsWidth() << " px, not " << before;
}

TEST_F(OrvaneListeLayout, ARowDragHeldAtTheBottomEdgeScrollsAndShowsWhereTheRowsGo) {
    WriteList(Lines(folder_.path(), 80));
    Open();
    if (HasFatalFailure()) return;
    ASSERT_EQ(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0), 0);
    const RECT inside = ClientOnScreen(view_);
    // Over the upper half of the third row: a line along its top, across the rows.
    const POINT over = InRow(2, false);
    ASSERT_TRUE(DragFromRowTowards(0, over));
    const RECT third = ListViewRow(view_, 2);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const auto line_seen = [&] {
        int dark = 0;
        for (int x = inside.left + 4; x < inside.right - 4; x += 7)
            if (ScreenPixel({x, third.top}) == ink) ++dark;
        return dark >= (inside.right - inside.left - 8) / 7 - 1;
    };
    EXPECT_TRUE(WaitUntil(line_seen)) << "no line between the second row and the third";
    // Held just above the bottom edge, then below it: the rows scroll on by themselves.
    ASSERT_TRUE(MoveToAndStay({over.x, inside.bottom - 3}));
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETTOPINDEX, 0, 0) > 5; }))
        << "the rows did not scroll: top " << SendMessageW(view_, LVM_GETTOPINDEX, 0, 0);
    // Back in the middle it stops, and the row goes where it is let go.
    ASSERT_TRUE(MoveToAndStay({over.x, (inside.top + inside.bottom) / 2}));
    Sleep(300);
    const auto top = static_cast<size_t>(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0));
    Sleep(300);
    EXPECT_EQ(static_cast<size_t>(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0)), top) << "it went on scrolling";
    SendButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(WaitUntil([&] {
        return ListViewTexts(view_, 1, 0, 1) == std::vector<std::wstring>{L"p101.jpg"};
    })) << "the first row did not move";
    EXPECT_TRUE(WaitUntil([&] { return !line_seen(); })) << "the line stayed after the drop";
}

TEST_F(OrvaneListeLayout, TheWindowsQuestionIsCentredOnIt) {
    WriteList(Lines(folder_.path(), 3));
    Open();
    if (HasFatalFailure()) return;
    // Away from the screen's centre, where a box would be put otherwise.
    ASSERT_TRUE(SetWindowPos(liste_, nullptr, 10, 10, 640, 460, SWP_NOZORDER));
    ASSERT_TRUE(BringToFront(liste_));
    PressKey(VK_HOME, true);
    ASSERT_TRUE(WaitUntil(
        [&] { return SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 0; }));
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETITEMCOUNT, 0, 0) == 2; }));
    PressKey(VK_ESCAPE);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        box = GetLastActivePopup(liste_);
        return box != liste_ && box != nullptr && IsWindowVisible(box);
    })) << "no question on closing with a change";
    RECT window{};
    RECT question{};
    GetWindowRect(liste_, &window);
    GetWindowRect(box, &question);
    const auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    const POINT expected = centre(window);
    const POINT seen = centre(question);
    EXPECT_LE(std::abs(seen.x - expected.x), 20) << Describe(question) << " over " << Describe(window);
    EXPECT_LE(std::abs(seen.y - expected.y), 20) << Describe(question) << " over " << Describe(window);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return GetLastActivePopup(liste_) == liste_; })) << "the question stayed";
}

}  // namespace
}  // namespace orvane_e2e

// The list window's keys, focus and painting driven from another process: the thumbnails scrolled to their
// end by End, the arrows and the scroll bar; a key right after an Alt shortcut; the focus after each access
// key, a menu and a question; the buttons' pixels after a maximise.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "core/window/spoken.hpp"
#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "orvane_open_dialog.hpp"
#include "picture_fixtures.hpp"
#include "win/liste/liste_questions.hpp"

namespace orvane_e2e {
namespace {

using orvane::test::kQuarters;
using orvane::test::Rgb;

std::wstring Numbered(size_t i) {
    wchar_t name[16];
    swprintf(name, std::size(name), L"p%04u.jpg", static_cast<unsigned>(i));
    return name;
}

class OrvaneListeKeys : public OrvaneListeWindow {
protected:
    OrvaneListeKeys() : OrvaneListeWindow(true) {}

    // count files of these bytes, listed one a line.
    void ListPictures(size_t count, const std::string& bytes = {}) {
        std::string list;
        for (size_t i = 0; i < count; ++i) {
            const std::wstring path = folder_ / Numbered(i);
            ASSERT_TRUE(orvane::test::WriteBytes(path, bytes));
            list += e2e::InCodePage(path, CP_ACP) + "\r\n";
        }
        WriteList(list);
    }

    void Close() {
        PressKey(VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(liste_); })) << "the list window stayed open";
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }));
    }
    // Whether the whole of a row is inside the view's client area.
    bool RowInView(LRESULT row) const {
        if (row < 0) return false;
        const RECT bounds = ListViewRow(view_, static_cast<size_t>(row));
        const RECT client = ClientOnScreen(view_);
        return bounds.bottom > bounds.top && bounds.top >= client.top && bounds.bottom <= client.bottom &&
               bounds.left >= client.left && bounds.right <= client.right;
    }
    std::string Where(LRESULT row) const {
        const RECT bounds = row < 0 ? RECT{} : ListViewRow(view_, static_cast<size_t>(row));
        const RECT client = ClientOnScreen(view_);
        return "row " + std::to_string(row) + " at y " + std::to_string(bounds.top) + ".." +
               std::to_string(bounds.bottom) + ", the view's client y " + std::to_string(client.top) + ".." +
               std::to_string(client.bottom);
    }
    // A command that asks for a file or a folder shows its dialog: given up by Esc, which gives the window
    // back.
    testing::AssertionResult GiveUpItsDialog(int id) const {
        if (id != IDC_LISTE_SAVE_COPY && id != IDC_LISTE_OPEN_OTHER && id != IDC_LISTE_ADD_PICTURES &&
            id != IDC_LISTE_ADD_FOLDER)
            return testing::AssertionSuccess();
        // The folder picker is a box of its own, with no file name box.
        const HWND dialog = id == IDC_LISTE_ADD_FOLDER ? WaitForBoxOwnedBy(process_->id(), liste_)
                                                       : WaitForOpenDialog(process_->id(), liste_);
        if (dialog == nullptr) return testing::AssertionFailure() << "its dialog did not show";
        return CancelDialog(dialog);
    }
    // The thumbnails by the toggle's access key: a single stroke, which must arrive.
    testing::AssertionResult ShowThumbnails() const {
        PressAltKey('G');
        if (WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) == LV_VIEW_ICON; }, 5s))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "Alt+G did not show the thumbnails: " << InputState(liste_);
    }
};

// After the toggle, End, the arrows and the scroll bar reach the last thumbnail, and the selection never
// leaves the view.
TEST_F(OrvaneListeKeys, ThumbnailsScrollToTheEndByEndTheArrowsAndTheScrollBar) {
    for (const size_t count : {size_t{59}, size_t{3000}}) {
        SCOPED_TRACE(std::to_string(count) + " thumbnails");
        ListPictures(count);
        if (HasFatalFailure()) return;
        Open();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ShowThumbnails());
        const auto last = static_cast<LRESULT>(count - 1);

        PressKey(VK_END, true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() == last; })) << "End did not select the last";
        EXPECT_TRUE(WaitUntil([&] { return RowInView(last); }, 3s)) << "End: " << Where(last);

        // Up and Down from the end: a line of thumbnails up, then back.
        PressKey(VK_UP, true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() != last; })) << "Up did not move";
        const LRESULT above = Focused();
        EXPECT_TRUE(WaitUntil([&] { return RowInView(above); }, 3s)) << "Up: " << Where(above);
        PressKey(VK_DOWN, true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() == last; })) << "Down did not come back to the last";
        EXPECT_TRUE(WaitUntil([&] { return RowInView(last); }, 3s)) << "Down: " << Where(last);

        // Back at the top, the scroll bar's thumb dragged down to the bar's end shows the last line.
        PressKey(VK_HOME, true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() == 0 && RowInView(0); })) << Where(0);
        RECT box{};
        GetWindowRect(view_, &box);
        const RECT client = ClientOnScreen(view_);
        ASSERT_GT(box.right - client.right, 4) << "the thumbnails have no vertical scroll bar";
        const int bar_x = (client.right + box.right - 1) / 2;
        const POINT thumb{bar_x, client.top + GetSystemMetrics(SM_CYVSCROLL) + 4};
        ASSERT_TRUE(MoveToAndStay(thumb));
        SendButton(MOUSEEVENTF_LEFTDOWN);
        // To the bar's last pixel: a thumb dragged off the bar goes back to where it was.
        const LONG below = client.bottom - 1;
        for (int step = 1; step <= 6; ++step)
            ASSERT_TRUE(MoveTo({bar_x, thumb.y + (below - thumb.y) * step / 6}));
        ASSERT_TRUE(MoveToAndStay({bar_x, below}));
        SendButton(MOUSEEVENTF_LEFTUP);
        EXPECT_TRUE(WaitUntil([&] { return RowInView(last); }, 5s)) << "the scroll bar: " << Where(last);
        ASSERT_TRUE(MoveTo(CentreOf(view_)));

        // The view is kept for the window's next opening: the rows again, so that the next case opens on
        // them.
        PressAltKey('G');
        ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) == LV_VIEW_DETAILS; }, 5s));
        Close();
        if (HasFatalFailure()) return;
    }
}

// An Alt chord as a user often types it: Alt let go before the key. One call, so that the system queues the
// four together.
void AltLetGoFirst(WORD virtual_key, bool extended = false) {
    INPUT chord[] = {KeyInput(VK_MENU, false, false), KeyInput(virtual_key, false, extended),
                     KeyInput(VK_MENU, true, false), KeyInput(virtual_key, true, extended)};
    SendInput(static_cast<UINT>(std::size(chord)), chord, sizeof(INPUT));
    Sleep(20);
}

void AltChord(bool alt_first, WORD virtual_key, bool extended = false) {
    if (alt_first) {
        AltLetGoFirst(virtual_key, extended);
    } else {
        PressWith(VK_MENU, virtual_key, extended);
    }
}

// Two strokes sent apart, as a user types them: the second is the window's, never the window menu's, however
// the first's keys were let go.
TEST_F(OrvaneListeKeys, AKeyRightAfterAnAltShortcutIsNotLostToTheWindowMenu) {
    ListPictures(3);
    if (HasFatalFailure()) return;
    const std::vector<std::wstring> listed{Numbered(0), Numbered(1), Numbered(2)};
    const std::vector<std::wstring> moved{Numbered(1), Numbered(0), Numbered(2)};
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitUntil([&] { return Shown() == listed; }));

    for (const bool alt_first : {false, true}) {
        SCOPED_TRACE(alt_first ? "Alt let go first" : "the key let go first");
        PressKey(VK_DOWN, true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() == 1; }));
        AltChord(alt_first, VK_UP, true);
        ASSERT_TRUE(WaitUntil([&] { return Shown() == moved; })) << "Alt+Up did not move the row";
        Sleep(200);
        PressWith(VK_CONTROL, 'Z');
        EXPECT_TRUE(WaitUntil([&] { return Shown() == listed; }, 5s))
            << "Ctrl+Z after Alt+Up undid nothing: " << InputState(liste_);
        EXPECT_FALSE(InMenuMode()) << InputState(liste_);
        if (InMenuMode()) CloseMenus();
        ASSERT_TRUE(WaitUntil([&] { return Shown() == listed; }));

        PressKey(VK_HOME, true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() == 0; }));
        AltChord(alt_first, VK_DOWN, true);
        ASSERT_TRUE(WaitUntil([&] { return Shown() == moved && Focused() == 1; })) << "Alt+Down did not move";
        Sleep(200);
        PressKey(VK_DOWN, true);
        EXPECT_TRUE(WaitUntil([&] { return Focused() == 2; }, 5s))
            << "Down after Alt+Down did not move the selection: " << InputState(liste_);
        EXPECT_EQ(VisibleMenuCount(process_->id()), 0) << "a menu opened";
        if (InMenuMode()) CloseMenus();
        PressWith(VK_CONTROL, 'Z');
        ASSERT_TRUE(WaitUntil([&] { return Shown() == listed; }));
        PressKey(VK_HOME, true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() == 0; }));
    }

    // Unchanged, Esc closes the window at once.
    AltChord(true, 'G');
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) == LV_VIEW_ICON; }, 5s));
    Sleep(200);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(liste_); }, 5s))
        << "Esc after Alt+G was eaten: " << InputState(liste_);
}

// Each access key runs its command with the focus left in the rows; a menu, a question and a box closed give
// it back to the rows.
TEST_F(OrvaneListeKeys, TheFocusStaysInTheRowsThroughAccessKeysMenusAndQuestions) {
    ListPictures(4);
    if (HasFatalFailure()) return;
    Open();
    if (HasFatalFailure()) return;
    for (const orvane::ListeButton& button : orvane::kListeButtons) {
        // Closing is asked of the last case.
        if (button.id == IDC_LISTE_CLOSE) continue;
        const wchar_t letter = orvane::AccessKeyOf(Said(button.text));
        ASSERT_NE(letter, 0);
        SCOPED_TRACE("Alt+" + Utf8(std::wstring(1, letter)));
        const HWND control = Control(liste_, button.id);
        ASSERT_NE(control, nullptr);
        AltLetGoFirst(static_cast<WORD>(LOBYTE(VkKeyScanW(letter))));
        // "Trier…" opens its menu, which Esc closes with nothing sorted.
        if (button.id == IDC_LISTE_SORT) {
            ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) > 0; }, 3s)) << "no menu";
            PressKey(VK_ESCAPE);
            ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) == 0; }, 3s));
        }
        // A button pressed by its key would take the focus at once; give it the time to.
        Sleep(300);
        ASSERT_TRUE(GiveUpItsDialog(button.id));
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(liste_) == view_; }, 3s)) << InputState(liste_);
        if (button.id == IDC_LISTE_THUMBNAILS) {
            EXPECT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) == LV_VIEW_ICON; }, 3s))
                << "Alt+G did not run its command";
            PressAltKey('G');
            EXPECT_TRUE(
                WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) == LV_VIEW_DETAILS; }, 3s));
        }
        ASSERT_TRUE(BringToFront(liste_));
        EXPECT_FALSE(InMenuMode()) << InputState(liste_);
        if (InMenuMode()) CloseMenus();
    }

    // From the preview pane, which takes no letters, each letter alone presses its button, as in a dialog:
    // the command runs and the focus stays in the pane.
    const HWND pane = Control(liste_, IDC_LISTE_PREVIEW);
    ASSERT_NE(pane, nullptr);
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(liste_) == pane; })) << "Tab: " << InputState(liste_);
    for (const orvane::ListeButton& button : orvane::kListeButtons) {
        if (button.id == IDC_LISTE_CLOSE) continue;
        const wchar_t letter = orvane::AccessKeyOf(Said(button.text));
        SCOPED_TRACE(Utf8(std::wstring(1, letter)) + " alone");
        const LRESULT view = SendMessageW(view_, LVM_GETVIEW, 0, 0);
        PressKey(static_cast<WORD>(LOBYTE(VkKeyScanW(letter))));
        if (button.id == IDC_LISTE_SORT) {
            ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) > 0; }, 3s)) << "no menu";
            PressKey(VK_ESCAPE);
            ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) == 0; }, 3s));
        }
        Sleep(300);
        ASSERT_TRUE(GiveUpItsDialog(button.id));
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(liste_) == pane; }, 3s)) << InputState(liste_);
        if (button.id == IDC_LISTE_THUMBNAILS) {
            EXPECT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) != view; }, 3s))
                << "its command did not run";
        }
        ASSERT_TRUE(BringToFront(liste_));
    }
    PressShiftKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(liste_) == view_; })) << "Shift+Tab: " << InputState(liste_);

    // The window menu, opened by Alt+Space and left by Esc.
    PressWith(VK_MENU, VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) > 0; })) << InputState(liste_);
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) == 0; }));
    if (InMenuMode()) PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !InMenuMode(); })) << InputState(liste_);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(liste_) == view_; }, 3s))
        << "after the window menu: " << InputState(liste_);

    // A change, then the close's question, answered "Annuler" by Esc.
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(WaitUntil([&] { return Shown().size() == 3; }));
    PressKey(VK_ESCAPE);
    const HWND question = WaitForWindow(process_->id(), L"#32770");
    ASSERT_NE(question, nullptr) << "the close asked nothing";
    ASSERT_TRUE(BringToFront(question));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }));
    ASSERT_TRUE(IsWindow(liste_));
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(liste_) == view_; }, 3s))
        << "after the question: " << InputState(liste_);
    PressWith(VK_CONTROL, 'Z');
    ASSERT_TRUE(WaitUntil([&] { return Shown().size() == 4; }));
}

// The pixels in and around the buttons that are of the picture's colours, not the buttons' own.
size_t PicturePixelsAtTheButtons(HWND liste) {
    size_t count = 0;
    for (const orvane::ListeButton& row : orvane::kListeButtons) {
        RECT place{};
        GetWindowRect(Control(liste, row.id), &place);
        InflateRect(&place, 3, 3);
        for (DWORD p : ScreenPixels(place)) {
            const Rgb c{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                        static_cast<std::uint8_t>(p)};
            count += std::any_of(std::begin(kQuarters), std::end(kQuarters), [&](const Rgb& q) {
                return std::abs(c.r - q.r) <= 40 && std::abs(c.g - q.g) <= 40 && std::abs(c.b - q.b) <= 40;
            });
        }
    }
    return count;
}

// Maximised with a picture in the pane, and from the thumbnails: nothing of the pictures is left on or beside
// the buttons.
TEST_F(OrvaneListeKeys, MaximisingLeavesNothingOfThePicturesOnTheButtons) {
    const std::string jpeg = orvane::test::EncodeQuarters(GUID_ContainerFormatJpeg, 1200, 900).value_or("");
    ASSERT_FALSE(jpeg.empty());
    for (const bool thumbnails : {false, true}) {
        SCOPED_TRACE(thumbnails ? "from the thumbnails" : "with the preview");
        ListPictures(12, jpeg);
        if (HasFatalFailure()) return;
        Open();
        if (HasFatalFailure()) return;
        if (thumbnails) {
            ASSERT_TRUE(ShowThumbnails());
        }
        const HWND pane = Control(liste_, IDC_LISTE_PREVIEW);
        ASSERT_NE(pane, nullptr);
        // The picture drawn before the maximise.
        ASSERT_TRUE(WaitUntil([&] { return TextOf(pane).find(L"1200") != std::wstring::npos; }));
        Sleep(500);
        ASSERT_EQ(PicturePixelsAtTheButtons(liste_), 0u) << "before the maximise";
        // What a click on the caption's maximise box sends.
        PostMessageW(liste_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(WaitUntil([&] { return IsZoomed(liste_) != FALSE; }));
        Sleep(1000);
        EXPECT_EQ(PicturePixelsAtTheButtons(liste_), 0u) << "pixels of the picture on the buttons";
        EXPECT_TRUE(SaveScreenshot(Shot(thumbnails ? "liste-maximised-thumbnails" : "liste-maximised")));
        Close();
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace orvane_e2e

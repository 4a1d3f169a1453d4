// Orvane with the keyboard alone, as a screen-reader user moves: Tab and Shift+Tab round every mode with
// the focus read after each key, a confirmation box that takes no typing and keeps no Tab, the focus given
// back after a box, after another window had the activation and after the window was minimised, and the
// focus rectangle of a column.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "orvane_app.hpp"
#include "orvane_open_dialog.hpp"
#include "orvane_watch.hpp"

namespace orvane_e2e {
namespace {

enum class Mode { Folder, Confirmed, FileByFile };

struct Round {
    Mode mode;
    bool back;  // Shift+Tab
};

class OrvaneKeys : public Orvane {
protected:
    void TearDown() override {
        Orvane::TearDown();
        SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(kListFile.c_str());
    }

    // The Tab stops of a mode in their order.
    std::vector<HWND> Stops(Mode mode) const {
        if (mode == Mode::FileByFile) return {ControlOf(IDC_TEXT1)};
        std::vector<HWND> stops = {ControlOf(IDC_DRIVE1),   ControlOf(IDC_DIR1),     ControlOf(IDC_PICTURE1),
                                   ControlOf(IDC_PICTURE2), ControlOf(IDC_PICTURE3), ControlOf(IDC_PICTURE4)};
        stops.push_back(ControlOf(mode == Mode::Folder ? IDC_COMMAND1 : IDC_TEXT2));
        return stops;
    }

    // Waits until the window's thread has handled everything sent before.
    void Settle() const {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(kPatience.count()),
                            &ignored);
    }
};

class TabRounds : public OrvaneKeys, public testing::WithParamInterface<Round> {};

TEST_P(TabRounds, GoRoundEveryTabStopAndWrap) {
    const Round round = GetParam();
    switch (round.mode) {
        case Mode::Folder:
            Do(Move::OpenDossier);
            ASSERT_TRUE(Reaches(kFolder));
            break;
        case Mode::Confirmed:
            EnterConfirmedMode();
            break;
        case Mode::FileByFile:
            Do(Move::Fichier);
            ASSERT_TRUE(CancelDialog(WaitForOpenDialog(process_->id(), window_)));
            ASSERT_TRUE(Reaches(kFileByFile));
            break;
    }
    if (HasFatalFailure()) return;
    std::vector<HWND> stops = Stops(round.mode);
    ASSERT_TRUE(TabTo(window_, stops.front()));

    if (round.mode == Mode::FileByFile) {
        // Text1 is the only stop: Tab comes back to it, which the dialog manager shows by selecting its text.
        HWND text1 = stops.front();
        for (WORD key : {WORD{'A'}, WORD{'B'}, WORD{'C'}}) PressKey(key);
        ASSERT_TRUE(WaitUntil([&] { return TextOf(text1) == L"abc"; })) << Utf8(TextOf(text1));
        ASSERT_EQ(SendMessageW(text1, EM_GETSEL, 0, 0), MAKELRESULT(3, 3));
        if (round.back) {
            PressShiftKey(VK_TAB);
        } else {
            PressKey(VK_TAB);
        }
        EXPECT_TRUE(WaitUntil([&] { return SendMessageW(text1, EM_GETSEL, 0, 0) == MAKELRESULT(0, 3); }))
            << "Tab did not come back to Text1: " << InputState(window_);
        EXPECT_EQ(FocusOf(window_), text1);
        EXPECT_EQ(TextOf(text1), L"abc");
        return;
    }

    // Twice round, from every stop, back onto the first.
    if (round.back) std::reverse(stops.begin() + 1, stops.end());
    for (int lap = 0; lap < 2; ++lap) {
        for (size_t i = 1; i <= stops.size(); ++i)
            ASSERT_TRUE(TabMovesFocus(window_, stops[i % stops.size()], round.back)) << "lap " << lap;
    }
}

std::string RoundName(const testing::TestParamInfo<Round>& info) {
    static const char* const kModes[] = {"Folder", "Confirmed", "FileByFile"};
    return std::string(kModes[static_cast<int>(info.param.mode)]) + (info.param.back ? "ShiftTab" : "Tab");
}

INSTANTIATE_TEST_SUITE_P(OrvaneKeys, TabRounds,
                         testing::Values(Round{Mode::Folder, false}, Round{Mode::Folder, true},
                                         Round{Mode::Confirmed, false}, Round{Mode::Confirmed, true},
                                         Round{Mode::FileByFile, false}, Round{Mode::FileByFile, true}),
                         RoundName);

TEST_F(OrvaneKeys, TheConfirmationBoxTakesNoTypingAndEveryConfirmationReadsTheSame) {
    EnterConfirmedMode();
    HWND text2 = ControlOf(IDC_TEXT2);
    ASSERT_TRUE(TabTo(window_, text2));
    for (WORD key : {WORD{'A'}, WORD{'B'}, WORD{VK_BACK}, WORD{VK_DELETE}, WORD{VK_RETURN}})
        PressKey(key, key == VK_DELETE);
    // Tab is handled after the keys before it, and leaves the box.
    ASSERT_TRUE(TabMovesFocus(window_, ControlOf(IDC_DRIVE1)));
    EXPECT_EQ(TextOf(text2), Said(IDS_TEXT2));
    EXPECT_TRUE(process_->Running());

    // Confirmed again: the same words, and Enter on a focused "&Confirmer" still presses it.
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    ASSERT_TRUE(TabTo(window_, ControlOf(IDC_COMMAND1)));
    PressKey(VK_RETURN);
    ASSERT_TRUE(Reaches(kConfirmed));
    EXPECT_EQ(TextOf(text2), Said(IDS_TEXT2));
    // "&Confirmer" went with the mode; the focus moved on to the box that took its place.
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(window_) == text2; })) << InputState(window_);
}

TEST_F(OrvaneKeys, TheFocusComesBackAfterABoxClosedByEnter) {
    // A list file that cannot be written: "&Confirmer" reports it in a box.
    HANDLE file = CreateFileW(kListFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    HWND command = ControlOf(IDC_COMMAND1);
    ASSERT_TRUE(TabTo(window_, command));
    for (int time = 1; time <= 2; ++time) {
        PressKey(VK_RETURN);
        HWND box = MessageBox(kPatience);
        ASSERT_NE(box, nullptr) << "no report of the failed append, time " << time;
        ASSERT_TRUE(BringToFront(box));
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "sent Enter; the box did not close";
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(window_) == command; }))
            << "after the box, time " << time << ": " << InputState(window_);
    }
    EXPECT_TRUE(Reaches(kFolder));
}

// The window loses the activation and gets it back, each way from outside, with the focus on one control and
// then on another.
TEST_F(OrvaneKeys, TheFocusComesBackAfterTheWindowWasAway) {
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    std::optional<Process> other;
    struct Away {
        const char* name;
        std::function<void()> go;
    };
    const Away aways[] = {
        {"another window was active",
         [&] {
             // Another program's window takes the activation, then this one gets it back.
             other.emplace(Process::Start(WinPath(ORVANE_EXE), L"Orvane.exe"));
             HWND other_window = WaitForWindow(other->id(), kClass, Caption().c_str());
             ASSERT_NE(other_window, nullptr);
             ASSERT_TRUE(BringToFront(other_window));
             ASSERT_FALSE(IsFront(window_));
         }},
        {"the window was minimised and restored",
         [&] {
             // As the taskbar does it, from another program.
             ShowWindow(window_, SW_MINIMIZE);
             ASSERT_TRUE(WaitUntil([&] { return IsIconic(window_) != FALSE; })) << InputState(window_);
             ShowWindow(window_, SW_RESTORE);
             ASSERT_TRUE(WaitUntil([&] { return IsIconic(window_) == FALSE; })) << InputState(window_);
         }},
    };
    for (const Away& away : aways) {
        for (int id : {IDC_DIR1, IDC_PICTURE3}) {
            SCOPED_TRACE(away.name);
            HWND control = ControlOf(id);
            ASSERT_TRUE(TabTo(window_, control));
            away.go();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(BringToFront(window_)) << InputState(window_);
            EXPECT_TRUE(WaitUntil([&] { return FocusOf(window_) == control; }))
                << "back, id " << id << ": " << InputState(window_);
            if (other) {
                PostMessageW(FindWindowOf(other->id(), kClass), WM_CLOSE, 0, 0);
                EXPECT_EQ(other->WaitExit(), 0u);
                other.reset();
            }
        }
    }
}

TEST_F(OrvaneKeys, AFocusedColumnShowsTheFocusRectangleAsTheKeyboardCuesSay) {
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    HWND column = ControlOf(IDC_PICTURE1);
    const RECT box = ClientOnScreen(column);
    constexpr COLORREF kColumnBack = RGB(255, 255, 192);
    // The rectangle runs 1 pixel inside the client edge; no listing yet, so that line is background alone.
    const auto off_background = [&] {
        int count = 0;
        for (int y = box.top + 4; y < box.bottom - 4; ++y)
            count += ScreenPixel(POINT{box.right - 2, y}) != kColumnBack;
        return count;
    };
    ASSERT_EQ(off_background(), 0);
    ASSERT_TRUE(TabTo(window_, column));
    EXPECT_TRUE(WaitUntil([&] { return off_background() > 0; }, 10s)) << "no focus rectangle";
    Shot("column-focused");

    // The cues hidden, then shown again, as the system tells each window of the tree.
    SendMessageW(column, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    EXPECT_TRUE(WaitUntil([&] { return off_background() == 0; }, 10s)) << "the rectangle stayed";
    SendMessageW(column, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    EXPECT_TRUE(WaitUntil([&] { return off_background() > 0; }, 10s)) << "the rectangle did not come back";

    // Tab on: the column no longer has it.
    ASSERT_TRUE(TabMovesFocus(window_, ControlOf(IDC_PICTURE2)));
    EXPECT_TRUE(WaitUntil([&] { return off_background() == 0; }, 10s)) << "the rectangle stayed";
    Settle();
}

// A keyboard user who leaves the menu sees where the focus is at once: on the control that held it, its cue
// drawn even if the cues were hidden (as the system hides them after mouse input), and on the mode's first
// Tab stop when the window itself held it.
TEST_F(OrvaneKeys, AfterAMenuCommandByKeyboardTheFocusIsShownWithoutATab) {
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(window_) == ControlOf(IDC_DRIVE1); }))
        << "the focus stayed off the controls: " << InputState(window_);

    struct Focused {
        const char* name;
        int id;
        COLORREF back;
        int inset;  // of the rectangle's left edge, from the client area's
    };
    // A column's rectangle runs 1 pixel inside its client edge, the button's 4 inside its face.
    const Focused focused[] = {{"Picture1", IDC_PICTURE1, RGB(255, 255, 192), 1}};
    for (const Focused& f : focused) {
        SCOPED_TRACE(f.name);
        HWND control = ControlOf(f.id);
        const RECT box = ClientOnScreen(control);
        const auto off_background = [&] {
            int count = 0;
            for (int y = box.top + 6; y < box.bottom - 6; ++y)
                count += ScreenPixel(POINT{box.left + f.inset, y}) != f.back;
            return count;
        };
        ASSERT_TRUE(TabTo(window_, control));
        ASSERT_TRUE(WaitUntil([&] { return off_background() > 0; }, 10s)) << "no focus rectangle after Tab";
        SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
        SendMessageW(control, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
        ASSERT_TRUE(WaitUntil([&] { return off_background() == 0; }, 10s)) << "the cues could not be hidden";

        // "Icônes et curseurs", by keys: the mode stays, and so does the focus.
        Do(Move::ChooseIcocur);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Reaches(kFolder));
        EXPECT_EQ(FocusOf(window_), control) << InputState(window_);
        EXPECT_TRUE(WaitUntil([&] { return off_background() > 0; }, 10s))
            << "no focus rectangle after the menu command";
    }
    Settle();
}

}  // namespace
}  // namespace orvane_e2e

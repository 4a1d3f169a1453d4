// Faults once met trying Orvane's window as a user would, each driven the same way again: keys that must
// not end it, a press that is not a click, Enter on "&Confirmer", and the report of a handler's exception.
#include <gtest/gtest.h>

#include <thread>

#include "orvane_app.hpp"
#include "orvane_watch.hpp"

namespace orvane_e2e {
namespace {

// Moves onto the point (1 px off and back, so the window under it sees the pointer arrive), then sends the
// left button's press or release and waits until the system holds the button in that state.
testing::AssertionResult ButtonAt(POINT screen, bool down) {
    if (!MoveTo(POINT{screen.x + 1, screen.y + 1}) || !MoveTo(screen))
        return testing::AssertionFailure() << "the pointer did not reach " << screen.x << "," << screen.y;
    std::this_thread::sleep_for(100ms);
    SendButton(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    if (WaitUntil([&] { return ButtonDown() == down; })) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "left button " << (down ? "press" : "release") << " sent, not seen";
}

class OrvaneFaults : public Orvane {
protected:
    void TearDown() override {
        if (ButtonDown()) SendButton(MOUSEEVENTF_LEFTUP);
        Orvane::TearDown();
        // "&Confirmer" created the list file.
        DeleteFileW(kListFile.c_str());
    }
    // Everything sent before has been handled once a later menu move takes effect; the window is still
    // there.
    void ExpectStillRunning() {
        ASSERT_TRUE(process_->Running()) << "Orvane ended";
        Do(Move::OpenDossier);
        EXPECT_TRUE(Reaches(kFolder));
        EXPECT_TRUE(process_->Running()) << "Orvane ended";
        EXPECT_TRUE(IsWindow(window_));
    }
};

TEST_F(OrvaneFaults, EscapeInTheConfirmationBoxDoesNotEndIt) {
    EnterConfirmedMode();
    HWND text2 = ControlOf(IDC_TEXT2);
    ASSERT_TRUE(TabTo(window_, text2));
    PressKey(VK_ESCAPE);
    ExpectStillRunning();
}

TEST_F(OrvaneFaults, APressOnTheConfirmationBoxReleasedOffItDoesNotEndIt) {
    EnterConfirmedMode();
    HWND text2 = ControlOf(IDC_TEXT2);
    const POINT off = CentreOf(ControlOf(IDC_LABEL1));
    ASSERT_TRUE(ButtonAt(CentreOf(text2), true));
    // The box holds the pointer from its press to the release, as a button does.
    ASSERT_TRUE(WaitUntil([&] { return CaptureOf(window_) == text2; }))
        << "pressed on Text2: capture on id " << GetDlgCtrlID(CaptureOf(window_))
        << (process_->Running() ? "" : ", and Orvane ended");
    ASSERT_TRUE(ButtonAt(off, false));
    ASSERT_TRUE(WaitUntil([&] { return CaptureOf(window_) == nullptr; })) << "capture kept after release";
    ExpectStillRunning();
}

TEST_F(OrvaneFaults, AReleaseOnTheConfirmationBoxAfterAPressElsewhereDoesNotEndIt) {
    EnterConfirmedMode();
    ASSERT_TRUE(ButtonAt(CentreOf(ControlOf(IDC_LABEL1)), true));
    ASSERT_TRUE(ButtonAt(CentreOf(ControlOf(IDC_TEXT2)), false));
    ExpectStillRunning();
}

TEST_F(OrvaneFaults, EnterPressesConfirmerOnlyWhenItHasTheFocus) {
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    ASSERT_TRUE(TabTo(window_, ControlOf(IDC_DRIVE1)));
    PressKey(VK_RETURN);
    // The next Tab is handled after the Enter: once the focus has moved on, the Enter has been handled.
    ASSERT_TRUE(TabTo(window_, ControlOf(IDC_DIR1)));
    EXPECT_EQ(Visible(), kFolder) << "Enter on Drive1: " << Describe(Visible());

    ASSERT_TRUE(TabTo(window_, ControlOf(IDC_COMMAND1)));
    PressKey(VK_RETURN);
    EXPECT_TRUE(Reaches(kConfirmed)) << "Enter on a focused \"&Confirmer\"";
    EXPECT_EQ(MessageBox(0ms), nullptr);
}

// --- The last-resort catch of the window procedure, on a window of the same kind whose handlers throw.

constexpr wchar_t kProbeClass[] = L"OrvaneSonde";

int VisibleBoxCount(DWORD pid) {
    return static_cast<int>(WindowsOf(pid, L"#32770").size());
}

TEST(OrvaneUncaught, AThrownExceptionIsReportedOnceAfterItsMessageAndTheProgramEnds) {
    const Process probe = Process::Start(WinPath(ORVANE_UNCAUGHT_PROBE), L"uncaught_probe.exe");
    ASSERT_NE(probe.id(), 0u);
    HWND window = WaitForWindow(probe.id(), kProbeClass, L"Sonde");
    ASSERT_NE(window, nullptr) << "the probe's window did not appear";
    ASSERT_TRUE(BringToFront(window));
    // The click throws; every paint after it throws too, and the click leaves the window to be painted.
    ASSERT_TRUE(ClickAt(CentreOf(window)));
    HWND box = WaitForWindow(probe.id(), L"#32770", nullptr);
    ASSERT_NE(box, nullptr) << "clicked the probe: no report";
    // The probe retitles its window when the click's message has been handled.
    EXPECT_EQ(TextOf(window), L"clic traité") << "the report came while the click was being handled";
    const std::wstring text = ChildTexts(box, L"Static");
    EXPECT_NE(text.find(L"clic refuse par la sonde"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"0x0201"), std::wstring::npos) << "the message that failed: " << text;
    EXPECT_NE(text.find(Said(IDS_UNCAUGHT, {L"0x0201"})), std::wstring::npos) << Utf8(text);
    // Not the words kept for a lack of memory, not even their first.
    const std::wstring out_of_memory = Said(IDS_OUT_OF_MEMORY);
    EXPECT_EQ(text.find(out_of_memory.substr(0, out_of_memory.find(L' '))), std::wstring::npos) << Utf8(text);
    EXPECT_EQ(TextOf(box), Said(IDS_TITLE));
    // Painting under the box goes on failing: no second report.
    EXPECT_FALSE(WaitUntil([&] { return VisibleBoxCount(probe.id()) > 1; }, 2s))
        << VisibleBoxCount(probe.id()) << " reports on screen";

    ASSERT_TRUE(BringToFront(box));
    PressKey(VK_RETURN);
    EXPECT_EQ(probe.WaitExit(), 1u) << "the program did not end after its report";
}

}  // namespace
}  // namespace orvane_e2e

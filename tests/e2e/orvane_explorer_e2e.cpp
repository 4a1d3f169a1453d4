// Orvane.exe given pictures from Explorer: started with paths, as "Envoyer vers" starts it, alone and while
// another Orvane runs, with a box or the open-file dialog open in it, or closing, or never coming up;
// arguments that are no paths; and a real OLE drag from this process onto its window, as Explorer makes one
// from its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/paths/dropped.hpp"
#include "drag_files.hpp"
#include "driver.hpp"
#include "list_test_files.hpp"
#include "orvane_open_dialog.hpp"
#include "resource.h"
#include "said.hpp"
#include "win/explorer/hand_over.hpp"
#include "win/explorer/principale_class.hpp"

namespace {

using namespace e2e;
using orvane::test::ReadBytes;
using orvane::test::Said;
using orvane::test::TempFolder;
using orvane::test::WriteBytes;

constexpr const wchar_t* kClass = orvane::kPrincipaleClass;
const std::wstring kListFile = L"c:\\windows\\temp\\diaporama.ima";

std::string Lines(const std::vector<std::wstring>& paths) {
    std::string text;
    for (const std::wstring& path : paths) text += InCodePage(path, CP_ACP) + "\r\n";
    return text;
}

// How many lines of the list file read exactly path.
size_t TimesListed(const std::wstring& path) {
    const std::string list = ReadBytes(kListFile).value_or("");
    const std::string line = Lines({path});
    size_t count = 0;
    for (size_t at = 0, end = 0; (end = list.find("\r\n", at)) != std::string::npos; at = end + 2) {
        if (list.compare(at, end + 2 - at, line) == 0) ++count;
    }
    return count;
}

// Hands paths to window as another Orvane does; the window's answer, or nothing when the send failed (the
// window gone).
std::optional<LRESULT> SendHandOver(HWND window, const std::vector<std::wstring>& paths) {
    const std::wstring text = orvane::JoinHandOver(paths);
    COPYDATASTRUCT data{orvane::kHandOverTag, static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                        const_cast<wchar_t*>(text.data())};
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                             static_cast<UINT>(kPatience.count()), &answer))
        return std::nullopt;
    return static_cast<LRESULT>(answer);
}

std::wstring CommandLine(const std::vector<std::wstring>& arguments) {
    std::wstring line = L"Orvane.exe";
    for (const std::wstring& argument : arguments) line += L" \"" + argument + L"\"";
    return line;
}

class OrvaneExplorer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(kListFile.c_str());
    }
    void TearDown() override {
        for (std::optional<Process>* process : {&second_, &first_}) {
            if (*process && (*process)->Running()) {
                if (HWND window = FindWindowOf((*process)->id(), kClass))
                    PostMessageW(window, WM_CLOSE, 0, 0);
                (*process)->WaitExit();
            }
            process->reset();
        }
        DeleteFileW(kListFile.c_str());
    }

    std::wstring Make(const std::wstring& name) {
        const std::wstring path = folder_ / name;
        EXPECT_TRUE(WriteBytes(path, "")) << Utf8(path);
        return path;
    }
    // Starts Orvane.exe with the arguments, and waits for its window and its controls.
    HWND Start(std::optional<Process>& process, const std::vector<std::wstring>& arguments) {
        process.emplace(Process::Start(WinPath(ORVANE_EXE), CommandLine(arguments)));
        HWND window = WaitForWindow(process->id(), kClass);
        if (window == nullptr || !WaitUntil([&] { return Control(window, IDC_TEXT2) != nullptr; }))
            return nullptr;
        return window;
    }
    static bool Shown(HWND window, int id) { return IsWindowVisible(Control(window, id)) != FALSE; }
    static bool Confirmed(HWND window) {
        for (int id : {IDC_TEXT2, IDC_LABEL1, IDC_LABEL2, IDC_DRIVE1, IDC_DIR1, IDC_PICTURE1, IDC_PICTURE2,
                       IDC_PICTURE3, IDC_PICTURE4}) {
            if (!Shown(window, id)) return false;
        }
        return !Shown(window, IDC_COMMAND1) && !Shown(window, IDC_TEXT1);
    }
    // The text of the box process shows, closed with OK; empty when none came.
    static std::wstring TakeBox(const Process& process) {
        HWND box = WaitForWindow(process.id(), L"#32770");
        if (box == nullptr) return L"";
        std::wstring text = ChildTexts(box, L"Static");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        WaitUntil([&] { return !IsWindow(box); });
        return text;
    }
    // A folder of 3000 images: a hand-over of it keeps the window busy for a moment.
    std::wstring MakeLargeFolder() {
        const std::wstring big = folder_ / L"Gros";
        EXPECT_TRUE(CreateDirectoryW(big.c_str(), nullptr));
        for (int i = 0; i < 3000; ++i)
            EXPECT_TRUE(WriteBytes(big + L"\\vue " + std::to_wstring(i) + L".gif", ""));
        return big;
    }
    // A fresh list, and a first Orvane busy adding folder, handed over as many times in one batch (some 50 ms
    // each here).
    HWND StartBusy(const std::wstring& folder, size_t times = 1) {
        DeleteFileW(kListFile.c_str());
        HWND window = Start(first_, {});
        if (window == nullptr || !Settled(window) ||
            SendHandOver(window, std::vector<std::wstring>(times, folder)) != orvane::kHandOverTaken)
            return nullptr;
        return window;
    }
    // Proves everything sent to the window before has been handled.
    static bool Settled(HWND window) {
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(kPatience.count()),
                                   &ignored) != 0;
    }

    TempFolder folder_;
    std::optional<Process> first_;
    std::optional<Process> second_;
};

TEST_F(OrvaneExplorer, StartedWithPathsAddsThemAsADropWouldAndShowsTheConfirmation) {
    const std::wstring b = Make(L"b.jpg"), a = Make(L"a.gif"), notes = Make(L"notes.txt");
    const std::wstring album = folder_ / L"Album";
    ASSERT_TRUE(CreateDirectoryW(album.c_str(), nullptr));
    for (const wchar_t* name : {L"vue10.bmp", L"vue9.bmp", L"légende.doc"})
        Make(std::wstring(L"Album\\") + name);

    HWND window = Start(first_, {b, album, a, notes});
    ASSERT_NE(window, nullptr) << "no window of Orvane started with paths";
    const std::wstring box = TakeBox(*first_);
    EXPECT_EQ(box.rfind(Said(IDS_DROP_SKIPPED_ONE), 0), 0u) << Utf8(box);
    EXPECT_NE(box.find(notes + L"\u00a0: " + Said(IDS_SKIP_NOT_IMAGE, {L"24"})), std::wstring::npos)
        << Utf8(box);
    EXPECT_EQ(ReadBytes(kListFile), Lines({a, b, album + L"\\vue9.bmp", album + L"\\vue10.bmp"}));
    EXPECT_TRUE(Confirmed(window));
}

TEST_F(OrvaneExplorer, PathsGivenInOtherSpellingsAreWrittenInTheirPlainFullForm) {
    const std::wstring img = folder_ / L"img";
    ASSERT_TRUE(CreateDirectoryW(img.c_str(), nullptr));
    const std::wstring a1 = Make(L"img\\a1.jpg"), a2 = Make(L"img\\a2.jpg");

    // Made plain only after the checks: plain first, this one would pass for a2.jpg.
    const std::wstring dotted = img + L"\\photos.\\..\\a2.jpg";
    HWND window = Start(first_, {L"\\\\?\\" + a1, img + L"\\..\\img\\a1.jpg", img + L"\\\\a1.jpg",
                                 img + L"\\.\\a2.jpg", dotted});
    ASSERT_NE(window, nullptr) << "no window of Orvane started with paths";
    const std::wstring box = TakeBox(*first_);
    EXPECT_EQ(box, Said(IDS_REFUSED_TRAILING_ONE) + L"\n" + dotted + L"\n\n" +
                       Said(IDS_FAILURE_CAUSE, {Said(IDS_REFUSED_TRAILING_WHY)}))
        << Utf8(box);
    ASSERT_TRUE(Settled(window));
    EXPECT_EQ(ReadBytes(kListFile), Lines({a1, a1, a1, a2}));
}

TEST_F(OrvaneExplorer, PathsGoToTheOrvaneAlreadyRunningWhichComesToTheFront) {
    const std::wstring a = Make(L"a.jpg"), b = Make(L"b.gif");
    HWND window = Start(first_, {});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Settled(window));
    EXPECT_FALSE(Shown(window, IDC_TEXT2)) << "Orvane without paths starts in blank mode";
    EXPECT_EQ(ReadBytes(kListFile), std::nullopt);

    second_.emplace(Process::Start(WinPath(ORVANE_EXE), CommandLine({b, a})));
    EXPECT_EQ(second_->WaitExit(), 0u) << "the second Orvane did not hand over and end";
    EXPECT_EQ(FindWindowOf(second_->id(), kClass), nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        return ReadBytes(kListFile) == Lines({a, b});
    })) << "the list holds: "
        << ReadBytes(kListFile).value_or("(no file)");
    EXPECT_TRUE(WaitUntil([&] { return Confirmed(window); }));
    EXPECT_TRUE(WaitUntil([&] { return IsFront(window); })) << InputState(window);

    // Each gesture is an append of its own: the same paths again give their lines again, once.
    second_.emplace(Process::Start(WinPath(ORVANE_EXE), CommandLine({a})));
    EXPECT_EQ(second_->WaitExit(), 0u);
    // The batch is read on the window's worker, so its line comes a moment after the hand-over's answer.
    EXPECT_TRUE(WaitUntil([&] {
        return ReadBytes(kListFile) == Lines({a, b, a});
    })) << "the list holds: "
        << ReadBytes(kListFile).value_or("(no file)");
}

// The status bar tells, with no box to close, how many lines the start with paths wrote: a path refused at
// the append is not counted, and one only skipped still gets its word. A Greek name whose short name is taken
// by a plain file beside it is refused for the code page.
TEST_F(OrvaneExplorer, TheStatusBarSaysHowManyLinesWereWritten) {
    const std::wstring a = Make(L"a.jpg"), b = Make(L"b.gif"), c = Make(L"c.bmp"), notes = Make(L"notes.txt");
    const std::wstring greek = Make(L"\u03a9\u03bc\u03ad\u03b3\u03b1.tif");
    wchar_t alias[MAX_PATH] = L"";
    const DWORD length = GetShortPathNameW(greek.c_str(), alias, MAX_PATH);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    ASSERT_TRUE(DeleteFileW(greek.c_str()));
    ASSERT_TRUE(WriteBytes(std::wstring(alias, length), ""));
    Make(L"\u03a9\u03bc\u03ad\u03b3\u03b1.tif");
    wchar_t again[MAX_PATH] = L"";
    if (GetShortPathNameW(greek.c_str(), again, MAX_PATH) != length || std::wstring(again) != alias)
        GTEST_SKIP() << "the Greek file got another short name";

    struct Case {
        const char* name;
        std::vector<std::wstring> given;
        std::wstring said;
        bool box;
        bool confirmed;
    };
    const Case cases[] = {
        {"three images", {a, b, c}, Said(IDS_ADDED_MANY, {L"3"}), false, true},
        {"one image", {b}, Said(IDS_ADDED_ONE), false, true},
        {"three with one refused", {a, greek, c}, Said(IDS_ADDED_MANY, {L"2"}), true, true},
        {"two with one refused", {greek, c}, Said(IDS_ADDED_ONE), true, true},
        {"only a note", {notes}, Said(IDS_ADDED_NONE), true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND window = Start(first_, k.given);
        ASSERT_NE(window, nullptr);
        if (k.box) {
            EXPECT_FALSE(TakeBox(*first_).empty()) << "no report of what was not added";
        }
        // The batch is added once the window has made its controls, the status bar last.
        HWND status = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            status = Control(window, IDC_STATUS);
            return IsWindowVisible(status) != FALSE;
        })) << "no status bar shown";
        ASSERT_TRUE(Settled(window));
        EXPECT_EQ(TextOf(status), k.said) << Utf8(TextOf(status));
        // The news has a place of its own: the window's other texts are as they were.
        EXPECT_EQ(TextOf(window), Said(IDS_CAPTION));
        EXPECT_EQ(TextOf(Control(window, IDC_TEXT2)), Said(IDS_TEXT2));
        EXPECT_EQ(Confirmed(window), k.confirmed);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(first_->WaitExit(), 0u);
        first_.reset();
    }
}

TEST_F(OrvaneExplorer, TwoStartedWithPathsAtOnceMakeOneWindowThatAddsBoth) {
    const std::wstring a = Make(L"a.jpg"), b = Make(L"b.gif");
    first_.emplace(Process::Start(WinPath(ORVANE_EXE), CommandLine({a})));
    second_.emplace(Process::Start(WinPath(ORVANE_EXE), CommandLine({b})));
    ASSERT_TRUE(WaitUntil([&] { return !first_->Running() || !second_->Running(); }))
        << "neither Orvane handed its paths to the other";
    const Process& ended = first_->Running() ? *second_ : *first_;
    const Process& kept = first_->Running() ? *first_ : *second_;
    EXPECT_EQ(ended.WaitExit(), 0u);
    HWND window = WaitForWindow(kept.id(), kClass);
    ASSERT_NE(window, nullptr);
    // Each batch is an append of its own, in the order the window took them.
    ASSERT_TRUE(WaitUntil([&] {
        const std::optional<std::string> list = ReadBytes(kListFile);
        return list == Lines({a, b}) || list == Lines({b, a});
    })) << "the list holds: "
        << ReadBytes(kListFile).value_or("(no file)");
    EXPECT_TRUE(WaitUntil([&] { return Confirmed(window); }));
    EXPECT_TRUE(kept.Running());
}

TEST_F(OrvaneExplorer, ArgumentsThatNameNoFileAreReportedAndNothingIsWritten) {
    const std::wstring device = folder_ / L"nul.jpg";
    HWND window = Start(first_, {L"--aide", L"", device, folder_ / L"absente.jpg", L"photo.jpg"});
    ASSERT_NE(window, nullptr);
    const std::wstring box = TakeBox(*first_);
    for (const std::wstring& part :
         {Said(IDS_DROP_SKIPPED_MANY, {L"5"}), L"--aide\u00a0: " + Said(IDS_SKIP_NOT_FULL_PATH),
          L"\"\"\u00a0: " + Said(IDS_SKIP_NOT_FULL_PATH), device + L"\u00a0: " + Said(IDS_SKIP_DEVICE),
          (folder_ / L"absente.jpg") + L"\u00a0: " + Said(IDS_SKIP_MISSING)})
        EXPECT_NE(box.find(part), std::wstring::npos) << Utf8(part) << " not in " << Utf8(box);
    ASSERT_TRUE(Settled(window));
    EXPECT_EQ(ReadBytes(kListFile), std::nullopt);
    EXPECT_FALSE(Shown(window, IDC_TEXT2));
}

TEST_F(OrvaneExplorer, ARealDragFromAnotherProcessAddsTheFilesWithTheCopyCursor) {
    // A folder of 150 images, an image beside it, and a note.
    const std::wstring images = folder_ / L"Vacances";
    ASSERT_TRUE(CreateDirectoryW(images.c_str(), nullptr));
    for (int i = 150; i >= 1; --i)
        ASSERT_TRUE(WriteBytes(images + L"\\plage " + std::to_wstring(i) + L".gif", ""));
    const std::wstring a = Make(L"a.jpg"), notes = Make(L"notes.txt");
    HWND window = Start(first_, {});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Settled(window));
    ASSERT_TRUE(BringToFront(window)) << InputState(window);
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    DragOutcome outcome;
    {
        DragStart start;
        outcome = DragFiles({notes, images, a}, start.Centre(), CentreOf(window));
    }
    OleUninitialize();
    EXPECT_EQ(outcome.result, DRAGDROP_S_DROP) << outcome.log;
    EXPECT_TRUE(outcome.none_at_start) << outcome.log;
    EXPECT_TRUE(outcome.copy_shown) << outcome.log;
    EXPECT_EQ(outcome.effect, static_cast<DWORD>(DROPEFFECT_COPY)) << outcome.log;

    const std::wstring box = TakeBox(*first_);
    EXPECT_NE(box.find(notes + L"\u00a0: " + Said(IDS_SKIP_NOT_IMAGE, {L"24"})), std::wstring::npos)
        << Utf8(box);
    std::vector<std::wstring> expected;
    for (int i = 1; i <= 150; ++i) expected.push_back(images + L"\\plage " + std::to_wstring(i) + L".gif");
    expected.push_back(a);
    EXPECT_EQ(ReadBytes(kListFile), Lines(expected));
    EXPECT_TRUE(Confirmed(window));
    EXPECT_EQ(TextOf(Control(window, IDC_STATUS)), Said(IDS_ADDED_MANY, {std::to_wstring(expected.size())}));
}

// The window that comes to the front after a hand-over is the one the user can answer: a box or the open-file
// dialog open in the running Orvane, which then takes Enter or Esc, and the paths come once it has closed.
TEST_F(OrvaneExplorer, AHandOverBringsForwardTheBoxOrDialogOpenInTheRunningOrvane) {
    const std::wstring a = Make(L"a.jpg"), notes = Make(L"notes.txt");
    struct Case {
        const char* name;
        bool dialog;  // the open-file dialog of file-by-file mode, else the box of a skipped note
        WORD key;
        // A second Orvane.exe, which raises the window after its answer; else this test's own hand-over,
        // so that only the window raises itself.
        bool from_orvane;
    };
    for (const Case& c :
         {Case{"a box", false, VK_RETURN, true}, Case{"the open-file dialog", true, VK_ESCAPE, true},
          Case{"a box, the window alone", false, VK_RETURN, false},
          Case{"the open-file dialog, the window alone", true, VK_ESCAPE, false}}) {
        SCOPED_TRACE(c.name);
        DeleteFileW(kListFile.c_str());
        HWND window =
            Start(first_, c.dialog ? std::vector<std::wstring>{} : std::vector<std::wstring>{notes});
        ASSERT_NE(window, nullptr);
        HWND popup = nullptr;
        if (c.dialog) {
            ASSERT_TRUE(BringToFront(window)) << InputState(window);
            ASSERT_TRUE(orvane_e2e::OpenTopMenu(window, 'S'));
            PressKey('F');
            popup = orvane_e2e::WaitForOpenDialog(first_->id(), window);
        } else {
            popup = orvane_e2e::WaitForBoxOwnedBy(first_->id(), window);
        }
        ASSERT_NE(popup, nullptr);
        {
            // Another program has the foreground, as Explorer has when "Envoyer vers" is chosen.
            DragStart elsewhere;
            ASSERT_TRUE(BringToFront(elsewhere.hwnd()));
            if (c.from_orvane) {
                second_.emplace(Process::Start(WinPath(ORVANE_EXE), CommandLine({a})));
                EXPECT_EQ(second_->WaitExit(), 0u) << "the second Orvane did not hand over and end";
            } else {
                EXPECT_EQ(SendHandOver(window, {a}), orvane::kHandOverTaken);
            }
            EXPECT_TRUE(WaitUntil([&] { return IsFront(popup); }))
                << "foreground " << GetForegroundWindow() << ", box " << popup << ", window " << window
                << "; " << InputState(window);
        }
        EXPECT_EQ(ReadBytes(kListFile), std::nullopt) << "added while the box or dialog was open";
        PressKey(c.key);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(popup); })) << "the key did not reach the box or dialog";
        EXPECT_TRUE(WaitUntil([&] { return TimesListed(a) == 1; }))
            << "the list holds: " << ReadBytes(kListFile).value_or("(no file)");
        ASSERT_TRUE(Settled(window));
        EXPECT_EQ(ReadBytes(kListFile), Lines({a}));
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(first_->WaitExit(), 0u);
    }
}

// A close queued before a hand-over, while the window is busy with a large folder: each time the window
// answers that it took the paths, they are in the list once it has gone; when it did not take them, they are
// not, for the sender to add.
TEST_F(OrvaneExplorer, AHandOverTakenJustAfterACloseWasQueuedIsAddedBeforeTheWindowGoes) {
    const std::wstring big = MakeLargeFolder();
    const std::wstring a = Make(L"a.jpg");
    int taken = 0;
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        HWND window = StartBusy(big);
        ASSERT_NE(window, nullptr);
        // The window is now reading the folder; the close and the hand-over come while it does, a little
        // later each round.
        Sleep(10 * round);
        PostMessageW(window, WM_CLOSE, 0, 0);
        const std::optional<LRESULT> answer = SendHandOver(window, {a});
        EXPECT_EQ(first_->WaitExit(), 0u);
        if (answer == orvane::kHandOverTaken) {
            ++taken;
            EXPECT_EQ(TimesListed(a), 1u) << "the window took the path and went without adding it";
        } else {
            EXPECT_EQ(TimesListed(a), 0u) << "the window added a path it said it did not take";
        }
        EXPECT_EQ(TimesListed(big + L"\\vue 0.gif"), 1u);
    }
    // Else the close never came before the hand-over, and the rounds proved nothing.
    EXPECT_GT(taken, 0);
}

// The same race with a second Orvane.exe as the sender, which takes a second or so to start: whichever Orvane
// adds the path, it is added once, and the second ends with 0, at once when the first took it, else once its
// own window is closed.
TEST_F(OrvaneExplorer, ASecondOrvaneStartedAsACloseIsQueuedLosesNoPath) {
    const std::wstring big = MakeLargeFolder();
    const std::wstring a = Make(L"a.jpg");
    // Busy for longer each round (the folder read 1 to 30 times): here the second Orvane's hand-over comes
    // after the first has gone in the first rounds, and while it is busy, with the close queued, in the last.
    for (const size_t busy : {1, 4, 10, 30}) {
        SCOPED_TRACE(busy);
        HWND window = StartBusy(big, busy);
        ASSERT_NE(window, nullptr);
        PostMessageW(window, WM_CLOSE, 0, 0);
        second_.emplace(Process::Start(WinPath(ORVANE_EXE), CommandLine({a})));
        EXPECT_EQ(first_->WaitExit(), 0u);
        ASSERT_TRUE(WaitUntil([&] { return !second_->Running() || FindWindowOf(second_->id(), kClass); }))
            << "the second Orvane neither ended nor opened a window";
        if (HWND own = FindWindowOf(second_->id(), kClass)) {
            EXPECT_TRUE(WaitUntil([&] { return TimesListed(a) == 1; }));
            PostMessageW(own, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(second_->WaitExit(), 0u);
        EXPECT_EQ(TimesListed(a), 1u) << "the list holds: " << ReadBytes(kListFile).value_or("(no file)");
    }
}

// A running Orvane that is closing, kept open by a box until paths it took before are added, takes no more:
// the second Orvane adds them itself in a window of its own, and the first adds its own once the box closes.
TEST_F(OrvaneExplorer, ASecondOrvaneAddsThePathsItselfWhenTheRunningOneIsClosing) {
    const std::wstring a = Make(L"a.jpg"), b = Make(L"b.gif"), notes = Make(L"notes.txt");
    HWND window = Start(first_, {notes});
    ASSERT_NE(window, nullptr);
    HWND box = orvane_e2e::WaitForBoxOwnedBy(first_->id(), window);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(SendHandOver(window, {a}), orvane::kHandOverTaken);
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL, static_cast<UINT>(kPatience.count()),
                                    &ignored));
    ASSERT_TRUE(IsWindow(box)) << "the window closed with a path it took still waiting";

    second_.emplace(Process::Start(WinPath(ORVANE_EXE), CommandLine({b})));
    HWND own = WaitForWindow(second_->id(), kClass);
    ASSERT_NE(own, nullptr) << "the second Orvane ended with status " << second_->WaitExit(0ms);
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(kListFile) == Lines({b}); }))
        << "the list holds: " << ReadBytes(kListFile).value_or("(no file)");
    EXPECT_TRUE(WaitUntil([&] { return Confirmed(own); }));

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(first_->WaitExit(), 0u) << "the first Orvane did not go once its box closed";
    EXPECT_EQ(ReadBytes(kListFile), Lines({b, a}));
    PostMessageW(own, WM_CLOSE, 0, 0);
    EXPECT_EQ(second_->WaitExit(), 0u);
}

// An Orvane that holds the session's mark but whose window never comes (killed while it started, or still
// starting): the second opens its own window in a few seconds, at once when the holder has gone, where it
// once waited fifteen silent seconds.
TEST_F(OrvaneExplorer, ASecondOrvaneOpensItsOwnWindowSoonWhenTheFirstNeverComesUp) {
    const std::wstring a = Make(L"a.jpg");
    struct Case {
        const char* name;
        bool holder_goes;  // the holder ends without letting go of the mark, as a killed process does
        std::chrono::milliseconds limit;
    };
    for (const Case& c :
         {Case{"the holder goes", true, 3s}, Case{"the holder stays, never ready", false, 8s}}) {
        SCOPED_TRACE(c.name);
        DeleteFileW(kListFile.c_str());
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, orvane::kReadyMarkName);
        ASSERT_NE(ready, nullptr);
        ResetEvent(ready);
        HANDLE taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread holder([&] {
            HANDLE mark = CreateMutexW(nullptr, TRUE, orvane::kHolderMarkName);
            SetEvent(taken);
            WaitForSingleObject(go, INFINITE);
            // Ends without ReleaseMutex: the mark is abandoned.
            CloseHandle(mark);
        });
        WaitForSingleObject(taken, INFINITE);
        const auto started = std::chrono::steady_clock::now();
        second_.emplace(Process::Start(WinPath(ORVANE_EXE), CommandLine({a})));
        if (c.holder_goes) {
            // Once the second has surely begun to wait.
            Sleep(500);
            SetEvent(go);
            holder.join();
        }
        HWND own = WaitForWindow(second_->id(), kClass);
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        if (!c.holder_goes) {
            SetEvent(go);
            holder.join();
        }
        ASSERT_NE(own, nullptr) << "the second Orvane ended with status " << second_->WaitExit(0ms);
        EXPECT_LT(waited, c.limit) << waited.count() << " ms";
        EXPECT_TRUE(WaitUntil([&] { return ReadBytes(kListFile) == Lines({a}); }))
            << "the list holds: " << ReadBytes(kListFile).value_or("(no file)");
        PostMessageW(own, WM_CLOSE, 0, 0);
        EXPECT_EQ(second_->WaitExit(), 0u);
        for (HANDLE handle : {ready, taken, go}) CloseHandle(handle);
    }
}

// Programs that drop files the older way drop only on a window that says it takes them, and it does from the
// moment it can be seen.
TEST_F(OrvaneExplorer, TheWindowTakesDropsTheOlderWayFromTheMomentItIsSeen) {
    first_.emplace(Process::Start(WinPath(ORVANE_EXE), CommandLine({})));
    HWND window = WaitForWindow(first_->id(), kClass);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0) << "as soon as it can be seen";
    ASSERT_TRUE(Settled(window));
    EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0) << "once started";
}

TEST_F(OrvaneExplorer, ARealDragWhileABoxIsOpenIsRefusedAndAddsNothingLater) {
    const std::wstring a = Make(L"a.jpg"), b = Make(L"b.jpg"), notes = Make(L"notes.txt");
    // Started with a note alone: the box that says it was skipped stays open over the window.
    HWND window = Start(first_, {notes});
    ASSERT_NE(window, nullptr);
    HWND box = WaitForWindow(first_->id(), L"#32770");
    ASSERT_NE(box, nullptr);
    RECT place{}, box_place{};
    GetWindowRect(window, &place);
    GetWindowRect(box, &box_place);
    // A point of the window that the box does not cover.
    const POINT point{place.left + 40, place.bottom - 40};
    ASSERT_FALSE(PtInRect(&box_place, point));
    ASSERT_EQ(GetAncestor(WindowFromPoint(point), GA_ROOT), window);

    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    DragOutcome refused;
    {
        DragStart start;
        refused = DragFiles({a}, start.Centre(), point, DragEnd::kRefused);
    }
    EXPECT_FALSE(refused.ended_early) << refused.log;
    EXPECT_FALSE(refused.copy_shown) << refused.log;
    EXPECT_EQ(refused.effect, static_cast<DWORD>(DROPEFFECT_NONE)) << refused.log;
    EXPECT_TRUE(IsWindow(box));
    EXPECT_EQ(ReadBytes(kListFile), std::nullopt) << "added while the box was open";

    // Once the box is closed the same place takes a drag, and only that drag's file is added.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    ASSERT_TRUE(Settled(window));
    DragOutcome taken;
    {
        DragStart start;
        taken = DragFiles({b}, start.Centre(), point);
    }
    OleUninitialize();
    EXPECT_TRUE(taken.copy_shown) << taken.log;
    EXPECT_EQ(taken.effect, static_cast<DWORD>(DROPEFFECT_COPY)) << taken.log;
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(kListFile) == Lines({b}); }))
        << "the list holds: " << ReadBytes(kListFile).value_or("(no file)");
}

}  // namespace

// Orvane.exe given pictures from Explorer: started with paths, as "Envoyer vers" starts it, alone and while
// another Orvane runs; arguments that are no paths; and a real OLE drag from this process onto its window, as
// Explorer makes one from its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "drag_files.hpp"
#include "driver.hpp"
#include "list_test_files.hpp"
#include "resource.h"
#include "said.hpp"
#include "win/principale_class.hpp"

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
    EXPECT_NE(box.find(notes + L" : " + Said(IDS_SKIP_NOT_IMAGE)), std::wstring::npos) << Utf8(box);
    EXPECT_EQ(ReadBytes(kListFile), Lines({a, b, album + L"\\vue9.bmp", album + L"\\vue10.bmp"}));
    EXPECT_TRUE(Confirmed(window));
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
    ASSERT_TRUE(Settled(window));
    EXPECT_EQ(ReadBytes(kListFile), Lines({a, b, a}));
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
         {Said(IDS_DROP_SKIPPED_MANY, {L"5"}), L"--aide : " + Said(IDS_SKIP_NOT_FULL_PATH),
          L"\"\" : " + Said(IDS_SKIP_NOT_FULL_PATH), device + L" : " + Said(IDS_SKIP_DEVICE),
          (folder_ / L"absente.jpg") + L" : " + Said(IDS_SKIP_MISSING)})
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
    EXPECT_NE(box.find(notes + L" : pas une image"), std::wstring::npos) << Utf8(box);
    std::vector<std::wstring> expected;
    for (int i = 1; i <= 100; ++i) expected.push_back(images + L"\\plage " + std::to_wstring(i) + L".gif");
    expected.push_back(a);
    EXPECT_EQ(ReadBytes(kListFile), Lines(expected));
    EXPECT_TRUE(Confirmed(window));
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

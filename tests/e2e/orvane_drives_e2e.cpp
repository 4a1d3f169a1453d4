// Drive1 with drives that cannot be opened, in a session of its own (other-screen with OTHER_SCREEN_DRIVES):
// m: and n: name folders that do not exist, o: a folder of two images. Each refusal is reported, leaves the
// listing and what "&Confirmer" appends, and the arrows still reach every drive; picking the drive already
// shown changes nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "list_test_files.hpp"
#include "orvane_app.hpp"
#include "orvane_watch.hpp"

namespace orvane_e2e {
namespace {

const std::wstring kRoot = L"c:\\windows\\temp\\orvane-drives-e2e";

// The folder drive o: names, beside the session's prefix, reached through z:.
std::wstring DriveOFolder() {
    wchar_t prefix[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
    std::wstring folder = L"z:";
    for (const wchar_t* c = prefix; *c != L'\0'; ++c) folder += *c == L'/' ? L'\\' : *c;
    return folder.substr(0, folder.find_last_of(L'\\')) + L"\\drive-o";
}

using Columns = std::array<std::wstring, 4>;
const Columns kImages = {L" a.gif\r\n b.gif", L"", L"", L""};
const Columns kDriveO = {L" o1.gif\r\n o2.gif", L"", L"", L""};

class OrvaneDrives : public Orvane {
protected:
    void SetUp() override {
        // Every drive this session was given, and no other.
        const DWORD drives = GetLogicalDrives();
        for (char letter : {'M', 'N', 'O'})
            ASSERT_NE(drives & (1u << (letter - 'A')), 0u) << letter << ": is not a drive of this session";
        orvane::test::RemoveTree(kRoot);
        orvane::test::RemoveTree(DriveOFolder());
        ASSERT_TRUE(CreateDirectoryW(kRoot.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((kRoot + L"\\images").c_str(), nullptr));
        for (const wchar_t* name : {L"b.gif", L"a.gif", L"notes.txt"}) MakeFile(kRoot + L"\\images\\" + name);
        ASSERT_TRUE(CreateDirectoryW(DriveOFolder().c_str(), nullptr)) << Utf8(DriveOFolder());
        for (const wchar_t* name : {L"o2.gif", L"o1.gif"}) MakeFile(DriveOFolder() + L"\\" + name);
        DeleteFileW(kListFile.c_str());
        // Orvane starts in kRoot, the folder that "c:" names; the listing is of images, below it.
        GetCurrentDirectoryW(MAX_PATH, before_);
        ASSERT_TRUE(SetCurrentDirectoryW(kRoot.c_str()));
        Orvane::SetUp();
        if (HasFatalFailure()) return;
        Do(Move::OpenDossier);
        ASSERT_TRUE(Reaches(kFolder));
        // "Gifs", then images opened from the keyboard.
        OpenMenus('S', {{'D', false}, {VK_RIGHT, true}});
        for (int i = 0; i < 5; ++i) PressKey(VK_DOWN, true);
        PressKey(VK_RETURN);
        WaitMenusGone("Enter on Gifs");
        ASSERT_TRUE(TabTo(window_, Dir1()));
        PressKey(VK_DOWN, true);
        ASSERT_TRUE(WaitUntil([&] { return Dir1Selected() == L"images"; })) << Utf8(Dir1Selected());
        PressKey(VK_RETURN);
        ASSERT_TRUE(ColumnsRead(kImages));
        ASSERT_TRUE(TabMovesFocus(window_, Drive1(), true));
    }
    void TearDown() override {
        Orvane::TearDown();
        SetCurrentDirectoryW(before_);
        orvane::test::RemoveTree(kRoot);
        orvane::test::RemoveTree(DriveOFolder());
        DeleteFileW(kListFile.c_str());
    }

    HWND Drive1() const { return ControlOf(IDC_DRIVE1); }
    HWND Dir1() const { return ControlOf(IDC_DIR1); }
    std::wstring Drive1Shows() const { return TextOf(Drive1()).substr(0, 2); }
    std::wstring Dir1Entry(LRESULT index) const { return ListEntry(Dir1(), index); }
    std::wstring Dir1Selected() const { return Dir1Entry(SendMessageW(Dir1(), LB_GETCURSEL, 0, 0)); }
    Columns Read() const {
        return {TextOf(ControlOf(IDC_PICTURE1)), TextOf(ControlOf(IDC_PICTURE2)),
                TextOf(ControlOf(IDC_PICTURE3)), TextOf(ControlOf(IDC_PICTURE4))};
    }
    testing::AssertionResult ColumnsRead(const Columns& expected) const {
        if (WaitUntil([&] { return Read() == expected; })) return testing::AssertionSuccess();
        const Columns seen = Read();
        return testing::AssertionFailure()
               << "Picture1 reads [" << Utf8(seen[0]) << "], expected [" << Utf8(expected[0]) << "]";
    }
    // Waits until the window's thread has handled everything sent before.
    void Settle() const {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(kPatience.count()),
                            &ignored);
    }

    // The key that picks a drive that cannot be opened: its report, closed by Enter, gives the focus back to
    // Drive1, which shows the drive still open; Dir1 and the listing are as they were.
    void RefusedBy(WORD key, bool extended, const wchar_t* drive) {
        const std::wstring shown = Drive1Shows();
        const std::wstring open = Dir1Entry(0) + L"|" + Dir1Selected();
        const Columns listed = Read();
        PressKey(key, extended);
        HWND box = MessageBox(kPatience);
        ASSERT_NE(box, nullptr) << "no report of drive " << Utf8(drive) << ": " << InputState(window_);
        const std::wstring text = ChildTexts(box, L"Static");
        EXPECT_EQ(TextOf(box), Said(IDS_TITLE));
        EXPECT_NE(text.find(Said(IDS_DRIVE_UNREADABLE, {drive})), std::wstring::npos) << Utf8(text);
        ASSERT_TRUE(BringToFront(box));
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "sent Enter; the box did not close";
        ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) == Drive1(); }))
            << "the focus did not come back to Drive1: " << InputState(window_);
        Settle();
        EXPECT_EQ(Drive1Shows(), shown);
        EXPECT_EQ(Dir1Entry(0) + L"|" + Dir1Selected(), open);
        EXPECT_TRUE(ColumnsRead(listed));
    }

    wchar_t before_[MAX_PATH] = L"";
};

TEST_F(OrvaneDrives, TheArrowsGoPastEveryDriveThatCannotBeOpenedBothWays) {
    // c:, m:, n:, o:, z: in the closed list: Down twice refused, the third opens o:.
    ASSERT_EQ(Drive1Shows(), L"c:");
    RefusedBy(VK_DOWN, true, L"m:");
    if (HasFatalFailure()) return;
    RefusedBy(VK_DOWN, true, L"n:");
    if (HasFatalFailure()) return;
    PressKey(VK_DOWN, true);
    ASSERT_TRUE(WaitUntil([&] { return Dir1Entry(0) == L"o:\\"; })) << Utf8(Dir1Entry(0));
    EXPECT_EQ(Drive1Shows(), L"o:");
    ASSERT_TRUE(ColumnsRead(kDriveO));
    // The confirmation appends the files of o:.
    ASSERT_TRUE(TabTo(window_, ControlOf(IDC_COMMAND1)));
    PressKey(VK_RETURN);
    ASSERT_TRUE(Reaches(kConfirmed));
    EXPECT_EQ(ListFileLines(), (std::vector<std::string>{"o:\\o1.gif", "o:\\o2.gif"}));

    // And back up: each drive refused again as it is tried, then c: opens its current folder.
    ASSERT_TRUE(TabTo(window_, Drive1()));
    RefusedBy(VK_UP, true, L"n:");
    if (HasFatalFailure()) return;
    RefusedBy(VK_UP, true, L"m:");
    if (HasFatalFailure()) return;
    PressKey(VK_UP, true);
    ASSERT_TRUE(WaitUntil([&] { return Dir1Selected() == L"orvane-drives-e2e"; })) << Utf8(Dir1Selected());
    EXPECT_EQ(Drive1Shows(), L"c:");
}

TEST_F(OrvaneDrives, AFailedDriveChangeKeepsTheListingThatConfirmerThenAppends) {
    // Typed twice, the letter is tried and reported twice.
    RefusedBy('M', false, L"m:");
    if (HasFatalFailure()) return;
    RefusedBy('M', false, L"m:");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TabTo(window_, ControlOf(IDC_COMMAND1)));
    PressKey(VK_RETURN);
    ASSERT_TRUE(Reaches(kConfirmed));
    EXPECT_EQ(ListFileLines(),
              (std::vector<std::string>{Utf8(kRoot + L"\\images\\a.gif"), Utf8(kRoot + L"\\images\\b.gif")}));
}

TEST_F(OrvaneDrives, PickingTheDriveAlreadyShownChangesNothing) {
    // The open list arrowed down and back, then closed by Enter on c:, the drive it showed.
    PressKey(VK_F4);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Drive1(), CB_GETDROPPEDSTATE, 0, 0) != 0; }))
        << "F4 did not open Drive1's list: " << InputState(window_);
    PressKey(VK_DOWN, true);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Drive1(), CB_GETCURSEL, 0, 0) == 1; }));
    PressKey(VK_UP, true);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Drive1(), CB_GETCURSEL, 0, 0) == 0; }));
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Drive1(), CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    Settle();
    // Taken as a change, c: would open its current folder, kRoot, and list it.
    EXPECT_EQ(Drive1Shows(), L"c:");
    EXPECT_EQ(Dir1Selected(), L"images");
    EXPECT_TRUE(ColumnsRead(kImages));
    EXPECT_EQ(MessageBox(0ms), nullptr);
}

}  // namespace
}  // namespace orvane_e2e

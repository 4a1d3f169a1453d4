// Our own stand-ins for the controls Win32 lacks, against real temporary folders under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/paths/image_types.hpp"
#include "list_test_files.hpp"
#include "res/resource.h"
#include "said.hpp"
#include "win/base/fonts.hpp"
#include "win/controls/dir_list.hpp"
#include "win/controls/drive_list.hpp"
#include "win/controls/file_list.hpp"
#include "win/files/folder_read.hpp"

namespace orvane {
namespace {

// A fresh temporary folder, removed with everything in it, and the files and subfolders a case makes in it.
class TempFolder : public test::TempFolder {
public:
    // Makes an empty file with the attributes given and returns its full path. A failure is an
    // EXPECT, since gtest's ASSERT cannot be used in a function that returns a value; the test
    // then runs on without the file.
    std::wstring File(const std::wstring& name, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const {
        const std::wstring full = *this / name;
        HANDLE file =
            CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << name;
        CloseHandle(file);
        return full;
    }
    // Makes one level only: CreateDirectoryW fails if the parent is absent or the name is already
    // taken.
    std::wstring Folder(const std::wstring& name) const {
        const std::wstring full = *this / name;
        EXPECT_TRUE(CreateDirectoryW(full.c_str(), nullptr)) << name;
        return full;
    }
};

// The window, font and folder the cases share. A case's own controls are locals of its body, so
// they are gone before TearDown destroys their parent, and the font and the folder go last.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        // A popup without WS_VISIBLE: the controls get a real parent, and nothing appears on the
        // screen while the tests run.
        parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        // 975 is in hundredths of a point: 9.75 points at 96 dots per inch is 9.75 * 96 / 72 = 13
        // pixels.
        font_ = SerifFont(975, true, 96);
    }
    void TearDown() override { DestroyWindow(parent_); }
    HWND parent_ = nullptr;
    UniqueFont font_;
    TempFolder folder_;
};

// A folder that cannot be listed is reported by name, with the system's reason, and leaves the list empty.
TEST_F(ControlsTest, FileListOfAFolderThatCannotBeListedSaysWhich) {
    // With one name listed first, the empty list at the end can only come from the failed reading,
    // not from a list that was never filled.
    folder_.File(L"a.gif");
    FileList list;
    ASSERT_FALSE(list.Create(parent_, 1, RECT{0, 0, 10, 10}));
    list.SetPattern(L"*.gif");
    // The result is an optional Failure, so false means success here and in the other cases.
    ASSERT_FALSE(list.SetPath(folder_.path()));
    ASSERT_EQ(list.Count(), 1u);
    const std::wstring gone = folder_.path() + L"\\absent";
    const std::optional<Failure> failure = list.SetPath(gone);
    ASSERT_TRUE(failure);
    // The text must hold the path that was asked for, not the one still open. The code need only
    // be other than zero, so the test does not depend on which error the system gives.
    EXPECT_EQ(failure->action, test::Said(IDS_FILES_UNREADABLE, {gone}));
    EXPECT_NE(failure->code, 0u);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(list.Names().empty());
}

// The hidden file, the system file and the folder all have names ending in .gif, so only their
// attributes can keep them out.
TEST_F(ControlsTest, FileListOffersMatchingPlainFilesOnly) {
    folder_.File(L"a.gif");
    folder_.File(L"B.GIF");
    folder_.File(L"c.bmp");
    folder_.File(L"x.html");
    folder_.File(L"hidden.gif", FILE_ATTRIBUTE_HIDDEN);
    folder_.File(L"system.gif", FILE_ATTRIBUTE_SYSTEM);
    folder_.Folder(L"folder.gif");
    FileList list;
    ASSERT_FALSE(list.Create(parent_, 1, RECT{0, 0, 10, 10}));
    EXPECT_FALSE(IsWindowVisible(list.hwnd()));
    ASSERT_FALSE(list.SetPath(folder_.path()));

    struct Case {
        const wchar_t* pattern;
        std::set<std::wstring> names;
    };
    // Case is ignored (*.gif takes B.GIF), a semicolon separates patterns, and *.htm does not take
    // x.html. An empty pattern matches nothing, while * takes the four plain files but still not
    // the hidden one, the system one or the folder.
    const Case cases[] = {
        {L"*.gif", {L"a.gif", L"B.GIF"}},
        {L"*.bmp;*.gif", {L"a.gif", L"B.GIF", L"c.bmp"}},
        {L"*.htm", {}},
        {L"", {}},
        {L"*.@#@", {}},
        {L"*", {L"a.gif", L"B.GIF", L"c.bmp", L"x.html"}},
    };
    for (const Case& c : cases) {
        list.SetPattern(c.pattern);
        // The folder is set again after each pattern, and the names are checked only once it has
        // been read with that pattern.
        ASSERT_FALSE(list.SetPath(folder_.path()));
        // Compared as sets, as order is the matter of another case; the list box must hold as many
        // rows as there are names.
        EXPECT_EQ(std::set<std::wstring>(list.Names().begin(), list.Names().end()), c.names) << c.pattern;
        EXPECT_EQ(SendMessageW(list.hwnd(), LB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.names.size()));
    }
}

TEST_F(ControlsTest, FileListLeavesOutFoldersAndTheShortNameTrap) {
    folder_.File(L"img7.jpg");
    // Its 8.3 alias ends in .JPG: the system's own "*.jpg" search finds it.
    folder_.File(L"img7.jpgx");
    folder_.File(L"photo.jpeg");
    folder_.Folder(L"sous.jpg");
    folder_.File(L"cache.jpg", FILE_ATTRIBUTE_HIDDEN);
    folder_.File(L"systeme.jpg", FILE_ATTRIBUTE_SYSTEM);
    // Read-only is no reason to leave a file out, unlike hidden and system.
    folder_.File(L"lecture.jpg", FILE_ATTRIBUTE_READONLY);
    FileList list;
    ASSERT_FALSE(list.Create(parent_, 1, RECT{0, 0, 10, 10}));
    list.SetPattern(L"*.jpg");
    ASSERT_FALSE(list.SetPath(folder_.path()));
    EXPECT_EQ(list.Names(), (std::vector<std::wstring>{L"img7.jpg", L"lecture.jpg"}));
    EXPECT_EQ(list.Count(), 2u);
}

// Count gives the number of files that match, 150, while Names and the list box stop at the first
// 100. The bitmap must not be counted, or there would be 151.
TEST_F(ControlsTest, FileListKeepsTheFirstHundredInExplorerOrder) {
    // Made in an order that is neither the Explorer order nor the alphabetical one.
    for (int i = 150; i >= 1; i -= 2) folder_.File(L"img" + std::to_wstring(i) + L".gif");
    // Odd numbers are in capitals and even ones in small letters, so the expected order holds only
    // if case is ignored and digits compare as numbers: IMG1, img2, IMG3, with img10 after IMG9
    // and not before img2.
    for (int i = 1; i <= 150; i += 2) folder_.File(L"IMG" + std::to_wstring(i) + L".GIF");
    folder_.File(L"autre.bmp");
    FileList list;
    ASSERT_FALSE(list.Create(parent_, 1, RECT{0, 0, 10, 10}));
    list.SetPattern(std::wstring(ImageTypeOf(IDM_GIFIM)->patterns));
    ASSERT_FALSE(list.SetPath(folder_.path()));
    EXPECT_EQ(list.Count(), 150u);
    ASSERT_EQ(list.Names().size(), 100u);
    for (int i = 1; i <= 100; ++i) {
        // For i = 7 this is IMG7.GIF, expected at index 6; for i = 8 it is img8.gif, at index 7.
        const std::wstring expected =
            (i % 2 == 1 ? L"IMG" : L"img") + std::to_wstring(i) + (i % 2 == 1 ? L".GIF" : L".gif");
        EXPECT_EQ(list.Names()[static_cast<size_t>(i - 1)], expected);
    }
    EXPECT_EQ(SendMessageW(list.hwnd(), LB_GETCOUNT, 0, 0), 100);
}

TEST_F(ControlsTest, FileListTakesTheFolderListsReadingOnlyForTheSameFolderAndPattern) {
    folder_.File(L"a.gif");
    folder_.File(L"b.bmp");
    FileList list;
    ASSERT_FALSE(list.Create(parent_, 1, RECT{0, 0, 10, 10}));
    list.SetPattern(L"*.gif");
    // A gathering that does not fit is not taken: the folder is read.
    FolderFiles other{folder_.path(), L"*.bmp", BestNames()};
    other.names.Offer(L"b.bmp");
    ASSERT_FALSE(list.SetPath(folder_.path(), std::move(other)));
    EXPECT_EQ(list.Names(), std::vector<std::wstring>{L"a.gif"});
    // One that fits is taken as it is.
    FolderFiles same{folder_.path(), L"*.gif", BestNames()};
    // No z.gif exists on the disk, so finding it in the list shows that the gathering was used and
    // the folder not read again.
    same.names.Offer(L"z.gif");
    ASSERT_FALSE(list.SetPath(folder_.path(), std::move(same)));
    EXPECT_EQ(list.Names(), std::vector<std::wstring>{L"z.gif"});
}

// A reading asks now and then whether to go on, as a batch on the window's thread takes its messages; told
// to stop, it breaks off with less than the folder.
TEST_F(ControlsTest, AReadingAsksAsItGoesAndBreaksOffWhenTold) {
    constexpr int kFiles = 600;
    for (int i = 0; i < kFiles; ++i) folder_.File(L"img" + std::to_wstring(i) + L".gif");
    int asked = 0;
    FolderFiles whole{folder_.path(), L"*.gif", BestNames(SIZE_MAX), [&] {
                          ++asked;
                          return true;
                      }};
    ASSERT_EQ(ReadFolder(folder_.path(), nullptr, &whole), 0u);
    EXPECT_EQ(whole.names.Offered(), static_cast<std::size_t>(kFiles));
    // Only a lower bound, so how often the reading asks may change as long as 600 files bring two
    // questions or more.
    EXPECT_GE(asked, 2);
    FolderFiles stopped{folder_.path(), L"*.gif", BestNames(SIZE_MAX), [] { return false; }};
    // Refused at the first question, the reading returns ERROR_CANCELLED instead of zero, and
    // fewer than 600 names have been offered by then.
    EXPECT_EQ(ReadFolder(folder_.path(), nullptr, &stopped), static_cast<DWORD>(ERROR_CANCELLED));
    EXPECT_LT(stopped.names.Offered(), static_cast<std::size_t>(kFiles));
}

TEST_F(ControlsTest, DirListGathersTheFilesOfTheFolderItOpens) {
    folder_.File(L"img10.gif");
    folder_.File(L"img9.gif");
    folder_.File(L"c.bmp");
    folder_.Folder(L"sous.gif");
    // Declared before the list, which is given its address, so it outlives the list.
    const std::wstring pattern = L"*.gif";
    DirList list;
    ASSERT_FALSE(list.Create(parent_, 2, RECT{0, 0, 200, 200}, Look{0, 0, font_.get()}));
    list.GatherFiles(&pattern);
    int changes = 0;
    // The callback takes the files while SetPath is still running: no message is pumped before the
    // count is checked, so the change must be told from within the call.
    list.OnChange([&] {
        ++changes;
        const FolderFiles files = list.TakeFiles();
        EXPECT_EQ(files.pattern, pattern);
        EXPECT_EQ(lstrcmpiW(files.folder.c_str(), folder_.path().c_str()), 0);
        EXPECT_EQ(files.names.Sorted(), (std::vector<std::wstring>{L"img9.gif", L"img10.gif"}));
    });
    ASSERT_FALSE(list.SetPath(folder_.path()));
    EXPECT_EQ(changes, 1);
    // A failed opening runs no change.
    EXPECT_TRUE(list.SetPath(folder_.path() + L"\\missing"));
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, DirListOpensTheSelectedEntryUnderTheWaitCursor) {
    const std::wstring sub = folder_.Folder(L"sous");
    DirList list;
    ASSERT_FALSE(list.Create(parent_, 2, RECT{0, 0, 200, 200}, Look{0, 0, font_.get()}));
    ASSERT_FALSE(list.SetPath(folder_.path()));
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    // A known cursor is set first, so that its return after the opening can be checked. The
    // callback reads the one shown meanwhile; were it not run, during would stay null and fail the
    // comparison.
    SetCursor(arrow);
    HCURSOR during = nullptr;
    list.OnChange([&] { during = GetCursor(); });
    // The last entry is the only subfolder.
    ASSERT_NE(SendMessageW(list.hwnd(), LB_SETCURSEL, list.Entries().size() - 1, 0), LB_ERR);
    ASSERT_FALSE(list.OpenSelected());
    EXPECT_EQ(lstrcmpiW(list.Path().c_str(), sub.c_str()), 0) << list.Path();
    EXPECT_EQ(during, LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(ControlsTest, DirListStartsOnTheCurrentFolder) {
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    const std::wstring sub = folder_.Folder(L"sous");
    ASSERT_TRUE(SetCurrentDirectoryW(sub.c_str()));
    DirList list;
    ASSERT_FALSE(list.Create(parent_, 2, RECT{0, 0, 200, 200}, Look{0, 0, font_.get()}));
    // Put back as soon as the list is made: the current folder belongs to the whole process, and
    // Windows does not remove a folder that is current. The list must still give the subfolder
    // afterwards.
    SetCurrentDirectoryW(before);
    EXPECT_EQ(lstrcmpiW(list.Path().c_str(), sub.c_str()), 0) << list.Path();
}

// No pattern is set here: an unreadable folder is reported even when no file could have matched.
TEST_F(ControlsTest, FileListReportsAFolderItCannotRead) {
    FileList list;
    ASSERT_FALSE(list.Create(parent_, 1, RECT{0, 0, 10, 10}));
    const auto failure = list.SetPath(folder_.path() + L"\\missing");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->code, 0u);
}

// The subfolders are made in reverse order, so the sorting shows. The text file would fall between
// Alpha and zeta, and so take the place of the last entry but one if it were listed.
TEST_F(ControlsTest, DirListShowsTheTreeDownToTheOpenFolderThenItsSubfolders) {
    folder_.Folder(L"zeta");
    folder_.Folder(L"Alpha");
    folder_.File(L"not-a-folder.txt");
    DirList list;
    ASSERT_FALSE(
        list.Create(parent_, 2, RECT{0, 0, 200, 200}, Look{RGB(255, 255, 128), RGB(0, 128, 0), font_.get()}));
    // The path is given with a final backslash, which Path must not keep.
    ASSERT_FALSE(list.SetPath(folder_.path() + L"\\"));
    EXPECT_EQ(lstrcmpiW(list.Path().c_str(), folder_.path().c_str()), 0) << list.Path();
    const auto& entries = list.Entries();
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries.front().size(), 3u);  // the drive's root, "x:\"
    EXPECT_EQ(entries.front().back(), L'\\');
    EXPECT_EQ(lstrcmpiW(entries[entries.size() - 2].c_str(), (folder_.path() + L"\\Alpha").c_str()), 0);
    EXPECT_EQ(lstrcmpiW(entries.back().c_str(), (folder_.path() + L"\\zeta").c_str()), 0);
    EXPECT_EQ(SendMessageW(list.hwnd(), LB_GETCOUNT, 0, 0), static_cast<LRESULT>(entries.size()));
    // The open folder is the selected entry, just above its subfolders.
    EXPECT_EQ(SendMessageW(list.hwnd(), LB_GETCURSEL, 0, 0), static_cast<LRESULT>(entries.size() - 3));
}

TEST_F(ControlsTest, DirListPathsOfARootAndOfADrive) {
    DirList list;
    ASSERT_FALSE(list.Create(parent_, 2, RECT{0, 0, 200, 200}, Look{0, 0, font_.get()}));
    ASSERT_FALSE(list.SetPath(L"C:\\"));
    // A root keeps its backslash, unlike other folders, and its drive letter is made small; the
    // comparison is exact for that reason.
    EXPECT_EQ(list.Path(), L"c:\\");
    // A drive alone opens that drive's current folder.
    ASSERT_TRUE(SetCurrentDirectoryW(folder_.path().c_str()));
    // The first two characters are the drive letter and its colon, with no backslash.
    ASSERT_FALSE(list.SetPath(folder_.path().substr(0, 2)));
    EXPECT_EQ(lstrcmpiW(list.Path().c_str(), folder_.path().c_str()), 0) << list.Path();
}

TEST_F(ControlsTest, DirListKeepsItsFolderWhenAPathCannotBeOpened) {
    DirList list;
    ASSERT_FALSE(list.Create(parent_, 2, RECT{0, 0, 200, 200}, Look{0, 0, font_.get()}));
    ASSERT_FALSE(list.SetPath(folder_.path()));
    const std::wstring before = list.Path();
    // A copy, not a reference, so that it still holds the old entries if a failed opening changes
    // the list's own.
    const auto entries = list.Entries();
    // Two ways to fail: a name that does not exist, and one that exists but is a file.
    for (const std::wstring& bad : {folder_.path() + L"\\missing", folder_.File(L"file.txt")}) {
        EXPECT_TRUE(list.SetPath(bad)) << bad;
        EXPECT_EQ(list.Path(), before);
        EXPECT_EQ(list.Entries(), entries);
    }
}

TEST_F(ControlsTest, DriveListHoldsTheDrivesAndSelectsTheCurrentOne) {
    // Sets the drive the list must start on, whatever folder an earlier case left current.
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\"));
    DriveList list;
    ASSERT_FALSE(
        list.Create(parent_, 3, RECT{0, 0, 150, 24}, Look{RGB(128, 255, 255), RGB(0, 0, 255), font_.get()}));
    EXPECT_EQ(list.Drive(), L"c:");
    const LRESULT count = SendMessageW(list.hwnd(), CB_GETCOUNT, 0, 0);
    const DWORD drives = GetLogicalDrives();
    int expected = 0;
    // Each turn clears the lowest bit set, so the turns count the drives: 1100 becomes 1000, then
    // 0, which makes two.
    for (DWORD bits = drives; bits != 0; bits &= bits - 1) ++expected;
    EXPECT_EQ(count, expected);
    // Once the list has been opened, each entry is its drive, then the volume name of a fixed drive that has
    // one.
    EXPECT_FALSE(list.Notify(CBN_DROPDOWN));
    for (LRESULT index = 0; index < count; ++index) {
        std::wstring text(static_cast<size_t>(SendMessageW(list.hwnd(), CB_GETLBTEXTLEN, index, 0)), L'\0');
        // The length leaves out the ending NUL, which CB_GETLBTEXT writes as well; it falls on the
        // string's own terminator.
        SendMessageW(list.hwnd(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        ASSERT_GE(text.size(), 2u);
        const std::wstring root = text.substr(0, 2) + L"\\";
        wchar_t volume[MAX_PATH + 1] = L"";
        // The type is asked first, so the volume is read only for a fixed drive. A drive that is
        // not fixed, cannot be read or has no volume name is expected as its letter and colon
        // alone.
        const bool named = GetDriveTypeW(root.c_str()) == DRIVE_FIXED &&
                           GetVolumeInformationW(root.c_str(), volume, MAX_PATH + 1, nullptr, nullptr,
                                                 nullptr, nullptr, 0) &&
                           volume[0] != L'\0';
        EXPECT_EQ(text, named ? text.substr(0, 2) + L" [" + volume + L"]" : text.substr(0, 2));
        EXPECT_TRUE(text[0] >= L'a' && text[0] <= L'z' && text[1] == L':');
    }
    // Selecting by a path picks its drive.
    list.Select(L"C:\\windows");
    EXPECT_EQ(list.Drive(), L"c:");
}

TEST(Fonts, SerifSizesFallBackToASerifFace) {
    struct Case {
        int centipoints;
        bool bold;
        int height_at_96;
    };
    // Heights are points * 96 / 72: 6.75 points give 9 pixels and 12 give 16.
    for (const Case& c :
         {Case{975, true, 13}, Case{975, false, 13}, Case{675, true, 9}, Case{1200, true, 16}}) {
        UniqueFont font = SerifFont(c.centipoints, c.bold, 96);
        ASSERT_TRUE(font);
        WindowDc screen(nullptr);
        // Declared after the font and the screen's context, so it is destroyed before both of
        // them.
        SelectedObject selected(screen.get(), font.get());
        TEXTMETRICW metrics{};
        ASSERT_TRUE(GetTextMetricsW(screen.get(), &metrics));
        wchar_t face[LF_FACESIZE] = L"";
        GetTextFaceW(screen.get(), LF_FACESIZE, face);
        // The high four bits of this field hold the font family, the low four the pitch, hence the
        // mask.
        EXPECT_EQ(metrics.tmPitchAndFamily & 0xF0, FF_ROMAN) << face;
        // Wine's TrueType scaling puts the em height one pixel either side of the one asked for.
        EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, c.height_at_96, 1) << face;
        EXPECT_EQ(metrics.tmWeight >= FW_BOLD, c.bold) << face;
        // Which face is found depends on the fonts installed, so its name is recorded and printed,
        // not checked.
        std::string narrow(face, face + wcslen(face));
        testing::Test::RecordProperty("face", narrow);
        std::printf("serif face for %d/100 pt: %s\n", c.centipoints, narrow.c_str());
    }
}

}  // namespace
}  // namespace orvane

// The names the window "Liste du diaporama" shows of lines written by their short (8.3) names: the rows and
// the pane say the long name of the file each line opens, read from another process, and a save writes the
// lines as they were read.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"

namespace orvane_e2e {
namespace {

std::wstring ShortPathOf(const std::wstring& path) {
    wchar_t spelt[MAX_PATH] = L"";
    const DWORD length = GetShortPathNameW(path.c_str(), spelt, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(spelt, length);
}

// The lines are written with Orvane's own short names: a Greek one, as a name the code page cannot hold is
// written, and a long ASCII one with spaces, which the code page could hold as it is.
class OrvaneListeNames : public OrvaneListeWindow {
protected:
    void Prepare() override {
        const std::wstring photos =
            folder_ / L"\u03a6\u03c9\u03c4\u03bf\u03b3\u03c1\u03b1\u03c6\u03af\u03b5\u03c2";
        ASSERT_TRUE(CreateDirectoryW(photos.c_str(), nullptr));
        greek_ = photos + L"\\\u0391\u03ba\u03c1\u03cc\u03c0\u03bf\u03bb\u03b7.jpg";
        spaced_ = folder_ / L"Vacances au soleil de juillet.jpg";
        plain_ = folder_ / L"a.jpg";
        for (const std::wstring& path : {greek_, spaced_, plain_}) MakeFile(path);
        for (const std::wstring& path : {greek_, spaced_}) {
            const std::wstring spelt = ShortPathOf(path);
            ASSERT_FALSE(spelt.empty()) << "no short name for " << Utf8(path);
            ASSERT_NE(spelt, path);
            ASSERT_NE(spelt.find(L'~'), std::wstring::npos) << Utf8(spelt);
            short_.push_back(spelt);
        }
        bytes_ = e2e::InCodePage(plain_, CP_ACP) + "\r\n" + e2e::InCodePage(short_[0], CP_ACP) + "\r\n" +
                 e2e::InCodePage(short_[1], CP_ACP) + "\r\n";
        ASSERT_TRUE(orvane::test::WriteBytes(kListFile, bytes_));
    }
    // Selects a row by keys: Home, then Down, until it is the one selected.
    testing::AssertionResult Select(size_t row) const {
        for (int attempt = 0; attempt < 10; ++attempt) {
            PressKey(VK_HOME, true);
            for (size_t i = 0; i < row; ++i) PressKey(VK_DOWN, true);
            if (WaitUntil([&] { return Selected() == static_cast<LRESULT>(row); }, 1s))
                return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "row " << row << " was not selected: " << InputState(liste_);
    }
    static std::wstring FolderOf(const std::wstring& path) {
        return path.substr(0, path.find_last_of(L'\\'));
    }
    static std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

    std::wstring greek_;
    std::wstring spaced_;
    std::wstring plain_;
    std::vector<std::wstring> short_;  // greek_'s and spaced_'s, as the list holds them
    std::string bytes_;                // the list as written
};

// The first screen's long names are there as the window shows: read the moment it is found, with no wait.
TEST_F(OrvaneListeNames, ALineWrittenAsAShortNameShowsTheLongNameAtOnce) {
    OpenByMenu();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETITEMCOUNT, 0, 0) == 3; }));
    const std::vector<std::wstring> names = ListViewTexts(view_, 1);
    const std::vector<std::wstring> folders = ListViewTexts(view_, 2);
    const std::vector<std::wstring> long_names = {NameOf(plain_), NameOf(greek_), NameOf(spaced_)};
    const std::vector<std::wstring> long_folders = {FolderOf(plain_), FolderOf(greek_), FolderOf(spaced_)};
    ASSERT_EQ(names.size(), 3u);
    for (size_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(names[row], long_names[row]) << Utf8(names[row]);
        EXPECT_EQ(folders[row], long_folders[row]) << Utf8(folders[row]);
    }
}

// A row further down than the first screen gets its long name as it is drawn, from the worker.
TEST_F(OrvaneListeNames, ARowScrolledToShowsItsLongNameOnceDrawn) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += e2e::InCodePage(plain_, CP_ACP) + "\r\n";
    bytes += e2e::InCodePage(short_[0], CP_ACP) + "\r\n";
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, bytes));
    OpenByMenu();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(BackInFront());
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETITEMCOUNT, 0, 0) == 301; }));
    PressKey(VK_END, true);
    std::wstring seen;
    EXPECT_TRUE(WaitUntil([&] { return (seen = ListViewTexts(view_, 1, 300, 1).at(0)) == NameOf(greek_); }))
        << Utf8(seen);
    EXPECT_EQ(ListViewTexts(view_, 2, 300, 1).at(0), FolderOf(greek_));
}

// As thumbnails, each label is the row's number and long name.
TEST_F(OrvaneListeNames, AThumbnailsLabelIsTheLongName) {
    OpenByMenu();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(BackInFront());
    PressAltKey('G');
    const HWND toggle = Control(liste_, IDC_LISTE_THUMBNAILS);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(toggle, BM_GETCHECK, 0, 0) == BST_CHECKED; }))
        << InputState(liste_);
    const std::vector<std::wstring> labels = {L"1. " + NameOf(plain_), L"2. " + NameOf(greek_),
                                              L"3. " + NameOf(spaced_)};
    std::vector<std::wstring> seen;
    EXPECT_TRUE(WaitUntil([&] { return (seen = ListViewTexts(view_, 0)) == labels; }))
        << (seen.size() > 1 ? Utf8(seen[1]) : std::string());
}

// A line whose file is not there shows as written; once the file is made, the row gets its long name.
TEST_F(OrvaneListeNames, AFileMadeWhileTheWindowIsOpenGetsItsLongName) {
    ASSERT_TRUE(DeleteFileW(spaced_.c_str()));
    OpenByMenu();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETITEMCOUNT, 0, 0) == 3; }));
    EXPECT_EQ(ListViewTexts(view_, 1, 2, 1).at(0), NameOf(short_[1]));
    MakeFile(spaced_);
    std::wstring seen;
    EXPECT_TRUE(WaitUntil([&] { return (seen = ListViewTexts(view_, 1, 2, 1).at(0)) == NameOf(spaced_); }))
        << Utf8(seen);
}

// The name shown is never the line written: rows moved and saved keep the bytes they were read with.
TEST_F(OrvaneListeNames, ASaveWritesTheShortNamesAsRead) {
    OpenByMenu();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(BackInFront());
    ASSERT_TRUE(Select(0));
    // The first line down twice: the short lines move up, untouched.
    PressWith(VK_MENU, VK_DOWN, true);
    PressWith(VK_MENU, VK_DOWN, true);
    const std::vector<std::wstring> moved = {NameOf(greek_), NameOf(spaced_), NameOf(plain_)};
    std::vector<std::wstring> seen;
    ASSERT_TRUE(WaitUntil([&] { return (seen = ListViewTexts(view_, 1)) == moved; }))
        << (seen.empty() ? std::string() : Utf8(seen.front()));
    ASSERT_TRUE(BackInFront());
    PressAltKey('E');
    const std::string saved = e2e::InCodePage(short_[0], CP_ACP) + "\r\n" +
                              e2e::InCodePage(short_[1], CP_ACP) + "\r\n" + e2e::InCodePage(plain_, CP_ACP) +
                              "\r\n";
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == saved; })) << ListBytes();
    EXPECT_EQ(MessageBox(500ms), nullptr) << "a box after the save";
    EXPECT_EQ(ListViewTexts(view_, 1), moved) << "the rows saved show other names";
}

// The pane of the selected row says its long name.
TEST_F(OrvaneListeNames, ThePaneSaysTheLongName) {
    OpenByMenu();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(BackInFront());
    ASSERT_TRUE(Select(1));
    const HWND pane = Control(liste_, IDC_LISTE_PREVIEW);
    ASSERT_NE(pane, nullptr);
    std::wstring said;
    EXPECT_TRUE(WaitUntil([&] {
        said = TextOf(pane);
        return said.find(NameOf(greek_)) != std::wstring::npos;
    })) << "the pane says "
        << Utf8(said);
    EXPECT_EQ(said.find(NameOf(short_[0])), std::wstring::npos) << Utf8(said);
}

}  // namespace
}  // namespace orvane_e2e

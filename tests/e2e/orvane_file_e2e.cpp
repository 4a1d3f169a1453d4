// File-by-file mode through Orvane's window and the system's open-file dialog, with real key strokes: names
// typed into the dialog's file name box and Enter to pick, Escape to cancel; then the list file's bytes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "list_test_files.hpp"
#include "orvane_app.hpp"
#include "orvane_open_dialog.hpp"

namespace orvane_e2e {
namespace {

const std::wstring kImages = L"c:\\windows\\temp\\orvane fichier";

std::wstring Image(const std::wstring& name) {
    return kImages + L"\\" + name;
}

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

// text in the system's ANSI code page, as the list file holds it.
std::string Ansi(const std::wstring& text) {
    return InCodePage(text, CP_ACP);
}

std::optional<std::string> ListBytes() {
    return orvane::test::ReadBytes(kListFile);
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

void MakeFile(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << Utf8(path);
    CloseHandle(file);
}

void RemoveImages() {
    // Through the long-path prefix: a test makes paths longer than MAX_PATH in it.
    orvane::test::RemoveTree(L"\\\\?\\" + kImages);
}

class OrvaneFileByFile : public Orvane {
protected:
    void SetUp() override {
        SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(kListFile.c_str());
        RemoveImages();
        ASSERT_TRUE(CreateDirectoryW(kImages.c_str(), nullptr));
        for (const wchar_t* name : {L"un.gif", L"deux.jpg", L"trois.bmp", L"image-mac.mac", L"image-lbm.lbm",
                                    L"notes.txt", L"Été à Nice.pcx", L"Ωμέγα.tif"}) {
            MakeFile(Image(name));
        }
        Orvane::SetUp();
    }
    void TearDown() override {
        Orvane::TearDown();
        DeleteFileW(kListFile.c_str());
        RemoveImages();
    }

    std::wstring Text1() const { return TextOf(ControlOf(IDC_TEXT1)); }
    // The lines the picks so far should have appended: each path as the dialog returned it, which Text1
    // showed.
    std::vector<std::string> ReturnedLines() const {
        std::vector<std::string> lines;
        for (const std::wstring& path : returned_) lines.push_back(Ansi(path));
        return lines;
    }
    bool Text1Shown() const { return IsWindowVisible(ControlOf(IDC_TEXT1)) != FALSE; }

    // Chooses "&Fichier par fichier" and waits for its dialog. "&Saisie" opens by a move that is sent again
    // while it has not opened; F, which chooses the entry, is sent once.
    HWND EnterMode() {
        EXPECT_TRUE(OpenTopMenu(window_, 'S'));
        PressKey('F');
        EXPECT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) == 0 && !InMenuMode(); }))
            << "sent F once in \"&Saisie\"; the menu is still open";
        HWND dialog = WaitForOpenDialog(process_->id(), window_);
        EXPECT_NE(dialog, nullptr) << "no open-file dialog after \"&Fichier par fichier\"";
        return dialog;
    }

    // Picks a file in dialog and waits for its effects: the line appended, the dialog shown again, Text1.
    HWND PickAndWait(HWND dialog, const std::wstring& typed, const std::wstring& expected_path) {
        const size_t before = ListFileLines().size();
        EXPECT_TRUE(PickFile(dialog, typed)) << Utf8(typed);
        EXPECT_TRUE(WaitUntil([&] { return ListFileLines().size() == before + 1; }))
            << "typed \"" << Utf8(typed) << "\" and Enter; the list file has " << ListFileLines().size()
            << " lines, " << before << " before";
        HWND next = WaitForOpenDialog(process_->id(), window_);
        EXPECT_NE(next, nullptr) << "the dialog was not shown again after a pick";
        // Text1 is set before the next show.
        EXPECT_TRUE(SamePath(Text1(), expected_path)) << "Text1 shows \"" << Utf8(Text1()) << "\"";
        EXPECT_TRUE(Text1Shown());
        returned_.push_back(Text1());
        return next;
    }

    // The handler has returned: no dialog, and the menu bar opens (it cannot while the loop runs, the window
    // being disabled by the dialog or a message box).
    void ExpectLoopEnded() {
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }));
        EXPECT_TRUE(WaitForActive(window_));
        EXPECT_EQ(FindOpenDialog(process_->id(), window_), nullptr);
        EXPECT_TRUE(OpenTopMenu(window_, 'S'));
        CloseMenus();
        EXPECT_EQ(FindOpenDialog(process_->id(), window_), nullptr);
        EXPECT_EQ(Visible(), kFileByFile) << Describe(Visible());
        EXPECT_TRUE(process_->Running());
    }

    std::vector<std::wstring> returned_;
};

TEST_F(OrvaneFileByFile, CancelAtOnceAppendsNothing) {
    HWND dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    // Modal to the window, offering the one filter entry, with an empty file name box.
    EXPECT_FALSE(IsWindowEnabled(window_));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, kFileTypeList)), Said(IDS_FILTER_IMAGES));
    EXPECT_EQ(TextOf(FileNameEdit(dialog)), L"");
    EXPECT_EQ(Visible(), kFileByFile) << Describe(Visible());
    Shot("file-by-file-dialog");

    ASSERT_TRUE(CancelDialog(dialog));
    ExpectLoopEnded();
    EXPECT_FALSE(ListBytes().has_value()) << "the list file was created";
    EXPECT_EQ(Text1(), L"");
    EXPECT_TRUE(Text1Shown());
}

TEST_F(OrvaneFileByFile, ThreePicksThenACancelAppendThreeLinesInOrder) {
    HWND dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    for (const wchar_t* name : {L"un.gif", L"deux.jpg", L"trois.bmp"}) {
        dialog = PickAndWait(dialog, Image(name), Image(name));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(TextOf(FileNameEdit(dialog)), L"") << "the file name was not emptied";
    }
    ASSERT_TRUE(CancelDialog(dialog));
    ExpectLoopEnded();
    EXPECT_EQ(ListFileLines(), ReturnedLines());
    EXPECT_EQ(ListFileLines().size(), 3u);
    EXPECT_TRUE(SamePath(Text1(), Image(L"trois.bmp"))) << Utf8(Text1());
}

TEST_F(OrvaneFileByFile, TheSameFileTwiceAppendsTwoLines) {
    HWND dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    dialog = PickAndWait(dialog, Image(L"un.gif"), Image(L"un.gif"));
    ASSERT_NE(dialog, nullptr);
    // The name alone: the dialog opens in the folder of the last pick.
    dialog = PickAndWait(dialog, L"un.gif", Image(L"un.gif"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CancelDialog(dialog));
    ExpectLoopEnded();
    EXPECT_EQ(ListFileLines(), ReturnedLines());
    EXPECT_EQ(ListFileLines().size(), 2u);
}

TEST_F(OrvaneFileByFile, ASecondEntryAppendsAfterTheFirstAndShowsItsLastPathUntilAPick) {
    HWND dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    dialog = PickAndWait(dialog, Image(L"un.gif"), Image(L"un.gif"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CancelDialog(dialog));
    ExpectLoopEnded();

    Do(Move::OpenReamenagement);
    ASSERT_TRUE(Reaches(kBlank));
    dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Text1Shown());
    EXPECT_TRUE(SamePath(Text1(), Image(L"un.gif"))) << Utf8(Text1());
    EXPECT_EQ(TextOf(FileNameEdit(dialog)), L"");
    dialog = PickAndWait(dialog, Image(L"deux.jpg"), Image(L"deux.jpg"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CancelDialog(dialog));
    ExpectLoopEnded();
    EXPECT_EQ(ListFileLines(), ReturnedLines());
    EXPECT_EQ(ListFileLines().size(), 2u);
    EXPECT_TRUE(SamePath(Text1(), Image(L"deux.jpg"))) << Utf8(Text1());
}

bool HasItem(const std::vector<std::wstring>& items, const std::wstring& stem) {
    for (const std::wstring& item : items) {
        if (item.rfind(stem, 0) == 0) return true;
    }
    return false;
}

TEST_F(OrvaneFileByFile, TheFilterOffersMacAndLbmFilesAndNotText) {
    HWND dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    // A folder's path and Enter open the folder in the same dialog.
    ASSERT_TRUE(TypeFileName(dialog, kImages));
    ASSERT_TRUE(BringToFront(dialog));
    PressKey(VK_RETURN);
    std::vector<std::wstring> items;
    EXPECT_TRUE(WaitUntil([&] {
        items = FileViewItems(dialog);
        return HasItem(items, L"un");
    })) << "sent Enter once after the folder's path; the view shows "
        << items.size() << " items";
    ASSERT_TRUE(IsWindow(dialog));
    Shot("file-by-file-filter");
    std::string seen;
    for (const std::wstring& item : items) seen += Utf8(item) + "; ";
    for (const wchar_t* stem :
         {L"image-mac", L"image-lbm", L"un", L"deux", L"trois", L"Été à Nice", L"Ωμέγα"})
        EXPECT_TRUE(HasItem(items, stem)) << Utf8(stem) << " is not offered: " << seen;
    EXPECT_FALSE(HasItem(items, L"notes")) << seen;

    ASSERT_TRUE(CancelDialog(dialog));
    ExpectLoopEnded();
    EXPECT_FALSE(ListBytes().has_value());
}

TEST_F(OrvaneFileByFile, ANameThatDoesNotExistIsNotAccepted) {
    HWND dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeFileName(dialog, Image(L"absent.gif")));
    ASSERT_TRUE(BringToFront(dialog));
    PressKey(VK_RETURN);
    // The dialog says so in a box of its own, and stays open.
    HWND box = WaitForBoxOwnedBy(process_->id(), dialog);
    ASSERT_NE(box, nullptr) << "sent Enter once on a missing name; no box from the dialog";
    const std::wstring said = ChildTexts(box, L"Static");
    EXPECT_FALSE(said.empty());
    std::printf("the dialog says: %s\n", Utf8(said).c_str());
    Shot("file-by-file-missing");
    ASSERT_TRUE(PressAndWaitClosed(box, VK_RETURN, "Enter"));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_FALSE(ListBytes().has_value());

    ASSERT_TRUE(CancelDialog(dialog));
    ExpectLoopEnded();
    EXPECT_FALSE(ListBytes().has_value()) << "the list file was created";
    EXPECT_EQ(Text1(), L"");
}

TEST_F(OrvaneFileByFile, AFailedAppendIsReportedAndEndsTheLoop) {
    HWND dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    dialog = PickAndWait(dialog, Image(L"un.gif"), Image(L"un.gif"));
    ASSERT_NE(dialog, nullptr);

    // Held open by this process with no sharing, the list file cannot be opened for the next append.
    HANDLE held = CreateFileW(kListFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(PickFile(dialog, Image(L"deux.jpg")));
    HWND box = WaitForBoxOwnedBy(process_->id(), window_);
    ASSERT_NE(box, nullptr) << "no report of the failed append";
    EXPECT_EQ(TextOf(box), Said(IDS_TITLE));
    const std::wstring said = ChildTexts(box, L"Static");
    EXPECT_NE(said.find(L"Diaporama.ima"), std::wstring::npos) << Utf8(said);
    // One path was being appended: the box says so, and why.
    EXPECT_NE(said.find(Said(IDS_APPEND_ONE_FAILED)), std::wstring::npos) << Utf8(said);
    EXPECT_NE(said.find(Said(IDS_FAILURE_CAUSE, {L""})), std::wstring::npos) << Utf8(said);
    Shot("file-by-file-failed-append");
    ASSERT_TRUE(PressAndWaitClosed(box, VK_RETURN, "Enter"));
    CloseHandle(held);

    ExpectLoopEnded();
    EXPECT_TRUE(SamePath(Text1(), Image(L"un.gif"))) << Utf8(Text1());
    EXPECT_EQ(ListFileLines(), ReturnedLines());
    EXPECT_EQ(ListFileLines().size(), 1u);

    // The program goes on: the mode works again once the file is free.
    dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    dialog = PickAndWait(dialog, Image(L"trois.bmp"), Image(L"trois.bmp"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CancelDialog(dialog));
    ExpectLoopEnded();
    EXPECT_EQ(ListFileLines(), ReturnedLines());
    EXPECT_EQ(ListFileLines().size(), 2u);
}

TEST_F(OrvaneFileByFile, TheFileHoldsAnsiLinesWithCrLfUnderTheNameWithACapitalD) {
    if (GetACP() != 1252) GTEST_SKIP() << "expects code page 1252, the system's is " << GetACP();
    const std::wstring accented = Image(L"Été à Nice.pcx");
    const std::wstring greek = Image(L"Ωμέγα.tif");
    wchar_t short_name[MAX_PATH] = L"";
    ASSERT_NE(GetShortPathNameW(greek.c_str(), short_name, MAX_PATH), 0u);

    HWND dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    dialog = PickAndWait(dialog, accented, accented);
    ASSERT_NE(dialog, nullptr);
    const std::wstring returned = Text1();
    // Code page 1252 lacks the Greek letters: the line is the file's short name, Text1 the path picked.
    dialog = PickAndWait(dialog, greek, greek);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CancelDialog(dialog));
    ExpectLoopEnded();

    EXPECT_TRUE(SamePath(Text1(), greek)) << Utf8(Text1());
    const std::string expected = Ansi(returned) + "\r\n" + Ansi(short_name) + "\r\n";
    EXPECT_EQ(ListBytes().value_or("(none)"), expected);
    EXPECT_NE(expected.find("\\\xC9t\xE9 \xE0 Nice.pcx\r\n"), std::string::npos)
        << "not CP1252: " << expected;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(kListFile.c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    EXPECT_EQ(std::wstring(found.cFileName), L"Diaporama.ima");
}

// Wine's dialog copies the path of a pick into a buffer of MAX_PATH characters whatever Orvane gives it, and
// ends the program on a longer one (README, "Known limits"); up to that length a pick works, typed too.
TEST_F(OrvaneFileByFile, ATypedPathOf259CharactersIsPicked) {
    const std::wstring outer = kImages + L"\\" + std::wstring(100, L'a');
    const std::wstring inner = outer + L"\\" + std::wstring(100, L'b');
    const std::wstring image = inner + L"\\" + std::wstring(259 - inner.size() - 5, L'c') + L".gif";
    ASSERT_EQ(image.size(), 259u);
    // Made through the long-path prefix: a folder's path may otherwise be at most 248 characters.
    const std::wstring prefix = L"\\\\?\\";
    ASSERT_TRUE(CreateDirectoryW((prefix + outer).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((prefix + inner).c_str(), nullptr));
    MakeFile(prefix + image);
    if (HasFatalFailure()) return;

    HWND dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    dialog = PickAndWait(dialog, image, image);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CancelDialog(dialog));
    ExpectLoopEnded();
    EXPECT_EQ(ListFileLines(), std::vector<std::string>{Ansi(image)});
    EXPECT_TRUE(SamePath(Text1(), image)) << Utf8(Text1());
}

// The Greek file's short name is also the long name of a plain ASCII file beside it, made first: that name
// opens the ASCII file, so the Greek pick is refused with the box that names it, and the dialog comes back.
TEST_F(OrvaneFileByFile, AShortNameThatOpensAnotherFileIsNotWritten) {
    const std::wstring greek = Image(L"\u03a9\u03bc\u03ad\u03b3\u03b1.tif");
    wchar_t alias[MAX_PATH] = L"";
    const DWORD length = GetShortPathNameW(greek.c_str(), alias, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    const std::wstring alias_name =
        std::wstring(alias, length).substr(std::wstring(alias, length).rfind(L'\\') + 1);
    ASSERT_TRUE(DeleteFileW(greek.c_str()));
    MakeFile(Image(alias_name));
    MakeFile(greek);
    if (HasFatalFailure()) return;
    if (GetFileAttributesW(std::wstring(alias, length).c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "the Greek file got another short name";

    HWND dialog = EnterMode();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(PickFile(dialog, greek));
    HWND box = WaitForBoxOwnedBy(process_->id(), window_);
    ASSERT_NE(box, nullptr) << "no report of the refused path";
    EXPECT_EQ(TextOf(box), Said(IDS_TITLE));
    const std::wstring said = ChildTexts(box, L"Static");
    EXPECT_NE(said.find(greek), std::wstring::npos) << Utf8(said);
    EXPECT_NE(said.find(Said(IDS_REFUSED_CODE_PAGE_ONE)), std::wstring::npos) << Utf8(said);
    EXPECT_NE(said.find(Said(IDS_REFUSED_CODE_PAGE_ONE_WHY, {std::to_wstring(GetACP())})), std::wstring::npos)
        << Utf8(said);
    ASSERT_TRUE(PressAndWaitClosed(box, VK_RETURN, "Enter"));
    dialog = WaitForOpenDialog(process_->id(), window_);
    ASSERT_NE(dialog, nullptr) << "the dialog did not come back after the refusal";
    ASSERT_TRUE(CancelDialog(dialog));
    ExpectLoopEnded();
    EXPECT_FALSE(ListBytes().has_value() && !ListBytes()->empty()) << ListBytes().value_or("");
}

}  // namespace
}  // namespace orvane_e2e

// File-by-file mode inside the window, under Wine: a scripted stand-in for the user answers each show of the
// open-file dialog, and sees what the dialog was given and what the window and the list file held by then.
#include <gtest/gtest.h>
#include <windows.h>

#include <cderr.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "box_closer.hpp"
#include "core/paths/image_types.hpp"
#include "driver.hpp"
#include "list_test_files.hpp"
#include "res/resource.h"
#include "said.hpp"
#include "win/controls/common_dialog.hpp"
#include "win/principale/principale.hpp"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::BoxCloser;
using test::ReadBytes;
using test::Said;
using test::TempFolder;

// A filter as the dialog gets it: entries separated by NUL, ended by two.
std::wstring FilterOf(const OPENFILENAMEW& dialog) {
    std::wstring filter;
    if (dialog.lpstrFilter == nullptr) return filter;
    // Each step goes past one entry and its NUL, and an empty entry, the second NUL, ends the
    // walk. "Un", NUL, "*.a", NUL, NUL becomes "Un|*.a|", so a bar also follows the last entry.
    for (const wchar_t* p = dialog.lpstrFilter; *p != L'\0'; p += wcslen(p) + 1)
        filter += std::wstring(p) + L'|';
    return filter;
}

// One answer of the stand-in user to a show of the dialog.
struct Answer {
    // kCancel and kFail both make the dialog return FALSE; what tells them apart is the error
    // code, 0 for a cancel.
    enum Kind { kPick, kCancel, kFail } kind;
    std::wstring path;  // picked
    DWORD error;        // the dialog's own failure
};
Answer Pick(std::wstring path) {
    return {Answer::kPick, std::move(path), 0};
}
Answer Cancel() {
    return {Answer::kCancel, L"", 0};
}
Answer Fail(DWORD error) {
    return {Answer::kFail, L"", error};
}

// What one show of the dialog was given, and the state around it.
struct Shown {
    // Everything is copied while the dialog is being shown, as the buffers it was given need not
    // outlive the call.
    HWND owner;
    std::wstring filter;
    DWORD flags;
    DWORD max_file;
    std::wstring file_name;
    std::wstring initial_folder;
    std::wstring text1;
    bool text1_visible;
    // Empty when the list file did not exist at that moment, which is not the same as a file with
    // nothing in it.
    std::optional<std::string> list;
};

// Runs a real main window whose file dialog is replaced by Show. A test calls Start, fills
// answers_, and then Choose runs the whole loop of dialogs before it returns; shown_ holds one
// record for each show.
class OrvaneFileMode : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        list_ = folder_ / L"Diaporama.ima";
        image_a_ = folder_ / L"a.gif";
        image_b_ = folder_ / L"b.jpg";
        ASSERT_TRUE(test::WriteBytes(image_a_, ""));
        ASSERT_TRUE(test::WriteBytes(image_b_, ""));
    }
    void TearDown() override {
        // The window goes first, as its end is what posts the quit message; emptying the queue
        // before that would leave the message there.
        principale_.reset();
        // The window's end posts a quit message, which would end the next test's message boxes at once.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    void Start(const std::wstring& list_file) {
        // The first path and list_file are separate, and in most tests they differ only in the
        // case of one letter. The list is expected under the spelling of list_file.
        principale_ = std::make_unique<Principale>(
            Principale::Paths{folder_ / L"diaporama.ima", L"c:\\windows\\notepad.exe", list_file});
        // The hook keeps this, so the window must not outlive the fixture's answers_ and shown_;
        // TearDown destroys it while both still exist. A failed assertion further down leaves only
        // Start, and the calling test goes on.
        principale_->CommonDialog1() =
            CommonDialog([this](OPENFILENAMEW& dialog, DWORD& error) { return Show(dialog, error); });
        ASSERT_FALSE(principale_->Create());
        principale_->Load();
        // Text1 is not taken to exist as soon as Load returns: messages are dispatched until the
        // control can be found.
        ASSERT_TRUE(e2e::WaitUntil([&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            return Text1() != nullptr;
        }));
    }

    HWND Text1() const { return GetDlgItem(principale_->hwnd(), IDC_TEXT1); }
    std::wstring Text1Text() const { return e2e::TextOf(Text1()); }
    // SendMessageW returns only once the window has handled the command, with all its dialogs and
    // message boxes. Answers, and anything that closes a box, must therefore be in place before
    // the call.
    void Choose(UINT entry) { SendMessageW(principale_->hwnd(), WM_COMMAND, MAKEWPARAM(entry, 0), 0); }

    BOOL Show(OPENFILENAMEW& dialog, DWORD& error) {
        // Recorded before the answer is given, so the text and the list seen here are what the
        // previous pick left behind.
        shown_.push_back(Shown{dialog.hwndOwner, FilterOf(dialog), dialog.Flags, dialog.nMaxFile,
                               dialog.lpstrFile,
                               dialog.lpstrInitialDir != nullptr ? dialog.lpstrInitialDir : L"", Text1Text(),
                               IsWindowVisible(Text1()) != FALSE, ReadBytes(list_)});
        error = 0;
        // A show beyond the script counts as a failure and is answered as a cancel, so that the
        // loop ends instead of asking forever.
        if (answers_.empty()) {
            ADD_FAILURE() << "the dialog was shown once more than the script";
            return FALSE;
        }
        const Answer answer = answers_.front();
        answers_.pop_front();
        if (answer.kind == Answer::kFail) error = answer.error;
        if (answer.kind != Answer::kPick) return FALSE;
        // The buffer must also hold the NUL, hence >= and not >: with room for 10 characters a
        // path of 9 still fits and one of 10 does not.
        if (answer.path.size() >= dialog.nMaxFile) {
            error = FNERR_BUFFERTOOSMALL;
            return FALSE;
        }
        answer.path.copy(dialog.lpstrFile, answer.path.size());
        // copy() writes no terminator, and the buffer may still hold a longer name after the new
        // one.
        dialog.lpstrFile[answer.path.size()] = L'\0';
        return TRUE;
    }

    TempFolder folder_;
    std::wstring list_;
    std::wstring image_a_;
    std::wstring image_b_;
    std::unique_ptr<Principale> principale_;
    // Taken from the front, one for each show. What is left after a run tells whether the loop
    // stopped early.
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
};

// Each wide character is cut down to one byte, which is right for ASCII only, so the temporary
// folder's own path has to be ASCII as well.
std::string Line(const std::wstring& ascii_path) {
    return std::string(ascii_path.begin(), ascii_path.end()) + "\r\n";
}

TEST_F(OrvaneFileMode, EachPickIsAppendedAndShownBeforeTheNextShow) {
    Start(list_);
    // Three picks and a cancel make four shows. The first image comes twice to check that a
    // repeated pick is appended again and not dropped.
    answers_ = {Pick(image_a_), Pick(image_b_), Pick(image_a_), Cancel()};
    Choose(IDM_FICHIER);

    ASSERT_EQ(shown_.size(), 4u);
    const std::wstring folder = folder_.path() + L"\\";
    // Entry i is what show i must find, the result of pick i - 1; nothing is picked before show 0,
    // so its text is empty and there is no list file yet.
    const std::wstring text1[] = {L"", image_a_, image_b_, image_a_};
    const std::optional<std::string> list[] = {std::nullopt, Line(image_a_), Line(image_a_) + Line(image_b_),
                                               Line(image_a_) + Line(image_b_) + Line(image_a_)};
    for (size_t i = 0; i < shown_.size(); ++i) {
        SCOPED_TRACE(i);
        const Shown& shown = shown_[i];
        EXPECT_EQ(shown.owner, principale_->hwnd());
        EXPECT_EQ(shown.filter, Said(IDS_FILTER_IMAGES) + L"|" + std::wstring(kTouimPatterns) + L"|");
        // Only these three flags are compared: the first two must be set and multiple selection
        // must not be, while others are left open.
        EXPECT_EQ(shown.flags & (OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ALLOWMULTISELECT),
                  static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_EXPLORER));
        // The longest path Windows takes is about 32767 characters, and the NUL comes on top.
        EXPECT_GE(shown.max_file, 32768u);
        EXPECT_EQ(shown.file_name, L"");
        // The first show opens where the system puts it, the next where the last pick was.
        EXPECT_EQ(shown.initial_folder, i == 0 ? L"" : folder);
        EXPECT_EQ(shown.text1, text1[i]);
        EXPECT_TRUE(shown.text1_visible);
        EXPECT_EQ(shown.list, list[i]);
    }
    EXPECT_EQ(principale_->filtre, kTouimPatterns);
    EXPECT_EQ(principale_->CommonDialog1().FileName(), L"");
    EXPECT_EQ(Text1Text(), image_a_);
    EXPECT_TRUE(IsWindowVisible(Text1()));
    WIN32_FIND_DATAW found;
    // Opening a file ignores case, so the name is read back from the folder to check how it was
    // spelled when the file was created.
    HANDLE search = FindFirstFileW(list_.c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    EXPECT_EQ(std::wstring(found.cFileName), L"Diaporama.ima");
}

TEST_F(OrvaneFileMode, EachImageTypeEntryStoresItsOwnPatternsInFiltre) {
    Start(list_);
    for (const ImageType& type : kImageTypes) {
        Choose(type.id);
        EXPECT_EQ(principale_->filtre, type.patterns) << std::wstring(type.entry);
    }
}

TEST_F(OrvaneFileMode, TheModeLeavesTheAllImagesListInFiltreOverAnEarlierType) {
    Start(list_);
    // Sets another type's patterns first. Without this, patterns left by the type could not be
    // told from those the mode sets.
    Choose(IDM_ICOCUR);
    ASSERT_EQ(principale_->filtre, ImageTypeOf(IDM_ICOCUR)->patterns);
    answers_ = {Cancel()};
    Choose(IDM_FICHIER);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(principale_->filtre, kTouimPatterns);
    EXPECT_EQ(Text1Text(), L"");
    EXPECT_TRUE(IsWindowVisible(Text1()));
    // The controls for browsing folders and for the preview must be out of sight in this mode,
    // while Text1 stays visible.
    for (int hidden : {IDC_DRIVE1, IDC_DIR1, IDC_COMMAND1, IDC_LABEL1, IDC_PICTURE1, IDC_TEXT2})
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(principale_->hwnd(), hidden))) << hidden;
    EXPECT_FALSE(ReadBytes(list_)) << "a cancel created the list file";
}

TEST_F(OrvaneFileMode, AFailedAppendIsReportedAndEndsTheLoop) {
    struct Case {
        const char* name;
        bool missing_folder;
    };
    // Two ways for the append to fail: the file exists but may not be written, or its folder does
    // not exist.
    for (const Case c : {Case{"read-only list file", false}, Case{"missing folder", true}}) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        const std::wstring list = c.missing_folder ? folder_ / L"absent\\Diaporama.ima" : list_;
        // The file in the existing folder gets one line in both rounds, so its bytes can be
        // compared afterwards to show that the failed append changed nothing.
        test::WriteBytes(list_, Line(image_a_));
        SetFileAttributesW(list_.c_str(), c.missing_folder ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY);
        Start(list);
        // The second pick must stay unused: one show and one answer left over show that the
        // failure ended the loop.
        answers_ = {Pick(image_b_), Pick(image_a_)};
        {
            // Must be in place before Choose, which would otherwise wait inside the message box.
            // With kWithTitle the recorded text begins with the box's title, which the check for
            // the prefix counts on.
            BoxCloser boxes(BoxCloser::kWithTitle);
            Choose(IDM_FICHIER);
            ASSERT_TRUE(e2e::WaitUntil([&] { return boxes.Texts().size() == 1; }, 1s));
            const std::wstring said = boxes.Texts().front();
            // rfind with position 0 matches only at the very start of the text.
            EXPECT_EQ(said.rfind(L"Orvane: ", 0), 0u);
            EXPECT_NE(said.find(list), std::wstring::npos);
        }
        EXPECT_EQ(shown_.size(), 1u) << "the dialog was shown again after the failure";
        EXPECT_EQ(answers_.size(), 1u);
        // The text is still empty, because a pick is shown only once its line has been appended.
        EXPECT_EQ(Text1Text(), L"");
        EXPECT_TRUE(IsWindowVisible(Text1()));
        EXPECT_EQ(principale_->CommonDialog1().FileName(), L"");
        // Lifts the read-only mark so that the next round can write the file anew.
        SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(ReadBytes(list_), Line(image_a_));
        if (c.missing_folder) {
            EXPECT_FALSE(ReadBytes(list));
        }
        principale_.reset();
        // Called by hand to take the quit message off the queue between the rounds, where it would
        // end the next round's message box at once. The framework calls it again after the test,
        // when there is no window left to destroy.
        TearDown();
    }
}

TEST_F(OrvaneFileMode, AFailureLaterInTheLoopKeepsTheLinesAndTheLastPathShown) {
    Start(list_);
    // The third answer is there to be left over: the dialog's failure must end the loop at the
    // second show.
    answers_ = {Pick(image_a_), Fail(CDERR_DIALOGFAILURE), Pick(image_b_)};
    {
        BoxCloser boxes(BoxCloser::kWithTitle);
        Choose(IDM_FICHIER);
        ASSERT_TRUE(e2e::WaitUntil([&] { return boxes.Texts().size() == 1; }, 1s));
        const std::wstring said = boxes.Texts().front();
        EXPECT_NE(said.find(Said(IDS_DIALOG_FAILED)), std::wstring::npos) << e2e::Utf8(said);
        EXPECT_NE(said.find(L"CDERR_DIALOGFAILURE"), std::wstring::npos);
    }
    EXPECT_EQ(shown_.size(), 2u) << "the dialog was shown again after its failure";
    // The failure takes back nothing: the first pick's line stays in the list and its path stays
    // on show.
    EXPECT_EQ(Text1Text(), image_a_);
    EXPECT_EQ(ReadBytes(list_), Line(image_a_));

    // The next use of the mode goes on after the lines of this one.
    shown_.clear();
    // Replaces the pick left over from the first run, so the second starts from a script of its
    // own.
    answers_ = {Pick(image_b_), Cancel()};
    Choose(IDM_FICHIER);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].text1, image_a_);
    EXPECT_EQ(shown_[0].file_name, L"");
    EXPECT_EQ(ReadBytes(list_), Line(image_a_) + Line(image_b_));
}

TEST_F(OrvaneFileMode, APathTheCodePageCannotHoldIsWrittenAsItsShortNameOrRefused) {
    // Greek letters, which the list's code page cannot hold. The file is created so that the
    // system can give it a short name.
    const std::wstring greek = folder_ / L"Ωμέγα.gif";
    ASSERT_TRUE(test::WriteBytes(greek, ""));
    wchar_t short_name[MAX_PATH] = L"";
    ASSERT_NE(GetShortPathNameW(greek.c_str(), short_name, MAX_PATH), 0u);
    // This file is not created, so no short name can be had for it and its path has to be refused.
    const std::wstring no_short_name = folder_ / L"Ωμέγα-absent.gif";
    Start(list_);
    answers_ = {Pick(greek), Pick(no_short_name), Pick(image_a_), Cancel()};
    BoxCloser boxes(BoxCloser::kWithTitle);
    Choose(IDM_FICHIER);

    // A refused path differs from a failed append: it is reported, nothing is written for it, and
    // the dialog is shown again.
    ASSERT_EQ(shown_.size(), 4u) << "a refused path ends the loop";
    // A single box for three picks: the Greek path written under its short name is not reported,
    // only the refused one is.
    ASSERT_TRUE(e2e::WaitUntil([&] { return boxes.Texts().size() == 1; }, 1s));
    EXPECT_NE(boxes.Texts().front().find(no_short_name), std::wstring::npos);
    // Text1 shows the path picked; a refused one leaves it on the last appended.
    EXPECT_EQ(shown_[1].text1, greek);
    EXPECT_EQ(shown_[2].text1, greek);
    EXPECT_EQ(shown_[2].file_name, L"");
    EXPECT_EQ(Text1Text(), image_a_);
    // The list holds the short name, although Text1 showed the path as it was picked.
    EXPECT_EQ(ReadBytes(list_), Line(short_name) + Line(image_a_));
}

// A pick in a folder made on the Unix side or a share, of a name Windows reads as a device: refused for that,
// and the dialog comes back.
TEST_F(OrvaneFileMode, ANameOfADeviceIsRefusedForThatAndTheDialogComesBack) {
    // CONIN$ names the console's input, and Windows may read it so in spite of the folder and the
    // extension.
    const std::wstring device = folder_ / L"conin$.jpg";
    Start(list_);
    answers_ = {Pick(device), Pick(image_a_), Cancel()};
    // Without kWithTitle only the box's own text is recorded, so it can be compared whole below.
    BoxCloser boxes;
    Choose(IDM_FICHIER);

    ASSERT_EQ(shown_.size(), 3u) << "a refused path ends the loop";
    ASSERT_TRUE(e2e::WaitUntil([&] { return boxes.Texts().size() == 1; }, 1s));
    EXPECT_EQ(boxes.Texts().front(), Said(IDS_REFUSED_DEVICE_ONE) + L"\n" + device + L"\n\n" +
                                         Said(IDS_FAILURE_CAUSE, {Said(IDS_REFUSED_DEVICE_WHY)}));
    // An empty string and not an absent value: by the second show the list file exists, with
    // nothing in it.
    EXPECT_EQ(shown_[1].list, std::string()) << "a line was written for the device";
    EXPECT_EQ(ReadBytes(list_), Line(image_a_));
}

TEST(OrvaneCommonDialog, FilterEntriesAndFileNameGoToTheDialogAndCancelEmptiesIt) {
    // A flat copy of the structure, whose pointers may be stale after the show. The filter and the
    // name are therefore copied inside the hook, and of the pointers left in seen only
    // lpstrInitialDir is looked at, against null.
    OPENFILENAMEW seen{};
    std::wstring filter;
    std::wstring file_name;
    CommonDialog dialog([&](OPENFILENAMEW& d, DWORD& error) {
        seen = d;
        filter = FilterOf(d);
        file_name = d.lpstrFile;
        error = 0;
        // FALSE with an error of 0 is a cancel, for which ShowOpen reports no failure.
        return FALSE;
    });
    dialog.SetFilter(L"Un|*.a;*.b|Deux|*.c");
    dialog.SetFileName(L"c:\\x\\y.gif");
    EXPECT_FALSE(dialog.ShowOpen(nullptr));
    EXPECT_EQ(filter, L"Un|*.a;*.b|Deux|*.c|");
    // Filter indexes count from 1, so this is the first pair, "Un" with its patterns.
    EXPECT_EQ(seen.nFilterIndex, 1u);
    EXPECT_EQ(file_name, L"c:\\x\\y.gif");
    EXPECT_EQ(seen.lpstrInitialDir, nullptr);
    EXPECT_EQ(dialog.FileName(), L"");
}

// Each part ended by a NUL, and the whole by a second one.
std::wstring Buffer(std::initializer_list<const wchar_t*> parts) {
    std::wstring buffer;
    for (const wchar_t* part : parts) buffer += std::wstring(part) + L'\0';
    // For the parts "c:\x" and "a.gif" the result is c:\x, NUL, a.gif, NUL, NUL. The length of the
    // string includes both last NULs, so copying all of it ends the list properly.
    return buffer + L'\0';
}

// Several files at once: the same filter and flags but OFN_ALLOWMULTISELECT, the buffer read as the dialog
// leaves it, and the next show, of either kind, opening in the folder of the pick.
TEST(OrvaneCommonDialog, ManyPicksAreReadAsTheDialogGivesThemAndTheNextShowOpensInTheirFolder) {
    struct Case {
        const char* name;
        std::wstring buffer;  // as the dialog leaves it, NULs and all
        std::vector<std::wstring> paths;
        const wchar_t* next_folder;
    };
    // One file comes as a full path, several as the folder followed by bare names. A root such as
    // "d:\" already ends in a backslash, so none is added, and a name that is itself a full path
    // is kept instead of being joined to the folder.
    const Case cases[] = {
        {"one file: its full path", Buffer({L"c:\\x y\\a b.jpg"}), {L"c:\\x y\\a b.jpg"}, L"c:\\x y\\"},
        {"two: the folder then the names, in the dialog's order",
         Buffer({L"c:\\x y", L"c d.jpg", L"a b.jpg"}),
         {L"c:\\x y\\c d.jpg", L"c:\\x y\\a b.jpg"},
         L"c:\\x y\\"},
        {"in a drive's root", Buffer({L"d:\\", L"a.gif", L"b.gif"}), {L"d:\\a.gif", L"d:\\b.gif"}, L"d:\\"},
        {"a name typed whole",
         Buffer({L"c:\\x", L"a.gif", L"e:\\z\\b.gif"}),
         {L"c:\\x\\a.gif", L"e:\\z\\b.gif"},
         L"c:\\x\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD flags = 0;
        std::wstring filter;
        std::vector<std::wstring> starts;  // "<none>" for the system's choice
        CommonDialog dialog([&](OPENFILENAMEW& d, DWORD& error) {
            flags = d.Flags;
            filter = FilterOf(d);
            // Gathers one entry for each show, so the start of the first can be compared with that
            // of the second.
            starts.push_back(d.lpstrInitialDir != nullptr ? d.lpstrInitialDir : L"<none>");
            if (d.nMaxFile < c.buffer.size()) return FALSE;
            std::copy(c.buffer.begin(), c.buffer.end(), d.lpstrFile);
            error = 0;
            return TRUE;
        });
        dialog.SetFilter(PicturesFilter());
        ASSERT_FALSE(dialog.ShowOpenMany(nullptr));
        // Compared whole, not masked, so any further flag would fail here.
        EXPECT_EQ(flags, static_cast<DWORD>(OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT));
        EXPECT_EQ(filter, Said(IDS_FILTER_IMAGES) + L"|" + std::wstring(kTouimPatterns) + L"|");
        EXPECT_EQ(dialog.FileNames(), c.paths);
        EXPECT_EQ(dialog.FileName(), c.paths.front());
        EXPECT_EQ(dialog.LastFolder(), c.next_folder);
        // The hook fills the buffer the same way again; what counts in this second show is its
        // flags and the folder it opens in.
        ASSERT_FALSE(dialog.ShowOpen(nullptr));
        EXPECT_EQ(flags, static_cast<DWORD>(OFN_EXPLORER | OFN_FILEMUSTEXIST)) << "one file at a time again";
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[0], L"<none>");
        EXPECT_EQ(starts[1], c.next_folder);
    }
}

TEST(OrvaneCommonDialog, ExtendedErrorsAreNamedInTheReport) {
    struct Case {
        DWORD code;
        // The string that explains the code in words; the report puts it beside the code's name
        // and number.
        UINT meaning;  // 0 for a code the dialog does not document
        const wchar_t* named;
    };
    const Case cases[] = {
        Case{CDERR_DIALOGFAILURE, IDS_CDERR_DIALOGFAILURE, L"(CDERR_DIALOGFAILURE, 0xFFFF)."},
        Case{CDERR_STRUCTSIZE, IDS_CDERR_STRUCTSIZE, L"(CDERR_STRUCTSIZE, 0x0001)."},
        Case{CDERR_INITIALIZATION, IDS_CDERR_INITIALIZATION, L"(CDERR_INITIALIZATION, 0x0002)."},
        Case{CDERR_NOTEMPLATE, IDS_CDERR_NOTEMPLATE, L"(CDERR_NOTEMPLATE, 0x0003)."},
        Case{CDERR_NOHINSTANCE, IDS_CDERR_NOHINSTANCE, L"(CDERR_NOHINSTANCE, 0x0004)."},
        Case{CDERR_LOADSTRFAILURE, IDS_CDERR_LOADSTRFAILURE, L"(CDERR_LOADSTRFAILURE, 0x0005)."},
        Case{CDERR_FINDRESFAILURE, IDS_CDERR_FINDRESFAILURE, L"(CDERR_FINDRESFAILURE, 0x0006)."},
        Case{CDERR_LOADRESFAILURE, IDS_CDERR_LOADRESFAILURE, L"(CDERR_LOADRESFAILURE, 0x0007)."},
        Case{CDERR_LOCKRESFAILURE, IDS_CDERR_LOCKRESFAILURE, L"(CDERR_LOCKRESFAILURE, 0x0008)."},
        Case{CDERR_MEMALLOCFAILURE, IDS_CDERR_MEMALLOCFAILURE, L"(CDERR_MEMALLOCFAILURE, 0x0009)."},
        Case{CDERR_MEMLOCKFAILURE, IDS_CDERR_MEMLOCKFAILURE, L"(CDERR_MEMLOCKFAILURE, 0x000A)."},
        Case{CDERR_NOHOOK, IDS_CDERR_NOHOOK, L"(CDERR_NOHOOK, 0x000B)."},
        Case{CDERR_REGISTERMSGFAIL, IDS_CDERR_REGISTERMSGFAIL, L"(CDERR_REGISTERMSGFAIL, 0x000C)."},
        Case{FNERR_SUBCLASSFAILURE, IDS_FNERR_SUBCLASSFAILURE, L"(FNERR_SUBCLASSFAILURE, 0x3001)."},
        Case{FNERR_INVALIDFILENAME, IDS_FNERR_INVALIDFILENAME, L"(FNERR_INVALIDFILENAME, 0x3002)."},
        Case{FNERR_BUFFERTOOSMALL, IDS_FNERR_BUFFERTOOSMALL, L"(FNERR_BUFFERTOOSMALL, 0x3003)."},
        Case{0x4321, 0, L"(0x4321)."},
    };
    for (const Case& c : cases) {
        CommonDialog dialog([&](OPENFILENAMEW&, DWORD& error) {
            error = c.code;
            return FALSE;
        });
        // A name is set first so that the check at the end shows a failure emptying it, as a
        // cancel does.
        dialog.SetFileName(L"c:\\x.gif");
        const std::optional<Failure> failure = dialog.ShowOpen(nullptr);
        ASSERT_TRUE(failure) << c.code;
        // The code is the dialog's own, which the system's message table does not describe.
        EXPECT_EQ(failure->code, 0u);
        const std::wstring text = FailureText(*failure);
        const std::wstring named = c.named;
        // Takes the "0x" and four digits out of the expected text: "(CDERR_STRUCTSIZE, 0x0001)."
        // gives "0x0001".
        const std::wstring hex = named.substr(named.rfind(L"0x"), 6);
        // The name lies between the bracket and the comma: in "(CDERR_STRUCTSIZE, 0x0001)." the
        // comma is at 17, so 16 characters are taken from position 1. The text for 0x4321 has no
        // comma, but its meaning is 0 and that branch is not evaluated.
        const std::wstring cause =
            c.meaning != 0
                ? Said(IDS_DIALOG_ERROR, {Said(c.meaning), named.substr(1, named.find(L',') - 1), hex})
                : Said(IDS_DIALOG_UNKNOWN_ERROR, {hex});
        // Checks the whole report, built from the same string resources; the next check looks for
        // the name and number as literal text, so a mistake in how the cause was put together here
        // would not go unseen.
        EXPECT_EQ(text, Said(IDS_DIALOG_FAILED) + L"\n\n" + Said(IDS_FAILURE_CAUSE, {cause})) << c.code;
        EXPECT_NE(text.find(c.named), std::wstring::npos) << c.code;
        EXPECT_EQ(dialog.FileName(), L"");
    }
}

}  // namespace
}  // namespace orvane

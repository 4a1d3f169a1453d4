// The window "Liste du diaporama" driven by real keys and clicks: opened from the menu, its rows read from
// Orvane's own list-view, the lines moved, removed, undone and saved, and the prompt of a close with changes.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "drag_files.hpp"
#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "orvane_open_dialog.hpp"

namespace orvane_e2e {
namespace {

// A list file as Notepad saves it "Unicode": a byte-order mark, then UTF-16 LE.
std::string Utf16LeFile(const std::wstring& text) {
    std::string bytes = "\xff\xfe";
    for (wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xff);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class OrvaneListe : public OrvaneListeWindow {
protected:
    void Prepare() override {
        for (const wchar_t* name : {L"a.jpg", L"b.gif", L"notes.txt"}) MakeFile(folder_ / name);
        a_ = e2e::InCodePage(folder_ / L"a.jpg", CP_ACP);
        b_ = e2e::InCodePage(folder_ / L"b.gif", CP_ACP);
    }
    std::vector<std::wstring> Column(int column) const { return ListViewTexts(view_, column); }
    // Presses the left button on a row, and holds it there. Under Wine a move the system made late can pull
    // the pointer back for a moment to where it was, just after it arrived: the pointer is pressed only once
    // it has stayed put a while, and a press that selected another row all the same is let go and made
    // again, once a double-click can no longer come of it.
    testing::AssertionResult PressOnRow(size_t row) const {
        const POINT at = InRow(row, true);
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0) Sleep(GetDoubleClickTime() + 100);
            if (!MoveToAndStay(at)) continue;
            SendButton(MOUSEEVENTF_LEFTDOWN);
            const bool pressed = WaitUntil(
                [&] {
                    return (SendMessageW(view_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
                },
                2s);
            if (pressed && PointerIsAt(at)) return testing::AssertionSuccess();
            SendButton(MOUSEEVENTF_LEFTUP);
        }
        return testing::AssertionFailure() << "no press held on row " << row << ": " << InputState(liste_);
    }
    // Lets the button go at a point, once the pointer has stayed there a while.
    static testing::AssertionResult ReleaseAt(POINT at) {
        if (!MoveToAndStay(at))
            return testing::AssertionFailure() << "the pointer would not stay over the target";
        SendButton(MOUSEEVENTF_LEFTUP);
        return testing::AssertionSuccess();
    }
    std::string a_;
    std::string b_;
};

TEST_F(OrvaneListe, OpensFromTheMenuWithTheCountAndEveryLineAndItsState) {
    const std::string missing = e2e::InCodePage(folder_ / L"gone.jpg", CP_ACP);
    const std::string notes = e2e::InCodePage(folder_ / L"notes.txt", CP_ACP);
    std::string duplicate = a_;
    for (char& c : duplicate) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    WriteList(a_ + "\r\n" + b_ + "\r\n" + missing + "\r\n" + duplicate + "\r\nphoto.jpg\r\n\r\n" + notes +
              "\r\n");
    Open();
    if (HasFatalFailure()) return;
    EXPECT_EQ(TextOf(liste_), Said(IDS_LISTE_CAPTION_OTHERS, {Said(IDS_LISTE_CAPTION_MANY, {L"4"}), L"3"}));
    EXPECT_FALSE(IsWindowEnabled(window_)) << "the main window takes input while the list is open";
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"1", L"2", L"3", L"4", L"5", L"6", L"7"}));
    EXPECT_TRUE(ShowsNames({L"a.jpg", L"b.gif", L"gone.jpg", L"A.JPG", L"photo.jpg", L"", L"notes.txt"}));
    const std::wstring folder = folder_.path();
    std::wstring upper = folder;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    EXPECT_EQ(Column(2), (std::vector<std::wstring>{folder, folder, folder, upper, L"", L"", folder}));
    using orvane::LineState;
    using orvane::LineStateTextId;
    // a.jpg and b.gif are empty files: no picture is in them, as their rows say once decoded.
    const std::wstring unreadable = Said(IDS_PICTURE_UNREADABLE);
    const std::vector<std::wstring> states{unreadable,
                                           unreadable,
                                           Said(LineStateTextId(LineState::kMissing)),
                                           Said(LineStateTextId(LineState::kDuplicateOf), {L"1"}),
                                           Said(LineStateTextId(LineState::kNotFullPath)),
                                           Said(LineStateTextId(LineState::kEmpty)),
                                           Said(LineStateTextId(LineState::kNotSlideshowType))};
    EXPECT_TRUE(WaitUntil([&] { return Column(3) == states; }));

    // Esc with nothing changed closes it without a question, and the main window takes input again.
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(liste_); })) << "the list window stayed open";
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }));
    EXPECT_EQ(MessageBox(0ms), nullptr);
}

TEST_F(OrvaneListe, MovesRemovesUndoesByKeysAndSavesTheUntouchedBytes) {
    // A line of the ANSI code page's own bytes, and a last line without its end.
    const std::string accented = a_.substr(0, a_.size() - 5) + "\xe9t\xe9.jpg";
    WriteList(a_ + "\r\n" + b_ + "\r\n" + accented);
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"b.gif", L"\u00e9t\u00e9.jpg"}));

    PressKey(VK_HOME, true);
    PressWith(VK_MENU, VK_DOWN, true);
    ASSERT_TRUE(ShowsNames({L"b.gif", L"a.jpg", L"\u00e9t\u00e9.jpg"})) << "after Alt+Down on the first row";
    PressWith(VK_MENU, VK_DOWN, true);
    ASSERT_TRUE(ShowsNames({L"b.gif", L"\u00e9t\u00e9.jpg", L"a.jpg"})) << "the moved row kept no selection";
    PressWith(VK_MENU, VK_UP, true);
    ASSERT_TRUE(ShowsNames({L"b.gif", L"a.jpg", L"\u00e9t\u00e9.jpg"})) << "after Alt+Up";
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(ShowsNames({L"b.gif", L"\u00e9t\u00e9.jpg"})) << "after Del";
    EXPECT_TRUE(WaitUntil([&] { return TextOf(liste_) == Said(IDS_LISTE_CAPTION_MANY, {L"2"}); }));
    PressWith(VK_CONTROL, 'Z', false);
    ASSERT_TRUE(ShowsNames({L"b.gif", L"a.jpg", L"\u00e9t\u00e9.jpg"})) << "after Ctrl+Z";
    EXPECT_EQ(ListBytes(), a_ + "\r\n" + b_ + "\r\n" + accented) << "written before \"Enregistrer\"";

    PressAltKey('E');
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == b_ + "\r\n" + a_ + "\r\n" + accented + "\r\n"; }))
        << "the list holds: " << ListBytes();
    // Saved: closing asks nothing.
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(liste_); })) << "the list window stayed open";
    EXPECT_EQ(MessageBox(0ms), nullptr);
}

// The close prompt's three answers, each by a click on its button: what the list and the window are after it.
TEST_F(OrvaneListe, ClosingWithChangesAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        UINT answer;
        bool closes;
        bool saved;
    };
    for (const Case& c : {Case{IDS_LISTE_ANSWER_CANCEL, false, false},
                          Case{IDS_LISTE_ANSWER_DISCARD, true, false}, Case{IDS_LISTE_SAVE, true, true}}) {
        SCOPED_TRACE(Utf8(Said(c.answer)));
        const std::string before = a_ + "\r\n" + b_ + "\r\n";
        WriteList(before);
        if (liste_ == nullptr || !IsWindow(liste_)) Open();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(BringToFront(liste_));
        PressKey(VK_HOME, true);
        PressKey(VK_DELETE, true);
        ASSERT_TRUE(ShowsNames({L"b.gif"}));
        PressKey(VK_ESCAPE);
        const HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
        ASSERT_NE(box, nullptr) << "no question on closing with a change";
        EXPECT_NE(ButtonOf(box, Said(IDS_LISTE_SAVE)), nullptr);
        const HWND button = ButtonOf(box, Said(c.answer));
        ASSERT_NE(button, nullptr) << "no such button";
        ASSERT_TRUE(ClickAt(CentreOf(button)));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        EXPECT_EQ(WaitUntil([&] { return !IsWindow(liste_); }, c.closes ? kPatience : 500ms), c.closes);
        EXPECT_EQ(ListBytes(), c.saved ? b_ + "\r\n" : before);
        if (!c.closes) {
            // The edit is still there: undone, the list is as read and closes without a question.
            ASSERT_TRUE(BringToFront(liste_));
            PressWith(VK_CONTROL, 'Z', false);
            ASSERT_TRUE(ShowsNames({L"a.jpg", L"b.gif"}));
            PressKey(VK_ESCAPE);
            EXPECT_TRUE(WaitUntil([&] { return !IsWindow(liste_); }));
        }
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }));
        ASSERT_TRUE(BringToFront(window_));
    }
}

TEST_F(OrvaneListe, RemovesDuplicatesAndMissingLinesByTheirAccessKeys) {
    const std::string missing = e2e::InCodePage(folder_ / L"gone.jpg", CP_ACP);
    WriteList(a_ + "\r\n" + missing + "\r\n" + b_ + "\r\n" + a_ + "\r\n" + b_ + "\r\n");
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"gone.jpg", L"b.gif", L"a.jpg", L"b.gif"}));
    PressAltKey('B');
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"gone.jpg", L"b.gif"})) << "after \"Retirer les doublons\"";
    PressAltKey('I');
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"b.gif"})) << "after \"Retirer les introuvables\"";
    PressWith(VK_CONTROL, 'Z', false);
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"gone.jpg", L"b.gif"})) << "after Ctrl+Z";
    PressAltKey('E');
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == a_ + "\r\n" + missing + "\r\n" + b_ + "\r\n"; }))
        << "the list holds: " << ListBytes();
}

// "Retirer doublons et introuvables" takes both kinds of line out in one step, which one Ctrl+Z takes back
// whole.
TEST_F(OrvaneListe, RemovesDuplicatesAndMissingLinesTogetherInOneUndoableStep) {
    const std::string missing = e2e::InCodePage(folder_ / L"gone.jpg", CP_ACP);
    const std::string read = missing + "\r\n" + a_ + "\r\n" + b_ + "\r\n" + a_ + "\r\n" + missing + "\r\n";
    WriteList(read);
    Open();
    if (HasFatalFailure()) return;
    const std::vector<std::wstring> all = {L"gone.jpg", L"a.jpg", L"b.gif", L"a.jpg", L"gone.jpg"};
    ASSERT_TRUE(ShowsNames(all));
    const HWND undo = Control(liste_, IDC_LISTE_UNDO);
    EXPECT_FALSE(IsWindowEnabled(undo));
    PressAltKey('U');
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"b.gif"})) << "after \"Retirer les doublons et les introuvables\"";
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(undo) != FALSE; }));
    PressWith(VK_CONTROL, 'Z', false);
    ASSERT_TRUE(ShowsNames(all)) << "one Ctrl+Z did not bring every line back";
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(undo) == FALSE; })) << "more than one step to undo";
    PressAltKey('U');
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"b.gif"}));
    EXPECT_EQ(ListBytes(), read) << "written before \"Enregistrer\"";
    PressAltKey('E');
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == a_ + "\r\n" + b_ + "\r\n"; }))
        << "the list holds: " << ListBytes();
}

// What "Enregistrer" finds on disk: lines another program appended meanwhile are kept at the end and told; a
// change of another kind is not written over until the user says so; a read-only list is refused and the
// edits stay.
TEST_F(OrvaneListe, SavingKeepsAppendsRefusesOtherChangesAndKeepsTheEditsOfARefusedSave) {
    const std::string c = e2e::InCodePage(folder_ / L"c.jpg", CP_ACP);
    const std::string read = a_ + "\r\n" + b_ + "\r\n";
    WriteList(read);
    Open();
    if (HasFatalFailure()) return;
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(ShowsNames({L"b.gif"}));

    // Read-only: refused, the list and the edit as they were.
    ASSERT_TRUE(SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_READONLY));
    PressAltKey('E');
    HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
    ASSERT_NE(box, nullptr) << "a read-only list was not refused";
    EXPECT_NE(ChildTexts(box, L"Static").find(Said(IDS_LIST_SAVE_FAILED)), std::wstring::npos)
        << Utf8(ChildTexts(box, L"Static"));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(ListBytes(), read);
    EXPECT_TRUE(ShowsNames({L"b.gif"})) << "the edit was lost";
    ASSERT_TRUE(SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL));

    // Another kind of change: nothing written while the user goes on editing.
    WriteList(c + "\r\n");
    ASSERT_TRUE(BackInFront());
    PressAltKey('E');
    box = WaitForBoxOwnedBy(process_->id(), liste_);
    ASSERT_NE(box, nullptr) << "a list changed on disk was written over silently: " << ListBytes();
    const HWND go_on = ButtonOf(box, Said(IDS_LISTE_ANSWER_GO_ON));
    ASSERT_NE(go_on, nullptr);
    EXPECT_NE(ButtonOf(box, Said(IDS_LISTE_ANSWER_OVERWRITE)), nullptr);
    EXPECT_NE(ButtonOf(box, Said(IDS_LISTE_ANSWER_RELOAD)), nullptr);
    ASSERT_TRUE(ClickAt(CentreOf(go_on)));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(ListBytes(), c + "\r\n");
    EXPECT_TRUE(ShowsNames({L"b.gif"}));

    // Only grown, by an append of another process from what was read: the line is kept at the end, and told.
    WriteList(read + c + "\r\n");
    ASSERT_TRUE(BackInFront());
    PressAltKey('E');
    // Told in the window's note, with no box to close.
    const HWND note = Control(liste_, IDC_LISTE_NOTE);
    EXPECT_TRUE(WaitUntil([&] {
        return TextOf(note).find(Said(IDS_LIST_APPENDED_KEPT_ONE)) != std::wstring::npos;
    })) << "the line kept is not told: "
        << Utf8(TextOf(note));
    EXPECT_EQ(WaitForBoxOwnedBy(process_->id(), liste_, 500ms), nullptr) << "a box still tells it";
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == b_ + "\r\n" + c + "\r\n"; })) << ListBytes();
    EXPECT_TRUE(ShowsNames({L"b.gif", L"c.jpg"}));
}

// A list saved as UTF-16 is shown decoded with a note, and "Enregistrer" writes it in the ANSI code page.
TEST_F(OrvaneListe, AUnicodeListIsShownWithANoteAndSavedAsAnsi) {
    const std::wstring text = folder_ / L"\u00e9t\u00e9.jpg\r\n" + folder_ / L"b.gif\r\n";
    const std::string bytes = Utf16LeFile(text);
    WriteList(bytes);
    Open();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(ShowsNames({L"\u00e9t\u00e9.jpg", L"b.gif"}));
    const HWND note = Control(liste_, IDC_LISTE_NOTE);
    EXPECT_TRUE(IsWindowVisible(note));
    EXPECT_NE(TextOf(note).find(Said(IDS_LIST_UNICODE_NOTE, {L"UTF-16 LE"})), std::wstring::npos)
        << Utf8(TextOf(note));
    PressAltKey('E');
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == e2e::InCodePage(text, CP_ACP); })) << ListBytes();
    // Once saved, the note says so, and no longer that the list is in Unicode.
    EXPECT_TRUE(WaitUntil([&] {
        const std::wstring said = TextOf(note);
        return said.find(Said(IDS_LIST_UNICODE_NOTE, {L"UTF-16 LE"})) == std::wstring::npos &&
               said.find(Said(IDS_LISTE_SAVED_LINES, {Said(IDS_LISTE_LINES_MANY, {L"2"})})) !=
                   std::wstring::npos;
    })) << "the note says "
        << Utf8(TextOf(note));
}

// A change on disk of another kind than appends, met by "Enregistrer": the box says how many lines writing
// over it would lose, and each answer does what it says.
TEST_F(OrvaneListe, AListChangedOnDiskIsReadAgainWrittenOverOrLeftAsTheUserChooses) {
    const std::string c = e2e::InCodePage(folder_ / L"c.jpg", CP_ACP);
    const std::string changed = c + "\r\n" + a_ + "\r\n" + c + "\r\n";
    struct Case {
        UINT answer;
        std::vector<std::wstring> rows_after;
        bool written_over;
        bool still_modified;
    };
    for (const Case& answer : {Case{IDS_LISTE_ANSWER_RELOAD, {L"c.jpg", L"a.jpg", L"c.jpg"}, false, false},
                               Case{IDS_LISTE_ANSWER_OVERWRITE, {L"b.gif"}, true, false},
                               Case{IDS_LISTE_ANSWER_GO_ON, {L"b.gif"}, false, true}}) {
        SCOPED_TRACE(Utf8(Said(answer.answer)));
        WriteList(a_ + "\r\n" + b_ + "\r\n");
        Open();
        if (HasFatalFailure()) return;
        PressKey(VK_DELETE, true);
        ASSERT_TRUE(ShowsNames({L"b.gif"}));
        // Not an append: the first line is another one now.
        WriteList(changed);
        PressAltKey('E');
        const HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
        ASSERT_NE(box, nullptr) << "a list changed on disk was written over silently: " << ListBytes();
        EXPECT_NE(ChildTexts(box, L"Static")
                      .find(Said(IDS_LISTE_CHANGED_ON_DISK, {Said(IDS_LISTE_LOSE_MANY, {L"3"})})),
                  std::wstring::npos)
            << "not told the 3 lines that would go: " << Utf8(ChildTexts(box, L"Static"));
        const HWND button = ButtonOf(box, Said(answer.answer));
        ASSERT_NE(button, nullptr) << "no such answer";
        ASSERT_TRUE(ClickAt(CentreOf(button)));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        EXPECT_TRUE(ShowsNames(answer.rows_after));
        EXPECT_EQ(ListBytes(), answer.written_over ? b_ + "\r\n" : changed);
        EXPECT_TRUE(WaitUntil([&] {
            return TextOf(liste_) ==
                   Said(answer.rows_after.size() == 1 ? IDS_LISTE_CAPTION_ONE : IDS_LISTE_CAPTION_MANY,
                        {std::to_wstring(answer.rows_after.size())});
        })) << Utf8(TextOf(liste_));
        // Read again or written, the list is as on disk: it closes without a question; edits gone on
        // editing are asked about.
        ASSERT_TRUE(BackInFront());
        PressKey(VK_ESCAPE);
        if (answer.still_modified) {
            const HWND question = WaitForBoxOwnedBy(process_->id(), liste_);
            ASSERT_NE(question, nullptr) << "the edits kept on editing were not asked about";
            const HWND discard = ButtonOf(question, Said(IDS_LISTE_ANSWER_DISCARD));
            ASSERT_NE(discard, nullptr);
            ASSERT_TRUE(ClickAt(CentreOf(discard)));
        }
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(liste_); })) << "the list window stayed open";
        EXPECT_EQ(MessageBox(0ms), nullptr) << "a question on closing a list as it is on disk";
        EXPECT_EQ(ListBytes(), answer.written_over ? b_ + "\r\n" : changed);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }));
        ASSERT_TRUE(BringToFront(window_));
    }
}

// A UTF-16 list holding lines the code page cannot write: a Greek name of a file that is not there has no
// short name, a Greek name of a file that is there is written by its short name. The box names the first;
// cancelled, nothing is written and the edits stay; "save without them" writes the others in ANSI.
TEST_F(OrvaneListe, LinesTheCodePageCannotWriteAreNamedAndLeftOutOnlyWhenTheUserSays) {
    const std::wstring gone = folder_ / L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg";
    const std::wstring there = folder_ / L"\u03b8\u03ac\u03bb\u03b1\u03c3\u03c3\u03b1.jpg";
    MakeFile(there);
    wchar_t short_name[MAX_PATH] = L"";
    ASSERT_NE(GetShortPathNameW(there.c_str(), short_name, MAX_PATH), 0u);
    const std::wstring text =
        folder_ / L"a.jpg\r\n" + gone + L"\r\n" + there + L"\r\n" + folder_ / L"b.gif\r\n";
    const std::string bytes = Utf16LeFile(text);
    WriteList(bytes);
    Open();
    if (HasFatalFailure()) return;
    const std::vector<std::wstring> read = {L"a.jpg", std::wstring(orvane::FileNameOf(gone)),
                                            std::wstring(orvane::FileNameOf(there)), L"b.gif"};
    ASSERT_TRUE(ShowsNames(read));
    PressKey(VK_HOME, true);
    PressKey(VK_DELETE, true);
    const std::vector<std::wstring> edited(read.begin() + 1, read.end());
    ASSERT_TRUE(ShowsNames(edited));

    for (const UINT answer : {IDS_LISTE_ANSWER_CANCEL, IDS_LISTE_ANSWER_WITHOUT_ONE}) {
        SCOPED_TRACE(Utf8(Said(answer)));
        ASSERT_TRUE(BackInFront());
        PressAltKey('E');
        const HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
        ASSERT_NE(box, nullptr) << "the line the code page cannot write was not told: " << ListBytes();
        const std::wstring said = ChildTexts(box, L"Static");
        // One line, told in the singular.
        EXPECT_NE(said.find(Said(IDS_LISTE_UNWRITABLE_ONE)), std::wstring::npos) << Utf8(said);
        EXPECT_NE(said.find(L"1\u00a0: " + gone), std::wstring::npos)
            << "the line is not named: " << Utf8(said);
        EXPECT_EQ(said.find(there), std::wstring::npos)
            << "a line its short name writes is named: " << Utf8(said);
        EXPECT_EQ(ListBytes(), bytes) << "written before the answer";
        const HWND button = ButtonOf(box, Said(answer));
        ASSERT_NE(button, nullptr) << "no such answer";
        ASSERT_TRUE(ClickAt(CentreOf(button)));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        if (answer == IDS_LISTE_ANSWER_CANCEL) {
            EXPECT_EQ(MessageBox(500ms), nullptr) << "more than the answer's box";
            EXPECT_EQ(ListBytes(), bytes);
            EXPECT_TRUE(ShowsNames(edited)) << "the edits were lost";
        } else {
            EXPECT_TRUE(WaitUntil([&] {
                return ListBytes() ==
                       e2e::InCodePage(std::wstring(short_name) + L"\r\n" + folder_ / L"b.gif\r\n", CP_ACP);
            })) << "the list holds: "
                << ListBytes();
            // Written by its short name, the line still shows its long one.
            EXPECT_TRUE(ShowsNames({std::wstring(orvane::FileNameOf(there)), L"b.gif"}))
                << "not the list written";
        }
    }
}

// Rows dragged with the mouse go where the button is let go: before a row over its upper half, after it over
// its lower half.
TEST_F(OrvaneListe, RowsDraggedWithTheMouseGoWhereTheyAreLetGo) {
    const std::string c = e2e::InCodePage(folder_ / L"c.jpg", CP_ACP);
    const std::string d = e2e::InCodePage(folder_ / L"d.jpg", CP_ACP);
    WriteList(a_ + "\r\n" + b_ + "\r\n" + c + "\r\n" + d + "\r\n");
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"b.gif", L"c.jpg", L"d.jpg"}));
    struct Case {
        size_t from;
        size_t over;
        bool lower;
        std::vector<std::wstring> after;
    };
    for (const Case& drag : {Case{0, 3, false, {L"b.gif", L"c.jpg", L"a.jpg", L"d.jpg"}},
                             Case{3, 0, true, {L"b.gif", L"d.jpg", L"c.jpg", L"a.jpg"}},
                             Case{1, 3, true, {L"b.gif", L"c.jpg", L"a.jpg", L"d.jpg"}}}) {
        SCOPED_TRACE(testing::Message() << "row " << drag.from << " over row " << drag.over
                                        << (drag.lower ? " (lower half)" : " (upper half)"));
        ASSERT_TRUE(BringToFront(liste_));
        // The press selects the row it is on; a press soon after the last release would be a double-click.
        Sleep(GetDoubleClickTime() + 100);
        ASSERT_TRUE(PressOnRow(drag.from));
        const POINT over = InRow(drag.over, drag.lower);
        // Past the system's drag threshold in steps, as a hand moves.
        const POINT start = InRow(drag.from, true);
        for (int step = 1; step <= 8; ++step)
            ASSERT_TRUE(
                MoveTo({start.x + (over.x - start.x) * step / 8, start.y + (over.y - start.y) * step / 8}));
        ASSERT_TRUE(ReleaseAt(over));
        ASSERT_TRUE(ShowsNames(drag.after));
    }
    PressWith(VK_CONTROL, 'Z', false);
    ASSERT_TRUE(ShowsNames({L"b.gif", L"d.jpg", L"c.jpg", L"a.jpg"})) << "the last drag undone";
    PressAltKey('E');
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == b_ + "\r\n" + d + "\r\n" + c + "\r\n" + a_ + "\r\n"; }))
        << "the list holds: " << ListBytes();
}

// Files and a folder dragged from another process go in where they are let go, by the rules of a drop on the
// main window: the folder's images by name, a note left out and named in a box.
TEST_F(OrvaneListe, FilesDroppedFromAnotherProcessGoInWhereTheyAreLetGo) {
    const std::wstring images = folder_ / L"Vacances";
    ASSERT_TRUE(CreateDirectoryW(images.c_str(), nullptr));
    for (const wchar_t* name : {L"plage 2.gif", L"plage 1.gif"}) MakeFile(images + L"\\" + name);
    MakeFile(folder_ / L"c.jpg");
    WriteList(a_ + "\r\n" + b_ + "\r\n");
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"b.gif"}));
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    DragOutcome outcome;
    {
        DragStart start;
        outcome =
            DragFiles({folder_ / L"notes.txt", images, folder_ / L"c.jpg"}, start.Centre(), InRow(1, false));
    }
    OleUninitialize();
    EXPECT_EQ(outcome.result, DRAGDROP_S_DROP) << outcome.log;
    EXPECT_TRUE(outcome.copy_shown) << outcome.log;
    const HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
    ASSERT_NE(box, nullptr) << "the note left out is not told";
    EXPECT_NE(ChildTexts(box, L"Static").find(folder_ / L"notes.txt"), std::wstring::npos);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(ShowsNames({L"a.jpg", L"plage 1.gif", L"plage 2.gif", L"c.jpg", L"b.gif"}));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(liste_) == Said(IDS_LISTE_CAPTION_MANY, {L"5"}); }));
    EXPECT_EQ(ListBytes(), a_ + "\r\n" + b_ + "\r\n") << "written before \"Enregistrer\"";
}

// "Vérifier toute la liste" asks the file system about every line, rows never shown too, with a progress bar;
// Esc stops it, and the window stays.
TEST_F(OrvaneListe, CheckingTheWholeListReachesRowsNeverShownAndEscStopsIt) {
    const std::wstring missing_text = Said(orvane::LineStateTextId(orvane::LineState::kMissing));
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped by Esc" : "to the end");
        // Enough lines that the check lasts a moment.
        std::string bytes;
        const size_t lines = stop ? 150000 : 300;
        for (size_t i = 0; i < lines; ++i)
            bytes += e2e::InCodePage(folder_ / (L"gone " + std::to_wstring(i) + L".jpg"), CP_ACP) + "\r\n";
        WriteList(bytes);
        Open();
        if (HasFatalFailure()) return;
        EXPECT_EQ(ListViewTexts(view_, 3, lines - 1, 1), std::vector<std::wstring>{L""})
            << "checked before asked";
        const HWND progress = Control(liste_, IDC_LISTE_PROGRESS);
        // The caption says the check is going on, or, for a short list, the last row's state that it has
        // been. Alt+V that Wine lost under load is sent again: either sign comes long before the wait ends.
        const auto begun = [&] {
            return TextOf(liste_) == Said(IDS_LISTE_CHECKING) ||
                   (!stop &&
                    ListViewTexts(view_, 3, lines - 1, 1) == std::vector<std::wstring>{missing_text});
        };
        bool checking = false;
        for (int attempt = 0; attempt < 3 && !checking; ++attempt) {
            // An Alt whose letter was lost leaves the window in menu mode, where the next keys would go.
            for (int i = 0; i < 3 && e2e::InMenuMode(liste_); ++i) {
                PressKey(VK_ESCAPE);
                WaitUntil([&] { return !e2e::InMenuMode(liste_); }, 2s);
            }
            PressAltKey('V');
            checking = WaitUntil(begun, 3s);
        }
        ASSERT_TRUE(checking) << "no check under way: " << Utf8(TextOf(liste_)) << ", " << InputState(liste_);
        if (stop) {
            // The window reads Esc as the check goes.
            EXPECT_TRUE(IsWindowVisible(progress)) << "no progress bar";
            PressKey(VK_ESCAPE);
        }
        ASSERT_TRUE(WaitUntil([&] {
            return TextOf(liste_) == Said(IDS_LISTE_CAPTION_MANY, {std::to_wstring(lines)}) &&
                   (stop || ListViewTexts(view_, 3, lines - 1, 1) == std::vector<std::wstring>{missing_text});
        })) << "the check did not end";
        EXPECT_FALSE(IsWindowVisible(progress));
        EXPECT_TRUE(IsWindow(liste_)) << "Esc closed the window";
        EXPECT_EQ(ListViewTexts(view_, 3, lines - 1, 1),
                  std::vector<std::wstring>{stop ? L"" : missing_text});
        PressKey(VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(liste_); }));
        ASSERT_TRUE(BringToFront(window_));
    }
}

}  // namespace
}  // namespace orvane_e2e

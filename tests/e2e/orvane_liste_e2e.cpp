// The window "Liste du diaporama" driven by real keys and clicks: opened from the menu, its rows read from
// Orvane's own list-view, the lines moved, removed, undone and saved, and the prompt of a close with changes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/slideshow_list.hpp"
#include "list_test_files.hpp"
#include "orvane_app.hpp"
#include "orvane_open_dialog.hpp"

namespace orvane_e2e {
namespace {

constexpr wchar_t kListeClass[] = L"OrvaneListe";

void WriteList(const std::string& bytes) {
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, bytes)) << "the list file could not be written";
}

std::string ListBytes() {
    return orvane::test::ReadBytes(kListFile).value_or("<none>");
}

struct ButtonQuery {
    const std::wstring* text;
    HWND found;
};

BOOL CALLBACK MatchButton(HWND child, LPARAM param) {
    auto* query = reinterpret_cast<ButtonQuery*>(param);
    if (TextOf(child) != *query->text) return TRUE;
    query->found = child;
    return FALSE;
}

// The button of a box whose text is this one.
HWND ButtonOf(HWND box, const std::wstring& text) {
    ButtonQuery query{&text, nullptr};
    EnumChildWindows(box, MatchButton, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

class OrvaneListe : public Orvane {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(kListFile.c_str());
        for (const wchar_t* name : {L"a.jpg", L"b.gif", L"notes.txt"}) MakeFile(folder_ / name);
        a_ = e2e::InCodePage(folder_ / L"a.jpg", CP_ACP);
        b_ = e2e::InCodePage(folder_ / L"b.gif", CP_ACP);
        Orvane::SetUp();
    }
    void TearDown() override {
        Orvane::TearDown();
        DeleteFileW(kListFile.c_str());
    }

    // Opens the window from the menu by keys alone, and waits until it is in front with its rows.
    void Open() {
        Do(Move::Voir);
        if (HasFatalFailure()) return;
        liste_ = WaitForWindow(process_->id(), kListeClass);
        ASSERT_NE(liste_, nullptr) << "no list window: " << InputState(window_);
        view_ = Control(liste_, IDC_LISTE_VIEW);
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(WaitForActive(liste_)) << InputState(liste_);
        ASSERT_TRUE(WaitUntil([&] { return FocusOf(liste_) == view_; })) << "the rows have no focus";
    }
    std::vector<std::wstring> Column(int column) const { return ListViewTexts(view_, column); }
    // Waits for the names shown to be these, in order.
    testing::AssertionResult ShowsNames(const std::vector<std::wstring>& names) const {
        std::vector<std::wstring> seen;
        if (WaitUntil([&] { return (seen = Column(1)) == names; })) return testing::AssertionSuccess();
        std::string text;
        for (const std::wstring& name : seen) text += " [" + Utf8(name) + "]";
        return testing::AssertionFailure() << "the rows show" << text;
    }
    // One key stroke with a modifier held, sent to the window in front.
    void Chord(WORD modifier, WORD key, bool extended) {
        INPUT input[4]{};
        for (INPUT& one : input) one.type = INPUT_KEYBOARD;
        input[0].ki.wVk = modifier;
        input[1].ki.wVk = key;
        input[2].ki.wVk = key;
        input[2].ki.dwFlags = KEYEVENTF_KEYUP;
        input[3].ki.wVk = modifier;
        input[3].ki.dwFlags = KEYEVENTF_KEYUP;
        if (extended) {
            input[1].ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
            input[2].ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        }
        SendInput(4, input, sizeof(INPUT));
    }
    orvane::test::TempFolder folder_;
    std::string a_;
    std::string b_;
    HWND liste_ = nullptr;
    HWND view_ = nullptr;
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
    EXPECT_EQ(TextOf(liste_), Said(IDS_LISTE_CAPTION_MANY, {L"7"}));
    EXPECT_FALSE(IsWindowEnabled(window_)) << "the main window takes input while the list is open";
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"1", L"2", L"3", L"4", L"5", L"6", L"7"}));
    EXPECT_TRUE(ShowsNames({L"a.jpg", L"b.gif", L"gone.jpg", L"A.JPG", L"photo.jpg", L"", L"notes.txt"}));
    const std::wstring folder = folder_.path();
    std::wstring upper = folder;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    EXPECT_EQ(Column(2), (std::vector<std::wstring>{folder, folder, folder, upper, L"", L"", folder}));
    using orvane::LineState;
    using orvane::LineStateTextId;
    EXPECT_EQ(Column(3), (std::vector<std::wstring>{L"", L"", Said(LineStateTextId(LineState::kMissing)),
                                                    Said(LineStateTextId(LineState::kDuplicateOf), {L"1"}),
                                                    Said(LineStateTextId(LineState::kNotFullPath)),
                                                    Said(LineStateTextId(LineState::kEmpty)),
                                                    Said(LineStateTextId(LineState::kNotSlideshowType))}));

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
    Chord(VK_MENU, VK_DOWN, true);
    ASSERT_TRUE(ShowsNames({L"b.gif", L"a.jpg", L"\u00e9t\u00e9.jpg"})) << "after Alt+Down on the first row";
    Chord(VK_MENU, VK_DOWN, true);
    ASSERT_TRUE(ShowsNames({L"b.gif", L"\u00e9t\u00e9.jpg", L"a.jpg"})) << "the moved row kept no selection";
    Chord(VK_MENU, VK_UP, true);
    ASSERT_TRUE(ShowsNames({L"b.gif", L"a.jpg", L"\u00e9t\u00e9.jpg"})) << "after Alt+Up";
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(ShowsNames({L"b.gif", L"\u00e9t\u00e9.jpg"})) << "after Del";
    EXPECT_TRUE(WaitUntil([&] { return TextOf(liste_) == Said(IDS_LISTE_CAPTION_MANY, {L"2"}); }));
    Chord(VK_CONTROL, 'Z', false);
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
                          Case{IDS_LISTE_ANSWER_DISCARD, true, false}, Case{IDS_LISTE_ANSWER_SAVE, true, true}}) {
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
        EXPECT_NE(ButtonOf(box, Said(IDS_LISTE_ANSWER_SAVE)), nullptr);
        const HWND button = ButtonOf(box, Said(c.answer));
        ASSERT_NE(button, nullptr) << "no such button";
        ASSERT_TRUE(ClickAt(CentreOf(button)));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        EXPECT_EQ(WaitUntil([&] { return !IsWindow(liste_); }, c.closes ? kPatience : 500ms), c.closes);
        EXPECT_EQ(ListBytes(), c.saved ? b_ + "\r\n" : before);
        if (!c.closes) {
            // The edit is still there: undone, the list is as read and closes without a question.
            ASSERT_TRUE(BringToFront(liste_));
            Chord(VK_CONTROL, 'Z', false);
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
    Chord(VK_CONTROL, 'Z', false);
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"gone.jpg", L"b.gif"})) << "after Ctrl+Z";
    PressAltKey('E');
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == a_ + "\r\n" + missing + "\r\n" + b_ + "\r\n"; }))
        << "the list holds: " << ListBytes();
}

}  // namespace
}  // namespace orvane_e2e

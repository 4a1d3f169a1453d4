// The window "Liste du diaporama" and other lists than the player's: a row found by typing its name, every
// row selected by Ctrl+A, a copy of the rows saved under another name, another list read into the rows and
// saved as the list, and the window opened again at the size, place and view it had.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "orvane_open_dialog.hpp"
#include "win/base/unique_handle.hpp"

namespace orvane_e2e {
namespace {

class OrvaneListeSeveral : public OrvaneListeWindow {
protected:
    void Prepare() override {
        for (const wchar_t* name : kNames) MakeFile(folder_ / name);
        std::vector<std::wstring> names(std::begin(kNames), std::end(kNames));
        ListFiles(names);
    }
    std::string Line(const wchar_t* name) const { return e2e::InCodePage(folder_ / name, CP_ACP) + "\r\n"; }
    std::string Lines(std::initializer_list<const wchar_t*> names) const {
        std::string bytes;
        for (const wchar_t* name : names) bytes += Line(name);
        return bytes;
    }
    // A command of the window that shows a file dialog, by its access key; the name typed there and Enter.
    testing::AssertionResult PickThrough(UINT button, const std::wstring& name) {
        if (!BackInFront()) return testing::AssertionFailure() << "the window is not in front";
        PressButton(button);
        const HWND dialog = WaitForOpenDialog(process_->id(), liste_);
        if (dialog == nullptr) return testing::AssertionFailure() << "no dialog: " << InputState(liste_);
        return PickFile(dialog, name);
    }
    // Letters typed into the rows, one key each, as a user types a name.
    static void Type(const std::wstring& letters) {
        for (const wchar_t letter : letters) PressKey(LOBYTE(VkKeyScanW(letter)));
    }
    testing::AssertionResult FocusedIs(LRESULT row) const {
        LRESULT seen = -2;
        if (WaitUntil(
                [&] {
                    return (seen = Focused()) == row && SendMessageW(view_, LVM_GETSELECTEDCOUNT, 0, 0) == 1;
                },
                3s))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the focused row is " << seen << ", not " << row;
    }
    void CloseUnchanged() {
        PressKey(VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(liste_); })) << "the list window stayed open";
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }));
    }

    static constexpr const wchar_t* kNames[] = {L"alpha.jpg", L"Bravo.jpg", L"album.jpg", L"beta.jpg",
                                                L"Charlie.jpg"};
};

TEST_F(OrvaneListeSeveral, TypingANameSelectsTheNextRowItBeginsWrappingRoundAndCtrlASelectsAll) {
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ShowsNames({L"alpha.jpg", L"Bravo.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"}));
    // The search starts after the focused row, whatever the case of the names, by the "Nom" column (the
    // first column holds the numbers, which no letter begins).
    struct Step {
        const wchar_t* typed;
        LRESULT row;
    };
    const Step steps[] = {
        {L"b", 1},    // Bravo, after alpha
        {L"b", 3},    // beta, after Bravo
        {L"b", 1},    // round past the end, to Bravo again
        {L"ch", 4},   // Charlie, by two letters
        {L"alp", 0},  // round to the first row, past album that only begins "al"
        {L"al", 2},   // album, the next after alpha
    };
    // Longer than the view's wait between two letters of one name, under any system.
    const DWORD pause = 2000;
    for (const Step& step : steps) {
        SCOPED_TRACE(Utf8(step.typed));
        Sleep(pause);
        Type(step.typed);
        ASSERT_TRUE(FocusedIs(step.row)) << InputState(liste_);
    }
    // A name no row begins leaves the selection where it was.
    Sleep(pause);
    Type(L"zz");
    Sleep(500);
    EXPECT_TRUE(FocusedIs(2));

    // Ctrl+A, then Del: every row goes, in one step that Ctrl+Z takes back.
    PressWith(VK_CONTROL, 'A', false);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETSELECTEDCOUNT, 0, 0) == 5; }))
        << "Ctrl+A selected " << SendMessageW(view_, LVM_GETSELECTEDCOUNT, 0, 0);
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(ShowsNames({}));
    PressWith(VK_CONTROL, 'Z', false);
    ASSERT_TRUE(ShowsNames({L"alpha.jpg", L"Bravo.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"}));
    PressAltKey('E');
    EXPECT_TRUE(WaitUntil([&] {
        return ListBytes() == Lines({L"alpha.jpg", L"Bravo.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"});
    }));

    // The same in the thumbnails, which are the same rows.
    PressAltKey('G');
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) == LV_VIEW_ICON; }));
    Sleep(pause);
    // Every row is still selected from the undo: Home only moves the focus to the first.
    PressKey(VK_HOME, true);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == 0; }));
    Sleep(pause);
    Type(L"c");
    EXPECT_TRUE(FocusedIs(4));
    PressWith(VK_CONTROL, 'A', false);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETSELECTEDCOUNT, 0, 0) == 5; }));
    PressAltKey('G');
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) == LV_VIEW_DETAILS; }));
}

TEST_F(OrvaneListeSeveral, ACopyIsSavedUnderAnotherNameAndTheListsOwnNameIsRefused) {
    const std::string before = ListBytes();
    Open();
    if (HasFatalFailure()) return;
    PressWith(VK_MENU, VK_DOWN, true);
    ASSERT_TRUE(ShowsNames({L"Bravo.jpg", L"alpha.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"}));

    // Named without its type: the dialog gives it ".ima".
    const std::wstring copy = folder_ / L"voyage";
    ASSERT_TRUE(PickThrough(IDS_LISTE_SAVE_COPY, copy));
    const std::string rows = Lines({L"Bravo.jpg", L"alpha.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"});
    EXPECT_TRUE(WaitUntil([&] { return orvane::test::ReadBytes(copy + L".ima") == rows; }))
        << orvane::test::ReadBytes(copy + L".ima").value_or("<none>");
    EXPECT_EQ(ListBytes(), before) << "the copy wrote the list";
    // Nothing was left beside the copy.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder_ / L"voyage*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    int count = 0;
    do ++count;
    while (FindNextFileW(search, &found));
    FindClose(search);
    EXPECT_EQ(count, 1);

    // Over a copy there already: the dialog asks, and the new rows replace it whole.
    PressWith(VK_MENU, VK_UP, true);
    ASSERT_TRUE(ShowsNames({L"alpha.jpg", L"Bravo.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"}));
    const auto pick_over = [&](const std::wstring& name) -> testing::AssertionResult {
        if (!BackInFront()) return testing::AssertionFailure() << "not in front";
        PressButton(IDS_LISTE_SAVE_COPY);
        const HWND dialog = WaitForOpenDialog(process_->id(), liste_);
        if (dialog == nullptr) return testing::AssertionFailure() << "no dialog";
        if (auto typed = TypeFileName(dialog, name); !typed) return typed;
        PressKey(VK_RETURN);
        const HWND asked = WaitForBoxOwnedBy(process_->id(), dialog);
        if (asked == nullptr) return testing::AssertionFailure() << "the dialog did not ask to replace it";
        const HWND yes = Control(asked, IDYES);
        if (yes == nullptr || !ClickAt(CentreOf(yes))) return testing::AssertionFailure() << "no yes";
        if (!WaitUntil([&] { return !IsWindow(dialog); })) return testing::AssertionFailure() << "still open";
        return testing::AssertionSuccess();
    };
    ASSERT_TRUE(pick_over(copy + L".ima"));
    EXPECT_TRUE(WaitUntil([&] {
        return orvane::test::ReadBytes(copy + L".ima") ==
               Lines({L"alpha.jpg", L"Bravo.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"});
    }));

    // The list's own name, spelt otherwise: refused, with a box that names "Enregistrer"; nothing written.
    PressWith(VK_MENU, VK_DOWN, true);
    ASSERT_TRUE(ShowsNames({L"Bravo.jpg", L"alpha.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"}));
    ASSERT_TRUE(pick_over(L"C:\\WINDOWS\\Temp\\..\\TEMP\\DIAPORAMA.IMA"));
    const HWND refused = WaitForBoxOwnedBy(process_->id(), liste_);
    ASSERT_NE(refused, nullptr) << "no box said the name was refused";
    const std::wstring said = ChildTexts(refused, L"Static");
    EXPECT_NE(said.find(L"\u00a0Enregistrer\u00a0"), std::wstring::npos) << Utf8(said);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(refused); }));
    EXPECT_EQ(ListBytes(), before);

    // The rows themselves are still to be saved: closing asks, and "Enregistrer" then writes them.
    ASSERT_TRUE(BackInFront());
    PressAltKey('E');
    EXPECT_TRUE(WaitUntil([&] {
        return ListBytes() == Lines({L"Bravo.jpg", L"alpha.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"});
    }));
    CloseUnchanged();
}

TEST_F(OrvaneListeSeveral, AnotherListReadInOneUndoThenSavedAsTheList) {
    const std::string before = ListBytes();
    for (const wchar_t* name : {L"\u00e9t\u00e9.jpg", L"hiver.jpg"}) MakeFile(folder_ / name);
    const std::wstring ansi = folder_ / L"autre.ima";
    // A bare LF and a last line without its end: read by the list's rules.
    ASSERT_TRUE(orvane::test::WriteBytes(ansi, e2e::InCodePage(folder_ / L"\u00e9t\u00e9.jpg", CP_ACP) +
                                                   "\n" + e2e::InCodePage(folder_ / L"hiver.jpg", CP_ACP)));
    // UTF-16 LE with its mark, as Notepad saves it.
    const std::wstring unicode = folder_ / L"unicode.txt";
    std::wstring text = (folder_ / L"hiver.jpg") + L"\r\n" + (folder_ / L"\u00e9t\u00e9.jpg") + L"\r\n";
    std::string utf16 = "\xff\xfe";
    for (const wchar_t c : text) utf16 += {static_cast<char>(c & 0xff), static_cast<char>(c >> 8)};
    ASSERT_TRUE(orvane::test::WriteBytes(unicode, utf16));

    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PickThrough(IDS_LISTE_OPEN_OTHER, ansi));
    ASSERT_TRUE(ShowsNames({L"\u00e9t\u00e9.jpg", L"hiver.jpg"}));
    EXPECT_EQ(ListBytes(), before) << "reading another list wrote the list";
    // One Ctrl+Z gives the rows back.
    ASSERT_TRUE(BackInFront());
    PressWith(VK_CONTROL, 'Z', false);
    ASSERT_TRUE(ShowsNames({L"alpha.jpg", L"Bravo.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"}));
    EXPECT_FALSE(IsWindowEnabled(Control(liste_, IDC_LISTE_UNDO))) << "more than one undo";

    // A list another program holds closed: a box says it could not be read, and the rows stay as they were.
    {
        const std::wstring held = folder_ / L"tenue.ima";
        ASSERT_TRUE(orvane::test::WriteBytes(held, Line(L"hiver.jpg")));
        orvane::UniqueHandle holder(CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder);
        ASSERT_TRUE(PickThrough(IDS_LISTE_OPEN_OTHER, held));
        const HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
        ASSERT_NE(box, nullptr) << "no box said the list could not be read";
        const std::wstring said = ChildTexts(box, L"Static");
        EXPECT_NE(said.find(Said(IDS_LISTE_OTHER_READ_FAILED)), std::wstring::npos) << Utf8(said);
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        ASSERT_TRUE(ShowsNames({L"alpha.jpg", L"Bravo.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"}));
        EXPECT_FALSE(IsWindowEnabled(Control(liste_, IDC_LISTE_UNDO)));
    }

    // A Unicode file of paths: read as the list reads one, then written as ANSI by "Enregistrer".
    ASSERT_TRUE(PickThrough(IDS_LISTE_OPEN_OTHER, unicode));
    ASSERT_TRUE(ShowsNames({L"hiver.jpg", L"\u00e9t\u00e9.jpg"}));
    ASSERT_TRUE(BackInFront());
    PressAltKey('E');
    const std::string saved = Lines({L"hiver.jpg", L"\u00e9t\u00e9.jpg"});
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == saved; })) << ListBytes();
    EXPECT_EQ(orvane::test::ReadBytes(unicode), utf16) << "the other list was written";
    CloseUnchanged();
}

TEST_F(OrvaneListeSeveral, TheWindowOpensAgainAtItsSizePlaceAndView) {
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SetWindowPos(liste_, nullptr, 37, 41, 910, 640, SWP_NOZORDER));
    PressAltKey('G');
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) == LV_VIEW_ICON; }));
    RECT kept{};
    GetWindowRect(liste_, &kept);
    CloseUnchanged();
    if (HasFatalFailure()) return;

    OpenByMenu();
    if (HasFatalFailure()) return;
    RECT now{};
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(liste_) && GetWindowRect(liste_, &now); }));
    EXPECT_TRUE(EqualRect(&now, &kept))
        << now.left << "," << now.top << " " << now.right - now.left << "x" << now.bottom - now.top;
    EXPECT_EQ(SendMessageW(view_, LVM_GETVIEW, 0, 0), LV_VIEW_ICON);
    EXPECT_EQ(SendMessageW(Control(liste_, IDC_LISTE_THUMBNAILS), BM_GETCHECK, 0, 0), BST_CHECKED);

    // Left where no screen is now: it opens on the screen again, at its size, with its rows.
    ASSERT_TRUE(BackInFront());
    PressAltKey('G');
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) == LV_VIEW_DETAILS; }));
    ASSERT_TRUE(SetWindowPos(liste_, nullptr, -5000, -5000, 800, 640, SWP_NOZORDER));
    ASSERT_TRUE(BringToFront(liste_));
    CloseUnchanged();
    if (HasFatalFailure()) return;
    Open();
    if (HasFatalFailure()) return;
    GetWindowRect(liste_, &now);
    EXPECT_EQ(now.right - now.left, 800);
    EXPECT_EQ(now.bottom - now.top, 640);
    EXPECT_NE(MonitorFromRect(&now, MONITOR_DEFAULTTONULL), nullptr)
        << now.left << "," << now.top << ": off every screen";
    EXPECT_EQ(SendMessageW(view_, LVM_GETVIEW, 0, 0), LV_VIEW_DETAILS);
    ASSERT_TRUE(ShowsNames({L"alpha.jpg", L"Bravo.jpg", L"album.jpg", L"beta.jpg", L"Charlie.jpg"}));

    // Closed maximised: it opens maximised, and restored it takes the size it had before.
    GetWindowRect(liste_, &kept);
    PostMessageW(liste_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(liste_) != FALSE; }));
    ASSERT_TRUE(BackInFront());
    CloseUnchanged();
    if (HasFatalFailure()) return;
    OpenByMenu();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(liste_) && IsZoomed(liste_); })) << "not maximised";
    PostMessageW(liste_, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(liste_) == FALSE; }));
    EXPECT_TRUE(WaitUntil([&] { return GetWindowRect(liste_, &now) && EqualRect(&now, &kept); }))
        << now.left << "," << now.top << " " << now.right - now.left << "x" << now.bottom - now.top;
}

// Lines the code page cannot hold: the copy asks what the save asks, and writes nothing unless told to go
// without them.
TEST_F(OrvaneListeSeveral, ACopyAsksOfLinesTheCodePageCannotHoldAsTheSaveDoes) {
    // A Greek name of a file that is not there: no short name writes it.
    const std::wstring gone = folder_ / L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg";
    const std::wstring text = gone + L"\r\n" + (folder_ / L"alpha.jpg") + L"\r\n";
    std::string bytes = "\xff\xfe";
    for (const wchar_t unit : text) bytes += {static_cast<char>(unit & 0xff), static_cast<char>(unit >> 8)};
    WriteList(bytes);
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ShowsNames({std::wstring(orvane::FileNameOf(gone)), L"alpha.jpg"}));
    struct Case {
        const wchar_t* name;
        bool without;  // the answer "Enregistrer sans cette ligne", else Enter, which cancels
    };
    for (const Case c : {Case{L"annulee.ima", false}, Case{L"sans.ima", true}}) {
        SCOPED_TRACE(Utf8(c.name));
        ASSERT_TRUE(PickThrough(IDS_LISTE_SAVE_COPY, folder_ / c.name));
        const HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
        ASSERT_NE(box, nullptr) << "no question";
        Sleep(300);
        if (c.without)
            PressAltKey(AccessKeyOf(IDS_LISTE_ANSWER_WITHOUT_ONE));
        else
            PressKey(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the question stayed";
        if (c.without) {
            EXPECT_TRUE(WaitUntil([&] {
                return orvane::test::ReadBytes(folder_ / c.name) == Line(L"alpha.jpg");
            })) << orvane::test::ReadBytes(folder_ / c.name).value_or("<none>");
        } else {
            Sleep(500);
            EXPECT_FALSE(orvane::test::Exists(folder_ / c.name)) << "a copy was written";
        }
        EXPECT_EQ(ListBytes(), bytes);
    }
}

}  // namespace
}  // namespace orvane_e2e

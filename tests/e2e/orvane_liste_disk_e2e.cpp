// What the window "Liste du diaporama" shows follows the disk while it is open: files made and deleted
// meanwhile, paths handed over by a second Orvane, and a close that comes while "Vérifier toute la liste"
// walks the list. Driven by real keys and clicks, the rows read from Orvane's own list-view.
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

namespace orvane_e2e {
namespace {

using orvane::LineState;
using orvane::LineStateTextId;

constexpr int kStateColumn = 3;

std::wstring StateSaid(LineState state) {
    return Said(LineStateTextId(state));
}

class OrvaneListeDisk : public OrvaneListeWindow {
protected:
    void TearDown() override {
        if (liste_ != nullptr && IsWindow(liste_)) {
            PostMessageW(liste_, WM_CLOSE, 0, 0);
            if (HWND box = WaitForBoxOwnedBy(process_->id(), liste_, 2s))
                if (HWND discard = ButtonOf(box, IDS_LISTE_ANSWER_DISCARD)) ClickAt(CentreOf(discard));
            WaitUntil([&] { return !IsWindow(liste_); });
        }
        if (second_ && second_->Running()) second_->WaitExit();
        OrvaneListeWindow::TearDown();
    }

    std::string Line(const std::wstring& name) const {
        return e2e::InCodePage(folder_ / name, CP_ACP) + "\r\n";
    }
    // Waits for the rows to show these names and states, in order.
    testing::AssertionResult Shows(const std::vector<std::pair<std::wstring, std::wstring>>& rows) const {
        std::vector<std::wstring> names;
        std::vector<std::wstring> states;
        for (const auto& [name, state] : rows) {
            names.push_back(name);
            states.push_back(state);
        }
        std::vector<std::wstring> seen_names;
        std::vector<std::wstring> seen_states;
        if (WaitUntil([&] {
                seen_names = ListViewTexts(view_, 1);
                seen_states = ListViewTexts(view_, kStateColumn);
                return seen_names == names && seen_states == states;
            }))
            return testing::AssertionSuccess();
        std::string text;
        for (size_t i = 0; i < seen_names.size(); ++i)
            text += " [" + Utf8(seen_names[i]) + ": " + Utf8(i < seen_states.size() ? seen_states[i] : L"?") +
                    "]";
        return testing::AssertionFailure() << "the rows show" << text;
    }
    bool Checking() const {
        return IsWindowVisible(Control(liste_, IDC_LISTE_PROGRESS)) != FALSE ||
               TextOf(liste_) == Said(IDS_LISTE_CHECKING);
    }
    // "Vérifier toute la liste" by its key, until it is seen under way (Wine can lose a key under load).
    testing::AssertionResult StartCheck() const {
        for (int attempt = 0; attempt < 3; ++attempt) {
            PressButton(IDS_LISTE_CHECK);
            if (WaitUntil([&] { return Checking(); }, 3s)) return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "no check under way: " << InputState(liste_);
    }
    // A second Orvane started with paths, as "Envoyer vers" starts it: it hands them over and ends.
    testing::AssertionResult HandOver(const std::vector<std::wstring>& names) {
        std::wstring line = L"Orvane.exe";
        for (const std::wstring& name : names) line += L" \"" + (folder_ / name) + L"\"";
        second_.emplace(Process::Start(WinPath(ORVANE_EXE), line));
        const DWORD code = second_->WaitExit();
        if (code != 0) return testing::AssertionFailure() << "the second Orvane ended with " << code;
        if (FindWindowOf(second_->id(), kClass) != nullptr)
            return testing::AssertionFailure() << "the second Orvane opened a window of its own";
        return testing::AssertionSuccess();
    }

    std::optional<Process> second_;
};

// A file made and one deleted while the window is open change their rows' states on screen; "Vérifier" asks
// every line afresh, rows asked before and scrolled away too; "Retirer les introuvables" asks the disk as it
// is: the files made stay, those deleted go.
TEST_F(OrvaneListeDisk, StatesFollowFilesMadeAndDeletedAndRemovalAsksTheDisk) {
    constexpr size_t kFillers = 60;  // more than the window shows: the last rows are off screen at the top
    MakeFile(folder_ / L"effacée.jpg");
    MakeFile(folder_ / L"effacée tard.jpg");
    std::string read = Line(L"faite.jpg") + Line(L"effacée.jpg");
    for (size_t i = 0; i < kFillers; ++i) {
        const std::wstring name = L"f" + std::to_wstring(i) + L".jpg";
        MakeFile(folder_ / name);
        read += Line(name);
    }
    read += Line(L"faite tard.jpg") + Line(L"effacée tard.jpg");
    const size_t lines = kFillers + 4;
    WriteList(read);
    Open();
    if (HasFatalFailure()) return;
    // Empty files: no picture in them, as their rows say once the worker has looked.
    const std::wstring unreadable = Said(IDS_PICTURE_UNREADABLE);
    const std::wstring missing = StateSaid(LineState::kMissing);
    const auto states = [&](size_t first) { return ListViewTexts(view_, kStateColumn, first, 2); };
    using Pair = std::vector<std::wstring>;
    ASSERT_TRUE(WaitUntil([&] { return states(0) == Pair{missing, unreadable}; }));
    // The last rows drawn once, then scrolled away.
    PressKey(VK_END, true);
    ASSERT_TRUE(WaitUntil([&] {
        return states(lines - 2) == Pair{missing, unreadable};
    })) << "the last rows drawn show no state";
    PressKey(VK_HOME, true);
    ASSERT_TRUE(
        WaitUntil([&] { return Selected() == 0 && SendMessageW(view_, LVM_GETTOPINDEX, 0, 0) == 0; }));

    for (const wchar_t* name : {L"faite.jpg", L"faite tard.jpg"}) MakeFile(folder_ / name);
    for (const wchar_t* name : {L"effacée.jpg", L"effacée tard.jpg"})
        ASSERT_TRUE(DeleteFileW((folder_ / name).c_str()));
    ASSERT_TRUE(WaitUntil([&] {
        return states(0) == Pair{unreadable, missing};
    })) << "the rows shown kept the states first found";
    EXPECT_EQ(states(lines - 2), (Pair{missing, unreadable})) << "rows off screen were asked about";

    // Alt+V that Wine lost under load is sent again: a check twice changes nothing.
    bool checked = false;
    for (int attempt = 0; attempt < 3 && !checked; ++attempt) {
        PressButton(IDS_LISTE_CHECK);
        checked = WaitUntil([&] { return states(lines - 2) == Pair{L"", missing}; }, 3s);
    }
    ASSERT_TRUE(checked) << "\"Vérifier\" kept what the rows said before";
    // The same for Alt+I: a second removal finds nothing more to remove.
    bool removed = false;
    for (int attempt = 0; attempt < 3 && !removed; ++attempt) {
        PressButton(IDS_LISTE_MISSING);
        removed = WaitUntil(
            [&] { return SendMessageW(view_, LVM_GETITEMCOUNT, 0, 0) == static_cast<LRESULT>(lines - 2); },
            3s);
    }
    ASSERT_TRUE(removed) << "\"Retirer les introuvables\" did not remove the two deleted: "
                         << InputState(liste_);
    const std::vector<std::wstring> names = ListViewTexts(view_, 1);
    EXPECT_EQ(names.front(), L"faite.jpg");
    EXPECT_EQ(names.back(), L"faite tard.jpg");
    EXPECT_EQ(ListBytes(), read) << "written before \"Enregistrer\"";
}

// Paths handed over while the window is open are in the file at once, even under a question of the window;
// they come in at the end of the rows, "ajoutée" until the next save, rows like any other, which Ctrl+Z does
// not take out; the save writes each once where its row is, and "Ne pas enregistrer" leaves them in the file.
TEST_F(OrvaneListeDisk, PathsHandedOverWhileTheWindowIsOpenAreWrittenAtOnceAndShown) {
    for (const wchar_t* name : {L"a.jpg", L"b.gif", L"c.jpg", L"d.gif"}) MakeFile(folder_ / name);
    const std::string a = Line(L"a.jpg");
    const std::string b = Line(L"b.gif");
    const std::string c = Line(L"c.jpg");
    const std::string d = Line(L"d.gif");
    WriteList(a + b);
    Open();
    if (HasFatalFailure()) return;
    const std::wstring unreadable = Said(IDS_PICTURE_UNREADABLE);
    const std::wstring added = StateSaid(LineState::kHandedOver);
    ASSERT_TRUE(Shows({{L"a.jpg", unreadable}, {L"b.gif", unreadable}}));
    PressWith(VK_MENU, VK_DOWN, true);
    ASSERT_TRUE(Shows({{L"b.gif", unreadable}, {L"a.jpg", unreadable}}));

    ASSERT_TRUE(HandOver({L"c.jpg"}));
    EXPECT_EQ(ListBytes(), a + b + c) << "not written at once";
    ASSERT_TRUE(Shows({{L"b.gif", unreadable}, {L"a.jpg", unreadable}, {L"c.jpg", added}}));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(liste_) == Said(IDS_LISTE_CAPTION_MANY, {L"3"}); }));

    ASSERT_TRUE(BackInFront());
    PressButton(IDS_LISTE_SAVE);
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == b + a + c; })) << "the list holds: " << ListBytes();
    ASSERT_TRUE(Shows({{L"b.gif", unreadable}, {L"a.jpg", unreadable}, {L"c.jpg", unreadable}}))
        << "still said added after the save";

    // Under the question of a close with changes: written at once, shown once the question is answered.
    ASSERT_TRUE(BackInFront());
    PressKey(VK_HOME, true);
    ASSERT_TRUE(WaitUntil([&] { return Selected() == 0; }));
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(Shows({{L"a.jpg", unreadable}, {L"c.jpg", unreadable}}));
    PressKey(VK_ESCAPE);
    HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
    ASSERT_NE(box, nullptr) << "no question on closing with a change";
    ASSERT_TRUE(HandOver({L"d.gif"}));
    EXPECT_EQ(ListBytes(), b + a + c + d) << "not written at once under the question";
    ASSERT_TRUE(IsWindow(box));
    HWND cancel = ButtonOf(box, IDS_LISTE_ANSWER_CANCEL);
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(ClickAt(CentreOf(cancel)));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    ASSERT_TRUE(Shows({{L"a.jpg", unreadable}, {L"c.jpg", unreadable}, {L"d.gif", added}}));

    // Ctrl+Z takes back the removal, not the hand-over.
    ASSERT_TRUE(BackInFront());
    PressWith(VK_CONTROL, 'Z', false);
    ASSERT_TRUE(
        Shows({{L"b.gif", unreadable}, {L"a.jpg", unreadable}, {L"c.jpg", unreadable}, {L"d.gif", added}}));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(liste_, IDC_LISTE_UNDO)) == FALSE; }));

    // Removed, and the change not saved: the line handed over stays in the file.
    ASSERT_TRUE(BackInFront());
    PressKey(VK_END, true);
    ASSERT_TRUE(WaitUntil([&] { return Selected() == 3; }));
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(Shows({{L"b.gif", unreadable}, {L"a.jpg", unreadable}, {L"c.jpg", unreadable}}));
    PressKey(VK_ESCAPE);
    box = WaitForBoxOwnedBy(process_->id(), liste_);
    ASSERT_NE(box, nullptr) << "no question on closing with a change";
    HWND discard = ButtonOf(box, IDS_LISTE_ANSWER_DISCARD);
    ASSERT_NE(discard, nullptr);
    ASSERT_TRUE(ClickAt(CentreOf(discard)));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(liste_); }));
    EXPECT_EQ(ListBytes(), b + a + c + d);
}

// Saved from the question of a close before the window could show them, the lines handed over under it are
// written once, at the end, as any line another writer appended meanwhile.
TEST_F(OrvaneListeDisk, PathsHandedOverUnderTheCloseQuestionAreSavedOnceAtTheEnd) {
    for (const wchar_t* name : {L"a.jpg", L"b.gif", L"c.jpg"}) MakeFile(folder_ / name);
    const std::string a = Line(L"a.jpg");
    const std::string b = Line(L"b.gif");
    const std::string c = Line(L"c.jpg");
    WriteList(a + b);
    Open();
    if (HasFatalFailure()) return;
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(WaitUntil([&] { return ListViewTexts(view_, 1) == std::vector<std::wstring>{L"b.gif"}; }));
    PressKey(VK_ESCAPE);
    const HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
    ASSERT_NE(box, nullptr) << "no question on closing with a change";
    ASSERT_TRUE(HandOver({L"c.jpg"}));
    EXPECT_EQ(ListBytes(), a + b + c) << "not written at once under the question";
    const HWND save = ButtonOf(box, IDS_LISTE_SAVE);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(ClickAt(CentreOf(save)));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    // The save says that it kept a line another writer appended.
    if (HWND told = WaitForBoxOwnedBy(process_->id(), liste_, 5s)) PostMessageW(told, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(liste_); })) << InputState(liste_);
    EXPECT_EQ(ListBytes(), b + c);
}

// A path handed over while the question about a list changed on disk is open: written to the file at once,
// and still there once "Écraser" has written the window's rows over the other program's list.
TEST_F(OrvaneListeDisk, PathsHandedOverUnderTheChangedOnDiskQuestionOutliveTheOverwrite) {
    for (const wchar_t* name : {L"a.jpg", L"b.gif", L"c.jpg", L"d.png"}) MakeFile(folder_ / name);
    const std::string a = Line(L"a.jpg");
    const std::string b = Line(L"b.gif");
    const std::string c = Line(L"c.jpg");
    const std::string d = Line(L"d.png");
    WriteList(a + b);
    Open();
    if (HasFatalFailure()) return;
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(WaitUntil([&] { return ListViewTexts(view_, 1) == std::vector<std::wstring>{L"b.gif"}; }));
    // Another program writes a list of its own meanwhile.
    WriteList(d);
    PressButton(IDS_LISTE_SAVE);
    const HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
    ASSERT_NE(box, nullptr) << "no question about the list changed on disk";
    ASSERT_TRUE(HandOver({L"c.jpg"}));
    EXPECT_EQ(ListBytes(), d + c) << "not written at once under the question";
    const HWND overwrite = ButtonOf(box, IDS_LISTE_ANSWER_OVERWRITE);
    ASSERT_NE(overwrite, nullptr);
    ASSERT_TRUE(ClickAt(CentreOf(overwrite)));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == b + c; })) << "the list holds " << ListBytes();
    EXPECT_EQ(ListViewTexts(view_, 1), (std::vector<std::wstring>{L"b.gif", L"c.jpg"}));
}

// A close that comes while "Vérifier toute la liste" walks a long list, by the caption's close box or Alt+F4:
// the check stops first, and only then does the window ask about the changes; "Annuler" keeps it open.
TEST_F(OrvaneListeDisk, ACloseDuringTheCheckStopsItThenAsks) {
    constexpr size_t kLines = 20000;
    std::string read;
    for (size_t i = 0; i < kLines; ++i) read += Line(L"absente " + std::to_wstring(i) + L".jpg");
    WriteList(read);
    Open();
    if (HasFatalFailure()) return;
    // A change, so that a close asks.
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(WaitUntil(
        [&] { return TextOf(liste_) == Said(IDS_LISTE_CAPTION_MANY, {std::to_wstring(kLines - 1)}); }));
    const std::optional<POINT> close_box = CloseButtonOf(liste_);
    ASSERT_TRUE(close_box) << "no close box found";
    for (const bool by_mouse : {true, false}) {
        SCOPED_TRACE(by_mouse ? "the close box" : "Alt+F4");
        ASSERT_TRUE(BackInFront());
        ASSERT_TRUE(StartCheck());
        if (by_mouse) {
            ASSERT_TRUE(ClickAt(*close_box));
        } else {
            PressWith(VK_MENU, VK_F4);
        }
        const HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
        ASSERT_NE(box, nullptr) << "no question after the close";
        EXPECT_FALSE(Checking()) << "asked while the check walked the list";
        // The check stopped rather than ran to the end: the last line was never asked about.
        EXPECT_EQ(ListViewTexts(view_, kStateColumn, kLines - 2, 1), std::vector<std::wstring>{L""});
        HWND cancel = ButtonOf(box, IDS_LISTE_ANSWER_CANCEL);
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(ClickAt(CentreOf(cancel)));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        EXPECT_FALSE(WaitUntil([&] { return !IsWindow(liste_); }, 500ms)) << "\"Annuler\" closed the window";
        EXPECT_EQ(SendMessageW(view_, LVM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(kLines - 1));
    }
    EXPECT_EQ(ListBytes(), read) << "written before \"Enregistrer\"";
}

}  // namespace
}  // namespace orvane_e2e

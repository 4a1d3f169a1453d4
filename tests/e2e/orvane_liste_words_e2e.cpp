// What the window "Liste du diaporama" tells, read from another process: its caption's count of images and
// other lines, and what each removal, the check and a save found, said in its note with no box to close.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cwctype>
#include <string>
#include <vector>

#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "orvane_open_dialog.hpp"

namespace orvane_e2e {
namespace {

class OrvaneListeWords : public OrvaneListeWindow {
protected:
    void Prepare() override {
        MakeFile(folder_ / L"a.jpg");
        MakeFile(folder_ / L"notes.txt");
        a_ = e2e::InCodePage(folder_ / L"a.jpg", CP_ACP);
    }

    void Open() {
        OpenByMenu();
        if (HasFatalFailure()) return;
        note_ = Control(liste_, IDC_LISTE_NOTE);
        ASSERT_NE(note_, nullptr);
        ASSERT_TRUE(BringToFront(liste_)) << InputState(liste_);
    }
    // Clicks the window's button, as a user does, and waits for the note to say `said` and the caption
    // `caption`.
    testing::AssertionResult Click(int id, const std::wstring& said, const std::wstring& caption) const {
        const HWND button = Control(liste_, id);
        if (button == nullptr) return testing::AssertionFailure() << "no button " << id;
        if (!BringToFront(liste_)) return testing::AssertionFailure() << InputState(liste_);
        if (!ClickAt(CentreOf(button)))
            return testing::AssertionFailure() << "the click did not reach " << id;
        std::wstring note;
        std::wstring title;
        if (WaitUntil([&] {
                note = TextOf(note_);
                title = TextOf(liste_);
                return note.find(said) != std::wstring::npos && title == caption;
            }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "after " << Utf8(TextOf(button)) << " the note says ["
                                           << Utf8(note) << "], the caption [" << Utf8(title) << "]";
    }

    std::string a_;
    HWND note_ = nullptr;
};

TEST_F(OrvaneListeWords, TheCaptionCountsImagesAndOtherLinesAndEachCommandSaysWhatItFound) {
    const std::string gone = e2e::InCodePage(folder_ / L"gone.jpg", CP_ACP);
    const std::string notes = e2e::InCodePage(folder_ / L"notes.txt", CP_ACP);
    // Images: a.jpg, its copy, gone.jpg. Other lines: three relative copies, an empty line, the notes.
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, a_ +
                                                        "\r\nvacances\\photo.jpg\r\nvacances\\photo.jpg\r\n"
                                                        "vacances\\photo.jpg\r\n\r\n" +
                                                        notes + "\r\n" + a_ + "\r\n" + gone + "\r\n"));
    Open();
    if (HasFatalFailure()) return;
    const auto caption = [](int images, int others) {
        const UINT id = images == 0   ? IDS_LISTE_CAPTION_NONE
                        : images == 1 ? IDS_LISTE_CAPTION_ONE
                                      : IDS_LISTE_CAPTION_MANY;
        std::wstring text = Said(id, {std::to_wstring(images)});
        if (others == 1) return Said(IDS_LISTE_CAPTION_OTHER_ONE, {text});
        if (others > 1) return Said(IDS_LISTE_CAPTION_OTHERS, {text, std::to_wstring(others)});
        return text;
    };
    EXPECT_EQ(TextOf(liste_), L"Liste du diaporama \u2014 3 images, 5 autres lignes");
    EXPECT_EQ(caption(3, 5), L"Liste du diaporama \u2014 3 images, 5 autres lignes");
    EXPECT_EQ(caption(1, 1), L"Liste du diaporama \u2014 1 image, 1 autre ligne");

    // The relative copies are duplicates too, though their rows say they are not full paths.
    ASSERT_TRUE(Click(IDC_LISTE_DUPLICATES, Said(IDS_LISTE_DUPLICATES_MANY, {L"3"}), caption(2, 3)));
    EXPECT_EQ(ListViewTexts(view_, 1).size(), 5u);
    ASSERT_TRUE(Click(IDC_LISTE_CHECK,
                      Said(IDS_LISTE_CHECKED_ONE, {Said(IDS_LISTE_LINES_MANY, {L"5"}), L"1"}),
                      caption(2, 3)));
    ASSERT_TRUE(Click(IDC_LISTE_MISSING, Said(IDS_LISTE_REMOVED_SOME, {Said(IDS_LISTE_LINES_ONE, {L"1"})}),
                      caption(1, 3)));
    ASSERT_TRUE(Click(IDC_LISTE_NOT_SHOWN, Said(IDS_LISTE_REMOVED_SOME, {Said(IDS_LISTE_LINES_MANY, {L"3"})}),
                      caption(1, 0)));
    ASSERT_TRUE(Click(IDC_LISTE_BOTH, Said(IDS_LISTE_REMOVED_NONE), caption(1, 0)));
    EXPECT_EQ(WaitForBoxOwnedBy(process_->id(), liste_, 500ms), nullptr) << "a command asked a box";

    ASSERT_TRUE(Click(IDC_LISTE_SAVE, Said(IDS_LISTE_SAVED_LINES, {Said(IDS_LISTE_LINES_ONE, {L"1"})}),
                      caption(1, 0)));
    EXPECT_EQ(ListBytes(), a_ + "\r\n");
    EXPECT_EQ(WaitForBoxOwnedBy(process_->id(), liste_, 500ms), nullptr) << "the save showed a box";

    // "Retirer" (Suppr) says it too.
    const RECT row = ListViewRow(view_, 0);
    ASSERT_TRUE(ClickAt(POINT{row.left + 40, (row.top + row.bottom) / 2}));
    ASSERT_TRUE(WaitUntil(
        [&] { return SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 0; }));
    ASSERT_TRUE(Click(IDC_LISTE_REMOVE, Said(IDS_LISTE_REMOVED_SOME, {Said(IDS_LISTE_LINES_ONE, {L"1"})}),
                      caption(0, 0)));
}

// The pane of a line with no file to show says what its row says; of a file not there, the row's word.
TEST_F(OrvaneListeWords, ThePaneSaysWhatTheRowSays) {
    const std::string gone = e2e::InCodePage(folder_ / L"gone.jpg", CP_ACP);
    const std::string notes = e2e::InCodePage(folder_ / L"notes.txt", CP_ACP);
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, "\r\n" + notes + "\r\n" + gone + "\r\n"));
    Open();
    if (HasFatalFailure()) return;
    const HWND pane = Control(liste_, IDC_LISTE_PREVIEW);
    ASSERT_NE(pane, nullptr);
    std::wstring empty = Said(IDS_STATE_EMPTY);
    empty[0] = static_cast<wchar_t>(towupper(empty[0]));
    struct Case {
        size_t row;
        std::wstring pane;
        std::wstring state;
    };
    const Case cases[] = {
        {0, empty, Said(IDS_STATE_EMPTY)},
        {1, Said(IDS_APERCU_NAME_WHY, {L"notes.txt", Said(IDS_STATE_NOT_SLIDESHOW_TYPE)}),
         Said(IDS_STATE_NOT_SLIDESHOW_TYPE)},
        {2, Said(IDS_APERCU_NAME_WHY, {L"gone.jpg", Said(IDS_PICTURE_MISSING)}), Said(IDS_STATE_MISSING)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const RECT bounds = ListViewRow(view_, c.row);
        ASSERT_TRUE(ClickAt(POINT{bounds.left + 60, (bounds.top + bounds.bottom) / 2}));
        Sleep(GetDoubleClickTime() + 100);
        std::wstring said;
        EXPECT_TRUE(WaitUntil([&] { return (said = TextOf(pane)) == c.pane; })) << Utf8(said);
        std::wstring state;
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<std::wstring> cell = ListViewTexts(view_, 3, c.row, 1);
            return !cell.empty() && (state = cell.front()) == c.state;
        })) << Utf8(state);
    }
    EXPECT_NE(Said(IDS_PICTURE_MISSING).find(Said(IDS_STATE_MISSING)), std::wstring::npos);
}

// Rows 2 and 5 selected (a click, then Ctrl+Down and Ctrl+Space) and removed by Suppr: the row after the
// last removed, the one that was 6, takes the selection, so Suppr again goes on down the list.
TEST_F(OrvaneListeWords, ARemovalSelectsTheRowAfterTheLastRemoved) {
    std::string bytes;
    for (char name = '1'; name <= '7'; ++name) bytes += "c:\\photos\\" + std::string(1, name) + ".jpg\r\n";
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, bytes));
    Open();
    if (HasFatalFailure()) return;
    const auto centre_of_row = [&](size_t row) {
        const RECT bounds = ListViewRow(view_, row);
        return POINT{bounds.left + 60, (bounds.top + bounds.bottom) / 2};
    };
    const auto selected = [&] {
        std::vector<int> rows;
        int row = -1;
        while ((row = static_cast<int>(
                    SendMessageW(view_, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) >= 0)
            rows.push_back(row);
        return rows;
    };
    ASSERT_TRUE(ClickAt(centre_of_row(1)));
    ASSERT_TRUE(WaitUntil([&] { return selected() == std::vector<int>{1}; }));
    // Ctrl+Down moves the focus alone, Ctrl+Space adds its row to the selection.
    for (int i = 0; i < 3; ++i) PressWith(VK_CONTROL, VK_DOWN, true);
    PressWith(VK_CONTROL, VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return selected() == std::vector<int>{1, 4}; })) << selected().size();
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(WaitUntil([&] { return ListViewTexts(view_, 1).size() == 5; }));
    EXPECT_EQ(ListViewTexts(view_, 1),
              (std::vector<std::wstring>{L"1.jpg", L"3.jpg", L"4.jpg", L"6.jpg", L"7.jpg"}));
    EXPECT_TRUE(WaitUntil([&] { return selected() == std::vector<int>{3}; }))
        << "selected: " << (selected().empty() ? -1 : selected().front());
}

}  // namespace
}  // namespace orvane_e2e

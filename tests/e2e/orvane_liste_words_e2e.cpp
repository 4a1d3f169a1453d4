// What the window "Liste du diaporama" tells, read from another process: its caption's count of images and
// other lines, and what each removal, the check and a save found, said in its note with no box to close.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "list_test_files.hpp"
#include "orvane_app.hpp"
#include "orvane_open_dialog.hpp"

namespace orvane_e2e {
namespace {

constexpr wchar_t kListeClass[] = L"OrvaneListe";

std::string ListBytes() {
    return orvane::test::ReadBytes(kListFile).value_or("<none>");
}

class OrvaneListeWords : public Orvane {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(kListFile.c_str());
        MakeFile(folder_ / L"a.jpg");
        MakeFile(folder_ / L"notes.txt");
        a_ = e2e::InCodePage(folder_ / L"a.jpg", CP_ACP);
        Orvane::SetUp();
    }
    void TearDown() override {
        Orvane::TearDown();
        DeleteFileW(kListFile.c_str());
    }

    void Open() {
        Do(Move::Voir);
        if (HasFatalFailure()) return;
        liste_ = WaitForWindow(process_->id(), kListeClass);
        ASSERT_NE(liste_, nullptr) << "no list window: " << InputState(window_);
        view_ = Control(liste_, IDC_LISTE_VIEW);
        note_ = Control(liste_, IDC_LISTE_NOTE);
        ASSERT_NE(view_, nullptr);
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

    orvane::test::TempFolder folder_;
    std::string a_;
    HWND liste_ = nullptr;
    HWND view_ = nullptr;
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

}  // namespace
}  // namespace orvane_e2e

// "Ajouter des images…" and "Ajouter un dossier…" of the window "Liste du diaporama", driven with real keys:
// the open-file dialog taking two names with spaces at once, the folder picker, the question of the
// subfolders; what they add goes in after the selected row, Ctrl+Z takes it back, and the saved list's bytes
// are checked.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <chrono>
#include <string>
#include <vector>

#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "orvane_open_dialog.hpp"

namespace orvane_e2e {
namespace {

using namespace std::chrono_literals;

BOOL CALLBACK FindTree(HWND child, LPARAM found) {
    wchar_t kind[32] = L"";
    GetClassNameW(child, kind, 32);
    if (_wcsicmp(kind, WC_TREEVIEWW) != 0 || !IsWindowVisible(child)) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

class OrvaneListeAdd : public OrvaneListeWindow {
protected:
    void Prepare() override {
        photos_ = folder_ / L"mes photos";
        album_ = folder_ / L"album";
        for (const std::wstring& folder : {photos_, album_, album_ + L"\\sub 10", album_ + L"\\sub 2",
                                           album_ + L"\\sub 2\\deep", album_ + L"\\.cache"})
            ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << Utf8(folder);
        SetFileAttributesW((album_ + L"\\.cache").c_str(), FILE_ATTRIBUTE_HIDDEN);
        for (const wchar_t* name : {L"r1.jpg", L"r2.jpg", L"r3.jpg"}) MakeFile(folder_ / name);
        for (const wchar_t* name : {L"a b.jpg", L"c d.jpg", L"e.jpg"}) MakeFile(photos_ + L"\\" + name);
        for (const wchar_t* name : {L"2.jpg", L"1.jpg", L"notes.txt", L"sub 10\\x.jpg", L"sub 2\\y.jpg",
                                    L"sub 2\\deep\\z.jpg", L".cache\\hidden.jpg"})
            MakeFile(album_ + L"\\" + name);
        ListFiles({L"r1.jpg", L"r2.jpg", L"r3.jpg"});
    }

    // The row selected and focused alone, by Home and Down, sent again where Wine lost them.
    void SelectRow(LRESULT row) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            ASSERT_TRUE(BackInFront());
            PressKey(VK_HOME, true);
            for (LRESULT i = 0; i < row; ++i) PressKey(VK_DOWN, true);
            if (WaitUntil(
                    [&] { return Focused() == row && SendMessageW(view_, LVM_GETSELECTEDCOUNT, 0, 0) == 1; },
                    2s))
                return;
        }
        FAIL() << "row " << row << " is not selected: " << InputState(liste_);
    }
    // The button pressed by its access key, and the dialog it shows.
    HWND OpenDialog(UINT button) {
        if (!BackInFront()) return nullptr;
        PressButton(button);
        return button == IDS_LISTE_ADD_PICTURES ? WaitForOpenDialog(process_->id(), liste_)
                                                : WaitForBoxOwnedBy(process_->id(), liste_);
    }
    // In the folder picker, opened on a folder: its first subfolder by keys (Right opens a folder of the
    // tree, Right again goes to its first subfolder), then Enter; or Enter alone.
    testing::AssertionResult PickInTree(HWND picker, bool first_subfolder) {
        HWND tree = nullptr;
        EnumChildWindows(picker, FindTree, reinterpret_cast<LPARAM>(&tree));
        if (tree == nullptr) return testing::AssertionFailure() << "the folder picker has no tree";
        if (!BringToFront(picker)) return testing::AssertionFailure() << "the picker is not in front";
        if (!WaitUntil([&] { return FocusOf(picker) == tree; }))
            return testing::AssertionFailure() << "the picker's tree has no focus: " << InputState(picker);
        Sleep(150);
        if (first_subfolder) {
            const HTREEITEM start = Selection(tree);
            PressKey(VK_RIGHT, true);
            if (!WaitUntil([&] {
                    return (TreeView_GetItemState(tree, start, TVIS_EXPANDED) & TVIS_EXPANDED) != 0 &&
                           TreeView_GetChild(tree, start) != nullptr;
                }))
                return testing::AssertionFailure() << "Right did not open the folder";
            PressKey(VK_RIGHT, true);
            if (!WaitUntil([&] { return Selection(tree) == TreeView_GetChild(tree, start); }))
                return testing::AssertionFailure() << "Right did not go to the first subfolder";
        }
        return PressAndWaitClosed(picker, VK_RETURN, "Enter");
    }
    static HTREEITEM Selection(HWND tree) { return TreeView_GetSelection(tree); }
    // The question of the subfolders of folder, once in front.
    HWND AskedOfSubfolders(const std::wstring& folder) {
        const HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
        if (box == nullptr) return nullptr;
        const std::wstring said = ChildTexts(box, L"Static");
        if (said.find(Said(IDS_LISTE_ASK_SUBFOLDERS, {folder})) == std::wstring::npos) {
            ADD_FAILURE() << "another box: " << Utf8(said);
            return nullptr;
        }
        if (!WaitUntil([&] { return IsFront(box); })) ADD_FAILURE() << "the question is not in front";
        Sleep(150);
        return box;
    }
    testing::AssertionResult Undo() {
        if (!BackInFront()) return testing::AssertionFailure() << "the window is not in front";
        PressWith(VK_CONTROL, 'Z');
        return testing::AssertionSuccess();
    }
    // "Enregistrer" by its access key, until the list's bytes are these.
    testing::AssertionResult SavedAs(const std::vector<std::wstring>& paths) {
        std::string expected;
        for (const std::wstring& path : paths) expected += e2e::InCodePage(path, CP_ACP) + "\r\n";
        if (!BackInFront()) return testing::AssertionFailure() << "the window is not in front";
        PressButton(IDS_LISTE_SAVE);
        if (WaitUntil([&] { return ListBytes() == expected; })) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the list holds:\n" << ListBytes() << "\nnot:\n" << expected;
    }
    std::vector<std::wstring> Folders() const { return ListViewTexts(view_, 2); }
    void TearDown() override {
        OrvaneListeWindow::TearDown();
        if (!big_.empty()) RunUnix(L"rm -rf '" + UnixPathOf(big_) + L"'");
    }

    std::wstring photos_;
    std::wstring album_;
    std::wstring big_;  // made by a case on the Unix side, and taken away so
};

// Two names with spaces typed at once, as the dialog takes several, in the folder the dialog opens in: that
// of the last pick. Each pick goes in after the selected row, the two in the order typed.
TEST_F(OrvaneListeAdd, TwoPicturesPickedAtOnceGoInAfterTheSelectedRowAndTheNextDialogOpensInTheirFolder) {
    Open();
    if (HasFatalFailure()) return;
    // A whole path first: Wine's dialog does not always open a folder whose path is typed and Enter.
    HWND dialog = OpenDialog(IDS_LISTE_ADD_PICTURES);
    ASSERT_NE(dialog, nullptr) << "no open-file dialog: " << InputState(liste_);
    ASSERT_TRUE(PickFile(dialog, photos_ + L"\\e.jpg"));
    ASSERT_TRUE(ShowsNames({L"r1.jpg", L"e.jpg", L"r2.jpg", L"r3.jpg"}));
    EXPECT_EQ(Folders()[1], photos_);

    SelectRow(2);
    if (HasFatalFailure()) return;
    dialog = OpenDialog(IDS_LISTE_ADD_PICTURES);
    ASSERT_NE(dialog, nullptr) << "no open-file dialog the second time";
    ASSERT_TRUE(PickFile(dialog, L"\"c d.jpg\" \"a b.jpg\""));
    const std::vector<std::wstring> two = {L"r1.jpg", L"e.jpg", L"r2.jpg", L"c d.jpg", L"a b.jpg", L"r3.jpg"};
    EXPECT_TRUE(ShowsNames(two)) << "the second dialog did not open where the first was left";
    EXPECT_EQ(Folders()[3], photos_);
    EXPECT_EQ(Folders()[4], photos_);

    SelectRow(0);
    if (HasFatalFailure()) return;
    dialog = OpenDialog(IDS_LISTE_ADD_PICTURES);
    ASSERT_NE(dialog, nullptr) << "no open-file dialog the third time";
    ASSERT_TRUE(PickFile(dialog, L"e.jpg"));
    std::vector<std::wstring> three = two;
    three.insert(three.begin() + 1, L"e.jpg");
    EXPECT_TRUE(ShowsNames(three));
    EXPECT_EQ(ListBytes(), e2e::InCodePage(folder_ / L"r1.jpg", CP_ACP) + "\r\n" +
                               e2e::InCodePage(folder_ / L"r2.jpg", CP_ACP) + "\r\n" +
                               e2e::InCodePage(folder_ / L"r3.jpg", CP_ACP) + "\r\n")
        << "saved before Enregistrer";

    ASSERT_TRUE(Undo());
    EXPECT_TRUE(ShowsNames(two));
    const std::vector<std::wstring> saved = {folder_ / L"r1.jpg",    photos_ + L"\\e.jpg",
                                             folder_ / L"r2.jpg",    photos_ + L"\\c d.jpg",
                                             photos_ + L"\\a b.jpg", folder_ / L"r3.jpg"};
    ASSERT_TRUE(SavedAs(saved));

    // File-by-file mode's dialog opens there too, the same dialog for the run.
    ASSERT_TRUE(BackInFront());
    PressButton(IDS_LISTE_CLOSE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(liste_); })) << "the window stayed: " << InputState(liste_);
    Do(Move::Fichier);
    if (HasFatalFailure()) return;
    dialog = WaitForOpenDialog(process_->id(), window_);
    ASSERT_NE(dialog, nullptr) << "no open-file dialog in file-by-file mode";
    ASSERT_TRUE(PickFile(dialog, L"e.jpg"));
    std::string appended;
    for (const std::wstring& path : saved) appended += e2e::InCodePage(path, CP_ACP) + "\r\n";
    appended += e2e::InCodePage(photos_ + L"\\e.jpg", CP_ACP) + "\r\n";
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == appended; })) << ListBytes();
    dialog = WaitForOpenDialog(process_->id(), window_);
    ASSERT_NE(dialog, nullptr) << "file-by-file mode's dialog did not come back";
    EXPECT_TRUE(CancelDialog(dialog));
}

// A folder with subfolders, after the selected row, the picker opening where the last picture was picked:
// with them, each folder's pictures before its subfolders', these in Explorer's order (the hidden one left
// out); then the same folder alone, Enter's answer, the picker opening on it. Ctrl+Z takes the second back.
TEST_F(OrvaneListeAdd, AFolderGoesInAfterTheSelectedRowWithItsSubfoldersOrAlone) {
    Open();
    if (HasFatalFailure()) return;
    SelectRow(1);
    if (HasFatalFailure()) return;
    // A path already in the list goes in again, as a drop puts it; and the pickers now open in its folder.
    HWND dialog = OpenDialog(IDS_LISTE_ADD_PICTURES);
    ASSERT_NE(dialog, nullptr) << "no open-file dialog: " << InputState(liste_);
    ASSERT_TRUE(PickFile(dialog, folder_ / L"r3.jpg"));
    ASSERT_TRUE(ShowsNames({L"r1.jpg", L"r2.jpg", L"r3.jpg", L"r3.jpg"}));

    SelectRow(1);
    if (HasFatalFailure()) return;
    HWND picker = OpenDialog(IDS_LISTE_ADD_FOLDER);
    ASSERT_NE(picker, nullptr) << "no folder picker: " << InputState(liste_);
    // "album", the first of the folder's subfolders.
    ASSERT_TRUE(PickInTree(picker, true));
    HWND asked = AskedOfSubfolders(album_);
    ASSERT_NE(asked, nullptr) << "rows: " << Utf8(ChildTexts(liste_, L"Static"));
    PressAltKey(AccessKeyOf(IDS_LISTE_ANSWER_WITH_SUBFOLDERS));
    const std::vector<std::wstring> with = {L"r1.jpg", L"r2.jpg", L"1.jpg",  L"2.jpg", L"y.jpg",
                                            L"z.jpg",  L"x.jpg",  L"r3.jpg", L"r3.jpg"};
    EXPECT_TRUE(ShowsNames(with));

    SelectRow(7);
    if (HasFatalFailure()) return;
    picker = OpenDialog(IDS_LISTE_ADD_FOLDER);
    ASSERT_NE(picker, nullptr) << "no folder picker the second time";
    ASSERT_TRUE(PickInTree(picker, false));
    asked = AskedOfSubfolders(album_);
    ASSERT_NE(asked, nullptr) << "the picker did not open on the folder last picked";
    PressKey(VK_RETURN);
    std::vector<std::wstring> alone = with;
    alone.insert(alone.begin() + 8, {L"1.jpg", L"2.jpg"});
    EXPECT_TRUE(ShowsNames(alone));

    ASSERT_TRUE(Undo());
    EXPECT_TRUE(ShowsNames(with));
    EXPECT_TRUE(SavedAs({folder_ / L"r1.jpg", folder_ / L"r2.jpg", album_ + L"\\1.jpg", album_ + L"\\2.jpg",
                         album_ + L"\\sub 2\\y.jpg", album_ + L"\\sub 2\\deep\\z.jpg",
                         album_ + L"\\sub 10\\x.jpg", folder_ / L"r3.jpg", folder_ / L"r3.jpg"}));
}

// A folder added with its subfolders is read as a dropped folder is: with progress past a moment, and Esc
// stops it, inserting nothing and leaving no change for Ctrl+Z to take back.
TEST_F(OrvaneListeAdd, EscStopsTheReadOfAFolderAndItsSubfoldersWithNothingInserted) {
    big_ = folder_ / L"beaucoup";
    // From the Unix side: so many files made through Wine would take most of the case's time.
    const std::wstring unix_folder = UnixPathOf(folder_.path());
    ASSERT_FALSE(unix_folder.empty());
    ASSERT_EQ(
        RunUnix(L"cd '" + unix_folder +
                L"' && mkdir beaucoup && cd beaucoup && : > v.jpg && for i in $(seq 200); do mkdir s$i && "
                L"(cd s$i && seq -f 'vue%g.jpg' 1000 | xargs touch); done && touch ../fait.unix"),
        0u);
    ASSERT_TRUE(WaitUntil(
        [&] { return GetFileAttributesW((folder_ / L"fait.unix").c_str()) != INVALID_FILE_ATTRIBUTES; },
        120s));
    Open();
    if (HasFatalFailure()) return;
    // A picture of the folder picked first, so that the picker opens on it.
    HWND dialog = OpenDialog(IDS_LISTE_ADD_PICTURES);
    ASSERT_NE(dialog, nullptr) << "no open-file dialog: " << InputState(liste_);
    ASSERT_TRUE(PickFile(dialog, big_ + L"\\v.jpg"));
    const std::vector<std::wstring> before = {L"r1.jpg", L"v.jpg", L"r2.jpg", L"r3.jpg"};
    ASSERT_TRUE(ShowsNames(before));

    HWND picker = OpenDialog(IDS_LISTE_ADD_FOLDER);
    ASSERT_NE(picker, nullptr) << "no folder picker: " << InputState(liste_);
    ASSERT_TRUE(PickInTree(picker, false));
    HWND asked = AskedOfSubfolders(big_);
    ASSERT_NE(asked, nullptr);
    PressAltKey(AccessKeyOf(IDS_LISTE_ANSWER_WITH_SUBFOLDERS));
    const std::wstring said = Said(IDS_BATCH_READING, {L"\x01"});
    const std::wstring reading = said.substr(0, said.find(L'\x01'));
    ASSERT_TRUE(WaitUntil([&] { return TextOf(liste_).starts_with(reading); }))
        << "no progress: " << Utf8(TextOf(liste_));
    EXPECT_TRUE(IsWindowVisible(Control(liste_, IDC_LISTE_PROGRESS))) << "no progress bar";
    ASSERT_TRUE(BackInFront());
    PressKey(VK_ESCAPE);
    const HWND note = Control(liste_, IDC_LISTE_NOTE);
    ASSERT_TRUE(
        WaitUntil([&] { return TextOf(note).find(Said(IDS_LISTE_DROP_STOPPED)) != std::wstring::npos; }, 60s))
        << "the note says: " << Utf8(TextOf(note)) << ", the caption: " << Utf8(TextOf(liste_));
    EXPECT_TRUE(IsWindow(liste_)) << "Esc closed the window";
    EXPECT_TRUE(ShowsNames(before));

    // The last change is still the picture's.
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(ShowsNames({L"r1.jpg", L"r2.jpg", L"r3.jpg"}));
}

}  // namespace
}  // namespace orvane_e2e

// The moves of OrvaneTour: keys for the menus, a double-click in Dir1, a name typed into the open-file
// dialog.
#include "orvane_tour.hpp"

#include "list_test_files.hpp"
#include "orvane_open_dialog.hpp"

namespace orvane_e2e {

namespace {

// The entry of a list box of another process whose caption, blanks aside, is text; -1 if none.
int EntryOf(HWND list, const std::wstring& text) {
    // The system carries these list box messages' text across processes, so a local buffer will
    // do. An error gives -1 here, and the loop is skipped.
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length <= 0) continue;
        // One more character for the terminator that LB_GETTEXT writes. The length announced may
        // exceed the real one, so the caption is then cut at its first null.
        std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(caption.data()));
        caption.resize(wcslen(caption.c_str()));
        const size_t first = caption.find_first_not_of(L' ');
        // Only leading blanks are dropped: "   Images" matches "Images", but "images" or "Images "
        // does not. The first match wins.
        if (first != std::wstring::npos && caption.substr(first) == text) return i;
    }
    return -1;
}

}  // namespace

// CREATE_ALWAYS also empties a file that already exists; the folder must exist.
testing::AssertionResult MakeEmptyFile(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return testing::AssertionFailure() << "cannot make " << Utf8(path) << ": error " << GetLastError();
    CloseHandle(file);
    return testing::AssertionSuccess();
}

void OrvaneTour::StartIn(const std::wstring& folder) {
    // Orvane takes this process's current folder as its own.
    wchar_t current[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, current);
    // Kept before the change of folder, so that TearDown can go back even when a later step fails.
    previous_folder_ = current;
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str())) << Utf8(folder) << ": error " << GetLastError();
    // Comes after the change of folder, since the program inherits the current folder at its
    // start.
    Orvane::SetUp();
}

void OrvaneTour::TearDown() {
    Orvane::TearDown();
    // Empty when StartIn never ran: there is then nothing to restore.
    if (!previous_folder_.empty()) SetCurrentDirectoryW(previous_folder_.c_str());
}

void OrvaneTour::ChooseAllImages() {
    // "Toutes les images" follows "Choix d'images", on which the submenu opens.
    OpenMenus('S', {{'D', false}});
    // A fatal failure in a helper only leaves that helper, so it is checked here before keys go to
    // a menu that may not be open.
    if (HasFatalFailure()) return;
    PressKey(VK_DOWN, true);
    PressKey(VK_RETURN);
    WaitMenusGone("Down and Enter in the submenu of \"&Dossier complet (100 images maximum)\"");
}

void OrvaneTour::OpenFolder(const std::wstring& name) {
    ASSERT_TRUE(Reaches(kFolder));
    HWND dir1 = ControlOf(IDC_DIR1);
    const int entry = EntryOf(dir1, name);
    ASSERT_GE(entry, 0) << "Dir1 has no entry " << Utf8(name);
    RECT item{};
    ASSERT_NE(SendMessageW(dir1, LB_GETITEMRECT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(&item)),
              LB_ERR);
    // The rectangle is in Dir1's client coordinates, while the pointer needs screen ones. An item
    // from 32 to 48 down the list has its centre at 40, which MapWindowPoints then shifts by
    // Dir1's place on the screen.
    POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    MapWindowPoints(dir1, nullptr, &centre, 1);
    ASSERT_TRUE(BringToFront(window_)) << InputState(window_);
    // Sent once: a late double-click would open whatever entry has come under the pointer.
    ASSERT_TRUE(ClickAt(centre, true)) << "the pointer did not reach Dir1's entry: " << InputState(window_);
    HWND picture1 = ControlOf(IDC_PICTURE1);
    // Blanks and line breaks alone do not count as a listing.
    ASSERT_TRUE(WaitUntil([&] { return TextOf(picture1).find_first_not_of(L" \r\n") != std::wstring::npos; }))
        << "double-clicked Dir1's entry " << Utf8(name) << " once; Picture1 reads \""
        << Utf8(TextOf(picture1)) << "\": " << InputState(window_);
}

// Failures here are non-fatal, as gtest's ASSERT macros need a void function. A caller must
// therefore test the result for nullptr as well as HasFatalFailure, and must close the dialog it
// receives.
HWND OrvaneTour::PickInFileMode(const std::wstring& path) {
    EXPECT_TRUE(OpenTopMenu(window_, 'S'));
    PressKey('F');
    EXPECT_TRUE(WaitUntil([&] { return MenusClosed(); })) << "sent F once in \"&Saisie\"; the menu stayed";
    HWND dialog = WaitForOpenDialog(process_->id(), window_);
    EXPECT_NE(dialog, nullptr) << "no open-file dialog after \"&Fichier par fichier\"";
    if (dialog == nullptr) return nullptr;
    EXPECT_TRUE(PickFile(dialog, path)) << Utf8(path);
    HWND text1 = ControlOf(IDC_TEXT1);
    // Letter case is ignored, so the path may come back in another case than it was typed.
    EXPECT_TRUE(WaitUntil([&] { return lstrcmpiW(TextOf(text1).c_str(), path.c_str()) == 0; }))
        << "picked " << Utf8(path) << "; Text1 reads " << Utf8(TextOf(text1));
    // PickFile returns once the first dialog has closed, so the one found here is the dialog shown
    // anew.
    HWND again = WaitForOpenDialog(process_->id(), window_);
    EXPECT_NE(again, nullptr) << "the dialog was not shown again after a pick";
    return again;
}

}  // namespace orvane_e2e

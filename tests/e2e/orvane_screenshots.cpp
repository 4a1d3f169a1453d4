// The README's pictures of Orvane, taken by scripts/screenshots: folder mode with a folder of sample images
// listed in its four columns, file-by-file mode after a pick, and the window after a drop of pictures and a
// note from the sample folder, its status bar telling the count, and the list window over some of its lines,
// with its menu "Trier…" open, as 24-bit BMPs of the whole screen.
// Usage: orvane_screenshots SAMPLE_FOLDER OUT_FOLDER (Windows paths). Orvane starts in the sample folder's
// parent and opens it in Dir1.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "drag_files.hpp"
#include "list_test_files.hpp"
#include "orvane_open_dialog.hpp"
#include "orvane_tour.hpp"

namespace orvane_e2e {
namespace {

std::wstring g_samples;
std::wstring g_out;

std::wstring ParentOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    // "c:\Images" has the root "c:\" for parent.
    return slash == 2 ? path.substr(0, 3) : path.substr(0, slash);
}

std::wstring LeafOf(const std::wstring& path) {
    return path.substr(path.find_last_of(L'\\') + 1);
}

class OrvaneScreenshots : public OrvaneTour {
protected:
    void SetUp() override { StartIn(ParentOf(g_samples)); }

    // The screen once painting has settled: two copies a moment apart that agree.
    void Save(const wchar_t* name) {
        const std::wstring path = g_out + L"\\" + name + L".bmp";
        const std::wstring check = path + L".check";
        const bool settled = WaitUntil([&] {
            if (!SaveScreenshot(path)) return false;
            Sleep(300);
            return SaveScreenshot(check) && Bytes(path) == Bytes(check);
        });
        DeleteFileW(check.c_str());
        ASSERT_TRUE(settled) << "the screen did not settle, or could not be saved";
    }

    static std::string Bytes(const std::wstring& path) {
        std::string bytes;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return bytes;
        char buffer[65536];
        DWORD read = 0;
        while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
        CloseHandle(file);
        return bytes;
    }
};

TEST_F(OrvaneScreenshots, FolderModeWithAListing) {
    ChooseAllImages();
    if (HasFatalFailure()) return;
    OpenFolder(LeafOf(g_samples));
    if (HasFatalFailure()) return;
    // The columns hold what Dir1 listed; the pointer is moved off them.
    ASSERT_TRUE(MoveTo(POINT{1000, 740}));
    ASSERT_FALSE(TextOf(ControlOf(IDC_PICTURE4)).empty()) << "the sample folder does not fill four columns";
    Save(L"orvane-dossier");
}

TEST_F(OrvaneScreenshots, FileByFileModeAfterAPick) {
    // The first image, by its name in the folder that the dialog opens on once a file of it was picked.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((g_samples + L"\\*.jpg").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << "no jpg among the samples";
    FindClose(search);
    HWND dialog = PickInFileMode(g_samples + L"\\" + found.cFileName);
    if (HasFatalFailure() || dialog == nullptr) return;
    ASSERT_TRUE(MoveTo(POINT{1000, 740}));
    Save(L"orvane-fichier-dialogue");
    ASSERT_TRUE(CancelDialog(dialog));
    ASSERT_TRUE(Reaches(kFileByFile));
    Save(L"orvane-fichier");
}

TEST_F(OrvaneScreenshots, AfterADropOfPicturesAndANote) {
    std::vector<std::wstring> dropped;
    for (const wchar_t* name : {L"Arles 2.gif", L"Annecy 1.jpg", L"Annecy 3.bmp", L"carnet.txt"})
        dropped.push_back(g_samples + L"\\" + name);
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    DragOutcome outcome;
    {
        DragStart start;
        outcome = DragFiles(dropped, start.Centre(), CentreOf(ControlOf(IDC_TEXT1)));
    }
    OleUninitialize();
    ASSERT_TRUE(outcome.copy_shown) << outcome.log;
    // The confirmation and the status bar's count behind the box that names the note it skipped.
    ASSERT_TRUE(Reaches(kConfirmed));
    HWND box = MessageBox(kPatience);
    ASSERT_NE(box, nullptr) << "no box named the skipped note";
    ASSERT_TRUE(WaitUntil([&] { return TextOf(ControlOf(IDC_STATUS)) == Said(IDS_ADDED_MANY, {L"3"}); }))
        << "the status bar says \"" << Utf8(TextOf(ControlOf(IDC_STATUS))) << "\"";
    ASSERT_TRUE(MoveTo(POINT{1000, 740}));
    Save(L"orvane-depot");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
}

TEST_F(OrvaneScreenshots, TheListWindow) {
    // Some lines of the samples, one twice and one gone, as a user meets them.
    std::string lines;
    for (const wchar_t* name : {L"Annecy 1.jpg", L"Arles 2.gif", L"Biarritz 3.bmp", L"Annecy 1.jpg",
                                L"Bordeaux 9.jpg", L"Carnac 1.jpg", L"carnet.txt", L"Chamonix 2.gif"})
        lines += InCodePage(g_samples + L"\\" + name, CP_ACP) + "\r\n";
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, lines));
    Do(Move::Voir);
    if (HasFatalFailure()) return;
    const HWND liste = WaitForWindow(process_->id(), L"OrvaneListe");
    ASSERT_NE(liste, nullptr) << "no list window";
    ASSERT_TRUE(WaitForActive(liste));
    PressKey(VK_HOME, true);
    ASSERT_TRUE(MoveTo(POINT{1000, 740}));
    Save(L"orvane-liste");
    // The same rows as thumbnails, once every one shown is drawn.
    PressAltKey('G');
    const HWND view = GetDlgItem(liste, IDC_LISTE_VIEW);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view, LVM_GETVIEW, 0, 0) == LV_VIEW_ICON; }))
        << "the thumbnails did not show";
    Save(L"orvane-vignettes");
    PressAltKey('G');
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view, LVM_GETVIEW, 0, 0) == LV_VIEW_DETAILS; }));
    // The menu of "Trier…", opened by its key, under its button.
    PressAltKey('T');
    ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) > 0; })) << "no sort menu";
    Save(L"orvane-trier");
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) == 0; }));
    PostMessageW(liste, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(liste); }));
}

}  // namespace
}  // namespace orvane_e2e

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvane_screenshots SAMPLE_FOLDER OUT_FOLDER\n");
        return 2;
    }
    const auto wide = [](const char* text) {
        std::wstring converted(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0)),
                               L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text, -1, converted.data(), static_cast<int>(converted.size()));
        converted.pop_back();
        return converted;
    };
    orvane_e2e::g_samples = wide(argv[1]);
    orvane_e2e::g_out = wide(argv[2]);
    return RUN_ALL_TESTS();
}

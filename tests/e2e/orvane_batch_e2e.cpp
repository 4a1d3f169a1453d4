// A batch as another process gives it: a folder of many pictures dragged onto the list window, which reads it
// as the main window reads a drop, with progress and Esc; and an Orvane killed, whose successor takes the
// hand-overs at once.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "drag_files.hpp"
#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "win/explorer/principale_class.hpp"

namespace orvane_e2e {
namespace {

using namespace std::chrono_literals;

constexpr int kPictures = 10000;
// The folder so many times over in one drop, so that its read lasts long past the progress's delay.
constexpr size_t kTimesOver = 30;

class OrvaneListeDrop : public OrvaneListeWindow {
protected:
    void Prepare() override {
        for (const wchar_t* name : {L"a.jpg", L"b.gif"}) MakeFile(folder_ / name);
        many_ = folder_ / L"beaucoup";
        // From the Unix side: thousands of files made through Wine would take most of the case's time.
        const std::wstring unix_folder = e2e::UnixPathOf(folder_.path());
        ASSERT_FALSE(unix_folder.empty());
        ASSERT_EQ(e2e::RunUnix(L"cd '" + unix_folder + L"' && mkdir beaucoup && i=0 && while [ $i -lt " +
                               std::to_wstring(kPictures) +
                               L" ]; do : > beaucoup/vue$i.jpg; i=$((i+1)); done && touch fait.unix"),
                  0u);
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return GetFileAttributesW((folder_ / L"fait.unix").c_str()) != INVALID_FILE_ATTRIBUTES; },
            120s));
        a_ = e2e::InCodePage(folder_ / L"a.jpg", CP_ACP);
        b_ = e2e::InCodePage(folder_ / L"b.gif", CP_ACP);
    }
    void TearDown() override {
        OrvaneListeWindow::TearDown();
        e2e::RunUnix(L"rm -rf '" + e2e::UnixPathOf(many_) + L"'");
    }

    // Drags paths from this process and lets them go on the lower half of a row.
    void DropOnRow(const std::vector<std::wstring>& paths, size_t row) {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        DragOutcome outcome;
        {
            DragStart start;
            outcome = DragFiles(paths, start.Centre(), InRow(row, true));
        }
        OleUninitialize();
        ASSERT_EQ(outcome.result, DRAGDROP_S_DROP) << outcome.log;
    }
    // The caption says how many lines the read has found so far.
    bool Reading() const {
        const std::wstring caption = e2e::TextOf(liste_);
        const std::wstring said = Said(IDS_BATCH_READING, {L"\x01"});
        const std::wstring before = said.substr(0, said.find(L'\x01'));
        return caption.size() > before.size() && caption.compare(0, before.size(), before) == 0;
    }
    size_t Rows() const { return static_cast<size_t>(SendMessageW(view_, LVM_GETITEMCOUNT, 0, 0)); }

    std::wstring many_;
    std::string a_;
    std::string b_;
};

// Esc while the folder is read stops the drop: nothing of it goes in, since a folder read in part is not yet
// in the drop's order; the note says so, and the window stays, its rows and the file as they were.
TEST_F(OrvaneListeDrop, AFolderReadWithProgressIsStoppedByEscWithNothingInserted) {
    WriteList(a_ + "\r\n" + b_ + "\r\n");
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"b.gif"}));
    DropOnRow(std::vector<std::wstring>(kTimesOver, many_), 0);
    if (HasFatalFailure()) return;
    const HWND progress = e2e::Control(liste_, IDC_LISTE_PROGRESS);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Reading(); }))
        << "no progress: " << e2e::Utf8(e2e::TextOf(liste_));
    EXPECT_TRUE(IsWindowVisible(progress)) << "no progress bar";
    // The count found so far grows.
    const std::wstring first = e2e::TextOf(liste_);
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::TextOf(liste_) != first; }, 10s))
        << "the progress never changed: " << e2e::Utf8(first);
    ASSERT_TRUE(BackInFront());
    e2e::PressKey(VK_ESCAPE);
    const HWND note = e2e::Control(liste_, IDC_LISTE_NOTE);
    ASSERT_TRUE(e2e::WaitUntil(
        [&] { return e2e::TextOf(note).find(Said(IDS_LISTE_DROP_STOPPED)) != std::wstring::npos; }, 60s))
        << "the note says: " << e2e::Utf8(e2e::TextOf(note))
        << ", the caption: " << e2e::Utf8(e2e::TextOf(liste_));
    EXPECT_TRUE(IsWindow(liste_)) << "Esc closed the window";
    EXPECT_FALSE(IsWindowVisible(progress));
    EXPECT_EQ(e2e::TextOf(liste_), Said(IDS_LISTE_CAPTION_MANY, {L"2"}));
    EXPECT_TRUE(ShowsNames({L"a.jpg", L"b.gif"}));
    EXPECT_EQ(ListBytes(), a_ + "\r\n" + b_ + "\r\n");
    EXPECT_EQ(e2e::WaitForWindow(process_->id(), L"#32770", nullptr, 500ms), nullptr)
        << "a stopped drop reports nothing";
}

// Left to run, every picture goes in where it was let go, in one change that one undo takes back.
TEST_F(OrvaneListeDrop, AFolderReadToTheEndGoesInWhereItWasLetGo) {
    WriteList(a_ + "\r\n" + b_ + "\r\n");
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ShowsNames({L"a.jpg", L"b.gif"}));
    DropOnRow({many_, many_}, 0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(e2e::WaitUntil([&] { return Rows() == 2 + 2 * kPictures; }, 120s)) << Rows() << " rows";
    EXPECT_FALSE(IsWindowVisible(e2e::Control(liste_, IDC_LISTE_PROGRESS)));
    const std::vector<std::wstring> shown = Shown();
    ASSERT_EQ(shown.size(), 2 + 2 * kPictures);
    EXPECT_EQ(shown.front(), L"a.jpg");
    EXPECT_EQ(shown[1], L"vue0.jpg");
    EXPECT_EQ(shown.back(), L"b.gif");
    ASSERT_TRUE(BackInFront());
    e2e::PressWith(VK_CONTROL, 'Z', false);
    EXPECT_TRUE(ShowsNames({L"a.jpg", L"b.gif"})) << "one undo takes the drop back";
    EXPECT_EQ(ListBytes(), a_ + "\r\n" + b_ + "\r\n") << "written before \"Enregistrer\"";
}

// An Orvane killed leaves the session's mark abandoned: the next one takes it and says its window is up, so
// that a third, given paths, hands them over at once rather than after the whole wait for a window.
TEST(OrvaneKilled, TheNextOrvaneTakesHandOversAtOnce) {
    orvane::test::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::wstring picture = folder / L"photo.jpg";
    MakeFile(picture);
    const std::wstring list_file = L"c:\\windows\\temp\\diaporama.ima";
    SetFileAttributesW(list_file.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(list_file.c_str());
    const std::wstring orvane_exe = WinPath(ORVANE_EXE);
    // Started with no paths, or with paths as "Envoyer vers" starts it.
    for (const bool with_paths : {false, true}) {
        SCOPED_TRACE(with_paths ? "the next started with paths" : "the next started alone");
        DeleteFileW(list_file.c_str());
        {
            Process first = Process::Start(orvane_exe, L"Orvane.exe");
            ASSERT_NE(WaitForWindow(first.id(), orvane::kPrincipaleClass), nullptr);
            // Its end, at the end of this block, is a kill.
        }
        const std::wstring given = L"Orvane.exe \"" + picture + L"\"";
        Process next = Process::Start(orvane_exe, with_paths ? given : L"Orvane.exe");
        const HWND window = WaitForWindow(next.id(), orvane::kPrincipaleClass);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return Control(window, IDC_STATUS) != nullptr; })) << "never idle";
        const std::string line = InCodePage(picture, CP_ACP) + "\r\n";
        const std::string before = with_paths ? line : "";
        if (with_paths) {
            ASSERT_TRUE(WaitUntil([&] { return orvane::test::ReadBytes(list_file) == before; }));
        }
        const auto started = std::chrono::steady_clock::now();
        Process giver = Process::Start(orvane_exe, given);
        EXPECT_EQ(giver.WaitExit(), 0u);
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        // The wait for a window that never says it is up is five seconds.
        EXPECT_LT(waited, 3s) << waited.count() << " ms";
        EXPECT_TRUE(WaitUntil([&] { return orvane::test::ReadBytes(list_file) == before + line; }))
            << "the list holds: " << orvane::test::ReadBytes(list_file).value_or("(no file)");
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(next.WaitExit(), 0u);
    }
    DeleteFileW(list_file.c_str());
}

}  // namespace
}  // namespace orvane_e2e

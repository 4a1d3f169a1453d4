// Orvane.exe busy with a long batch from Explorer, seen from another process: a folder of 10,000 images with
// Greek names, made from the Unix side, handed over as another Orvane does. The window answers and repaints
// while it works and says how far it has come; Esc stops it with the list untouched; one left to run writes
// every line whole and in order; what is dropped or handed over meanwhile is added after it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/paths/dropped.hpp"
#include "drag_files.hpp"
#include "driver.hpp"
#include "list_test_files.hpp"
#include "resource.h"
#include "said.hpp"
#include "win/explorer/hand_over.hpp"
#include "win/explorer/principale_class.hpp"

namespace {

using namespace e2e;
using orvane::test::ReadBytes;
using orvane::test::Said;
using orvane::test::TempFolder;
using orvane::test::WriteBytes;

const std::wstring kListFile = L"c:\\windows\\temp\\diaporama.ima";
constexpr int kImages = 10000;
const std::wstring kGreek = L"\u03c6\u03c9\u03c4\u03bf\u03b3\u03c1\u03b1\u03c6\u03af\u03b1 ";

class OrvaneAlive : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder();
        if (!folder_->ok()) return;
        const std::wstring unix_folder = UnixPathOf(folder_->path());
        if (unix_folder.empty()) return;
        // Names no ANSI code page holds: each line is the file's short name, checked against the listing.
        const std::wstring script = L"cd '" + unix_folder +
                                    L"' && mkdir grec ascii && i=0 && while [ $i -lt " +
                                    std::to_wstring(kImages) + L" ]; do : > 'grec/" + kGreek +
                                    L"'$i.jpg; : > ascii/vue$i.jpg; i=$((i+1)); done && touch fait.unix";
        if (RunUnix(script) != 0) return;
        made_ = WaitUntil(
            [] { return GetFileAttributesW((*folder_ / L"fait.unix").c_str()) != INVALID_FILE_ATTRIBUTES; },
            std::chrono::seconds(120));
    }
    static void TearDownTestSuite() {
        if (made_) {
            RunUnix(L"rm -rf '" + UnixPathOf(folder_->path()) + L"'");
            WaitUntil([] { return GetFileAttributesW(folder_->path().c_str()) == INVALID_FILE_ATTRIBUTES; });
        }
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        if (!made_) GTEST_SKIP() << "no Unix side to make the Greek names";
        SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(kListFile.c_str());
        process_.emplace(Process::Start(WinPath(ORVANE_EXE), L"Orvane.exe"));
        window_ = WaitForWindow(process_->id(), orvane::kPrincipaleClass);
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return Control(window_, IDC_STATUS) != nullptr; }));
        status_ = Control(window_, IDC_STATUS);
    }
    void TearDown() override {
        if (process_ && process_->Running()) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
            // A report left open keeps the window.
            if (HWND box = WaitForWindow(process_->id(), L"#32770", nullptr, std::chrono::seconds(2)))
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            process_->WaitExit();
        }
        DeleteFileW(kListFile.c_str());
    }

    static std::wstring Grec() { return *folder_ / L"grec"; }
    static std::wstring Ascii() { return *folder_ / L"ascii"; }
    static std::wstring ShortFolder() {
        wchar_t short_path[MAX_PATH] = L"";
        const DWORD length = GetShortPathNameW(Grec().c_str(), short_path, MAX_PATH);
        return length > 0 && length < MAX_PATH ? std::wstring(short_path, length) : Grec();
    }
    // Hands paths over as another Orvane does; true when the window took them.
    bool HandOver(const std::vector<std::wstring>& paths) const {
        const std::wstring text = orvane::JoinHandOver(paths);
        COPYDATASTRUCT data{orvane::kHandOverTag, static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                            const_cast<wchar_t*>(text.data())};
        DWORD_PTR answer = 0;
        return SendMessageTimeoutW(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                                   static_cast<UINT>(kPatience.count()), &answer) != 0 &&
               static_cast<LRESULT>(answer) == orvane::kHandOverTaken;
    }
    // The status bar's text, asked of the window's thread: an answer proves that thread is taking messages.
    std::optional<std::wstring> Status() const {
        wchar_t text[512] = L"";
        DWORD_PTR length = 0;
        if (!SendMessageTimeoutW(status_, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000,
                                 &length))
            return std::nullopt;
        return std::wstring(text, length);
    }
    // Whether the status bar shows the progress of a batch, of either stage.
    bool InProgress() const {
        const std::optional<std::wstring> text = Status();
        if (!text) return false;
        const std::wstring reading = Said(IDS_BATCH_READING, {L"\x01"});
        const std::wstring checking = Said(IDS_BATCH_CHECKING, {L"\x01", L"\x02"});
        const auto prefix = [&](const std::wstring& of) {
            return text->rfind(of.substr(0, of.find(L'\x01')), 0) == 0;
        };
        return prefix(reading) || prefix(checking);
    }
    // The window, made wholly invalid, is painted again: its thread handles WM_PAINT.
    bool Repaints() const {
        if (!InvalidateRect(window_, nullptr, TRUE)) return false;
        return WaitUntil([&] { return GetUpdateRect(window_, nullptr, FALSE) == FALSE; },
                         std::chrono::seconds(5));
    }
    // The report of the refused Greek names, closed: under Wine, names that share their alias with one
    // that opens another file are refused.
    void CloseReports() const {
        while (HWND box = WaitForWindow(process_->id(), L"#32770", nullptr, std::chrono::seconds(1))) {
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            WaitUntil([&] { return !IsWindow(box); });
        }
    }
    bool Settled() const {
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(kPatience.count()),
                                   &ignored) != 0;
    }

    static TempFolder* folder_;
    static bool made_;
    std::optional<Process> process_;
    HWND window_ = nullptr;
    HWND status_ = nullptr;
};

TempFolder* OrvaneAlive::folder_ = nullptr;
bool OrvaneAlive::made_ = false;

// Esc in the window while it reads and checks stops the batch before the list is opened: the list is
// byte-identical, and the status bar says that nothing was written.
TEST_F(OrvaneAlive, EscStopsALongBatchWithTheListUntouched) {
    const std::string before = "c:\\images\\avant.jpg\r\n";
    ASSERT_TRUE(WriteBytes(kListFile, before));
    ASSERT_TRUE(BringToFront(window_)) << InputState(window_);
    // The folder three times over in one batch, so that it is still at work when Esc comes.
    ASSERT_TRUE(HandOver({Grec(), Grec(), Grec()}));
    ASSERT_TRUE(WaitUntil([&] { return InProgress(); }))
        << "no progress shown: " << Utf8(Status().value_or(L"?"));
    ASSERT_TRUE(BringToFront(window_)) << InputState(window_);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return Status() == Said(IDS_BATCH_STOPPED); }, std::chrono::seconds(60)))
        << Utf8(Status().value_or(L"?"));
    ASSERT_TRUE(Settled());
    const std::optional<std::string> after = ReadBytes(kListFile);
    EXPECT_TRUE(after == before) << "the list now holds " << (after ? after->size() : 0) << " bytes";
    EXPECT_EQ(WaitForWindow(process_->id(), L"#32770", nullptr, std::chrono::milliseconds(500)), nullptr)
        << "a stopped batch reports nothing";
}

// Left to run, the batch answers and repaints all along, its progress changing; a hand-over that comes
// meanwhile waits its turn: the folder's lines come first, whole, in Explorer's order, each once a pass, then
// the handed-over one's.
TEST_F(OrvaneAlive, ALongBatchKeepsTheWindowAliveAndWritesEveryLineWholeAndInOrder) {
    const std::wstring c = *folder_ / L"c.bmp";
    ASSERT_TRUE(WriteBytes(c, ""));
    ASSERT_TRUE(BringToFront(window_)) << InputState(window_);
    // The folder twice in one batch: each pass is written whole and in order, neither mixed with the other.
    constexpr int kPasses = 2;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(HandOver(std::vector<std::wstring>(kPasses, Grec())));
    ASSERT_TRUE(WaitUntil([&] { return InProgress(); }))
        << "no progress shown: " << Utf8(Status().value_or(L"?"));
    const std::optional<std::wstring> first = Status();
    EXPECT_TRUE(Repaints()) << "the window did not repaint while busy";

    EXPECT_TRUE(HandOver({c}));
    EXPECT_TRUE(WaitUntil([&] { return Status() != first && InProgress(); })) << "the progress never changed";

    // Done once the last batch, of one file, has said so.
    ASSERT_TRUE(WaitUntil(
        [&] {
            CloseReports();
            return Status() == Said(IDS_ADDED_ONE);
        },
        std::chrono::seconds(240)))
        << Utf8(Status().value_or(L"?"));
    ASSERT_TRUE(Settled());
    // Said, not checked: how long the batch took here.
    std::printf("batch of %d Greek names: %lld ms\n", kPasses * kImages,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - started)
                                           .count()));

    const std::vector<std::string> lines = orvane::test::LinesOf(ReadBytes(kListFile).value_or(""));
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines.back(), InCodePage(c, CP_ACP));
    // Each Greek line is a short name that opens one of the folder's images; their long names in order. One
    // listing tells what each alias stands for; an alias that several entries share is asked of the file it
    // opens.
    std::map<std::wstring, std::vector<std::wstring>> long_names_of;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileExW((Grec() + L"\\*").c_str(), FindExInfoStandard, &found,
                                   FindExSearchNameMatch, nullptr, 0);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        long_names_of[found.cAlternateFileName].push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    std::vector<std::vector<int>> passes;
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        const std::wstring path(lines[k].begin(), lines[k].end());
        const std::wstring alias = path.substr(path.rfind(L'\\') + 1);
        ASSERT_EQ(path.substr(0, path.size() - alias.size()), ShortFolder() + L"\\");
        const auto names = long_names_of.find(alias);
        ASSERT_NE(names, long_names_of.end()) << "a line that names no entry";
        // Each open of a shared alias scans the folder under Wine: once an alias.
        if (names->second.size() > 1) names->second = {orvane::test::NameOpened(path)};
        const std::wstring name = names->second.front();
        ASSERT_EQ(name.rfind(kGreek, 0), 0u) << Utf8(name);
        // Each pass over the folder in Explorer's order: a smaller index begins the next.
        const int index = std::stoi(name.substr(kGreek.size()));
        if (passes.empty() || index <= passes.back().back()) passes.emplace_back();
        passes.back().push_back(index);
    }
    ASSERT_EQ(passes.size(), static_cast<size_t>(kPasses));
    EXPECT_GT(passes[0].size(), static_cast<size_t>(kImages / 2))
        << "most Greek names have an alias of their own";
    for (int pass = 1; pass < kPasses; ++pass) EXPECT_EQ(passes[pass], passes[0]) << "pass " << pass;
}

// A drop and a hand-over that come while a long batch runs are taken, the drop with the copy cursor, and wait
// their turn: the batch's lines first, in order, then the dropped files', then the handed-over one's. (A
// batch of plain names: under Wine, one that opens thousands of aliases keeps a drag from another process
// from reaching the window until it is over.)
TEST_F(OrvaneAlive, ADropAndAHandOverDuringALongBatchWaitTheirTurn) {
    const std::wstring a = *folder_ / L"a.jpg", b = *folder_ / L"b.gif", c = *folder_ / L"c.bmp";
    for (const std::wstring& path : {a, b, c}) ASSERT_TRUE(WriteBytes(path, ""));
    // Enough passes that the batch outlasts a drag or three, the drops quick as they are.
    constexpr int kPasses = 48;
    ASSERT_TRUE(BringToFront(window_)) << InputState(window_);
    ASSERT_TRUE(HandOver(std::vector<std::wstring>(kPasses, Ascii())));
    ASSERT_TRUE(WaitUntil([&] { return InProgress(); }))
        << "no progress shown: " << Utf8(Status().value_or(L"?"));

    // Under a loaded machine a cross-process drag may not reach a window whose process is busy with files
    // (see the test's note): one that did not is tried again while the batch still runs, as nothing of it
    // was taken.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    DragOutcome outcome;
    for (int attempt = 0; attempt < 3 && outcome.effect != DROPEFFECT_COPY && InProgress(); ++attempt) {
        DragStart start;
        outcome = DragFiles({b, a}, start.Centre(), CentreOf(window_));
    }
    OleUninitialize();
    EXPECT_EQ(outcome.effect, static_cast<DWORD>(DROPEFFECT_COPY))
        << "a drop meanwhile was refused; " << outcome.log;
    EXPECT_TRUE(outcome.copy_shown) << outcome.log;
    EXPECT_TRUE(HandOver({c}));
    EXPECT_TRUE(InProgress()) << "the batch ended before the drop and the hand-over came: "
                              << Utf8(Status().value_or(L"?"));
    ASSERT_TRUE(WaitUntil([&] { return Status() == Said(IDS_ADDED_ONE); }, std::chrono::seconds(60)))
        << Utf8(Status().value_or(L"?"));
    ASSERT_TRUE(Settled());

    std::string expected;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int i = 0; i < kImages; ++i)
            expected += InCodePage(Ascii() + L"\\vue" + std::to_wstring(i) + L".jpg", CP_ACP) + "\r\n";
    }
    for (const std::wstring& path : {a, b, c}) expected += InCodePage(path, CP_ACP) + "\r\n";
    const std::optional<std::string> list = ReadBytes(kListFile);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->size(), expected.size());
    EXPECT_TRUE(*list == expected) << "the list's last lines: "
                                   << list->substr(list->size() - std::min<size_t>(list->size(), 200));
}

// A close while a dropped batch runs stops it, as Esc would, with nothing of it written; a hand-over the
// window took meanwhile was promised to its sender, and is written before the window goes.
TEST_F(OrvaneAlive, ACloseStopsADroppedBatchButNotAHandOverItTook) {
    const std::wstring c = *folder_ / L"c.bmp";
    ASSERT_TRUE(WriteBytes(c, ""));
    // Its drop target is registered by now.
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(BringToFront(window_)) << InputState(window_);
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    DragOutcome outcome;
    {
        DragStart start;
        outcome = DragFiles(std::vector<std::wstring>(12, Ascii()), start.Centre(), CentreOf(window_));
    }
    OleUninitialize();
    ASSERT_EQ(outcome.effect, static_cast<DWORD>(DROPEFFECT_COPY)) << outcome.log;
    ASSERT_TRUE(WaitUntil([&] { return InProgress(); }))
        << "no progress shown: " << Utf8(Status().value_or(L"?"));
    ASSERT_TRUE(HandOver({c}));
    PostMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(process_->WaitExit(), 0u);
    const std::optional<std::string> list = ReadBytes(kListFile);
    EXPECT_TRUE(list == InCodePage(c, CP_ACP) + "\r\n")
        << "the list holds " << (list ? list->size() : 0) << " bytes";
}

}  // namespace

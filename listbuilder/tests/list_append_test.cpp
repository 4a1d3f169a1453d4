// The append operation and deletion against real files in a temporary folder.
#include "win/files/list_append.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "driver.hpp"
#include "res/resource.h"
#include "said.hpp"
#include "tests/list_test_files.hpp"
#include "tests/queued_writer.hpp"
#include "win/base/unique_handle.hpp"
#include "win/files/list_commands.hpp"

namespace orvane {
namespace {

using namespace std::chrono_literals;

using test::Exists;
using test::ReadBytes;
using test::Said;
using test::StoredName;
using test::TempFolder;
using test::WriteBytes;

class ListFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }

    AppendResult Append(std::vector<std::wstring> lines) { return AppendLines(list_, lines); }
    std::string Content() { return ReadBytes(list_).value_or("<absent>"); }

    TempFolder folder_;
    std::wstring list_ = folder_ / L"diaporama.ima";
};

// What the file holds before (nothing: absent), the lines appended, and what it holds after; a file saved as
// Unicode is left as it is, whatever is appended.
struct ContentCase {
    const char* name;
    std::optional<std::string> before;
    std::vector<std::wstring> lines;
    std::string after;
    bool unicode = false;
};

class ListFileContent : public ListFile, public testing::WithParamInterface<ContentCase> {};

TEST_P(ListFileContent, AppendedOrLeftAsItIs) {
    const ContentCase& c = GetParam();
    if (c.before) {
        ASSERT_TRUE(WriteBytes(list_, *c.before));
    }
    AppendResult result = Append(c.lines);
    EXPECT_TRUE(result.refused.empty());
    EXPECT_EQ(Content(), c.after);
    if (!c.unicode) {
        EXPECT_FALSE(result.failure);
        return;
    }
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->code, 0u);
    EXPECT_EQ(result.failure->file, list_);
    EXPECT_EQ(FailureText(*result.failure), Said(IDS_LIST_UNICODE) + L"\n\n" +
                                                Said(IDS_FAILURE_FILE, {list_}) + L"\n" +
                                                Said(IDS_FAILURE_CAUSE, {Said(IDS_LIST_UNICODE_WHY)}));
}

const std::string kUtf16Le(
    "\xFF\xFE"
    "c\0:\0\\\0a\0.\0j\0p\0g\0\r\0\n\0",
    22);
const std::string kUtf16Be(
    "\xFE\xFF"
    "\0c\0:\0\\\0a\0.\0j\0p\0g\0\r\0\n",
    22);

INSTANTIATE_TEST_SUITE_P(
    Cases, ListFileContent,
    testing::Values(
        ContentCase{"FirstAppendCreatesFileStartingWithFirstPath",
                    std::nullopt,
                    {L"c:\\images\\a.jpg", L"c:\\images\\b.jpg"},
                    "c:\\images\\a.jpg\r\nc:\\images\\b.jpg\r\n"},
        ContentCase{"ZeroLinesCreateEmptyFile", std::nullopt, {}, ""},
        // An unended last line stays unended: nothing at all is written.
        ContentCase{
            "ZeroLinesLeaveExistingFileUnchanged", "c:\\a.jpg\r\nc:\\b.jpg", {}, "c:\\a.jpg\r\nc:\\b.jpg"},
        ContentCase{"BlanksKeptWithoutQuotes",
                    std::nullopt,
                    {L"c:\\mes images\\vacances  2000 .jpg"},
                    "c:\\mes images\\vacances  2000 .jpg\r\n"},
        ContentCase{"HandEditedLastLineGetsItsEndFirst",
                    "c:\\a.jpg\r\nc:\\b.jpg",
                    {L"c:\\c.jpg"},
                    "c:\\a.jpg\r\nc:\\b.jpg\r\nc:\\c.jpg\r\n"},
        // Saved by Notepad as Unicode: ANSI lines after it would make a file of neither encoding.
        ContentCase{"Utf8WithMarkLeftAsItIs",
                    "\xEF\xBB\xBF"
                    "c:\\\xC3\xA9t\xC3\xA9.jpg",
                    {L"c:\\b.jpg"},
                    "\xEF\xBB\xBF"
                    "c:\\\xC3\xA9t\xC3\xA9.jpg",
                    true},
        ContentCase{"Utf16LeLeftAsItIs", kUtf16Le, {L"c:\\b.jpg"}, kUtf16Le, true},
        ContentCase{"Utf16BeLeftAsItIs", kUtf16Be, {L"c:\\b.jpg"}, kUtf16Be, true},
        ContentCase{"MarkOnlyLeftAsItIs", "\xFF\xFE", {L"c:\\b.jpg"}, "\xFF\xFE", true},
        ContentCase{"UnicodeLeftAsItIsForZeroLinesToo", kUtf16Le, {}, kUtf16Le, true},
        // ANSI text that starts with the letters of a mark's first bytes (\u00ef, \u00ff) is ANSI still.
        ContentCase{"AnsiStartingLikeAMarkAppended",
                    "\xEF\xBB.jpg\r\n\xFF.jpg",
                    {L"c:\\b.jpg"},
                    "\xEF\xBB.jpg\r\n\xFF.jpg\r\nc:\\b.jpg\r\n"}),
    [](const testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

// A stop asked at any word of the append's progress leaves the list as it was, the last word (all checked,
// just before the list is opened) as much as the first; a progress that never stops lets every line in.
struct StopCase {
    const char* name;
    enum class At { kNever, kFirstWord, kLastWord } at;
};

class ListFileStopped : public ListFile, public testing::WithParamInterface<StopCase> {};

TEST_P(ListFileStopped, AtAnyWordOfItsProgress) {
    const StopCase& c = GetParam();
    const std::string before = "c:\\avant.jpg\r\n";
    ASSERT_TRUE(WriteBytes(list_, before));
    // Enough lines for several words.
    std::vector<std::wstring> paths;
    for (int i = 0; i < 1000; ++i) paths.push_back(L"c:\\images\\" + std::to_wstring(i) + L".jpg");
    std::size_t words = 0;
    std::size_t last_checked = 0, last_of = 0;
    AppendSettings counting;
    counting.progress = [&](std::size_t checked, std::size_t of) {
        ++words;
        last_checked = checked;
        last_of = of;
        return true;
    };
    const std::wstring counted = folder_ / L"compte.ima";
    ASSERT_FALSE(AppendLines(counted, paths, counting).failure);
    ASSERT_GT(words, 2u);
    EXPECT_EQ(last_checked, paths.size()) << "the last word is said with everything checked";
    EXPECT_EQ(last_of, paths.size());

    std::size_t word = 0;
    const std::size_t stop_at = c.at == StopCase::At::kFirstWord  ? 1
                                : c.at == StopCase::At::kLastWord ? words
                                                                  : 0;
    AppendSettings settings;
    settings.progress = [&](std::size_t, std::size_t) { return ++word != stop_at; };
    const AppendResult result = AppendLines(list_, paths, settings);
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.stopped, c.at != StopCase::At::kNever);
    EXPECT_EQ(word, c.at == StopCase::At::kNever ? words : stop_at) << "no word after a stop";
    if (c.at == StopCase::At::kNever) {
        EXPECT_EQ(Content(), before + ReadBytes(counted).value_or(""));
    } else {
        EXPECT_EQ(Content(), before) << "a stopped append wrote";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ListFileStopped,
                         testing::Values(StopCase{"NeverEveryLineWritten", StopCase::At::kNever},
                                         StopCase{"AtTheFirstWordNothingWritten", StopCase::At::kFirstWord},
                                         StopCase{"AtTheLastWordNothingWritten", StopCase::At::kLastWord}),
                         [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST_F(ListFile, AccentWrittenInAnsiCodePage) {
    if (GetACP() != 1252) GTEST_SKIP() << "expects code page 1252, the system's is " << GetACP();
    ASSERT_FALSE(Append({L"c:\\été\\€.jpg"}).failure);
    EXPECT_EQ(Content(), "c:\\\xE9t\xE9\\\x80.jpg\r\n");
}

TEST_F(ListFile, PathAnsiCannotHoldWrittenAsItsShortName) {
    // Greek and CJK letters: not in any Western ANSI code page.
    for (const wchar_t* name : {L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg", L"\u5199\u771f.jpg"}) {
        SCOPED_TRACE(testing::Message() << "name of " << wcslen(name) << " letters");
        std::wstring image = folder_ / name;
        ASSERT_TRUE(WriteBytes(image, "image"));
        wchar_t short_name[MAX_PATH];
        DWORD length = GetShortPathNameW(image.c_str(), short_name, MAX_PATH);
        ASSERT_GT(length, 0u);
        ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
        std::wstring expected(short_name, length);
        ASSERT_NE(expected, image);

        DeleteFileW(list_.c_str());
        AppendResult result = Append({L"c:\\before.jpg", image, L"c:\\after.jpg"});
        EXPECT_FALSE(result.failure);
        EXPECT_TRUE(result.refused.empty());
        std::string line(expected.begin(), expected.end());  // ASCII, as a short name the code page holds
        EXPECT_EQ(Content(), "c:\\before.jpg\r\n" + line + "\r\nc:\\after.jpg\r\n");
        // The line names the same file.
        EXPECT_EQ(ReadBytes(std::wstring(line.begin(), line.end())), "image");
    }
}

TEST_F(ListFile, PathWithoutShortNameRefusedOthersWritten) {
    std::wstring missing = folder_ / L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg";  // not created: no short name
    std::wstring broken = L"c:\\a.jpg\r\nc:\\b.jpg";
    AppendResult result = Append({L"c:\\before.jpg", missing, broken, L"c:\\after.jpg"});
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.refused, (std::vector<RefusedPath>{{missing, RefusedPath::Why::kCodePage},
                                                        {broken, RefusedPath::Why::kCharacter}}));
    EXPECT_EQ(Content(), "c:\\before.jpg\r\nc:\\after.jpg\r\n");
}

TEST_F(ListFile, LowerAndCapitalDNameOneFileStoredAsCreated) {
    struct Case {
        const wchar_t* creator;
        const wchar_t* other;
    };
    for (Case c : {Case{L"Diaporama.ima", L"diaporama.ima"}, Case{L"diaporama.ima", L"Diaporama.ima"}}) {
        TempFolder folder;
        ASSERT_TRUE(folder.ok());
        ASSERT_FALSE(AppendLines(folder / c.creator, std::vector<std::wstring>{L"c:\\a.jpg"}).failure);
        ASSERT_FALSE(AppendLines(folder / c.other, std::vector<std::wstring>{L"c:\\b.jpg"}).failure);
        EXPECT_EQ(StoredName(folder / L"diaporama.ima"), c.creator);
        EXPECT_EQ(ReadBytes(folder / c.other), "c:\\a.jpg\r\nc:\\b.jpg\r\n");
        DeleteListFile(folder / c.other);
        EXPECT_FALSE(Exists(folder / c.creator));
    }
}

TEST_F(ListFile, MissingFolderFailsAndCreatesNothing) {
    std::wstring list = folder_ / L"absent\\diaporama.ima";
    AppendResult result = AppendLines(list, std::vector<std::wstring>{L"c:\\a.jpg"});
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->code, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(result.failure->file, list);
    EXPECT_FALSE(Exists(folder_ / L"absent"));
}

TEST_F(ListFile, ReadOnlyFileFailsUnchanged) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg"));
    ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_READONLY));
    for (std::vector<std::wstring> lines :
         {std::vector<std::wstring>{L"c:\\c.jpg"}, std::vector<std::wstring>{}}) {
        AppendResult result = Append(lines);
        ASSERT_TRUE(result.failure);
        EXPECT_EQ(result.failure->code, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\b.jpg");
    }
}

// One path, as file-by-file mode appends, is told in the singular; none or several in the plural. The count
// is of the paths that were to be written: a refused one has its own report.
TEST_F(ListFile, AFailedAppendSaysPathInTheNumberOfItsLines) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\n"));
    ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_READONLY));
    const struct {
        std::vector<std::wstring> lines;
        UINT action;
    } cases[] = {
        {{L"c:\\b.jpg"}, IDS_APPEND_ONE_FAILED},
        {{L"c:\\b.jpg", L"c:\\c.jpg"}, IDS_APPEND_FAILED},
        {{}, IDS_APPEND_FAILED},
        {{L"c:\\b.jpg", L"c:\\refus?.jpg"}, IDS_APPEND_ONE_FAILED},
        {{L"c:\\b.jpg", L"c:\\c.jpg", L"c:\\refus?.jpg"}, IDS_APPEND_FAILED},
        {{L"c:\\refus?.jpg"}, IDS_APPEND_FAILED},
    };
    for (const auto& c : cases) {
        AppendResult result = Append(c.lines);
        ASSERT_TRUE(result.failure) << c.lines.size() << " lines";
        EXPECT_EQ(result.failure->action, Said(c.action)) << c.lines.size() << " lines";
        // The box: the action, the list file, and the system's reason.
        const std::wstring box = FailureText(*result.failure);
        EXPECT_EQ(box.rfind(Said(c.action) + L"\n\n" + Said(IDS_FAILURE_FILE, {list_}) + L"\n" +
                                Said(IDS_FAILURE_CAUSE, {L""}),
                            0),
                  0u)
            << e2e::Utf8(box);
        EXPECT_GT(box.size(), Said(c.action).size() + Said(IDS_FAILURE_FILE, {list_}).size() +
                                  Said(IDS_FAILURE_CAUSE, {L""}).size() + 3)
            << "no cause in " << e2e::Utf8(box);
    }
}

// Another process holding the list file (the probe's "hold" in mode how) from construction until Release.
class Holder {
public:
    Holder(const std::wstring& list, const wchar_t* how)
        : tag_(std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount()) + L"-" +
               std::to_wstring(count_++)),
          ready_(CreateEventW(nullptr, TRUE, FALSE, (L"orvane-list-held-ready-" + tag_).c_str())),
          release_(CreateEventW(nullptr, TRUE, FALSE, (L"orvane-list-held-release-" + tag_).c_str())),
          process_(e2e::Process::Start(e2e::WinPath(LIST_APPEND_PROBE),
                                       L"list_append_probe hold \"" + list + L"\" " + how +
                                           L" orvane-list-held-ready-" + tag_ +
                                           L" orvane-list-held-release-" + tag_)) {}

    // Whether the holder has the file open.
    bool Holding() const { return ready_ && WaitForSingleObject(ready_.get(), 20000) == WAIT_OBJECT_0; }
    void Release() const { SetEvent(release_.get()); }
    // The file's size as the holder let go of it.
    DWORD SizeAtRelease() const {
        Release();
        return process_.WaitExit();
    }

private:
    static inline std::atomic<int> count_{0};
    std::wstring tag_;
    UniqueHandle ready_;
    UniqueHandle release_;
    e2e::Process process_;
};

// Another process holds the list file while an append starts. A writer, however much it shares, keeps the
// append waiting: the append's own handle lets no other writer in, so it must wait for this one. A reader
// that lets others write does not. Released before the wait runs out, the append then goes through; held past
// it, the append fails and the file is as it was.
struct HolderCase {
    const char* name;
    const wchar_t* how;  // the probe's "hold" mode
    bool waits;
    bool released_in_time;
    bool deleted_meanwhile = false;  // deleted while held: gone at the holder's close, then made anew
};

class ListFileHeld : public ListFile, public testing::WithParamInterface<HolderCase> {};

TEST_P(ListFileHeld, AppendWaitsForAWriterOnly) {
    const HolderCase& c = GetParam();
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\n"));
    const Holder holder(list_, c.how);
    ASSERT_TRUE(holder.Holding()) << "the holder never held the file";
    if (c.deleted_meanwhile) {
        ASSERT_TRUE(DeleteFileW(list_.c_str()));
        // Windows refuses any open of a file whose deletion is pending. Wine (8 and 10 alike) opens it, gives
        // its attributes, and says no deletion is pending, on a handle opened since or on the holder's own:
        // the file is gone only at the last close. There the wait cannot be told from a plain open, and
        // nothing the system documents tells the append that the file is going.
        if (UniqueHandle(CreateFileW(list_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {
            holder.Release();
            GTEST_SKIP() << "this system opens a file whose deletion is pending (Wine does)";
        }
    }

    AppendResult result;
    std::atomic<bool> done{false};
    std::thread append([&] {
        result = Append({L"c:\\b.jpg"});
        done = true;
    });
    // The append is either done while the file is held, or still waiting after a moment well within its
    // bound.
    const bool done_while_held = e2e::WaitUntil([&] { return done.load(); }, 500ms);
    if (c.released_in_time) holder.Release();
    append.join();
    const DWORD size_at_release = holder.SizeAtRelease();

    EXPECT_EQ(done_while_held, !c.waits);
    if (c.waits) {
        EXPECT_EQ(size_at_release, 10u) << "the append wrote while another writer held the file";
    }
    if (c.released_in_time) {
        EXPECT_FALSE(result.failure) << (result.failure ? result.failure->code : 0);
        EXPECT_EQ(Content(), c.deleted_meanwhile ? "c:\\b.jpg\r\n" : "c:\\a.jpg\r\nc:\\b.jpg\r\n");
    } else {
        ASSERT_TRUE(result.failure);
        EXPECT_EQ(result.failure->code, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_EQ(Content(), "c:\\a.jpg\r\n");
        // The box tells the user to close the program that holds the list.
        const std::wstring box = FailureText(*result.failure);
        EXPECT_NE(box.find(Said(IDS_ADVICE_IN_USE)), std::wstring::npos) << e2e::Utf8(box);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListFileHeld,
    testing::Values(HolderCase{"WriterSharingEverythingWaitedFor", L"all", true, true},
                    HolderCase{"WriterSharingReadingWaitedFor", L"read", true, true},
                    HolderCase{"WriterHeldPastTheWaitFails", L"read", true, false},
                    HolderCase{"ReaderSharingWritingNoWait", L"reader", false, true},
                    HolderCase{"DeletedWhileAReaderSharingEverythingHoldsItWaitedForThenMadeAnew", L"shared",
                               true, true, true}),
    [](const testing::TestParamInfo<HolderCase>& info) { return info.param.name; });

// A window of the appending thread, counting what it handled.
std::atomic<int> g_paints{0};
std::atomic<int> g_other{0};

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        ++g_paints;
        return 0;
    }
    if (message == WM_APP) ++g_other;
    return DefWindowProcW(window, message, wparam, lparam);
}

// While the append waits for another program's hold on the list, the window of its thread still repaints, and
// acts on no other message: that one is still in the queue once the append is done.
TEST_F(ListFile, WindowRepaintsWhileTheListIsWaitedFor) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\n"));

    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = CountingProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"OrvaneListPaintTest";
    ASSERT_NE(RegisterClassExW(&window_class), 0);
    HWND window = CreateWindowExW(0, window_class.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150,
                                  nullptr, nullptr, window_class.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);

    const Holder holder(list_, L"read");
    ASSERT_TRUE(holder.Holding()) << "the holder never held the file";

    const int paints_before = g_paints;
    g_other = 0;
    ASSERT_TRUE(PostMessageW(window, WM_APP, 0, 0));
    InvalidateRect(window, nullptr, FALSE);
    // Let go of the list once the window has painted again, or at last after a while, so that the append
    // ends either way.
    std::atomic<bool> painted_while_held{false};
    std::thread releaser([&] {
        painted_while_held = e2e::WaitUntil([&] { return g_paints > paints_before; }, 10s);
        holder.Release();
    });
    AppendSettings settings;
    settings.busy_wait_ms = 30000;
    const AppendResult result = AppendLines(list_, std::vector<std::wstring>{L"c:\\b.jpg"}, settings);
    releaser.join();
    EXPECT_EQ(holder.SizeAtRelease(), 10u) << "the append wrote while the list was held";

    EXPECT_TRUE(painted_while_held) << "the window did not repaint while the append waited";
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\b.jpg\r\n");
    EXPECT_EQ(g_other, 0) << "a message other than WM_PAINT was handled during the wait";
    MSG left;
    EXPECT_TRUE(PeekMessageW(&left, window, WM_APP, WM_APP, PM_REMOVE)) << "the posted message was lost";
    DestroyWindow(window);
    UnregisterClassW(window_class.lpszClassName, window_class.hInstance);
}

// A list whose deletion is pending (a failed first append of another Orvane, a deletion while a reader holds
// it) is gone at its last close: it is waited for as a writer is, and then made anew.
TEST_F(ListFile, ListBeingDeletedIsWaitedForThenMadeAnew) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\avant.jpg\r\n"));
    UniqueHandle deleting(CreateFileW(list_.c_str(), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(deleting);
    FILE_DISPOSITION_INFO disposition{TRUE};
    ASSERT_TRUE(
        SetFileInformationByHandle(deleting.get(), FileDispositionInfo, &disposition, sizeof(disposition)));

    std::atomic<bool> done{false};
    AppendResult result;
    std::thread append([&] {
        AppendSettings settings;
        settings.busy_wait_ms = 20000;
        result = AppendLines(list_, std::vector<std::wstring>{L"c:\\apres.jpg"}, settings);
        done = true;
    });
    const bool done_while_pending = e2e::WaitUntil([&] { return done.load(); }, 500ms);
    deleting.reset();
    append.join();
    EXPECT_FALSE(done_while_pending) << "the append did not wait for the deletion to end";
    EXPECT_FALSE(result.failure) << (result.failure ? result.failure->code : 0);
    EXPECT_EQ(Content(), "c:\\apres.jpg\r\n");
}

// Two processes appending at once, while a third holds the file for a moment: no append fails, and each run
// of lines stands whole and in order.
TEST_F(ListFile, TwoProcessesAppendingAtOnceNeverMixTheirRuns) {
    constexpr int kRuns = 40;
    constexpr int kLines = 25;
    ASSERT_TRUE(WriteBytes(list_, ""));
    HANDLE held = CreateFileW(list_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::vector<e2e::Process> appenders;
    std::vector<UniqueHandle> started;
    for (const wchar_t* tag : {L"un", L"deux"}) {
        const std::wstring name =
            L"orvane-list-append-" + std::to_wstring(GetCurrentProcessId()) + L"-" + tag;
        started.emplace_back(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
        ASSERT_TRUE(started.back());
        appenders.push_back(e2e::Process::Start(e2e::WinPath(LIST_APPEND_PROBE),
                                                L"list_append_probe append \"" + list_ + L"\" " + tag + L" " +
                                                    std::to_wstring(kRuns) + L" " + std::to_wstring(kLines) +
                                                    L" " + name));
    }
    // Both are about to append, into the held file; let it go within their wait.
    for (UniqueHandle& event : started) ASSERT_EQ(WaitForSingleObject(event.get(), 20000), WAIT_OBJECT_0);
    CloseHandle(held);
    for (e2e::Process& appender : appenders) EXPECT_EQ(appender.WaitExit(), 0u) << "an append failed";

    const std::string content = Content();
    std::map<std::string, int> next_run;
    size_t start = 0;
    int runs = 0;
    while (start < content.size()) {
        // A run: kLines lines "c:\tag\run\line.jpg", line 0 to kLines - 1, one after another.
        const std::string first = content.substr(start, content.find("\r\n", start) - start);
        const std::string tag = first.substr(3, first.find('\\', 3) - 3);
        const int run = next_run[tag]++;
        for (int line = 0; line < kLines; ++line) {
            const std::string expected =
                "c:\\" + tag + "\\" + std::to_string(run) + "\\" + std::to_string(line) + ".jpg\r\n";
            ASSERT_EQ(content.compare(start, expected.size(), expected), 0)
                << "at byte " << start << " expected " << expected << " found "
                << content.substr(start, expected.size());
            start += expected.size();
        }
        ++runs;
    }
    EXPECT_EQ(runs, 2 * kRuns);
    EXPECT_EQ(next_run["un"], kRuns);
    EXPECT_EQ(next_run["deux"], kRuns);
}

// The write step made to fail part-way, the way a disk filling up does: some bytes go, then an error.
class ShortWrite : public ListFile {
protected:
    AppendResult AppendFailing(std::vector<std::wstring> lines) {
        calls_ = 0;
        return AppendLines(list_, lines,
                           [this](HANDLE file, const char* data, DWORD size, DWORD* written) -> BOOL {
                               if (calls_++ == 0) return WriteFile(file, data, size / 2, written, nullptr);
                               *written = 0;
                               SetLastError(ERROR_DISK_FULL);
                               return FALSE;
                           });
    }
    // A write that writes nothing and fails as a full disk does.
    static BOOL FailsAtOnce(HANDLE, const char*, DWORD, DWORD* written) {
        *written = 0;
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }

    int calls_ = 0;
};

TEST_F(ShortWrite, CutBackToEarlierLines) {
    ASSERT_FALSE(Append({L"c:\\a.jpg"}).failure);
    AppendResult result = AppendFailing({L"c:\\b.jpg", L"c:\\c.jpg", L"c:\\d.jpg"});
    EXPECT_EQ(calls_, 2);  // the short count was followed up, not taken as success
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->code, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(result.failure->file, list_);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\n");
    // Later appends go on from the whole lines.
    ASSERT_FALSE(Append({L"c:\\e.jpg"}).failure);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\e.jpg\r\n");
}

TEST_F(ShortWrite, CutBackKeepsUnendedLastLineAsItWas) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg"));
    ASSERT_TRUE(AppendFailing({L"c:\\b.jpg"}).failure);
    EXPECT_EQ(Content(), "c:\\a.jpg");
}

TEST_F(ShortWrite, FileTheAppendCreatedIsRemoved) {
    ASSERT_TRUE(AppendFailing({L"c:\\b.jpg"}).failure);
    EXPECT_FALSE(Exists(list_));
}

TEST_F(ShortWrite, NoProgressWithoutErrorIsAFailure) {
    ASSERT_FALSE(Append({L"c:\\a.jpg"}).failure);
    AppendResult result = AppendLines(list_, std::vector<std::wstring>{L"c:\\b.jpg"},
                                      [](HANDLE, const char*, DWORD, DWORD* written) -> BOOL {
                                          *written = 0;
                                          return TRUE;
                                      });
    ASSERT_TRUE(result.failure);
    EXPECT_NE(result.failure->code, 0u);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\n");
}

// Names that no Windows path can hold as they are, made on the Unix side, a network share or in Wine: each is
// refused for its own reason, and the lines around it are written.
struct RefusalCase {
    const char* name;
    std::wstring path;
    RefusedPath::Why why;
};

class ListFileRefusal : public ListFile, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ListFileRefusal, RefusedForItsReasonOthersWritten) {
    const RefusalCase& c = GetParam();
    AppendResult result = Append({L"c:\\before.jpg", c.path, L"c:\\after.jpg"});
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.refused, (std::vector<RefusedPath>{{c.path, c.why}}));
    EXPECT_EQ(Content(), "c:\\before.jpg\r\nc:\\after.jpg\r\n");
}

using Why = RefusedPath::Why;
INSTANTIATE_TEST_SUITE_P(
    Cases, ListFileRefusal,
    testing::Values(
        RefusalCase{"ColonNamesAStream", L"c:\\images\\a:b.jpg", Why::kCharacter},
        RefusalCase{"Question", L"c:\\images\\pourquoi?.jpg", Why::kCharacter},
        RefusalCase{"Star", L"c:\\images\\étoile*.jpg", Why::kCharacter},
        RefusalCase{"Pipe", L"c:\\images\\a|b.jpg", Why::kCharacter},
        RefusalCase{"Quote", L"c:\\images\\dit \"oui\".jpg", Why::kCharacter},
        RefusalCase{"LessAndGreater", L"c:\\images\\<a>.jpg", Why::kCharacter},
        RefusalCase{"Slash", L"c:\\images\\1/2.jpg", Why::kCharacter},
        RefusalCase{"LineBreak", L"c:\\a.jpg\r\nc:\\b.jpg", Why::kCharacter},
        RefusalCase{"Tab", L"c:\\images\\a\tb.jpg", Why::kCharacter},
        RefusalCase{"InAFolderName", L"c:\\im:ages\\a.jpg", Why::kCharacter},
        // Greek as well: the character is the reason, not the code page.
        RefusalCase{"CharacterBeforeCodePage", L"c:\\\u03a9\\a?.jpg", Why::kCharacter},
        RefusalCase{"FolderEndingInADot", L"c:\\images\\photos.\\a.jpg", Why::kTrailingDotOrSpace},
        RefusalCase{"FolderEndingInASpace", L"c:\\images\\photos \\a.jpg", Why::kTrailingDotOrSpace},
        RefusalCase{"FileEndingInADot", L"c:\\images\\a.jpg.", Why::kTrailingDotOrSpace},
        RefusalCase{"FileEndingInASpace", L"c:\\images\\a.jpg ", Why::kTrailingDotOrSpace},
        // As file-by-file mode gets them from the dialog in a folder made on the Unix side.
        RefusalCase{"DeviceCon", L"c:\\images\\CON.jpg", Why::kDevice},
        RefusalCase{"DeviceComSuperscript", L"c:\\images\\com\u00b2.gif", Why::kDevice},
        RefusalCase{"DeviceEndingInADot", L"c:\\images\\lpt9.bmp.", Why::kDevice}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(ListFile, RootsDotsAndBlanksInsideAreNoFault) {
    const std::vector<std::wstring> paths = {L"c:\\a.jpg", L"\\\\serveur\\partage\\a.jpg",
                                             L"c:\\images\\..\\a b\\.\\a.jpg", L"c:\\images\\ a.jpg",
                                             L"c:\\images\\.cache\\a.jpg"};
    AppendResult result = Append(paths);
    EXPECT_FALSE(result.failure);
    EXPECT_TRUE(result.refused.empty());
    std::string expected;
    for (const std::wstring& path : paths) expected += std::string(path.begin(), path.end()) + "\r\n";
    EXPECT_EQ(Content(), expected);
}

TEST_F(ListFile, NamesInAFolderCheckedAsNames) {
    // A Unix name holding a backslash would read as a folder "back" and a file "slash.jpg".
    const std::vector<std::wstring> names = {L"a.jpg", L"back\\slash.jpg", L"fin.jpg."};
    AppendResult result = AppendNamesIn(list_, L"c:\\images", names);
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.refused,
              (std::vector<RefusedPath>{{L"c:\\images\\back\\slash.jpg", Why::kCharacter},
                                        {L"c:\\images\\fin.jpg.", Why::kTrailingDotOrSpace}}));
    // A drive's root gives one backslash, and a folder ending in a dot refuses every name in it.
    ASSERT_FALSE(AppendNamesIn(list_, L"c:\\", std::vector<std::wstring>{L"b.jpg"}).failure);
    result = AppendNamesIn(list_, L"c:\\photos.", std::vector<std::wstring>{L"c.jpg", L"d?.jpg"});
    EXPECT_EQ(result.refused, (std::vector<RefusedPath>{{L"c:\\photos.\\c.jpg", Why::kTrailingDotOrSpace},
                                                        {L"c:\\photos.\\d?.jpg", Why::kCharacter}}));
    EXPECT_EQ(Content(), "c:\\images\\a.jpg\r\nc:\\b.jpg\r\n");
}

// The names read from a folder (folder mode, a dropped folder) that Windows reads as devices, each refused
// for that, beside the others of the folder; a folder of a device's name is a folder like any other.
TEST_F(ListFile, NamesOfDevicesInAFolderRefusedForThat) {
    const std::vector<std::wstring> names = {L"a.jpg",      L"CON.jpg",     L"com1.gif",      L"lpt9.bmp",
                                             L"conin$.jpg", L"Aux .gif",    L"LPT\u00b9.jpg", L"console.jpg",
                                             L"com10.gif",  L"conout$.gif."};
    AppendResult result = AppendNamesIn(list_, L"c:\\images", names);
    EXPECT_FALSE(result.failure);
    std::vector<RefusedPath> expected;
    for (const wchar_t* name : {L"CON.jpg", L"com1.gif", L"lpt9.bmp", L"conin$.jpg", L"Aux .gif",
                                L"LPT\u00b9.jpg", L"conout$.gif."})
        expected.push_back({std::wstring(L"c:\\images\\") + name, Why::kDevice});
    EXPECT_EQ(result.refused, expected);
    ASSERT_FALSE(AppendNamesIn(list_, L"c:\\nul", std::vector<std::wstring>{L"b.jpg"}).failure);
    EXPECT_EQ(Content(),
              "c:\\images\\a.jpg\r\nc:\\images\\console.jpg\r\nc:\\images\\com10.gif\r\nc:\\nul\\b.jpg\r\n");
}

// A drop of several folders: each name is checked with its own folder, so a folder ending in a dot refuses
// its own names only, wherever it comes, and a sound folder after it is written whole.
TEST_F(ListFile, EachNameOfADropCheckedWithItsOwnFolder) {
    const std::vector<ListEntry> entries = {{L"c:\\images", L"a.jpg"},  {L"c:\\images", L"b.jpg"},
                                            {L"c:\\photos.", L"c.jpg"}, {L"c:\\photos.", L"d.jpg"},
                                            {L"", L"c:\\seule.gif"},    {L"c:\\autres", L"e.jpg"},
                                            {L"c:\\photos ", L"f.gif"}, {L"c:\\images", L"g.jpg"}};
    AppendResult result = AppendEntries(list_, entries);
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.refused, (std::vector<RefusedPath>{{L"c:\\photos.\\c.jpg", Why::kTrailingDotOrSpace},
                                                        {L"c:\\photos.\\d.jpg", Why::kTrailingDotOrSpace},
                                                        {L"c:\\photos \\f.gif", Why::kTrailingDotOrSpace}}));
    EXPECT_EQ(Content(),
              "c:\\images\\a.jpg\r\nc:\\images\\b.jpg\r\nc:\\seule.gif\r\nc:\\autres\\e.jpg\r\n"
              "c:\\images\\g.jpg\r\n");
    // The faulty folder first: the sound ones after it are not refused for it.
    result =
        AppendEntries(list_, std::vector<ListEntry>{{L"c:\\photos.", L"h.jpg"}, {L"c:\\images", L"i.jpg"}});
    EXPECT_EQ(result.refused, (std::vector<RefusedPath>{{L"c:\\photos.\\h.jpg", Why::kTrailingDotOrSpace}}));
    EXPECT_TRUE(Content().ends_with("c:\\images\\g.jpg\r\nc:\\images\\i.jpg\r\n")) << Content();
}

// Greek names made in one folder until two of them get one short name: Wine makes a non-ASCII name's alias
// from a 15-bit hash, so a few hundred names find such a pair.
std::optional<std::pair<std::wstring, std::wstring>> AliasedPair(const TempFolder& folder) {
    std::map<std::wstring, std::wstring> by_alias;
    // Random names: names that differ only in their last letters keep apart under a hash made of shifts and
    // exclusive ors.
    std::minstd_rand random(20261220);
    for (int i = 0; i < 3000; ++i) {
        std::wstring name;
        for (int n = 5 + static_cast<int>(random() % 4); n > 0; --n)
            name += static_cast<wchar_t>(L'\u03b1' + random() % 24);
        name += L".jpg";
        const std::wstring path = folder / name;
        if (!WriteBytes(path, "image " + std::to_string(i))) return std::nullopt;
        wchar_t alias[MAX_PATH];
        const DWORD length = GetShortPathNameW(path.c_str(), alias, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return std::nullopt;
        auto [it, fresh] = by_alias.emplace(std::wstring(alias, length), path);
        if (!fresh) return std::make_pair(it->second, path);
    }
    return std::nullopt;
}

TEST_F(ListFile, ShortNameSharedByTwoFilesWrittenOnlyForTheFileItOpens) {
    TempFolder images;
    ASSERT_TRUE(images.ok());
    const auto pair = AliasedPair(images);
    if (!pair) GTEST_SKIP() << "no two names share a short name here (NTFS keeps them unique)";
    AppendResult result = Append({pair->first, pair->second});
    EXPECT_FALSE(result.failure);
    // The alias opens one of the two: written for that one, refused for the other, never written twice.
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].why, Why::kCodePage);
    const std::wstring written = result.refused[0].path == pair->first ? pair->second : pair->first;
    EXPECT_TRUE(result.refused[0].path == pair->first || result.refused[0].path == pair->second);
    std::string line = Content();
    ASSERT_GE(line.size(), 2u);
    line.resize(line.size() - 2);
    EXPECT_EQ(line.find("\r\n"), std::string::npos) << line;
    EXPECT_EQ(ReadBytes(std::wstring(line.begin(), line.end())), ReadBytes(written));
}

TEST_F(ListFile, ShortNameThatOpensAnotherFileOfThatNameRefused) {
    // The alias the file system makes for the Greek name, seen in a folder of its own.
    const std::wstring greek_name = L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg";
    std::wstring alias_name;
    {
        TempFolder scratch;
        ASSERT_TRUE(scratch.ok());
        ASSERT_TRUE(WriteBytes(scratch / greek_name, "greek"));
        wchar_t alias[MAX_PATH];
        const DWORD length = GetShortPathNameW((scratch / greek_name).c_str(), alias, MAX_PATH);
        ASSERT_GT(length, 0u);
        ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
        alias_name = std::wstring(alias, length);
        alias_name.erase(0, alias_name.rfind(L'\\') + 1);
        ASSERT_NE(alias_name, greek_name);
    }
    // A plain ASCII file of that name first (made after the Greek one, its name would open the Greek file),
    // then the Greek file beside it.
    TempFolder images;
    ASSERT_TRUE(images.ok());
    const std::wstring ascii = images / alias_name;
    const std::wstring greek = images / greek_name;
    ASSERT_TRUE(WriteBytes(ascii, "ascii"));
    ASSERT_TRUE(WriteBytes(greek, "greek"));
    wchar_t alias[MAX_PATH];
    const DWORD length = GetShortPathNameW(greek.c_str(), alias, MAX_PATH);
    ASSERT_GT(length, 0u);
    if (ReadBytes(std::wstring(alias, length)) != "ascii")
        GTEST_SKIP() << "the Greek name's short name opens the Greek file here: nothing to refuse";
    AppendResult result = Append({greek, ascii});
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.refused, (std::vector<RefusedPath>{{greek, Why::kCodePage}}));
    EXPECT_EQ(Content(), std::string(ascii.begin(), ascii.end()) + "\r\n");
}

// Code page 65001 (Windows' "Unicode UTF-8" setting), asked for in this process as Windows documents it:
// every letter is held, so nothing is refused for its characters; the best-fit flag and the default-character
// report that other code pages take would make the call fail.
struct CodePageCase {
    const char* name;
    UINT code_page;
    std::wstring text;
    std::optional<std::string> bytes;
};

class InCodePage : public testing::TestWithParam<CodePageCase> {};

TEST_P(InCodePage, ExactOrNothing) {
    if (!IsValidCodePage(GetParam().code_page)) GTEST_SKIP() << "no code page " << GetParam().code_page;
    EXPECT_EQ(InCodePageExact(GetParam().text, GetParam().code_page), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InCodePage,
    testing::Values(CodePageCase{"Utf8Greek", CP_UTF8, L"c:\\\u03a9\u03bc\u03ad\u03b3\u03b1.jpg",
                                 "c:\\\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.jpg"},
                    CodePageCase{"Utf8AccentsAndEuro", CP_UTF8, L"été€", "\xC3\xA9t\xC3\xA9\xE2\x82\xAC"},
                    CodePageCase{"Utf8BeyondTheBasicPlane", CP_UTF8, L"\U0001F600.jpg",
                                 "\xF0\x9F\x98\x80.jpg"},
                    CodePageCase{"Utf8LoneSurrogate", CP_UTF8, L"a\xD800.jpg", std::nullopt},
                    CodePageCase{"Cp1252Accents", 1252, L"été€", "\xE9t\xE9\x80"},
                    CodePageCase{"Cp1252GreekRefused", 1252, L"\u03a9.jpg", std::nullopt},
                    CodePageCase{"Cp1252NoBestFit", 1252, L"\u0100.jpg", std::nullopt}),
    [](const testing::TestParamInfo<CodePageCase>& info) { return info.param.name; });

// The append says which code page it wrote in, so that a refusal names that one.
TEST_F(ListFile, RefusalForTheCodePageNamesTheOneTheAppendUsed) {
    const std::wstring cjk = L"c:\\\u5199\u771f.jpg";  // not created: no short name to fall back on
    for (const UINT asked : {static_cast<UINT>(CP_ACP), 850u, 1253u}) {
        if (asked != CP_ACP && !IsValidCodePage(asked)) continue;
        const UINT used = asked == CP_ACP ? GetACP() : asked;
        DeleteFileW(list_.c_str());
        AppendSettings settings;
        settings.code_page = asked;
        AppendResult result = AppendLines(list_, std::vector<std::wstring>{cjk}, settings);
        EXPECT_FALSE(result.failure);
        EXPECT_EQ(result.code_page, used);
        EXPECT_EQ(result.refused, (std::vector<RefusedPath>{{cjk, Why::kCodePage}}));
        const std::wstring text = FailureText(RefusedPathsFailure(result.refused, result.code_page));
        EXPECT_NE(text.find(Said(IDS_REFUSED_CODE_PAGE_ONE_WHY, {std::to_wstring(used)})), std::wstring::npos)
            << asked << ": " << e2e::Utf8(text);
    }
}

TEST_F(ListFile, Utf8CodePageWritesEveryPathInUtf8) {
    AppendSettings settings;
    settings.code_page = CP_UTF8;
    // Not created: no short name is needed, nor asked for.
    const std::vector<std::wstring> paths = {L"c:\\\u03a9\u03bc\u03ad\u03b3\u03b1.jpg",
                                             L"c:\\\u5199\u771f.jpg", L"c:\\été.jpg"};
    AppendResult result = AppendLines(list_, paths, settings);
    EXPECT_FALSE(result.failure);
    EXPECT_TRUE(result.refused.empty());
    EXPECT_EQ(Content(),
              "c:\\\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.jpg\r\nc:\\\xE5\x86\x99\xE7\x9C\x9F.jpg\r\n"
              "c:\\\xC3\xA9t\xC3\xA9.jpg\r\n");
}

// A cut-back that fails itself leaves part of the operation at the file's end: the report says so.
TEST_F(ShortWrite, CutBackThatFailsIsReportedAsAPossiblePartialLine) {
    ASSERT_FALSE(Append({L"c:\\a.jpg"}).failure);
    AppendSettings settings;
    settings.write = [](HANDLE file, const char* data, DWORD size, DWORD* written) -> BOOL {
        if (WriteFile(file, data, size / 2, written, nullptr) && *written > 0) {
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        return FALSE;
    };
    settings.cut_back = [](HANDLE, LONGLONG) -> BOOL {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    };
    AppendResult result = AppendLines(list_, std::vector<std::wstring>{L"c:\\b.jpg", L"c:\\c.jpg"}, settings);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->code, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(result.failure->file, list_);
    const std::wstring text = FailureText(*result.failure);
    EXPECT_EQ(text.rfind(Said(IDS_CUT_BACK_FAILED) + L"\n\n" + Said(IDS_FAILURE_FILE, {list_}) + L"\n", 0),
              0u)
        << e2e::Utf8(text);
    // Indeed: the half written stays.
    EXPECT_NE(Content(), "c:\\a.jpg\r\n");
}

TEST_F(ShortWrite, CutBackOfAFileTheAppendCreatedFailingIsMendedByRemovingIt) {
    AppendSettings settings;
    settings.write = FailsAtOnce;
    settings.cut_back = [](HANDLE, LONGLONG) -> BOOL { return FALSE; };
    AppendResult result = AppendLines(list_, std::vector<std::wstring>{L"c:\\b.jpg"}, settings);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->action, Said(IDS_APPEND_ONE_FAILED));
    EXPECT_FALSE(Exists(list_));
}

// A second writer already waiting for the list when the append that made it fails: the failed append takes
// its file away before anyone else can open it, and the second writer's lines are then all the list holds.
TEST_F(ShortWrite, AWriterWaitingOnAFailedNewListKeepsItsLines) {
    test::QueuedWriter second(list_, L"deux", 3);
    ASSERT_TRUE(second.ready());
    bool blocked = false;
    AppendSettings settings;
    settings.write = [&](HANDLE, const char*, DWORD, DWORD* written) -> BOOL {
        // The second writer starts while this append holds the new file, and finds it held.
        blocked = second.StartAndWaitBlocked();
        *written = 0;
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    };
    AppendResult result = AppendLines(list_, std::vector<std::wstring>{L"c:\\un\\0.jpg"}, settings);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->code, static_cast<DWORD>(ERROR_DISK_FULL));
    ASSERT_TRUE(second.started());
    const DWORD status = second.WaitExit();
    EXPECT_TRUE(blocked) << "the second writer did not find the list held; it ended with " << status;
    EXPECT_EQ(status, 0u) << "3: it got in while the failed append held the list";
    EXPECT_EQ(Content(), "c:\\deux\\0.jpg\r\nc:\\deux\\1.jpg\r\nc:\\deux\\2.jpg\r\n");
}

// Another writer trying all the time while first appends fail: it never finds the file open to it, neither
// while the failed append holds it nor after, and no file is left. Many rounds, as the moment between a close
// and a deletion by name would be short.
TEST_F(ShortWrite, NoWriterGetsInBetweenAFailedFirstAppendAndTheEndOfItsFile) {
    AppendSettings settings;
    settings.write = FailsAtOnce;
    int got_in = 0;
    for (int round = 0; round < 200 && got_in == 0; ++round) {
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            while (!stop) {
                UniqueHandle file(CreateFileW(list_.c_str(), GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
                if (file) ++got_in;
            }
        });
        const AppendResult result = AppendLines(list_, std::vector<std::wstring>{L"c:\\un.jpg"}, settings);
        stop = true;
        writer.join();
        ASSERT_TRUE(result.failure);
        EXPECT_FALSE(Exists(list_)) << "round " << round;
        DeleteFileW(list_.c_str());
    }
    EXPECT_EQ(got_in, 0) << "another writer opened the file the failed append made";
}

// The flush is where a deferred write error shows (a network drive, a compressed volume): a failed flush is
// reported and mended like a failed write, for a list that was there and for one the append made.
TEST_F(ListFile, FailedFlushReportedAndCutBack) {
    const struct {
        const char* name;
        std::optional<std::string> before;
        DWORD error;     // the flush's last error
        DWORD reported;  // the failure's code
    } cases[] = {
        {"existing list, disk full", "c:\\a.jpg\r\nc:\\b.jpg", ERROR_DISK_FULL, ERROR_DISK_FULL},
        {"existing list, no error code", "c:\\a.jpg\r\n", ERROR_SUCCESS, ERROR_WRITE_FAULT},
        {"new list, network gone", std::nullopt, ERROR_NETNAME_DELETED, ERROR_NETNAME_DELETED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(list_.c_str());
        if (c.before) {
            ASSERT_TRUE(WriteBytes(list_, *c.before));
        }
        const std::string written =
            c.before.value_or("") + (c.before && c.before->back() != '\n' ? "\r\n" : "") + "c:\\c.jpg\r\n";
        int flushes = 0;
        AppendSettings settings;
        settings.flush = [&](HANDLE file) -> BOOL {
            ++flushes;
            // Flushed once, after the whole write.
            LARGE_INTEGER size{};
            EXPECT_TRUE(GetFileSizeEx(file, &size));
            EXPECT_EQ(size.QuadPart, static_cast<LONGLONG>(written.size()));
            SetLastError(c.error);
            return FALSE;
        };
        AppendResult result = AppendLines(list_, std::vector<std::wstring>{L"c:\\c.jpg"}, settings);
        EXPECT_EQ(flushes, 1);
        ASSERT_TRUE(result.failure);
        EXPECT_EQ(result.failure->code, c.reported);
        EXPECT_EQ(result.failure->file, list_);
        EXPECT_EQ(result.failure->action, Said(IDS_APPEND_ONE_FAILED));
        EXPECT_EQ(Content(), c.before.value_or("<absent>"));
    }
    // The flush that succeeds lets the append stand.
    int flushes = 0;
    AppendSettings settings;
    settings.flush = [&](HANDLE file) {
        ++flushes;
        return FlushFileBuffers(file);
    };
    ASSERT_FALSE(AppendLines(list_, std::vector<std::wstring>{L"c:\\d.jpg"}, settings).failure);
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(Content(), "c:\\d.jpg\r\n");
}

// No window of this thread: a quiet command shows no message box.
BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

bool ShowedNoWindow() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count == 0;
}

TEST_F(ListFile, DeleteRemovesFileAndNextAppendStartsAfresh) {
    ASSERT_FALSE(Append({L"c:\\a.jpg"}).failure);
    DeleteListFile(list_);
    EXPECT_FALSE(Exists(list_));
    ASSERT_FALSE(Append({L"c:\\b.jpg"}).failure);
    EXPECT_EQ(Content(), "c:\\b.jpg\r\n");
}

TEST_F(ListFile, DeleteQuietOnEveryFailure) {
    DeleteListFile(list_);  // absent
    DeleteListFile(folder_ / L"absent\\diaporama.ima");
    EXPECT_FALSE(Exists(list_));

    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\n"));
    ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_READONLY));
    DeleteListFile(list_);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\n");

    ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_NORMAL));
    HANDLE holder =
        CreateFileW(list_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    DeleteListFile(list_);
    CloseHandle(holder);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\n");
    EXPECT_TRUE(ShowedNoWindow());
}

}  // namespace
}  // namespace orvane

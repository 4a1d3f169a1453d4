// The list window's load and save against real files in a temporary folder, and another process appending to
// the list at the very moment of the save.
#include "win/files/list_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "driver.hpp"
#include "res/resource.h"
#include "said.hpp"
#include "tests/list_test_files.hpp"
#include "tests/queued_writer.hpp"
#include "win/base/unique_handle.hpp"
#include "win/files/list_file.hpp"

namespace orvane {
namespace {

using test::ReadBytes;
using test::Said;
using test::TempFolder;
using test::WriteBytes;

// Lists are loaded from a real file in a temporary folder, edited in memory and saved back, and
// the tests then compare the outcome, the bytes on disk, the list in memory and whatever else lies
// in the folder. A callback that the save runs at its named steps lets a test append, create or
// lock the file at a chosen instant, or make the step fail by returning an error code. Threads and
// a separate writer play the other programs. The last tests turn to the mark that writers of one
// list share and to the identity of files.
constexpr UINT kLatin = 1252;

// A failed save's code and reason, for the message of a check that expected it to pass.
std::string Described(const SaveResult& result) {
    if (!result.failure) return "no failure";
    std::string reason;
    // The reason is wide text and gtest's message is narrow, so a character outside ASCII is shown
    // as "?" instead of being cut to a wrong byte.
    for (wchar_t c : result.failure->reason) reason.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return "failure code " + std::to_string(result.failure->code) + " " + reason;
}

// Gtest builds a new fixture object for each test, so no test sees another's folder or list.
class ListStore : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test's body from running, so the tests may rely on the
    // folder being there.
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }

    LoadResult Load() { return LoadList(list_, kLatin); }
    // The placeholder keeps a missing file apart from an empty one, which gives "".
    std::string Content() { return ReadBytes(list_).value_or("<absent>"); }
    // Whatever a save leaves beside the list: nothing but the list itself.
    std::vector<std::wstring> Others() {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder_.path() + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            // The list's own name is compared with its exact case. Folders are not filtered out,
            // so a stray one would be reported too.
            if (name != L"." && name != L".." && name != L"diaporama.ima") names.push_back(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }
    SaveResult Save(SlideshowList& list, SaveSettings settings = {}) {
        // The settings are a copy, and the code page is set here whatever the caller gave. The
        // expected bytes, such as \xE9 for é, therefore do not depend on the machine's own code
        // page.
        settings.code_page = kLatin;
        return SaveList(list_, list, settings);
    }

    TempFolder folder_;
    // Must stay declared after folder_, because members are initialised in the order of their
    // declaration and this path is built from the folder.
    std::wstring list_ = folder_ / L"diaporama.ima";
};

TEST_F(ListStore, MissingListIsAnEmptyListThatASaveCreates) {
    LoadResult loaded = Load();
    // A missing list is not a failure: the flag tells it from an empty file, and the list can be
    // edited and saved like any other.
    EXPECT_TRUE(loaded.missing);
    EXPECT_FALSE(loaded.failure);
    EXPECT_EQ(loaded.list.size(), 0u);
    const std::wstring texts[] = {L"c:\\été\\a.jpg"};
    loaded.list.Insert(0, texts);
    const SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    // One byte for é, and a line end after the only line although the inserted text had none.
    EXPECT_EQ(Content(), "c:\\\xE9t\xE9\\a.jpg\r\n");
    EXPECT_FALSE(loaded.list.modified());
    EXPECT_TRUE(Others().empty());
}

TEST_F(ListStore, FolderAtThePathRefused) {
    // A folder takes the list's own name, so the path exists but cannot be read as a file.
    ASSERT_TRUE(CreateDirectoryW(list_.c_str(), nullptr));
    const LoadResult loaded = Load();
    ASSERT_TRUE(loaded.failure);
    EXPECT_EQ(loaded.failure->action, Said(IDS_LIST_READ_FAILED));
    EXPECT_EQ(loaded.failure->reason, Said(IDS_LIST_IS_FOLDER_WHY));
}

TEST_F(ListStore, TooBigRefusedWithItsSize) {
    {
        // Opened with no sharing, so the block must close this handle before the load, or the load
        // would meet a locked file instead of a big one.
        UniqueHandle file(CreateFileW(list_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER size;
        size.QuadPart = kMaxListBytes + 1;
        ASSERT_TRUE(SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN));
        // Moving the pointer past the end and setting the end there gives the file its size
        // without writing that many bytes from the test.
        ASSERT_TRUE(SetEndOfFile(file.get()));
    }
    const LoadResult loaded = Load();
    ASSERT_TRUE(loaded.failure);
    // The message takes the file's size first and the limit second; here they differ by one byte.
    EXPECT_EQ(loaded.failure->reason, Said(IDS_LIST_TOO_BIG_WHY, {std::to_wstring(kMaxListBytes + 1),
                                                                  std::to_wstring(kMaxListBytes)}));
    EXPECT_EQ(loaded.list.size(), 0u);
}

TEST_F(ListStore, LockedListRefusedAfterAWait) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\n"));
    // Share mode 0 shuts out other opens, for reading as well as for writing, for as long as this
    // handle lives.
    UniqueHandle lock(CreateFileW(list_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    const LoadResult loaded = Load();
    ASSERT_TRUE(loaded.failure);
    EXPECT_EQ(loaded.failure->code, static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    // The load above failed, so the list to save is built from the same bytes in memory, then
    // changed so that there is an edit to lose.
    SlideshowList list = ReadList("c:\\a.jpg\r\n", AnsiDecoderFor(kLatin));
    list.Remove({0});
    SaveSettings settings;
    // A short wait, because the lock is held by this same thread and cannot go away while the save
    // is waiting.
    settings.busy_wait_ms = 100;
    const SaveResult saved = Save(list, settings);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kFailed);
    ASSERT_TRUE(saved.failure);
    EXPECT_EQ(saved.failure->action, Said(IDS_LIST_SAVE_FAILED));
    EXPECT_EQ(saved.failure->code, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The lock has to go first: it would refuse the read in Content as well.
    lock.reset();
    EXPECT_EQ(Content(), "c:\\a.jpg\r\n");
    EXPECT_TRUE(list.modified());
}

TEST_F(ListStore, ReadOnlyReadButNotSavedEditsKept) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg\r\n"));
    ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_READONLY));
    LoadResult loaded = Load();
    EXPECT_FALSE(loaded.failure);
    EXPECT_TRUE(loaded.read_only);
    ASSERT_EQ(loaded.list.size(), 2u);
    // With two lines, moving the first down swaps them. The file must keep the old order after the
    // refused save while the list in memory keeps the new one.
    loaded.list.MoveDown({0});
    const SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kFailed);
    ASSERT_TRUE(saved.failure);
    // The reason names the read-only attribute, so the user is told more than that access was
    // denied.
    EXPECT_EQ(saved.failure->reason, Said(IDS_LIST_READ_ONLY_WHY));
    EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\b.jpg\r\n");
    EXPECT_TRUE(loaded.list.modified());
    EXPECT_EQ(loaded.list.Text(0), L"c:\\b.jpg");
    EXPECT_TRUE(Others().empty());
}

TEST_F(ListStore, UntouchedLinesByteForByteEveryEndRepaired) {
    // 0x81 has no letter in 1252: read as something, it must still be written back as it was.
    const std::string file =
        std::string("c:\\\x81\xE9.jpg\nrel.jpg\r") + std::string("c:\\n\0l.jpg", 10) + "\r\nc:\\z.gif";
    ASSERT_TRUE(WriteBytes(list_, file));
    LoadResult loaded = Load();
    ASSERT_FALSE(loaded.failure);
    EXPECT_TRUE(loaded.list.line_ends_repaired());
    // Four lines from four different ends: a lone "\n", a lone "\r", a full "\r\n" and none at
    // all. The NUL inside the third is part of its text and ends nothing.
    ASSERT_EQ(loaded.list.size(), 4u);
    // Brings the line without an end to the front. Written as it stood, it would run into the next
    // one, so the save has to give it an end.
    loaded.list.MoveTo({3}, 0);
    const SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    EXPECT_EQ(Content(), std::string("c:\\z.gif\r\nc:\\\x81\xE9.jpg\r\nrel.jpg\r\n") +
                             std::string("c:\\n\0l.jpg", 10) + "\r\n");
    // The save wrote "\r\n" after each line, so the list in memory must no longer report a repair.
    EXPECT_FALSE(loaded.list.line_ends_repaired());
}

TEST_F(ListStore, LinesAppendedMeanwhileKeptAtTheEnd) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg"));
    LoadResult loaded = Load();
    loaded.list.MoveDown({0});
    // The file on disk ends in "b.jpg" with no line end, so the append first completes that line;
    // "c.jpg" would otherwise become part of it.
    ASSERT_FALSE(AppendLines(list_, std::vector<std::wstring>{L"c:\\c.jpg", L"c:\\d.jpg"}).failure);
    const SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    // Counts the lines another program added, not the lines saved: two here, of four in the file.
    EXPECT_EQ(saved.appended_kept, 2u);
    EXPECT_EQ(Content(), "c:\\b.jpg\r\nc:\\a.jpg\r\nc:\\c.jpg\r\nc:\\d.jpg\r\n");
    // The kept lines also enter the list in memory, which thereby stays equal to the file.
    EXPECT_EQ(loaded.list.size(), 4u);
    EXPECT_TRUE(Others().empty()) << "the temporary written before the lines were seen stayed";
}

TEST_F(ListStore, ChangedOnDiskCountsOnlyTheLinesAnOverwriteWouldLose) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg\r\nc:\\b.jpg\r\n"));
    LoadResult loaded = Load();
    loaded.list.MoveDown({0});
    // Reordered by another program, with one line more and a third copy of b: two lines only the disk has.
    ASSERT_TRUE(WriteBytes(list_, "c:\\b.jpg\r\nc:\\new.jpg\r\nc:\\b.jpg\r\nc:\\a.jpg\r\nc:\\b.jpg\r\n"));
    const SaveResult saved = Save(loaded.list);
    // The file no longer starts with the bytes that were read, so this cannot be taken for an
    // append and the save leaves the decision to the caller.
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kChangedOnDisk);
    EXPECT_EQ(saved.lines_on_disk, 2u);
}

TEST_F(ListStore, ChangeOfAnotherKindNotOverwrittenUnlessAsked) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg\r\n"));
    LoadResult loaded = Load();
    loaded.list.Remove({0});
    ASSERT_TRUE(WriteBytes(list_, "c:\\x.jpg\r\nc:\\y.jpg\r\nc:\\z.jpg\r\n"));
    SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kChangedOnDisk);
    // None of x, y and z is in the window's list, so all three would be lost. The line removed in
    // the window plays no part in the count.
    EXPECT_EQ(saved.lines_on_disk, 3u);
    EXPECT_EQ(Content(), "c:\\x.jpg\r\nc:\\y.jpg\r\nc:\\z.jpg\r\n");
    EXPECT_TRUE(Others().empty()) << "the temporary written meanwhile stayed";
    EXPECT_TRUE(loaded.list.modified());
    SaveSettings over;
    // Only the second save carries this consent. The same list is used again, which works because
    // the refused save left its edits in place.
    over.overwrite_changes = true;
    saved = Save(loaded.list, over);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    EXPECT_EQ(Content(), "c:\\b.jpg\r\n");
}

TEST_F(ListStore, UnicodeListRepairedIntoAnsiAfterAskingForWhatCannotBe) {
    // UTF-16 LE: c:\é.jpg, c:\中.jpg, c:\b.jpg
    const std::wstring text = L"c:\\é.jpg\r\nc:\\\u4E2D.jpg\r\nc:\\b.jpg\r\n";
    std::string file = "\xFF\xFE";
    // Each UTF-16 unit is written low byte first, after the FF FE mark: é, 0x00E9, becomes E9 00.
    for (wchar_t c : text) {
        file.push_back(static_cast<char>(c & 0xFF));
        file.push_back(static_cast<char>(c >> 8));
    }
    ASSERT_TRUE(WriteBytes(list_, file));
    LoadResult loaded = Load();
    EXPECT_EQ(loaded.list.encoding(), ListEncoding::kUtf16Le);
    ASSERT_EQ(loaded.list.size(), 3u);
    SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kUnwritable);
    // Indexes count from zero, so 1 is the second line, whose character has no place in code page
    // 1252. Nothing is written until the caller agrees to leave it out.
    EXPECT_EQ(saved.unwritable, std::vector<std::size_t>{1});
    EXPECT_EQ(Content(), file);
    SaveSettings without;
    without.without_unwritable = true;
    saved = Save(loaded.list, without);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    EXPECT_EQ(saved.left_out, 1u);
    EXPECT_EQ(Content(), "c:\\\xE9.jpg\r\nc:\\b.jpg\r\n");
    // The file is now in the ANSI code page, and the list in memory takes on that encoding with
    // the save.
    EXPECT_EQ(loaded.list.encoding(), ListEncoding::kAnsi);
}

// A writer that tries its append while the save holds the list, between the check of what is on disk and the
// temporary: it waits, and its lines land in the list as saved, after it.
TEST_F(ListStore, AnAppendWhileTheListIsHeldIsKept) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg\r\n"));
    LoadResult loaded = Load();
    loaded.list.MoveDown({0});
    test::QueuedWriter writer(list_, L"tard", 2);
    ASSERT_TRUE(writer.ready());
    bool blocked = false;
    SaveSettings settings;
    // The callback's return value steers the save: ERROR_SUCCESS lets it go on, while another code
    // makes the step fail with that code.
    settings.at_step = [&](SaveStep step) -> DWORD {
        if (step != SaveStep::kCompare) return ERROR_SUCCESS;
        // Kept in a variable and checked after the save, where the message can also give the
        // writer's exit status.
        blocked = writer.StartAndWaitBlocked();
        // Long enough for its append to be trying again and again, well inside its wait.
        Sleep(300);
        return ERROR_SUCCESS;
    };
    const SaveResult saved = Save(loaded.list, settings);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    // A writer that was never started has no end to wait for, so the test stops here in that case.
    ASSERT_TRUE(writer.started());
    const DWORD status = writer.WaitExit();
    EXPECT_TRUE(blocked) << "the writer found the list open to it; it ended with " << status;
    EXPECT_EQ(status, 0u);
    // Read only after the writer has ended, because its append lands after the save has let the
    // list go.
    EXPECT_EQ(Content(), "c:\\b.jpg\r\nc:\\a.jpg\r\nc:\\tard\\0.jpg\r\nc:\\tard\\1.jpg\r\n");
    EXPECT_TRUE(Others().empty());
}

// A writer that ignores both the mark and the share modes, as a program on the Unix side does.
bool AppendIgnoringSharing(const std::wstring& list, std::string_view bytes) {
    // At most 400 tries with 5 ms between them, so a file that stays locked costs about two
    // seconds and then gives false.
    for (int attempt = 0; attempt < 400; ++attempt) {
        // With append access alone Windows puts the bytes at the file's current end, whatever its
        // size by then. OPEN_ALWAYS creates the list if it is missing.
        UniqueHandle file(CreateFileW(list.c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            DWORD written = 0;
            // A write cut short counts as a failure, so true means that the whole text is in the
            // file.
            return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                   written == bytes.size();
        }
        // Windows lets no writer past a share mode that keeps writers out: it tries again.
        if (GetLastError() != ERROR_SHARING_VIOLATION) return false;
        Sleep(5);
    }
    return false;
}

// Such a writer between the steps, the last instant before the rename among them: its line is in the list
// once, after the saved ones.
class ListStoreWriterAt : public ListStore, public testing::WithParamInterface<SaveStep> {};

TEST_P(ListStoreWriterAt, HasItsLineKeptOnce) {
    // The last line has no end, so the writer's own text begins with "\r\n" to complete it.
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg"));
    LoadResult loaded = Load();
    loaded.list.MoveDown({0});
    int calls = 0;
    SaveSettings settings;
    settings.at_step = [&](SaveStep step) -> DWORD {
        // The count rises only at the step under test, because && stops before it at the others.
        // The append happens on the first visit alone, so a repeated step could not add the line
        // twice.
        if (step == GetParam() && ++calls == 1) {
            EXPECT_TRUE(AppendIgnoringSharing(list_, "\r\nc:\\entre.jpg\r\n"));
        }
        return ERROR_SUCCESS;
    };
    const SaveResult saved = Save(loaded.list, settings);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    // The step is reached exactly once, even where a line came in during it.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(saved.appended_kept, 1u);
    EXPECT_EQ(Content(), "c:\\b.jpg\r\nc:\\a.jpg\r\nc:\\entre.jpg\r\n");
    EXPECT_EQ(loaded.list.size(), 3u);
    // The bytes the list remembers must include the line that came in, exactly as the file now
    // holds it.
    EXPECT_EQ(loaded.list.file_bytes(), Content());
    EXPECT_FALSE(loaded.list.modified());
    EXPECT_TRUE(Others().empty());
}

// The suffixes are spelled out by hand, and "Replace" is the fallback: a step added to the values
// needs its own branch, or two tests would share a name.
INSTANTIATE_TEST_SUITE_P(Steps, ListStoreWriterAt,
                         testing::Values(SaveStep::kLetGo, SaveStep::kCatchUp, SaveStep::kReplace),
                         [](const testing::TestParamInfo<SaveStep>& info) {
                             return std::string(info.param == SaveStep::kLetGo     ? "LetGo"
                                                : info.param == SaveStep::kCatchUp ? "CatchUp"
                                                                                   : "Replace");
                         });

// At no step is the list's name free: a writer that makes the list with CREATE_NEW never gets in.
TEST_F(ListStore, NoStepLeavesTheNameFree) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg\r\n"));
    LoadResult loaded = Load();
    loaded.list.MoveDown({0});
    int made = 0;
    int steps = 0;
    SaveSettings settings;
    settings.at_step = [&](SaveStep) -> DWORD {
        ++steps;
        // CREATE_NEW succeeds only if no file has that name, so a handle here would mean that the
        // list was gone for a moment.
        UniqueHandle file(CreateFileW(list_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) ++made;
        return ERROR_SUCCESS;
    };
    const SaveResult saved = Save(loaded.list, settings);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    // Shows that the callback really ran, and fixes how often for a save that meets no obstacle. A
    // change in the save's steps changes this number.
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Content(), "c:\\b.jpg\r\nc:\\a.jpg\r\n");
}

TEST_F(ListStore, RefusedRenameLeavesTheListInPlace) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg\r\n"));
    LoadResult loaded = Load();
    loaded.list.MoveDown({0});
    int tries = 0;
    SaveSettings settings;
    // Bounds how long the refused rename is tried again; the refusal below never ends, so the test
    // lasts about this long.
    settings.busy_wait_ms = 200;
    settings.at_step = [&](SaveStep step) -> DWORD {
        if (step != SaveStep::kReplace) return ERROR_SUCCESS;
        ++tries;
        // Returned in place of a real refusal, at the last step before the new file would take the
        // list's name.
        return ERROR_ACCESS_DENIED;
    };
    const SaveResult saved = Save(loaded.list, settings);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kFailed);
    ASSERT_TRUE(saved.failure);
    EXPECT_EQ(saved.failure->code, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_GT(tries, 1) << "a refused rename is tried again";
    EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\b.jpg\r\n");
    EXPECT_TRUE(loaded.list.modified());
    EXPECT_TRUE(Others().empty());
}

// A failure at any step before the rename, of a list that was missing: no file, neither the list nor one
// beside it.
class ListStoreFailingAt : public ListStore, public testing::WithParamInterface<SaveStep> {};

// The hook fails one step with a full disk. The save must pass on that very code, remove what it
// had written so far and leave the list in memory modified.
TEST_P(ListStoreFailingAt, AMissingListStaysMissing) {
    LoadResult loaded = Load();
    ASSERT_TRUE(loaded.missing);
    const std::wstring texts[] = {L"c:\\a.jpg"};
    loaded.list.Insert(0, texts);
    SaveSettings settings;
    settings.busy_wait_ms = 100;
    settings.at_step = [&](SaveStep step) -> DWORD {
        return step == GetParam() ? static_cast<DWORD>(ERROR_DISK_FULL) : ERROR_SUCCESS;
    };
    const SaveResult saved = Save(loaded.list, settings);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kFailed);
    ASSERT_TRUE(saved.failure);
    EXPECT_EQ(saved.failure->code, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(Content(), "<absent>");
    EXPECT_TRUE(Others().empty());
    EXPECT_TRUE(loaded.list.modified());
}

// These three steps fall before, during and after the temporary's writing stage, so the clean-up
// is checked at different points of the save.
INSTANTIATE_TEST_SUITE_P(Steps, ListStoreFailingAt,
                         testing::Values(SaveStep::kWriteTemporary, SaveStep::kCatchUp, SaveStep::kReplace),
                         [](const testing::TestParamInfo<SaveStep>& info) {
                             return std::string(info.param == SaveStep::kWriteTemporary ? "WriteTemporary"
                                                : info.param == SaveStep::kCatchUp      ? "CatchUp"
                                                                                        : "Replace");
                         });

// Another program makes the missing list at the worst moment, with no sharing, one line, and holds it 5 s:
// waited for long enough, its line is kept after the window's; else the save fails, saying so, the list is
// that program's, and a save once it let go keeps both.
struct HolderCase {
    const char* name;
    DWORD busy_wait_ms;
    // Whether busy_wait_ms outlasts the 5 seconds for which the holder keeps the file: 8000 does,
    // 500 does not.
    bool saved_at_once;
};

class ListStoreHolder : public ListStore, public testing::WithParamInterface<HolderCase> {};

DWORD WINAPI HoldNewList(void* parameter) {
    auto* list = static_cast<std::pair<std::wstring, HANDLE>*>(parameter);
    // CREATE_NEW makes the thread end with 1 if the list already exists, and share mode 0 keeps
    // the save out until the handle closes on return.
    UniqueHandle file(CreateFileW(list->first.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return 1;
    DWORD written = 0;
    // The 14 bytes are the 12 characters of the path and its line end.
    WriteFile(file.get(), "c:\\autre.jpg\r\n", 14, &written, nullptr);
    // Signalled only after the write, so the save resumes with the line already in the file.
    SetEvent(list->second);
    Sleep(5000);
    return 0;
}

TEST_P(ListStoreHolder, ThatMakesTheMissingListAndHoldsIt) {
    LoadResult loaded = Load();
    ASSERT_TRUE(loaded.missing);
    const std::wstring texts[] = {L"c:\\a.jpg", L"c:\\b.jpg", L"c:\\c.jpg"};
    loaded.list.Insert(0, texts);
    UniqueHandle made(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // The thread gets a pointer to this pair, so it must live until the thread has ended; the wait
    // on the holder further down sees to that.
    std::pair<std::wstring, HANDLE> parameter{list_, made.get()};
    UniqueHandle holder;
    SaveSettings settings;
    settings.busy_wait_ms = GetParam().busy_wait_ms;
    settings.at_step = [&](SaveStep step) -> DWORD {
        // The replace step is visited again on each retry, and the check on holder keeps it to a
        // single thread.
        if (step == SaveStep::kReplace && !holder) {
            holder.reset(CreateThread(nullptr, 0, HoldNewList, &parameter, 0, nullptr));
            // Holds the save at this step until the other program's file exists; without it the
            // rename might come first and the thread's CREATE_NEW would fail.
            EXPECT_EQ(WaitForSingleObject(made.get(), 5000), WAIT_OBJECT_0);
        }
        return ERROR_SUCCESS;
    };
    const SaveResult saved = Save(loaded.list, settings);
    ASSERT_TRUE(holder);
    const std::string both = "c:\\a.jpg\r\nc:\\b.jpg\r\nc:\\c.jpg\r\nc:\\autre.jpg\r\n";
    if (GetParam().saved_at_once) {
        EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
        // The list was missing when loaded, so the whole of the other program's file counts as
        // appended: one line.
        EXPECT_EQ(saved.appended_kept, 1u);
    } else {
        EXPECT_EQ(saved.outcome, SaveResult::Outcome::kFailed);
        EXPECT_TRUE(Others().empty());
        EXPECT_TRUE(loaded.list.modified());
    }
    // Once the thread has ended its handle is closed too, so the reads and the second save below
    // do not meet the lock.
    EXPECT_EQ(WaitForSingleObject(holder.get(), 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(Others().empty());
    if (!GetParam().saved_at_once) {
        EXPECT_EQ(Content(), "c:\\autre.jpg\r\n");
        // Saves the same list object again: the failed save kept its three lines, and the other
        // program's line is now taken in after them.
        const SaveResult again = Save(loaded.list);
        EXPECT_EQ(again.outcome, SaveResult::Outcome::kSaved) << Described(again);
    }
    EXPECT_EQ(Content(), both);
    EXPECT_EQ(loaded.list.file_bytes(), both);
}

INSTANTIATE_TEST_SUITE_P(Waits, ListStoreHolder,
                         testing::Values(HolderCase{"WaitedFor", 8000, true},
                                         HolderCase{"NotWaitedFor", 500, false}),
                         [](const testing::TestParamInfo<HolderCase>& info) {
                             return std::string(info.param.name);
                         });

// A tight appender that ignores sharing, beside many saves: every line of the window once, each appended line
// once, nothing beside the list, and the list as the model holds it.
struct Appender {
    std::wstring list;
    std::atomic<bool> stop{false};
    std::atomic<int> lines{0};
};

DWORD WINAPI AppendTightly(void* parameter) {
    auto* appender = static_cast<Appender*>(parameter);
    while (!appender->stop) {
        const std::string line = "c:\\ajout\\" + std::to_string(appender->lines.load()) + ".jpg\r\n";
        if (!AppendIgnoringSharing(appender->list, line)) return 1;
        // Raised only after the append has succeeded, so with a count of n the lines numbered 0 to
        // n-1 have been written, and n is the next number.
        ++appender->lines;
        Sleep(2);
    }
    return 0;
}

TEST_F(ListStore, ATightAppenderBesideManySavesLosesNothing) {
    std::string file;
    for (int i = 0; i < 200; ++i) file += "c:\\liste\\" + std::to_string(i) + ".jpg\r\n";
    ASSERT_TRUE(WriteBytes(list_, file));
    LoadResult loaded = Load();
    ASSERT_EQ(loaded.list.size(), 200u);
    Appender appender;
    appender.list = list_;
    UniqueHandle thread(CreateThread(nullptr, 0, AppendTightly, &appender, 0, nullptr));
    int saves = 0;
    // Runs at least 40 rounds and goes on until 150 lines have been appended, with 2000 rounds as
    // the limit if the appender is slow.
    for (int round = 0; round < 2000 && (round < 40 || appender.lines < 150); ++round) {
        // Swaps the first two lines, so there is an edit to save in each round.
        loaded.list.MoveDown({0});
        const SaveResult saved = Save(loaded.list);
        // A save may fail when the appender keeps the file busy; the next round then carries the
        // edit on. What may not happen is that an append is taken for a change of another kind.
        if (saved.outcome == SaveResult::Outcome::kSaved) ++saves;
        EXPECT_NE(saved.outcome, SaveResult::Outcome::kChangedOnDisk) << "round " << round;
        EXPECT_TRUE(Others().empty()) << "round " << round;
    }
    appender.stop = true;
    // Waits for the thread before the last save, so no line can arrive after the final content is
    // read, and before the appender object goes out of scope.
    ASSERT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
    DWORD status = 1;
    GetExitCodeThread(thread.get(), &status);
    EXPECT_EQ(status, 0u);
    EXPECT_GT(saves, 30);
    // The last lines may have come after the last save: one more takes them in.
    const SaveResult last = Save(loaded.list);
    EXPECT_EQ(last.outcome, SaveResult::Outcome::kSaved) << Described(last);
    const std::string content = Content();
    EXPECT_EQ(content, loaded.list.file_bytes());
    std::map<std::string, int> seen;
    // Cuts the file at each "\r\n" and counts equal lines. Two lines run together would form a key
    // that is not expected, and the check on the number of keys would find it.
    for (std::size_t at = 0; at < content.size();) {
        const std::size_t end = content.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a last line without end";
        ++seen[content.substr(at, end - at)];
        at = end + 2;
    }
    // Makes sure the loop did not stop at its limit of rounds with too few appends for the test to
    // mean anything.
    ASSERT_GE(appender.lines.load(), 150);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(seen["c:\\liste\\" + std::to_string(i) + ".jpg"], 1) << i;
    for (int i = 0; i < appender.lines; ++i)
        EXPECT_EQ(seen["c:\\ajout\\" + std::to_string(i) + ".jpg"], 1) << i;
    // Together with the counts of one above, this leaves no room for a torn or foreign line: 200
    // of the window's and one for each append.
    EXPECT_EQ(seen.size(), 200u + appender.lines);
}

// Another program writes a Unicode list (or one of NULs) while the window is open on none: no append, the
// user is asked; written over only when they chose so, in ANSI.
struct UnicodeCase {
    const char* name;
    bool list_made;  // an empty list read, else a missing one
    std::string written;
};

class ListStoreUnicode : public ListStore, public testing::WithParamInterface<UnicodeCase> {};

TEST_P(ListStoreUnicode, WrittenMeanwhileIsAChangeAsked) {
    // An empty file and no file are different starting points for the save, and in neither may the
    // later text pass for appended lines.
    if (GetParam().list_made) {
        ASSERT_TRUE(WriteBytes(list_, ""));
    }
    LoadResult loaded = Load();
    EXPECT_EQ(loaded.missing, !GetParam().list_made);
    const std::wstring texts[] = {L"c:\\a.jpg"};
    loaded.list.Insert(0, texts);
    ASSERT_TRUE(WriteBytes(list_, GetParam().written));
    SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kChangedOnDisk) << Described(saved);
    // The refused save leaves the other program's bytes as they are, with their encoding and any
    // mark.
    EXPECT_EQ(Content(), GetParam().written);
    EXPECT_TRUE(Others().empty());
    SaveSettings over;
    over.overwrite_changes = true;
    saved = Save(loaded.list, over);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\n");
}

// Lengths are given where the text holds NULs: 2 bytes of mark and 12 of text make 14. The
// literals after the marks stand apart because the "c" that follows is a hexadecimal digit and
// would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(Cases, ListStoreUnicode,
                         testing::Values(UnicodeCase{"Utf16OverMissing", false,
                                                     std::string("\xFF\xFE"
                                                                 "c\0:\0\\\0b\0\r\0\n\0",
                                                                 14)},
                                         UnicodeCase{"Utf8MarkOverEmpty", true,
                                                     "\xEF\xBB\xBF"
                                                     "c:\\\xC3\xA9.jpg\r\n"},
                                         UnicodeCase{"Utf16WithoutMarkOverMissing", false,
                                                     std::string("c\0:\0\\\0b\0\r\0\n\0", 12)}),
                         [](const testing::TestParamInfo<UnicodeCase>& info) {
                             return std::string(info.param.name);
                         });

// What saves cut short left beside the list goes at the next save; other files stay.
TEST_F(ListStore, LeftoversOfSavesCutShortRemoved) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\n"));
    // Three leftovers that must go: the list's name in any case, two numbers joined by a hyphen,
    // and one of the endings tmp, orv or old.
    for (const wchar_t* name :
         {L"diaporama.ima.12-3.tmp", L"DIAPORAMA.IMA.4-56.orv", L"diaporama.ima.7-8.old"})
        ASSERT_TRUE(WriteBytes(folder_ / name, "c:\\vieux.jpg\r\n"));
    // Near misses that must stay: another list's temporary, an ending that is not among the three,
    // and a name where a letter stands in place of the second number.
    const std::vector<std::wstring> kept = {L"autre.ima.1-2.tmp", L"diaporama.ima.bak",
                                            L"diaporama.ima.1-x.tmp"};
    for (const std::wstring& name : kept) ASSERT_TRUE(WriteBytes(folder_ / name, "x"));
    LoadResult loaded = Load();
    loaded.list.Remove({0});
    const SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    std::vector<std::wstring> others = Others();
    // The order of a folder search depends on the file system, so both sides are sorted before
    // they are compared.
    std::sort(others.begin(), others.end());
    std::vector<std::wstring> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(others, expected);
}

// The mark: one for every name of one list, held by one writer at a time, taken from a holder that died.
TEST(ListMark, OneNameForEveryNameOfOneList) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::wstring list = folder / L"une longue liste.ima";
    ASSERT_TRUE(WriteBytes(list, ""));
    std::wstring upper = list;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    EXPECT_EQ(ListMarkName(list), ListMarkName(upper));
    // The path goes through a "." folder, so equal names here mean that the path is resolved and
    // not just compared as text.
    EXPECT_EQ(ListMarkName(list), ListMarkName(folder / L".\\une longue liste.ima"));
    wchar_t short_path[MAX_PATH];
    const DWORD length = GetShortPathNameW(list.c_str(), short_path, MAX_PATH);
    // Short names can be turned off for a volume, and the call gives 0 on failure or a larger
    // length if the buffer is too small. The comparison is made only with a usable result.
    if (length > 0 && length < MAX_PATH) {
        EXPECT_EQ(ListMarkName(short_path), ListMarkName(list));
    }
    EXPECT_NE(ListMarkName(list), ListMarkName(folder / L"autre.ima"));
    // Windows allows a backslash in a mutex name only after a namespace prefix such as "Local\",
    // which takes up indexes 0 to 5. From index 6 on there may be none, so the path cannot stand
    // in the name unchanged.
    EXPECT_EQ(ListMarkName(list).find(L'\\', 6), std::wstring::npos);
}

// The events are borrowed: the test owns and closes them, and waits for the thread before it uses
// the list again.
struct Holder {
    std::wstring list;
    HANDLE taken;
    HANDLE release;
};

// Takes the mark and ends without letting it go, as a writer killed mid-write.
DWORD WINAPI HoldMark(void* parameter) {
    auto* holder = static_cast<Holder*>(parameter);
    UniqueHandle mark(CreateMutexW(nullptr, FALSE, ListMarkName(holder->list).c_str()));
    // Waits for no time at all, so a mark already held ends the thread with 1 and the taken event
    // stays unset.
    if (!mark || WaitForSingleObject(mark.get(), 0) != WAIT_OBJECT_0) return 1;
    SetEvent(holder->taken);
    WaitForSingleObject(holder->release, 10000);
    return 0;
}

TEST(ListMark, AnAppendWaitsForItAndTakesItFromAHolderThatDied) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::wstring list = folder / L"diaporama.ima";
    UniqueHandle taken(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Holder holder{list, taken.get(), release.get()};
    UniqueHandle thread(CreateThread(nullptr, 0, HoldMark, &holder, 0, nullptr));
    // The append may start only once the thread has the mark, or it could go through without
    // waiting.
    ASSERT_EQ(WaitForSingleObject(taken.get(), 5000), WAIT_OBJECT_0);
    AppendSettings settings;
    settings.busy_wait_ms = 100;
    const AppendResult refused = AppendLines(list, std::vector<std::wstring>{L"c:\\a.jpg"}, settings);
    ASSERT_TRUE(refused.failure);
    // A mark that stays held is reported with the same code as a locked file, although no file
    // exists yet.
    EXPECT_EQ(refused.failure->code, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The refused append must not even have created an empty list.
    EXPECT_EQ(ReadBytes(list), std::nullopt);
    SetEvent(release.get());
    // The thread has to be over before the second try, because the mark belongs to it until then.
    ASSERT_EQ(WaitForSingleObject(thread.get(), 5000), WAIT_OBJECT_0);
    const AppendResult appended = AppendLines(list, std::vector<std::wstring>{L"c:\\a.jpg"}, settings);
    EXPECT_FALSE(appended.failure);
    EXPECT_EQ(ReadBytes(list), "c:\\a.jpg\r\n");
}

TEST_F(ListStore, FileFactsTellAFileItsShortNameAndAFolder) {
    const std::wstring path = folder_ / L"une photo longue.jpg";
    ASSERT_TRUE(WriteBytes(path, "x"));
    const FileFacts facts = FileFactsOf(path);
    EXPECT_TRUE(facts.exists);
    ASSERT_TRUE(facts.identity);
    wchar_t short_path[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.c_str(), short_path, MAX_PATH);
    // Compared only where the volume gave a short name that differs from the long one; otherwise
    // the same path would be compared with itself.
    if (length > 0 && length < MAX_PATH && std::wstring(short_path) != path) {
        EXPECT_EQ(FileFactsOf(short_path).identity, facts.identity);
    }
    const std::wstring other = folder_ / L"autre.jpg";
    ASSERT_TRUE(WriteBytes(other, "y"));
    EXPECT_NE(FileFactsOf(other).identity, facts.identity);
    // A folder counts as not existing here, just as a missing name does, because the facts are
    // about files.
    EXPECT_FALSE(FileFactsOf(folder_.path()).exists);
    EXPECT_FALSE(FileFactsOf(folder_ / L"absente.jpg").exists);
}

}  // namespace
}  // namespace orvane

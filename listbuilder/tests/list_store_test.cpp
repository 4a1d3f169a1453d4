// The list window's load and save against real files in a temporary folder, and another process appending to
// the list at the very moment of the save.
#include "win/liste/list_store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.hpp"
#include "res/resource.h"
#include "said.hpp"
#include "tests/list_test_files.hpp"
#include "tests/queued_writer.hpp"
#include "win/list_file.hpp"
#include "win/unique_handle.hpp"

namespace orvane {
namespace {

using test::ReadBytes;
using test::Said;
using test::TempFolder;
using test::WriteBytes;

// Runs LoadList and SaveList against a real file in a folder made afresh for each test, with code
// page 1252 throughout. A typical test writes raw bytes, loads them, edits the returned list,
// saves that same list object and then checks three things: the outcome, the bytes on disk and the
// state left in the list. Some tests change the file between load and save, or from inside the
// save through the callbacks in SaveSettings, so that the disk no longer matches what was loaded.
// The last test covers FileFactsOf alone.
constexpr UINT kLatin = 1252;

// A failed save's code and reason, for the message of a check that expected it to pass.
std::string Described(const SaveResult& result) {
    if (!result.failure) return "no failure";
    std::string reason;
    // The message is narrow, so a character outside ASCII becomes a question mark: "été" comes out
    // as "?t?".
    for (wchar_t c : result.failure->reason) reason.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return "failure code " + std::to_string(result.failure->code) + " " + reason;
}

class ListStore : public testing::Test {
protected:
    // A fatal failure here skips the test body. Without it, an empty folder path would make list_
    // "\diaporama.ima", at the root of the current drive.
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }

    LoadResult Load() { return LoadList(list_, kLatin); }
    // The marker tells a list that cannot be opened from one that is there but empty.
    std::string Content() { return ReadBytes(list_).value_or("<absent>"); }
    // Whatever a save leaves beside the list: nothing but the list itself.
    std::vector<std::wstring> Others() {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder_.path() + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L".." && name != L"diaporama.ima") names.push_back(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }
    SaveResult Save(SlideshowList& list, SaveSettings settings = {}) {
        // Replaces whatever code page the caller set. The settings are a copy, but callbacks that
        // capture by reference still reach the test's own variables.
        settings.code_page = kLatin;
        return SaveList(list_, list, settings);
    }

    TempFolder folder_;
    // Built from folder_, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::wstring list_ = folder_ / L"diaporama.ima";
};

TEST_F(ListStore, MissingListIsAnEmptyListThatASaveCreates) {
    LoadResult loaded = Load();
    EXPECT_TRUE(loaded.missing);
    EXPECT_FALSE(loaded.failure);
    EXPECT_EQ(loaded.list.size(), 0u);
    const std::wstring texts[] = {L"c:\\été\\a.jpg"};
    loaded.list.Insert(0, texts);
    const SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    // In 1252 é is the single byte E9, and the only line gets its CR LF.
    EXPECT_EQ(Content(), "c:\\\xE9t\xE9\\a.jpg\r\n");
    EXPECT_FALSE(loaded.list.modified());
    EXPECT_TRUE(Others().empty());
}

TEST_F(ListStore, FolderAtThePathRefused) {
    ASSERT_TRUE(CreateDirectoryW(list_.c_str(), nullptr));
    const LoadResult loaded = Load();
    ASSERT_TRUE(loaded.failure);
    EXPECT_EQ(loaded.failure->action, Said(IDS_LIST_READ_FAILED));
    EXPECT_EQ(loaded.failure->reason, Said(IDS_LIST_IS_FOLDER_WHY));
}

TEST_F(ListStore, TooBigRefusedWithItsSize) {
    {
        // Opened with no sharing, so the inner block must close it before the load, which would
        // otherwise meet a sharing violation instead of the size check.
        UniqueHandle file(CreateFileW(list_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER size;
        size.QuadPart = kMaxListBytes + 1;
        // Moving the pointer past the end and setting the end there gives the file its size, one
        // byte over the limit, without writing any content.
        ASSERT_TRUE(SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file.get()));
    }
    const LoadResult loaded = Load();
    ASSERT_TRUE(loaded.failure);
    EXPECT_EQ(loaded.failure->reason,
              Said(IDS_LIST_TOO_BIG_WHY, {std::to_wstring(kMaxListBytes + 1), std::to_wstring(kMaxListBytes)}));
    EXPECT_EQ(loaded.list.size(), 0u);
}

TEST_F(ListStore, LockedListRefusedAfterAWait) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\n"));
    // A share mode of zero makes every other open for reading or writing fail while this handle
    // lives, even from the same process.
    UniqueHandle lock(CreateFileW(list_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    const LoadResult loaded = Load();
    ASSERT_TRUE(loaded.failure);
    EXPECT_EQ(loaded.failure->code, static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    // The load gave no usable list, so one is built in memory from the same bytes, then edited to
    // give the save something to write.
    SlideshowList list = ReadList("c:\\a.jpg\r\n", AnsiDecoderFor(kLatin));
    list.Remove({0});
    SaveSettings settings;
    settings.busy_wait_ms = 100;
    const SaveResult saved = Save(list, settings);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kFailed);
    ASSERT_TRUE(saved.failure);
    EXPECT_EQ(saved.failure->action, Said(IDS_LIST_SAVE_FAILED));
    EXPECT_EQ(saved.failure->code, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Content opens the file too: with the lock still held it would return "<absent>".
    lock.reset();
    EXPECT_EQ(Content(), "c:\\a.jpg\r\n");
    // A failed save leaves the list marked as modified, so the edit can still be saved later.
    EXPECT_TRUE(list.modified());
}

TEST_F(ListStore, ReadOnlyReadButNotSavedEditsKept) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg\r\n"));
    ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_READONLY));
    LoadResult loaded = Load();
    EXPECT_FALSE(loaded.failure);
    EXPECT_TRUE(loaded.read_only);
    ASSERT_EQ(loaded.list.size(), 2u);
    // Swaps the two lines in memory. The checks below expect b.jpg first in the list but still
    // second on disk.
    loaded.list.MoveDown({0});
    const SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kFailed);
    ASSERT_TRUE(saved.failure);
    EXPECT_EQ(saved.failure->reason, Said(IDS_LIST_READ_ONLY_WHY));
    EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\b.jpg\r\n");
    EXPECT_TRUE(loaded.list.modified());
    EXPECT_EQ(loaded.list.Text(0), L"c:\\b.jpg");
    EXPECT_TRUE(Others().empty());
}

// The four lines end in LF alone, CR alone, CR LF and nothing. The explicit length of 10 carries
// the zero byte inside the third name, where a plain literal would stop.
TEST_F(ListStore, UntouchedLinesByteForByteEveryEndRepaired) {
    // 0x81 has no letter in 1252: read as something, it must still be written back as it was.
    const std::string file = std::string("c:\\\x81\xE9.jpg\nrel.jpg\r") + std::string("c:\\n\0l.jpg", 10) + "\r\nc:\\z.gif";
    ASSERT_TRUE(WriteBytes(list_, file));
    LoadResult loaded = Load();
    ASSERT_FALSE(loaded.failure);
    EXPECT_TRUE(loaded.list.line_ends_repaired());
    ASSERT_EQ(loaded.list.size(), 4u);
    // The line that had no end goes to the front, so it would run into the next one if the save
    // did not give it a CR LF.
    loaded.list.MoveTo({3}, 0);
    const SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    EXPECT_EQ(Content(), std::string("c:\\z.gif\r\nc:\\\x81\xE9.jpg\r\nrel.jpg\r\n") +
                             std::string("c:\\n\0l.jpg", 10) + "\r\n");
    EXPECT_FALSE(loaded.list.line_ends_repaired());
}

TEST_F(ListStore, LinesAppendedMeanwhileKeptAtTheEnd) {
    // The last line has no end, so the check below also shows that the appended c.jpg does not run
    // onto b.jpg.
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg"));
    LoadResult loaded = Load();
    loaded.list.MoveDown({0});
    // The list in memory still has two lines while the file now has four. The save writes its own
    // two in their new order, then the two it did not know, and takes those into the list as well.
    ASSERT_FALSE(AppendLines(list_, std::vector<std::wstring>{L"c:\\c.jpg", L"c:\\d.jpg"}).failure);
    const SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    EXPECT_EQ(saved.appended_kept, 2u);
    EXPECT_EQ(Content(), "c:\\b.jpg\r\nc:\\a.jpg\r\nc:\\c.jpg\r\nc:\\d.jpg\r\n");
    EXPECT_EQ(loaded.list.size(), 4u);
    EXPECT_TRUE(Others().empty()) << "the temporary written before the lines were seen stayed";
}

TEST_F(ListStore, ChangeOfAnotherKindNotOverwrittenUnlessAsked) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg\r\n"));
    LoadResult loaded = Load();
    loaded.list.Remove({0});
    // The new content does not begin with the lines that were loaded, so it cannot pass for an
    // append.
    ASSERT_TRUE(WriteBytes(list_, "c:\\x.jpg\r\nc:\\y.jpg\r\nc:\\z.jpg\r\n"));
    SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kChangedOnDisk);
    EXPECT_EQ(saved.lines_on_disk, 3u);
    EXPECT_EQ(Content(), "c:\\x.jpg\r\nc:\\y.jpg\r\nc:\\z.jpg\r\n");
    EXPECT_TRUE(Others().empty()) << "the temporary written meanwhile stayed";
    EXPECT_TRUE(loaded.list.modified());
    SaveSettings over;
    over.overwrite_changes = true;
    // The refusal left the edited list as it was, so the same object can be saved again. It holds
    // only b.jpg, and x, y and z are lost from the file.
    saved = Save(loaded.list, over);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    EXPECT_EQ(Content(), "c:\\b.jpg\r\n");
}

TEST_F(ListStore, UnicodeListRepairedIntoAnsiAfterAskingForWhatCannotBe) {
    // UTF-16 LE: c:\é.jpg, c:\中.jpg, c:\b.jpg
    const std::wstring text = L"c:\\é.jpg\r\nc:\\\u4E2D.jpg\r\nc:\\b.jpg\r\n";
    // The FF FE mark comes first, then each character with its low byte before its high one:
    // U+4E2D becomes 2D 4E.
    std::string file = "\xFF\xFE";
    for (wchar_t c : text) {
        file.push_back(static_cast<char>(c & 0xFF));
        file.push_back(static_cast<char>(c >> 8));
    }
    ASSERT_TRUE(WriteBytes(list_, file));
    LoadResult loaded = Load();
    EXPECT_EQ(loaded.list.encoding(), ListEncoding::kUtf16Le);
    ASSERT_EQ(loaded.list.size(), 3u);
    // Saving goes to 1252, which has no form for U+4E2D. The save names that line by its index, 1,
    // and leaves the file untouched until told to go without it.
    SaveResult saved = Save(loaded.list);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kUnwritable);
    EXPECT_EQ(saved.unwritable, std::vector<std::size_t>{1});
    EXPECT_EQ(Content(), file);
    SaveSettings without;
    without.without_unwritable = true;
    saved = Save(loaded.list, without);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    EXPECT_EQ(saved.left_out, 1u);
    EXPECT_EQ(Content(), "c:\\\xE9.jpg\r\nc:\\b.jpg\r\n");
    // The list takes on the encoding of the file just written.
    EXPECT_EQ(loaded.list.encoding(), ListEncoding::kAnsi);
}

// A writer that tries its append while the save holds the list, between the check of what is on disk and the
// replacement: it waits, and its lines land in the list as saved, after it.
TEST_F(ListStore, AnAppendAtTheMomentOfTheReplacementIsKept) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg\r\n"));
    LoadResult loaded = Load();
    loaded.list.MoveDown({0});
    test::QueuedWriter writer(list_, L"tard", 2);
    ASSERT_TRUE(writer.ready());
    bool blocked = false;
    SaveSettings settings;
    settings.before_replace = [&] {
        // Only recorded here and checked after the save, once the writer's exit status is known
        // for the message.
        blocked = writer.StartAndWaitBlocked();
        // Long enough for its append to be trying again and again, well inside its wait.
        Sleep(300);
    };
    const SaveResult saved = Save(loaded.list, settings);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    // Shows that the callback ran and there is a writer to wait for.
    ASSERT_TRUE(writer.started());
    // The writer must have ended before the content is read, or its two lines might not be there
    // yet.
    const DWORD status = writer.WaitExit();
    EXPECT_TRUE(blocked) << "the writer found the list open to it; it ended with " << status;
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Content(), "c:\\b.jpg\r\nc:\\a.jpg\r\nc:\\tard\\0.jpg\r\nc:\\tard\\1.jpg\r\n");
    EXPECT_TRUE(Others().empty());
}

// Where the system cannot rename over a held list, the instant between its two steps: a writer that makes a
// list of its own there, once or twice, has its lines kept after the saved ones.
TEST_F(ListStore, AnAppendBetweenTheTwoStepsIsKept) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg\r\n"));
    LoadResult loaded = Load();
    loaded.list.MoveDown({0});
    int calls = 0;
    SaveSettings settings;
    settings.between_steps = [&] {
        // Appends on the first two calls and does nothing on the third, so the save finds a quiet
        // instant and can finish.
        if (++calls > 2) return;
        const std::wstring line = L"c:\\entre\\" + std::to_wstring(calls) + L".jpg";
        EXPECT_FALSE(AppendLines(list_, std::vector<std::wstring>{line}).failure);
    };
    const SaveResult saved = Save(loaded.list, settings);
    EXPECT_EQ(saved.outcome, SaveResult::Outcome::kSaved) << Described(saved);
    // The callback was never called, so there was no instant between steps to test.
    if (calls == 0) GTEST_SKIP() << "this system renames over a held list in one step";
    // Two calls that each left a new line, then one that left nothing.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(saved.appended_kept, 2u);
    EXPECT_EQ(Content(), "c:\\b.jpg\r\nc:\\a.jpg\r\nc:\\entre\\1.jpg\r\nc:\\entre\\2.jpg\r\n");
    EXPECT_EQ(loaded.list.size(), 4u);
    EXPECT_FALSE(loaded.list.modified());
    EXPECT_TRUE(Others().empty());
}

TEST_F(ListStore, FileFactsTellAFileItsShortNameAndAFolder) {
    const std::wstring path = folder_ / L"une photo longue.jpg";
    ASSERT_TRUE(WriteBytes(path, "x"));
    const FileFacts facts = FileFactsOf(path);
    EXPECT_TRUE(facts.exists);
    // Two absent identities would compare equal, so the comparison below needs a real one.
    ASSERT_TRUE(facts.identity);
    wchar_t short_path[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.c_str(), short_path, MAX_PATH);
    // The call returns zero on failure and the needed size when the buffer is too small. A volume
    // without short names can give the long path back, which would prove nothing.
    if (length > 0 && length < MAX_PATH && std::wstring(short_path) != path) {
        EXPECT_EQ(FileFactsOf(short_path).identity, facts.identity);
    }
    const std::wstring other = folder_ / L"autre.jpg";
    ASSERT_TRUE(WriteBytes(other, "y"));
    EXPECT_NE(FileFactsOf(other).identity, facts.identity);
    // A folder does not count as an existing file here, though its path is there.
    EXPECT_FALSE(FileFactsOf(folder_.path()).exists);
    EXPECT_FALSE(FileFactsOf(folder_ / L"absente.jpg").exists);
}

}  // namespace
}  // namespace orvane

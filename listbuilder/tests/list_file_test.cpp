// The append operation and deletion against real files in a temporary folder.
#include "win/list_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/list_test_files.hpp"

namespace orvane {
namespace {

using test::Exists;
using test::ReadBytes;
using test::StoredName;
using test::TempFolder;
using test::WriteBytes;

// Each test gets a new folder and the name of a list that does not exist in it yet. The folder
// must be declared before the list's name, which is built from it.
class ListFile : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }

    AppendResult Append(std::vector<std::wstring> lines) { return AppendLines(list_, lines); }
    // The marker tells a missing list from an empty one, which gives an empty string. Tests that
    // expect an empty file rely on the difference.
    std::string Content() { return ReadBytes(list_).value_or("<absent>"); }

    TempFolder folder_;
    std::wstring list_ = folder_ / L"diaporama.ima";
};

// The file starts directly with the path, with no byte order mark, and the last line is ended with
// CR LF like the one before it.
TEST_F(ListFile, FirstAppendCreatesFileStartingWithFirstPath) {
    AppendResult result = Append({L"c:\\images\\a.jpg", L"c:\\images\\b.jpg"});
    EXPECT_FALSE(result.failure);
    EXPECT_TRUE(result.refused.empty());
    EXPECT_EQ(Content(), "c:\\images\\a.jpg\r\nc:\\images\\b.jpg\r\n");
}

// Nothing is sorted or merged: the same path appended three times stands there three times, each
// where it was added.
TEST_F(ListFile, AppendsAccumulateInOrderAndRepeatIdenticalLines) {
    ASSERT_FALSE(Append({L"c:\\a.jpg"}).failure);
    ASSERT_FALSE(Append({L"c:\\b.jpg", L"c:\\a.jpg"}).failure);
    ASSERT_FALSE(Append({L"c:\\a.jpg"}).failure);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\b.jpg\r\nc:\\a.jpg\r\nc:\\a.jpg\r\n");
}

// Success with nothing to write still makes the file, with a length of 0.
TEST_F(ListFile, ZeroLinesCreateEmptyFile) {
    AppendResult result = Append({});
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(Content(), "");
}

TEST_F(ListFile, ZeroLinesLeaveExistingFileUnchanged) {
    // An unended last line stays unended: nothing at all is written.
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg"));
    EXPECT_FALSE(Append({}).failure);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\b.jpg");
}

// The double blank and the one before the extension must both survive, since each is part of the
// file's name.
TEST_F(ListFile, BlanksKeptWithoutQuotes) {
    ASSERT_FALSE(Append({L"c:\\mes images\\vacances  2000 .jpg"}).failure);
    EXPECT_EQ(Content(), "c:\\mes images\\vacances  2000 .jpg\r\n");
}

TEST_F(ListFile, HandEditedLastLineGetsItsEndFirst) {
    // The last line has no CR LF. Were the new path simply added, the two would run together as
    // c:\b.jpgc:\c.jpg.
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\nc:\\b.jpg"));
    ASSERT_FALSE(Append({L"c:\\c.jpg"}).failure);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\b.jpg\r\nc:\\c.jpg\r\n");
}

TEST_F(ListFile, AccentWrittenInAnsiCodePage) {
    if (GetACP() != 1252) GTEST_SKIP() << "expects code page 1252, the system's is " << GetACP();
    ASSERT_FALSE(Append({L"c:\\\u00e9t\u00e9\\\u20ac.jpg"}).failure);
    EXPECT_EQ(Content(), "c:\\\xE9t\xE9\\\x80.jpg\r\n");
}

TEST_F(ListFile, PathAnsiCannotHoldWrittenAsItsShortName) {
    // Greek and CJK letters: not in any Western ANSI code page.
    for (const wchar_t* name : {L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg", L"\u5199\u771f.jpg"}) {
        SCOPED_TRACE(testing::Message() << "name of " << wcslen(name) << " letters");
        std::wstring image = folder_ / name;
        // The file has to exist, because its short name is read from the file system.
        ASSERT_TRUE(WriteBytes(image, "image"));
        wchar_t short_name[MAX_PATH];
        DWORD length = GetShortPathNameW(image.c_str(), short_name, MAX_PATH);
        ASSERT_GT(length, 0u);
        // With too small a buffer the call returns the size it needs, so only a smaller length
        // means that the name was filled in.
        ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
        std::wstring expected(short_name, length);
        // Where the volume makes no short names, the long one comes back and the rest would prove
        // nothing.
        ASSERT_NE(expected, image);

        // Both names use the same list, so the lines of the previous round must go. In the first
        // round there is nothing to delete.
        DeleteFileW(list_.c_str());
        AppendResult result = Append({L"c:\\before.jpg", image, L"c:\\after.jpg"});
        EXPECT_FALSE(result.failure);
        EXPECT_TRUE(result.refused.empty());
        // Copying letter by letter is right only because the short name is ASCII.
        std::string line(expected.begin(), expected.end());  // ASCII, as a short name the code page holds
        EXPECT_EQ(Content(), "c:\\before.jpg\r\n" + line + "\r\nc:\\after.jpg\r\n");
        // The line names the same file.
        EXPECT_EQ(ReadBytes(std::wstring(line.begin(), line.end())), "image");
    }
}

// A refused path is not a failure: the other lines are written and the refused ones come back in
// the order given. The second one holds a CR LF and would turn into two lines of the list.
TEST_F(ListFile, PathWithoutShortNameRefusedOthersWritten) {
    std::wstring missing = folder_ / L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg";  // not created: no short name
    std::wstring broken = L"c:\\a.jpg\r\nc:\\b.jpg";
    AppendResult result = Append({L"c:\\before.jpg", missing, broken, L"c:\\after.jpg"});
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.refused, (std::vector<std::wstring>{missing, broken}));
    EXPECT_EQ(Content(), "c:\\before.jpg\r\nc:\\after.jpg\r\n");
}

// Whichever spelling comes first creates the file and fixes its stored name. Appending or deleting
// under the other spelling reaches that same file.
TEST_F(ListFile, LowerAndCapitalDNameOneFileStoredAsCreated) {
    struct Case {
        const wchar_t* creator;
        const wchar_t* other;
    };
    for (Case c : {Case{L"Diaporama.ima", L"diaporama.ima"}, Case{L"diaporama.ima", L"Diaporama.ima"}}) {
        // A folder for each round, so that the first append really is the one that creates the
        // list.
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

// The append makes the list but not the folder it belongs in.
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
    // With no lines there is nothing to write, yet the read-only file is still reported. The
    // unended last line shows that no CR LF was added before the failure.
    for (std::vector<std::wstring> lines :
         {std::vector<std::wstring>{L"c:\\c.jpg"}, std::vector<std::wstring>{}}) {
        AppendResult result = Append(lines);
        ASSERT_TRUE(result.failure);
        EXPECT_EQ(result.failure->code, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\b.jpg");
    }
}

// One path, as file-by-file mode appends, is told in the singular; none or several in the plural.
TEST_F(ListFile, AFailedAppendSaysPathInTheNumberOfItsLines) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\n"));
    // Read-only makes the append fail for each number of lines, even none.
    ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_READONLY));
    const struct {
        std::vector<std::wstring> lines;
        const wchar_t* action;
    } cases[] = {
        {{L"c:\\b.jpg"}, L"Impossible d'ajouter le chemin \u00e0 la liste du diaporama."},
        {{L"c:\\b.jpg", L"c:\\c.jpg"}, L"Impossible d'ajouter les chemins \u00e0 la liste du diaporama."},
        {{}, L"Impossible d'ajouter les chemins \u00e0 la liste du diaporama."},
    };
    for (const auto& c : cases) {
        AppendResult result = Append(c.lines);
        ASSERT_TRUE(result.failure) << c.lines.size() << " lines";
        EXPECT_EQ(result.failure->action, c.action) << c.lines.size() << " lines";
    }
}

TEST_F(ListFile, FileHeldByAnotherWriterFailsUnchanged) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\n"));
    // This handle shares reading only, so opening the list for writing is refused while it is
    // held.
    HANDLE other = CreateFileW(list_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    AppendResult result = Append({L"c:\\b.jpg"});
    // Closed before the checks, since a failed ASSERT returns at once and would leave the list
    // held.
    CloseHandle(other);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->code, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(Content(), "c:\\a.jpg\r\n");
}

TEST_F(ListFile, ReadersMayReadDuringAppend) {
    // A reader that lets others write (as a player or Notepad would) does not block the append.
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\n"));
    // Sharing has to agree both ways: the reader must let others write, and the append must let
    // others read, or its open would be refused.
    HANDLE reader = CreateFileW(list_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    AppendResult result = Append({L"c:\\b.jpg"});
    CloseHandle(reader);
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\b.jpg\r\n");
}

// The write step made to fail part-way, the way a disk filling up does: some bytes go, then an error.
class ShortWrite : public ListFile {
protected:
    // The first write takes half of its bytes and reports success, the second fails as on a full
    // disk. The counter starts again at each call, so one test may use this more than once.
    AppendResult AppendFailing(std::vector<std::wstring> lines) {
        calls_ = 0;
        return AppendLines(list_, lines,
                           [this](HANDLE file, const char* data, DWORD size, DWORD* written) -> BOOL {
                               // Asked for 10 bytes, this puts 5 in the file, so there is
                               // something to cut back.
                               if (calls_++ == 0) return WriteFile(file, data, size / 2, written, nullptr);
                               *written = 0;
                               // Set by hand, as a real failed write would do, because the tests
                               // expect this code in the result.
                               SetLastError(ERROR_DISK_FULL);
                               return FALSE;
                           });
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
    // The half that reached the file is gone, including the start of a line that was cut in the
    // middle.
    EXPECT_EQ(Content(), "c:\\a.jpg\r\n");
    // Later appends go on from the whole lines.
    ASSERT_FALSE(Append({L"c:\\e.jpg"}).failure);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\nc:\\e.jpg\r\n");
}

// The CR LF that ends the old line is part of the append too, so it must be taken back along with
// the new path.
TEST_F(ShortWrite, CutBackKeepsUnendedLastLineAsItWas) {
    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg"));
    ASSERT_TRUE(AppendFailing({L"c:\\b.jpg"}).failure);
    EXPECT_EQ(Content(), "c:\\a.jpg");
}

// A list that did not exist before is removed, not left behind empty.
TEST_F(ShortWrite, FileTheAppendCreatedIsRemoved) {
    ASSERT_TRUE(AppendFailing({L"c:\\b.jpg"}).failure);
    EXPECT_FALSE(Exists(list_));
}

// A write that succeeds with 0 bytes would be repeated for ever if only errors ended the loop.
// There may be no system error to report here, so the failure needs a code other than 0 of its
// own.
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

// No window of this thread: a quiet command shows no message box.
BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    // The LPARAM carries the address of the caller's counter.
    ++*reinterpret_cast<int*>(count);
    // TRUE goes on to the next window. FALSE would end the count early.
    return TRUE;
}

// Hidden top-level windows count as well, so this is stricter than looking for a visible box.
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

// Absent list, absent folder, read-only file and file held open: each leaves things as they were.
// No result is looked at, so only the file and the thread's windows tell.
TEST_F(ListFile, DeleteQuietOnEveryFailure) {
    DeleteListFile(list_);  // absent
    DeleteListFile(folder_ / L"absent\\diaporama.ima");
    EXPECT_FALSE(Exists(list_));

    ASSERT_TRUE(WriteBytes(list_, "c:\\a.jpg\r\n"));
    ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_READONLY));
    DeleteListFile(list_);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\n");

    // Read-only is lifted first, so that the open handle is the only thing left to stop the
    // deletion.
    ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_NORMAL));
    // Share mode 0 lets no one else open the file, not even to delete it.
    HANDLE holder =
        CreateFileW(list_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    DeleteListFile(list_);
    // Must come before the content is read, which this handle would refuse as well.
    CloseHandle(holder);
    EXPECT_EQ(Content(), "c:\\a.jpg\r\n");
    EXPECT_TRUE(ShowedNoWindow());
}

}  // namespace
}  // namespace orvane

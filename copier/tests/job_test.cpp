// The whole job against a folder of its own: hand-off file in, short-named copy out.
#include "win/job.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.hpp"
#include "win/tessil_failure.hpp"

namespace tessil {
namespace {

using test::Exists;
using test::ListNames;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The hand-off file holds ANSI text: these tests write the CP1252 bytes Wine's ANSI code page uses.
std::string Ansi(const std::wstring& text) {
    // A first call without a buffer only returns the size; the second one writes. The length is
    // passed explicitly, so no terminating zero is counted or written. Characters outside the code
    // page would be replaced, so text must fit in it.
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and no
// hand-off file.
class JobTest : public testing::Test {
protected:
    // Must stay ahead of handoff and stem: members are initialised in the order of declaration,
    // and both are built from this one.
    TempFolder folder;
    std::wstring handoff = folder / L"tempo.txt";
    std::wstring stem = folder / L"tempo";

    // Runs the job; returns the exit kind and keeps the failure's text.
    Exit Run() {
        // RunJob reports failure only by throwing, so a plain return counts as copied. Anything
        // thrown that is not a Failure passes through and fails the test.
        try {
            RunJob(handoff, stem);
            return Exit::kCopied;
        } catch (const Failure& failure) {
            text = FailureText(failure);
            return failure.exit;
        }
    }
    // Set only when a run fails. A later run that succeeds leaves the old text in place, so read
    // it right after a failed Run.
    std::wstring text;
};

TEST_F(JobTest, CopiesTheFileNamedOnTheFirstLine) {
    WriteBytes(folder / L"photo.jpg", "jpeg bytes");
    // Blanks in front and a second path behind: neither may affect which file is copied.
    const std::string handoff_bytes = "  " + Ansi(folder / L"photo.jpg") + "\r\nc:\\other.gif\r\n";
    WriteBytes(handoff, handoff_bytes);
    ASSERT_EQ(Run(), Exit::kCopied) << std::string(text.begin(), text.end());
    EXPECT_EQ(ReadBytes(folder / L"tempo.jpg"), "jpeg bytes");
    EXPECT_EQ(ReadBytes(handoff), handoff_bytes);  // never changed
}

TEST_F(JobTest, AccentedQuotedPathWithAComma) {
    CreateDirectoryW((folder / L"\u00E9t\u00E9, 2000").c_str(), nullptr);
    const std::wstring source = folder / L"\u00E9t\u00E9, 2000\\\u00E9cole.jpg";
    WriteBytes(source, "summer");
    WriteBytes(handoff, "\"" + Ansi(source) + "\"\r\n");
    ASSERT_EQ(Run(), Exit::kCopied) << std::string(text.begin(), text.end());
    EXPECT_EQ(ReadBytes(folder / L"tempo.jpg"), "summer");

    // Unquoted, the comma cuts the path: "...\été" is a folder, which is refused.
    WriteBytes(handoff, Ansi(source) + "\r\n");
    EXPECT_EQ(Run(), Exit::kSourceUnread);
}

TEST_F(JobTest, RelativePathIsResolvedAgainstTheCurrentFolder) {
    WriteBytes(folder / L"a.b", "relative");
    WriteBytes(handoff, "a.b\r\n");
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    // The current folder belongs to the whole process, so it is put back before the first ASSERT,
    // which could leave the test early. Windows also refuses to remove a folder that is some
    // process's current one.
    SetCurrentDirectoryW(folder.path().c_str());
    Exit exit = Run();
    SetCurrentDirectoryW(before);
    ASSERT_EQ(exit, Exit::kCopied);
    // "a.b" has three characters and is taken whole, which gives "tempoa.b".
    EXPECT_EQ(ReadBytes(folder / L"tempoa.b"), "relative");
}

TEST_F(JobTest, SecondRunWithTheSameEndingReplacesTheFirstCopy) {
    WriteBytes(folder / L"one.gif", "one");
    WriteBytes(folder / L"two.gif", "two");
    WriteBytes(handoff, Ansi(folder / L"one.gif"));
    ASSERT_EQ(Run(), Exit::kCopied);
    WriteBytes(handoff, Ansi(folder / L"two.gif"));
    ASSERT_EQ(Run(), Exit::kCopied);
    EXPECT_EQ(ReadBytes(folder / L"tempo.gif"), "two");
    // The full listing also shows that the two runs left no other file behind.
    EXPECT_EQ(ListNames(folder.path()), L"one.gif tempo.gif tempo.txt two.gif");
}

TEST_F(JobTest, HandOffNamingItselfIsLeftIntact) {
    // "...\tempo.txt" ends in ".txt": its short name is the hand-off file itself.
    const std::string handoff_bytes = Ansi(handoff) + "\r\n";
    WriteBytes(handoff, handoff_bytes);
    // Source and target are the same file here. The job must report success without emptying the
    // file by opening it for writing.
    EXPECT_EQ(Run(), Exit::kCopied);
    EXPECT_EQ(ReadBytes(handoff), handoff_bytes);
}

TEST_F(JobTest, HandOffFilesThatGiveNoPath) {
    struct {
        const char* name;
        std::string content;
        Exit exit;
    } cases[] = {
        {"empty", "", Exit::kHandoffBad},
        {"blank first line", "\r\nc:\\a.jpg\r\n", Exit::kHandoffBad},
        {"only blanks", "   \t ", Exit::kHandoffBad},
        {"nul in the path", std::string("c:\\a\0.jpg", 9), Exit::kHandoffBad},
        {"too long", std::string(70000, 'a'), Exit::kHandoffBad},
        {"colon in the last four", "c:ab\r\n", Exit::kHandoffBad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(handoff, c.content);
        EXPECT_EQ(Run(), c.exit);
        // The last nine characters of the hand-off path are "tempo.txt"; the message must name the
        // file that is at fault.
        EXPECT_NE(text.find(handoff.substr(handoff.size() - 9)), std::wstring::npos);  // names tempo.txt
        EXPECT_EQ(ListNames(folder.path()), L"tempo.txt");  // nothing created beside it
    }
}

TEST_F(JobTest, MissingOrLockedHandOffFile) {
    EXPECT_EQ(Run(), Exit::kHandoffUnread);
    WriteBytes(handoff, "c:\\a.jpg");
    // Share mode 0 keeps others from opening the file, for reading too, until the handle is
    // closed.
    HANDLE lock = CreateFileW(handoff.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Run(), Exit::kHandoffUnread);
    CloseHandle(lock);
    EXPECT_EQ(ListNames(folder.path()), L"tempo.txt");
}

TEST_F(JobTest, HugeSingleLineIsRefusedWithoutReadingItAll) {
    // 64 MiB on one line: refused as too long once the item passes the longest path.
    HANDLE file = CreateFileW(handoff.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Written in blocks of 1 MiB, so the test never holds the 64 MiB in memory.
    std::string block(1 << 20, 'x');
    for (int i = 0; i < 64; ++i) {
        DWORD put = 0;
        WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &put, nullptr);
    }
    CloseHandle(file);
    EXPECT_EQ(Run(), Exit::kHandoffBad);
    // The message is in French; this part of it tells a too-long item from the other reasons for
    // kHandoffBad.
    EXPECT_NE(text.find(L"trop long"), std::wstring::npos);
}

// text behind the byte-order mark of a Unicode encoding, as Notepad saves it.
std::string Marked(const char* encoding, const std::wstring& text) {
    std::string bytes;
    // The string_view makes this compare characters; == on two const char* would compare
    // addresses.
    if (std::string_view(encoding) == "UTF-8") {
        bytes = "\xEF\xBB\xBF";
        int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size,
                            nullptr, nullptr);
        return bytes + utf8;
    }
    // Any name other than the two tested is written as UTF-16 BE.
    const bool little = std::string_view(encoding) == "UTF-16 LE";
    bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    // On Windows wchar_t is one UTF-16 unit. Units are written as they are, so half a surrogate
    // pair goes through unchanged, which a case below relies on.
    for (wchar_t c : text) {
        const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

TEST_F(JobTest, HandOffWithAByteOrderMarkIsReadInItsEncoding) {
    // Greek is outside the ANSI code page: only a Unicode hand-off file can name this file.
    CreateDirectoryW((folder / L"\u00E9t\u00E9, 2000").c_str(), nullptr);
    const std::wstring source = folder / L"\u00E9t\u00E9, 2000\\\u03A9\u03BC\u03AD\u03B3\u03B1.jpg";
    WriteBytes(source, "omega");
    for (const char* encoding : {"UTF-8", "UTF-16 LE", "UTF-16 BE"}) {
        SCOPED_TRACE(encoding);
        // Without this, the copy from the previous encoding could make the check below pass. On
        // the first turn there is nothing to delete, and the result is ignored.
        DeleteFileW((folder / L"tempo.jpg").c_str());
        // Blanks, quotes, a comma inside them, text after them and a second line: the rule for
        // ANSI files must hold behind each mark.
        const std::string bytes = Marked(encoding, L"  \"" + source + L"\", 12\r\nc:\\other.gif\r\n");
        WriteBytes(handoff, bytes);
        ASSERT_EQ(Run(), Exit::kCopied) << std::string(text.begin(), text.end());
        EXPECT_EQ(ReadBytes(folder / L"tempo.jpg"), "omega");
        EXPECT_EQ(ReadBytes(handoff), bytes);

        // A missing source is named as written, without the mark in front.
        WriteBytes(handoff, Marked(encoding, folder / L"absent.jpg"));
        EXPECT_EQ(Run(), Exit::kSourceUnread);
        // The separator directly before the path shows that nothing slipped in between, such as a
        // decoded mark.
        EXPECT_NE(text.find(L" : " + folder / L"absent.jpg"), std::wstring::npos)
            << std::string(text.begin(), text.end());
        // The two forms a leftover mark could take: its three UTF-8 bytes read one by one as
        // characters, or the single character they decode to.
        EXPECT_EQ(text.find(L"\u00EF\u00BB\u00BF"), std::wstring::npos);
        EXPECT_EQ(text.find(L"\uFEFF"), std::wstring::npos);
    }
}

TEST_F(JobTest, UnicodeHandOffFilesThatGiveNoPath) {
    struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"only the UTF-8 mark", "\xEF\xBB\xBF"},
        {"only the UTF-16 mark", "\xFF\xFE"},
        {"blank first line in UTF-16", Marked("UTF-16 LE", L"\r\nc:\\a.jpg")},
        {"CP1252 behind a UTF-8 mark",
         "\xEF\xBB\xBF"
         "c:\\\xE9t\xE9.jpg"},
        {"half a surrogate pair in UTF-16", Marked("UTF-16 BE", L"c:\\\xD83D.jpg")},
        {"half a unit at the end", Marked("UTF-16 LE", L"c:\\a.jpg") + "x"},
        {"too long in UTF-16", Marked("UTF-16 LE", std::wstring(40000, L'a'))},
        {"too long in UTF-8", Marked("UTF-8", std::wstring(40000, L'\u00E9'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(handoff, c.content);
        EXPECT_EQ(Run(), Exit::kHandoffBad);
        EXPECT_NE(text.find(handoff.substr(handoff.size() - 9)), std::wstring::npos);  // names tempo.txt
        EXPECT_EQ(ListNames(folder.path()), L"tempo.txt");
    }
}

TEST_F(JobTest, BackslashAmongTheLastFourNeedsTheFolder) {
    WriteBytes(folder / L"a.b", "x");
    WriteBytes(handoff, Ansi(folder / L"a.b"));  // "...\a.b": target "<stem>\a.b"
    // The folder "tempo" does not exist yet and the job does not create it, so the source can be
    // read but the target cannot be written.
    EXPECT_EQ(Run(), Exit::kTargetUnwritten);
    // Named like the stem itself, so that "<stem>\a.b" becomes a path inside it; the same hand-off
    // file then works.
    CreateDirectoryW(stem.c_str(), nullptr);
    EXPECT_EQ(Run(), Exit::kCopied);
    EXPECT_EQ(ReadBytes(stem + L"\\a.b"), "x");
}

}  // namespace
}  // namespace tessil

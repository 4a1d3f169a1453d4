// The copy against real folders: nothing but a complete copy ever stands at the target path.
#include "win/copy.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "temp_folder.hpp"
#include "win/tessil_failure.hpp"

namespace tessil {
namespace {

using test::Exists;
using test::ListNames;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Runs the copy and returns the failure's exit kind, or kCopied.
Exit CopyExit(const std::wstring& source, const std::wstring& target, DWORD* code = nullptr) {
    try {
        CopyWhole(source, target);
        return Exit::kCopied;
    } catch (const Failure& failure) {
        if (code != nullptr) *code = failure.code;
        EXPECT_FALSE(FailureText(failure).empty());
        return failure.exit;
    }
}

// Bytes that look random but are the same on every run: a linear congruential generator with a
// fixed seed, whose unsigned arithmetic wraps by definition. The shift by 23 takes bits 23 to 30,
// because the lowest bits of such a generator repeat after a few steps. A shorter pattern is the
// start of a longer one.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

class CopyTest : public testing::Test {
protected:
    // Declared first because source and target are built from it, and members are initialized in
    // the order of their declaration.
    TempFolder folder;
    std::wstring source = folder / L"photo.jpg";
    std::wstring target = folder / L"tempo.jpg";
};

TEST_F(CopyTest, CopiesSmallAndEmptyFilesAndReplacesAnEarlierCopy) {
    // The empty file comes after "first", so bytes left over from the earlier copy would show. The
    // last content has a CR LF and a NUL, which a copy made as text could alter; its length of 6
    // is given because a plain literal would stop at the NUL.
    for (std::string content : {std::string("first"), std::string(), std::string("a\r\nb\0c", 6)}) {
        WriteBytes(source, content);
        ASSERT_EQ(CopyWhole(source, target), CopyOutcome::kCopied);
        EXPECT_EQ(ReadBytes(target), content);
    }
    EXPECT_EQ(ListNames(folder.path()), L"photo.jpg tempo.jpg");  // no temporary file left behind
}

TEST_F(CopyTest, LargeFileByteForByteAcrossBlocks) {
    // The 7 extra bytes make the size odd, so with blocks of any even size the last one is only
    // partly filled.
    const std::string content = Pattern(5 * 1024 * 1024 + 7);
    WriteBytes(source, content);
    ASSERT_EQ(CopyWhole(source, target), CopyOutcome::kCopied);
    // Compared outside EXPECT_EQ, which would print megabytes of content on a mismatch.
    EXPECT_TRUE(ReadBytes(target) == content);
}

TEST_F(CopyTest, KeepsTheSourcesDate) {
    WriteBytes(source, "x");
    FILETIME old{0x12345678, 0x01D00000};
    HANDLE h = CreateFileW(source.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    SetFileTime(h, nullptr, nullptr, &old);
    CloseHandle(h);
    ASSERT_EQ(CopyWhole(source, target), CopyOutcome::kCopied);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data));
    // Only the high half is compared. One step of it is 2^32 times 100 ns, about seven minutes, so
    // a file system that stores times more coarsely than FILETIME does not fail the test.
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, old.dwHighDateTime);
}

TEST_F(CopyTest, TargetThatIsTheSourceByAnySpellingIsLeftIntact) {
    WriteBytes(source, "precious");
    std::wstring upper = source;
    for (wchar_t& c : upper) c = towupper(c);
    wchar_t short_name[MAX_PATH];
    ASSERT_NE(GetShortPathNameW(source.c_str(), short_name, MAX_PATH), 0u);
    // Different names for one file. Comparing the path strings would miss the uppercase, dotted
    // and prefixed ones, and copying over any of them would put the source itself at risk. The
    // short name can be asked for only because the file already exists.
    std::wstring spellings[] = {
        source,
        upper,
        folder / L"sub\\..\\photo.jpg",
        folder / L".\\photo.jpg",
        short_name,
        L"\\\\?\\" + source,
    };
    CreateDirectoryW((folder / L"sub").c_str(), nullptr);
    for (const std::wstring& spelling : spellings) {
        SCOPED_TRACE(testing::Message() << "spelling " << std::string(spelling.begin(), spelling.end()));
        EXPECT_EQ(CopyWhole(source, spelling), CopyOutcome::kSameFile);
        EXPECT_EQ(ReadBytes(source), "precious");
    }
    EXPECT_EQ(ListNames(folder.path()), L"photo.jpg sub");
}

// The test folder as reached through another drive letter, or "" where none can be made.
std::wstring ThroughAnotherDrive(const std::wstring& folder) {
    // On Windows: a drive letter of this process's own for the folder, as a mapped drive would be.
    if (DefineDosDeviceW(0, L"Q:", folder.c_str())) {
        // A defined letter may still not lead to the folder, so it is tried first and taken back
        // if it does not work.
        if (GetFileAttributesW(L"Q:\\") != INVALID_FILE_ATTRIBUTES) return L"Q:";
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, L"Q:", nullptr);
    }
    // Under Wine, drive Z: reaches the prefix's own files through the Unix root.
    wchar_t prefix[1024];
    DWORD length = GetEnvironmentVariableW(L"WINEPREFIX", prefix, 1024);
    if (length == 0 || length >= 1024 || folder.size() < 3 || towlower(folder[0]) != L'c') return L"";
    // With the prefix /w/p, C:\t\x becomes Z:/w/p\drive_c\t\x, and the loop below then turns the
    // slashes round. substr(2) drops the "C:", which the checks above have made sure is there.
    std::wstring path = L"Z:" + std::wstring(prefix) + L"\\drive_c" + folder.substr(2);
    for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ? path : L"";
}

TEST_F(CopyTest, TargetThatIsTheSourceThroughAnotherDriveLetter) {
    WriteBytes(source, "precious");
    const std::wstring other = ThroughAnotherDrive(folder.path());
    if (other.empty()) GTEST_SKIP() << "no second drive letter reaches the test folder";
    EXPECT_EQ(CopyWhole(source, other + L"\\photo.jpg"), CopyOutcome::kSameFile);
    EXPECT_EQ(CopyWhole(other + L"\\PHOTO.JPG", source), CopyOutcome::kSameFile);
    // The drive letter would outlast this test, so it is removed here. The checks above are
    // EXPECT, not ASSERT, so that a failed one still gets to this line.
    if (other == L"Q:") DefineDosDeviceW(DDD_REMOVE_DEFINITION, L"Q:", nullptr);
    EXPECT_EQ(ReadBytes(source), "precious");
    EXPECT_EQ(ListNames(folder.path()), L"photo.jpg");
}

TEST_F(CopyTest, UnreadableSourcesFailAndLeaveTheEarlierCopy) {
    WriteBytes(target, "earlier copy");
    CreateDirectoryW((folder / L"album").c_str(), nullptr);
    // A code of 0 stands for a source that is refused without a system error code. The first two
    // cases differ in what is missing: the file itself, or the folder it should be in.
    struct {
        std::wstring source;
        DWORD code;
    } cases[] = {
        {folder / L"missing.jpg", ERROR_FILE_NOT_FOUND},
        {folder / L"nofolder\\a.jpg", ERROR_PATH_NOT_FOUND},
        {folder / L"album", 0},  // a folder
        {L"NUL", 0},             // a device
    };
    for (const auto& c : cases) {
        DWORD code = 0;
        EXPECT_EQ(CopyExit(c.source, target, &code), Exit::kSourceUnread);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(ReadBytes(target), "earlier copy");
    }
    EXPECT_EQ(ListNames(folder.path()), L"album tempo.jpg");
}

TEST_F(CopyTest, ReadOnlyTargetFailsAndStaysAsItWas) {
    WriteBytes(source, "new");
    WriteBytes(target, "earlier copy");
    test::SetReadOnly(target, true);
    EXPECT_EQ(CopyExit(source, target), Exit::kTargetUnwritten);
    EXPECT_EQ(ReadBytes(target), "earlier copy");
    EXPECT_EQ(ListNames(folder.path()), L"photo.jpg tempo.jpg");
}

TEST_F(CopyTest, LockedTargetFailsAndStaysAsItWas) {
    WriteBytes(source, "new");
    WriteBytes(target, "earlier copy");
    // A share mode of 0 keeps everyone else from opening the target, for reading too, so the lock
    // has to be closed before ReadBytes checks the content below.
    HANDLE lock = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    DWORD code = 0;
    EXPECT_EQ(CopyExit(source, target, &code), Exit::kTargetUnwritten);
    CloseHandle(lock);
    EXPECT_NE(code, 0u);
    EXPECT_EQ(ReadBytes(target), "earlier copy");
    EXPECT_EQ(ListNames(folder.path()), L"photo.jpg tempo.jpg");
}

TEST_F(CopyTest, MissingTargetFolderAndFolderAtTargetFail) {
    WriteBytes(source, "new");
    DWORD code = 0;
    // The folder "tempo" does not exist, and the copy is expected to fail rather than create it.
    // The second half puts a folder at the target path itself, which must still be there
    // afterwards.
    EXPECT_EQ(CopyExit(source, folder / L"tempo\\a.b", &code), Exit::kTargetUnwritten);
    EXPECT_EQ(code, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    CreateDirectoryW((folder / L"tempo.jpg").c_str(), nullptr);
    EXPECT_EQ(CopyExit(source, target), Exit::kTargetUnwritten);
    EXPECT_EQ(ListNames(folder.path()), L"photo.jpg tempo.jpg");
}

TEST_F(CopyTest, PathsLongerThanMaxPath) {
    std::wstring deep = folder.path();
    while (deep.size() < 400) {
        deep += L"\\un-dossier-au-nom-assez-long";
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
    }
    const std::wstring long_source = deep + L"\\photo.jpg";
    WriteBytes(L"\\\\?\\" + long_source, "deep");
    ASSERT_EQ(CopyWhole(long_source, target), CopyOutcome::kCopied);
    EXPECT_EQ(ReadBytes(target), "deep");
    const std::wstring long_target = deep + L"\\tempo.jpg";
    ASSERT_EQ(CopyWhole(target, long_target), CopyOutcome::kCopied);
    EXPECT_EQ(ReadBytes(L"\\\\?\\" + long_target), "deep");
}

// The source's size decides whether a later write would fail anyway: with one block, the short count of the
// only write is the sole sign that the disk filled up.
struct DiskFullCase {
    const char* name;
    std::size_t source_size;
};

class DiskFull : public CopyTest, public testing::WithParamInterface<DiskFullCase> {};

TEST_P(DiskFull, LeavesTheEarlierCopyWhole) {
    // The small disk (1 MiB) is a Unix folder, reached through drive Z:.
    std::wstring disk = L"Z:";
    for (const char* p = SMALL_DISK; *p != '\0'; ++p) disk += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
    // The marker shows that the small disk is really there, so the test does not run against an
    // ordinary folder in its place.
    if (!Exists(disk + L"\\mounted")) GTEST_SKIP() << "no small disk to fill";
    const std::wstring small_target = disk + L"\\tempo.jpg";
    // The earlier copy leaves at most 1024 - 300 = 724 KiB free, and both source sizes need more.
    // The new copy can therefore not be completed while the earlier one is kept.
    const std::string earlier = Pattern(300 * 1024);
    WriteBytes(small_target, earlier);
    WriteBytes(source, Pattern(GetParam().source_size));  // more than the disk holds beside the earlier copy
    DWORD code = 0;
    EXPECT_EQ(CopyExit(source, small_target, &code), Exit::kTargetUnwritten);
    EXPECT_EQ(code, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_TRUE(ReadBytes(small_target) == earlier);
    EXPECT_EQ(ListNames(disk), L"mounted tempo.jpg");
    // The small disk lies outside the temporary folder, so the copy is deleted here to give the
    // next case the same free space.
    DeleteFileW(small_target.c_str());
}

INSTANTIATE_TEST_SUITE_P(CopyTest, DiskFull,
                         testing::Values(DiskFullCase{"SeveralBlocks", 3 * 1024 * 1024},
                                         DiskFullCase{"OneBlock", 1024 * 1024}),
                         [](const testing::TestParamInfo<DiskFullCase>& info) { return info.param.name; });

// Another program holds the target open for a while, as a virus scanner reads a new file: the replace waits
// for it about two seconds.
struct HeldCase {
    const char* name;
    // What the holder allows others to do meanwhile. Without FILE_SHARE_DELETE, Windows refuses to
    // delete or rename the file while the handle is open.
    DWORD share;
    DWORD release_after_ms;  // once the copy is under way; INFINITE: only once the copy has given up
    Exit exit;
};

class HeldTarget : public CopyTest, public testing::WithParamInterface<HeldCase> {};

// Relies on the start of the name that the copy gives its temporary file. If that changes, the
// releaser below no longer sees the copy under way, and the cases that release the target fail.
bool HasTempFile(const std::wstring& folder) {
    return ListNames(folder).find(L"~tessil-") != std::wstring::npos;
}

TEST_P(HeldTarget, ReplaceWaitsForTheHolderAWhile) {
    const HeldCase& c = GetParam();
    WriteBytes(source, "new");
    WriteBytes(target, "earlier copy");
    HANDLE hold = CreateFileW(target.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);

    // Released from another thread once the copy is under way (its temporary file is there, and stays until
    // the replace succeeds), or here once the copy has given up.
    bool copy_was_waiting = false;
    std::thread releaser;
    if (c.release_after_ms != INFINITE) {
        releaser = std::thread([&] {
            // Gives up after 2000 waits of 5 ms, at least ten seconds, so that a copy which never
            // makes its temporary file cannot hang the test.
            for (int i = 0; i < 2000 && !HasTempFile(folder.path()); ++i) Sleep(5);
            Sleep(c.release_after_ms);
            // Looked up before the handle is closed: once the target is free the replace can
            // succeed, and the temporary file is gone.
            copy_was_waiting = HasTempFile(folder.path());
            CloseHandle(hold);
        });
    }
    DWORD code = 0;
    // Checked with EXPECT because leaving the test here would destroy a thread not yet joined,
    // which ends the whole program. The join also makes it valid to read copy_was_waiting, which
    // the other thread writes.
    EXPECT_EQ(CopyExit(source, target, &code), c.exit);
    if (releaser.joinable()) {
        releaser.join();
        EXPECT_TRUE(copy_was_waiting) << "the replace never met the held target";
    } else {
        CloseHandle(hold);
        EXPECT_TRUE(code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED) << code;
    }
    EXPECT_EQ(ReadBytes(target), c.exit == Exit::kCopied ? "new" : "earlier copy");
    EXPECT_EQ(ListNames(folder.path()), L"photo.jpg tempo.jpg");  // no temporary file left behind
}

// A hold of 500 ms fits within the wait of about two seconds, so the copy succeeds. With INFINITE
// the target is held until CopyExit has returned, so the copy has to give up.
INSTANTIATE_TEST_SUITE_P(CopyTest, HeldTarget,
                         testing::Values(HeldCase{"BrieflyWithoutDeleteSharing",
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE, 500, Exit::kCopied},
                                         HeldCase{"BrieflyWithEverySharing",
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 500,
                                                  Exit::kCopied},
                                         HeldCase{"LongerThanTheWait", FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  INFINITE, Exit::kTargetUnwritten}),
                         [](const testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tessil

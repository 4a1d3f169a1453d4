// Tessil.exe run as its caller runs it, with the fixed paths of c:\windows\temp: success leaves the copy and
// shows nothing; each failure shows the "Tessil" message box and ends with its own exit status.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "driver.hpp"

namespace {

using namespace e2e;

const std::wstring kTemp = L"c:\\windows\\temp";
const std::wstring kHandoff = kTemp + L"\\tempo.txt";
// A name outside the ANSI code page: only a Unicode hand-off file can give it.
const wchar_t kGreek[] = L"\u03A9\u03BC\u03AD\u03B3\u03B1.jpg";

void Write(const std::wstring& path, const std::string& bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(file);
}

std::string Read(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char chunk[1 << 16];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

void Remove(const std::wstring& path) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

class TessilRun : public testing::Test {
protected:
    void SetUp() override {
        CreateDirectoryW(kSources.c_str(), nullptr);
        for (const wchar_t* name : {L"tempo.txt", L"tempo.jpg", L"tempo.gif", L"tempo"})
            Remove(kTemp + L"\\" + name);
    }
    void TearDown() override {
        for (const wchar_t* name : {L"tempo.txt", L"tempo.jpg", L"tempo.gif"}) Remove(kTemp + L"\\" + name);
        for (const wchar_t* name : {L"photo.jpg", L"\u00E9t\u00E9.gif", kGreek})
            Remove(kSources + L"\\" + name);
        RemoveDirectoryW(kSources.c_str());
    }

    // Runs Tessil.exe to its end. A failure's message box is read and dismissed on the way.
    DWORD Run() { return RunTogether(1)[0]; }

    // Starts count runs of Tessil.exe at once and waits for every one to end; returns their exit statuses.
    // Each failure's message box is read (into box_text) and dismissed on the way.
    std::vector<DWORD> RunTogether(std::size_t count) {
        const std::wstring exe = WinPath(TESSIL_EXE);
        std::vector<Process> runs;
        for (std::size_t i = 0; i < count; ++i) runs.push_back(Process::Start(exe, L"Tessil.exe"));
        box_text.clear();
        other_window = false;
        std::vector<DWORD> codes(count, STILL_ACTIVE);
        WaitUntil(
            [&] {
                bool all_ended = true;
                for (std::size_t i = 0; i < count; ++i) {
                    if (codes[i] != STILL_ACTIVE) continue;
                    const DWORD id = runs[i].id();
                    if (WaitForWindow(id, nullptr, nullptr, 0ms) != nullptr &&
                        WaitForWindow(id, L"#32770", L"Tessil", 0ms) == nullptr) {
                        other_window = true;
                    }
                    if (HWND box = WaitForWindow(id, L"#32770", L"Tessil", 0ms)) {
                        box_text += ChildTexts(box, L"Static");
                        PostMessageW(box, WM_COMMAND, IDOK, 0);
                        WaitUntil([&] { return !IsWindow(box); }, 5s);
                    }
                    codes[i] = runs[i].WaitExit(0ms);
                    all_ended = all_ended && codes[i] != STILL_ACTIVE;
                }
                return all_ended;
            },
            40s);
        return codes;
    }

    const std::wstring kSources = kTemp + L"\\tessil-e2e";
    std::wstring box_text;
    bool other_window = false;  // a visible window other than the failure's message box was seen
};

TEST_F(TessilRun, CopiesWithoutShowingAnything) {
    Write(kSources + L"\\photo.jpg", "jpeg");
    Write(kHandoff, "c:\\windows\\temp\\tessil-e2e\\photo.jpg\r\n");
    EXPECT_EQ(Run(), 0u);
    EXPECT_EQ(box_text, L"");
    EXPECT_FALSE(other_window);
    EXPECT_EQ(Read(kTemp + L"\\tempo.jpg"), "jpeg");
    EXPECT_EQ(Read(kHandoff), "c:\\windows\\temp\\tessil-e2e\\photo.jpg\r\n");
}

TEST_F(TessilRun, AccentedPathInTheAnsiCodePage) {
    Write(kSources + L"\\\u00E9t\u00E9.gif", "gif");
    Write(kHandoff, "\"c:\\windows\\temp\\tessil-e2e\\\xE9t\xE9.gif\"");
    EXPECT_EQ(Run(), 0u);
    EXPECT_EQ(Read(kTemp + L"\\tempo.gif"), "gif");
}

struct FailureCase {
    const char* name;
    const char* handoff;  // nullptr: no hand-off file
    bool read_only_target;
    DWORD exit;
    const wchar_t* names;  // a file the message must name
};

class TessilFailure : public TessilRun, public testing::WithParamInterface<FailureCase> {};

TEST_P(TessilFailure, ShowsTheMessageBoxAndEndsWithItsStatus) {
    const FailureCase& c = GetParam();
    Write(kSources + L"\\photo.jpg", "new");
    if (c.handoff != nullptr) Write(kHandoff, c.handoff);
    if (c.read_only_target) {
        Write(kTemp + L"\\tempo.jpg", "earlier");
        SetFileAttributesW((kTemp + L"\\tempo.jpg").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    EXPECT_EQ(Run(), c.exit);
    EXPECT_FALSE(other_window);
    EXPECT_NE(box_text.find(c.names), std::wstring::npos)
        << "message: " << std::string(box_text.begin(), box_text.end());
    EXPECT_EQ(Read(kTemp + L"\\tempo"), "<missing>");
    EXPECT_EQ(Read(kTemp + L"\\tempo.jpg"), c.read_only_target ? "earlier" : "<missing>");
    if (c.handoff != nullptr) {
        EXPECT_EQ(Read(kHandoff), c.handoff);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TessilFailure,
    testing::Values(
        FailureCase{"MissingHandOff", nullptr, false, 1, L"tempo.txt"},
        FailureCase{"EmptyHandOff", "", false, 2, L"tempo.txt"},
        FailureCase{"BlankFirstLine", "\r\nc:\\windows\\temp\\tessil-e2e\\photo.jpg\r\n", false, 2,
                    L"tempo.txt"},
        // An overlong backslash (E0 81 9C) behind a UTF-8 mark is no character at all.
        FailureCase{"OverlongUtf8",
                    "\xEF\xBB\xBF"
                    "c:\\windows\\temp\\tessil-e2e\xE0\x81\x9C"
                    "photo.jpg",
                    false, 2, L"tempo.txt"},
        FailureCase{"MissingSource", "c:\\windows\\temp\\tessil-e2e\\absent.jpg", false, 3, L"absent.jpg"},
        FailureCase{"ReadOnlyTarget", "c:\\windows\\temp\\tessil-e2e\\photo.jpg", true, 4, L"tempo.jpg"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The hand-off file as Notepad saves it in each Unicode encoding: the byte-order mark, then the text.
std::string Marked(const std::string& encoding, const std::wstring& text) {
    if (encoding == "Utf8") return "\xEF\xBB\xBF" + Utf8(text);
    const bool little = encoding == "Utf16Le";
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (wchar_t c : text) {
        const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

class TessilUnicodeHandOff : public TessilRun, public testing::WithParamInterface<std::string> {};

TEST_P(TessilUnicodeHandOff, IsReadInTheEncodingOfItsMark) {
    const std::wstring source = kSources + L"\\" + kGreek;
    Write(source, "omega");
    const std::string handoff = Marked(GetParam(), L"\"" + source + L"\"\r\nc:\\other.jpg\r\n");
    Write(kHandoff, handoff);
    EXPECT_EQ(Run(), 0u) << Utf8(box_text);
    EXPECT_EQ(box_text, L"");
    EXPECT_EQ(Read(kTemp + L"\\tempo.jpg"), "omega");
    EXPECT_EQ(Read(kHandoff), handoff);

    // A source that is missing is named as it was written: the mark is no part of it.
    const std::wstring absent = kSources + L"\\absent.jpg";
    Write(kHandoff, Marked(GetParam(), absent + L"\r\n"));
    EXPECT_EQ(Run(), 3u);
    EXPECT_NE(box_text.find(L"Fichier : " + absent + L"\n"), std::wstring::npos) << Utf8(box_text);
    EXPECT_EQ(box_text.find(L"\u00EF\u00BB\u00BF"), std::wstring::npos) << Utf8(box_text);
    EXPECT_EQ(box_text.find(L"\uFEFF"), std::wstring::npos) << Utf8(box_text);
}

INSTANTIATE_TEST_SUITE_P(Encodings, TessilUnicodeHandOff, testing::Values("Utf8", "Utf16Le", "Utf16Be"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

bool HasTempFile() {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((kTemp + L"\\~tessil-*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
}

// Another program holds the earlier copy open (without delete sharing) as a virus scanner reads a new file.
struct HeldCase {
    const char* name;
    bool released_while_waiting;  // else only once the run has ended
    DWORD exit;
};

class TessilHeldTarget : public TessilRun, public testing::WithParamInterface<HeldCase> {};

TEST_P(TessilHeldTarget, ReplaceWaitsForTheHolderAboutTwoSeconds) {
    const HeldCase& c = GetParam();
    Write(kSources + L"\\photo.jpg", "new");
    Write(kHandoff, "c:\\windows\\temp\\tessil-e2e\\photo.jpg\r\n");
    Write(kTemp + L"\\tempo.jpg", "earlier");
    HANDLE hold = CreateFileW((kTemp + L"\\tempo.jpg").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    bool run_was_waiting = false;
    std::thread releaser;
    if (c.released_while_waiting) {
        // The run's temporary file shows its copy made; it stays until the replace succeeds. Held on for half
        // a second more, well within the wait.
        releaser = std::thread([&] {
            WaitUntil(HasTempFile);
            Sleep(500);
            run_was_waiting = HasTempFile();
            CloseHandle(hold);
        });
    }
    EXPECT_EQ(Run(), c.exit) << Utf8(box_text);
    if (releaser.joinable()) {
        releaser.join();
        EXPECT_TRUE(run_was_waiting) << "the replace never met the held copy";
    } else {
        CloseHandle(hold);
        EXPECT_NE(box_text.find(L"tempo.jpg"), std::wstring::npos) << Utf8(box_text);
    }
    EXPECT_FALSE(other_window);
    EXPECT_EQ(Read(kTemp + L"\\tempo.jpg"), c.exit == 0 ? "new" : "earlier");
    EXPECT_FALSE(HasTempFile());
}

INSTANTIATE_TEST_SUITE_P(Cases, TessilHeldTarget,
                         testing::Values(HeldCase{"ForLessThanTheWait", true, 0},
                                         HeldCase{"ForLongerThanTheWait", false, 4}),
                         [](const testing::TestParamInfo<HeldCase>& info) {
                             return std::string(info.param.name);
                         });

// Two runs at once that replace the same copy: now and then one's same-file check meets the other's replace
// (about one round in fifty or a hundred under Wine here), hence many rounds.
TEST_F(TessilRun, TwoRunsAtOnceBothEndWithAWholeCopy) {
    Write(kHandoff, "c:\\windows\\temp\\tessil-e2e\\photo.jpg\r\n");
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Large enough for the two copies to overlap; new in each round, so a stale copy shows.
        std::string content(256 * 1024, static_cast<char>('a' + round % 26));
        content += std::to_string(round);
        Write(kSources + L"\\photo.jpg", content);
        const std::vector<DWORD> codes = RunTogether(2);
        EXPECT_EQ(codes, (std::vector<DWORD>{0, 0})) << Utf8(box_text);
        EXPECT_TRUE(Read(kTemp + L"\\tempo.jpg") == content);
        EXPECT_FALSE(HasTempFile());
        if (HasFailure()) break;
    }
}

// The version record and the icon, read from the built program as Windows reads them.
TEST(TessilProgram, VersionRecordAndIcon) {
    const std::wstring exe = WinPath(TESSIL_EXE);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_NE(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, data.data()));

    struct Translation {
        WORD language, code_page;
    }* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, sizeof(Translation));
    EXPECT_EQ(translation->language, 0x040C);
    EXPECT_EQ(translation->code_page, 1200);

    auto value = [&](const wchar_t* name) -> std::wstring {
        wchar_t* text = nullptr;
        UINT chars = 0;
        std::wstring key = std::wstring(L"\\StringFileInfo\\040C04B0\\") + name;
        if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&text), &chars))
            return L"<none>";
        return std::wstring(text);
    };
    EXPECT_EQ(value(L"ProductName"), L"Tessil");
    EXPECT_EQ(value(L"InternalName"), L"Tessil");
    EXPECT_EQ(value(L"OriginalFilename"), L"Tessil.exe");
    EXPECT_EQ(value(L"FileVersion"), L"1.00");
    EXPECT_EQ(value(L"ProductVersion"), L"1.00");
    EXPECT_EQ(value(L"CompanyName"), L"<none>");

    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);

    // One icon, one image: 32x32 in 16 colours.
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bit_count;
        DWORD bytes;
        WORD id;
    };
    struct GroupHeader {
        WORD reserved, type, count;
        GroupEntry entries[1];
    };
#pragma pack(pop)
    auto* header = static_cast<const GroupHeader*>(LockResource(LoadResource(module, group)));
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->count, 1);
    EXPECT_EQ(header->entries[0].width, 32);
    EXPECT_EQ(header->entries[0].height, 32);
    EXPECT_EQ(header->entries[0].colours, 16);
    EXPECT_EQ(header->entries[0].bit_count, 4);
    FreeLibrary(module);
}

}  // namespace

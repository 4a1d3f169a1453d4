// Tessil.exe run as its caller runs it, with the fixed paths of c:\windows\temp: success leaves the copy and
// shows nothing; each failure shows the "Tessil" message box and ends with its own exit status.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.hpp"

namespace {

using namespace e2e;

const std::wstring kTemp = L"c:\\windows\\temp";
const std::wstring kHandoff = kTemp + L"\\tempo.txt";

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
    std::string bytes(1 << 16, '\0');
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    bytes.resize(got);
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
        for (const wchar_t* name : {L"photo.jpg", L"\u00E9t\u00E9.gif"}) Remove(kSources + L"\\" + name);
        RemoveDirectoryW(kSources.c_str());
    }

    // Runs Tessil.exe to its end. A failure's message box is read and dismissed on the way.
    DWORD Run() {
        const std::wstring exe = WinPath(TESSIL_EXE);
        Process tessil = Process::Start(exe, L"Tessil.exe");
        EXPECT_TRUE(tessil.Running() || tessil.WaitExit(0ms) != STILL_ACTIVE);
        box_text.clear();
        other_window = false;
        DWORD code = STILL_ACTIVE;
        WaitUntil(
            [&] {
                if (WaitForWindow(tessil.id(), nullptr, nullptr, 0ms) != nullptr &&
                    WaitForWindow(tessil.id(), L"#32770", L"Tessil", 0ms) == nullptr) {
                    other_window = true;
                }
                if (HWND box = WaitForWindow(tessil.id(), L"#32770", L"Tessil", 0ms)) {
                    box_text = ChildTexts(box, L"Static");
                    PostMessageW(box, WM_COMMAND, IDOK, 0);
                    WaitUntil([&] { return !IsWindow(box); }, 5s);
                }
                code = tessil.WaitExit(0ms);
                return code != STILL_ACTIVE;
            },
            40s);
        return code;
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
        FailureCase{"MissingSource", "c:\\windows\\temp\\tessil-e2e\\absent.jpg", false, 3, L"absent.jpg"},
        FailureCase{"ReadOnlyTarget", "c:\\windows\\temp\\tessil-e2e\\photo.jpg", true, 4, L"tempo.jpg"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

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

// What Orvane.exe carries: its version record and its icon of two sizes in 16 colours.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "driver.hpp"

namespace {

using namespace e2e;

// Looks a string up in the record's 040C04B0 table, with block as filled by GetFileVersionInfoW. A
// missing string comes back as "(none)" rather than failing, so a caller can also expect a name to
// be absent, as the CompanyName case does.
std::wstring VersionString(const std::vector<char>& block, const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT length = 0;
    // 040C is the language and 04B0 the code page in hexadecimal: 0x04B0 is 1200, the pair that
    // the Translation check below expects.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040C04B0\\") + name;
    if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr) {
        return L"(none)";
    }
    // The value points into block and length bounds it; wcsnlen drops the terminator, which would
    // otherwise make the comparison fail.
    return std::wstring(value, wcsnlen(value, length));
}

TEST(OrvaneExe, CarriesItsVersionRecord) {
    const std::wstring exe = WinPath(ORVANE_EXE);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, block.data()));

    struct Case {
        const wchar_t* name;
        const wchar_t* value;
    };
    for (const Case& c : {Case{L"ProductName", L"Orvane"}, Case{L"InternalName", L"Orvane"},
                          Case{L"OriginalFilename", L"Orvane.exe"}, Case{L"FileVersion", L"1.00"},
                          Case{L"ProductVersion", L"1.00"}, Case{L"CompanyName", L"(none)"}}) {
        EXPECT_EQ(VersionString(block, c.name), c.value) << c.name;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word is the major version and the low word the minor: 0x00010000 is 1.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // The length is in bytes here: 4 covers the two WORDs read next.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x040C);
    EXPECT_EQ(translation[1], 1200);
}

#pragma pack(push, 2)
// Packed to 2 bytes, an entry takes 14 bytes, as in the resource. Default alignment would pad it
// to 16, and the second entry would be read 2 bytes too far.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bit_count;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(OrvaneExe, CarriesOneIconOf32And16PixelsIn16Colours) {
    HMODULE module = LoadLibraryExW(WinPath(ORVANE_EXE).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* header = static_cast<const WORD*>(LockResource(LoadResource(module, group)));
    ASSERT_NE(header, nullptr);
    // The header is three WORDs, the third being the image count; the entries follow at once, at
    // header + 3.
    ASSERT_EQ(header[2], 2) << "images in the icon";
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 3);
    std::vector<int> sizes;
    for (int i = 0; i < header[2]; ++i) {
        sizes.push_back(entries[i].width);
        EXPECT_EQ(entries[i].height, entries[i].width);
        EXPECT_EQ(entries[i].colours, 16);
        EXPECT_EQ(entries[i].bit_count, 4);
    }
    // The order counts too: the 32 pixel image comes first.
    EXPECT_EQ(sizes, (std::vector<int>{32, 16}));
    // Header and entries point into the mapped module, so it is released only after the last read.
    FreeLibrary(module);
}

}  // namespace

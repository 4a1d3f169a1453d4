// A copy of the rows under another name, against real files: written whole or not at all, and the player's
// list known under any spelling of its name.
#include "win/files/list_copy.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "said.hpp"
#include "tests/list_test_files.hpp"
#include "win/base/unique_handle.hpp"

namespace orvane {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The names in the folder, to see that nothing was left beside the copy.
std::vector<std::wstring> NamesIn(const TempFolder& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

TEST(ListCopy, WritesTheBytesWholeOverWhatWasThereAndLeavesNothingBeside) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::wstring copy = folder / L"voyage.ima";
    ASSERT_FALSE(WriteListCopy(copy, "c:\\a.jpg\r\nc:\\b.jpg\r\n"));
    EXPECT_EQ(ReadBytes(copy), "c:\\a.jpg\r\nc:\\b.jpg\r\n");
    // Shorter over longer: nothing of the old bytes stays at the end.
    ASSERT_FALSE(WriteListCopy(copy, "c:\\z.jpg\r\n"));
    EXPECT_EQ(ReadBytes(copy), "c:\\z.jpg\r\n");
    ASSERT_FALSE(WriteListCopy(copy, ""));
    EXPECT_EQ(ReadBytes(copy), "");
    EXPECT_EQ(NamesIn(folder), std::vector<std::wstring>{L"voyage.ima"});
}

TEST(ListCopy, AFailureLeavesWhatWasThereAndSaysWhy) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    // Read-only: the rename that would replace it is refused.
    const std::wstring kept = folder / L"gardee.ima";
    ASSERT_TRUE(WriteBytes(kept, "c:\\old.jpg\r\n"));
    ASSERT_TRUE(SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::optional<Failure> refused = WriteListCopy(kept, "c:\\new.jpg\r\n");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->action, test::Said(IDS_LISTE_COPY_FAILED));
    EXPECT_EQ(refused->file, kept);
    EXPECT_EQ(refused->reason, test::Said(IDS_LIST_READ_ONLY_WHY));
    EXPECT_EQ(ReadBytes(kept), "c:\\old.jpg\r\n");
    SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Held open by another program that lets no one delete or replace it.
    {
        UniqueHandle holder(CreateFileW(kept.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder);
        EXPECT_TRUE(WriteListCopy(kept, "c:\\new.jpg\r\n"));
    }
    EXPECT_EQ(ReadBytes(kept), "c:\\old.jpg\r\n");
    // A folder that is not there: nothing made anywhere.
    EXPECT_TRUE(WriteListCopy(folder / L"absent\\copie.ima", "c:\\new.jpg\r\n"));
    EXPECT_EQ(NamesIn(folder), std::vector<std::wstring>{L"gardee.ima"});
}

TEST(ListCopy, TheListIsKnownUnderAnySpellingOfItsName) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(CreateDirectoryW((folder / L"sous-dossier").c_str(), nullptr));
    const std::wstring list = folder / L"diaporama de longue date.ima";
    ASSERT_TRUE(WriteBytes(list, "c:\\a.jpg\r\n"));
    ASSERT_TRUE(WriteBytes(folder / L"autre.ima", "c:\\a.jpg\r\n"));
    wchar_t short_name[MAX_PATH] = L"";
    ASSERT_NE(GetShortPathNameW(list.c_str(), short_name, MAX_PATH), 0u);
    std::wstring upper = list;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    std::wstring slashes = list;
    for (wchar_t& c : slashes)
        if (c == L'\\') c = L'/';
    struct Case {
        std::wstring other;
        bool same;
    };
    const Case cases[] = {
        {list, true},
        {upper, true},
        {short_name, true},
        {folder / L"sous-dossier\\..\\diaporama de longue date.ima", true},
        {slashes, true},
        {folder / L"autre.ima", false},
        {folder / L"diaporama de longue date.ima.bak", false},
        {folder / L"sous-dossier\\diaporama de longue date.ima", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.other.begin(), c.other.end()));
        EXPECT_EQ(SameFileName(c.other, list), c.same);
        EXPECT_EQ(SameFileName(list, c.other), c.same);
    }
    // A list not made yet is still known by its name, spelt in another case.
    const std::wstring missing = folder / L"Nouvelle.ima";
    EXPECT_TRUE(SameFileName(folder / L"NOUVELLE.IMA", missing));
    EXPECT_TRUE(SameFileName(folder / L"sous-dossier\\..\\nouvelle.ima", missing));
    EXPECT_FALSE(SameFileName(folder / L"nouvelle2.ima", missing));
}

}  // namespace
}  // namespace orvane

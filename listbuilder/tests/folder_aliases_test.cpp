// The append's one listing of a folder against the check it replaces, a file at a time (each path's short
// name, written when it opens the same file), on real folders whose short names collide: a folder made from
// the Unix side and one made here with ASCII files named after Greek files' short names.
#include "win/files/folder_aliases.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/list_test_files.hpp"
#include "win/files/list_file.hpp"

namespace orvane {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The folder the fixture made from the Unix side, as Wine sees it through drive Z:.
std::wstring UnixFolder() {
    std::wstring path = L"Z:";
    for (const char* c = ALIAS_FOLDERS "/grec"; *c != '\0'; ++c) path.push_back(*c == '/' ? L'\\' : *c);
    return path;
}

std::wstring ShortPathOf(const std::wstring& path) {
    wchar_t short_path[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.c_str(), short_path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(short_path, length) : std::wstring();
}

// The line the append wrote before it listed folders, checking a file at a time: the path, or its short
// name when that opens the same file, or none.
std::optional<std::string> LinePerFile(const std::wstring& path) {
    if (std::optional<std::string> line = InCodePageExact(path, GetACP())) return line;
    const std::wstring short_path = ShortPathOf(path);
    if (short_path.empty() || !SameFile(path, short_path)) return std::nullopt;
    return InCodePageExact(short_path, GetACP());
}

std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// How many entries of the listing bear a short name that another entry bears too, as its long or short name.
std::size_t EntriesSharingAnAlias(const FolderListing& listing) {
    std::map<std::wstring, std::size_t> bearers;
    for (const FolderEntry& entry : listing.entries) {
        ++bearers[FoldedName(entry.name)];
        if (!entry.alias.empty() && FoldedName(entry.alias) != FoldedName(entry.name))
            ++bearers[FoldedName(entry.alias)];
    }
    std::size_t sharing = 0;
    for (const FolderEntry& entry : listing.entries)
        if (!entry.alias.empty() && bearers[FoldedName(entry.alias)] > 1) ++sharing;
    return sharing;
}

// The ways in which an append is given a folder's files.
enum class Given { kPaths, kNamesInFolder, kEntries };

AppendResult AppendGiven(Given given, const std::wstring& list, const std::wstring& folder,
                         const std::vector<std::wstring>& names) {
    std::vector<std::wstring> paths;
    std::vector<ListEntry> entries;
    for (const std::wstring& name : names) {
        paths.push_back(folder + L"\\" + name);
        entries.push_back({folder, name});
    }
    switch (given) {
        case Given::kPaths:
            return AppendLines(list, paths);
        case Given::kNamesInFolder:
            return AppendNamesIn(list, folder, names);
        case Given::kEntries:
            break;
    }
    return AppendEntries(list, entries);
}

// The append of every name of folder refuses the very paths the per-file check refuses, and writes the
// same lines for the others.
void ExpectSameAsPerFile(const std::wstring& folder, std::vector<std::wstring> names, Given given) {
    std::string lines;
    std::set<std::wstring> refused;
    for (const std::wstring& name : names) {
        const std::wstring path = folder + L"\\" + name;
        if (const std::optional<std::string> line = LinePerFile(path)) {
            lines += *line + "\r\n";
        } else {
            refused.insert(path);
        }
    }
    ASSERT_FALSE(refused.empty()) << "no short name here opens another file: nothing to compare";
    TempFolder lists;
    ASSERT_TRUE(lists.ok());
    const std::wstring list = lists / L"diaporama.ima";
    const AppendResult result = AppendGiven(given, list, folder, names);
    ASSERT_FALSE(result.failure);
    std::set<std::wstring> refused_now;
    for (const RefusedPath& path : result.refused) {
        EXPECT_EQ(path.why, RefusedPath::Why::kCodePage) << testing::PrintToString(path.path);
        refused_now.insert(path.path);
    }
    EXPECT_EQ(refused_now, refused);
    EXPECT_EQ(ReadBytes(list), lines);
}

class FolderAliases : public testing::TestWithParam<Given> {};

TEST_P(FolderAliases, UnixFolderWithSharedShortNamesAcceptedAsAFileAtATime) {
    const std::wstring folder = UnixFolder();
    FolderListing listing;
    ASSERT_EQ(ListFolder(folder, listing), 0u);
    std::size_t files = 0;
    for (const FolderEntry& entry : listing.entries) {
        EXPECT_NE(entry.id, 0u) << testing::PrintToString(entry.name);
        files += entry.name != L"." && entry.name != L"..";
    }
    std::vector<std::wstring> names = NamesIn(folder);
    ASSERT_EQ(files, names.size());
    if (EntriesSharingAnAlias(listing) == 0) GTEST_SKIP() << "every short name here is unique (NTFS)";
    std::sort(names.begin(), names.end());
    ExpectSameAsPerFile(folder, names, GetParam());
}

// Made here, so in an order in which Windows would make them: the ASCII files first, named as the Greek
// files' short names (some in small letters), then the Greek files, whose short names then open the ASCII
// ones.
TEST_P(FolderAliases, LongNamesEqualToOthersShortNamesAcceptedAsAFileAtATime) {
    const std::vector<std::wstring> greek = {L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg",
                                             L"\u03b1\u03bb\u03c6\u03b1.jpg", L"\u03b2\u03ae\u03c4\u03b1.jpg",
                                             L"\u03b4\u03ad\u03bb\u03c4\u03b1.jpg"};
    std::vector<std::wstring> aliases;
    {
        TempFolder scratch;
        ASSERT_TRUE(scratch.ok());
        for (const std::wstring& name : greek) {
            ASSERT_TRUE(WriteBytes(scratch / name, "greek"));
            const std::wstring alias = ShortPathOf(scratch / name);
            ASSERT_FALSE(alias.empty());
            aliases.push_back(alias.substr(alias.rfind(L'\\') + 1));
        }
    }
    TempFolder images;
    ASSERT_TRUE(images.ok());
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < aliases.size(); i += 2) {
        std::wstring ascii = aliases[i];
        if (i % 4 == 2) std::transform(ascii.begin(), ascii.end(), ascii.begin(), towlower);
        ASSERT_TRUE(WriteBytes(images / ascii, "ascii"));
        names.push_back(ascii);
    }
    for (const std::wstring& name : greek) {
        ASSERT_TRUE(WriteBytes(images / name, "greek"));
        names.push_back(name);
    }
    names.push_back(L"\u03b3\u03ac\u03bc\u03bc\u03b1.jpg");  // never made
    FolderListing listing;
    ASSERT_EQ(ListFolder(images.path(), listing), 0u);
    if (EntriesSharingAnAlias(listing) == 0) GTEST_SKIP() << "every short name here is unique (NTFS)";
    ExpectSameAsPerFile(images.path(), names, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Given, FolderAliases,
                         testing::Values(Given::kPaths, Given::kNamesInFolder, Given::kEntries),
                         [](const testing::TestParamInfo<Given>& info) {
                             return info.param == Given::kPaths           ? std::string("Paths")
                                    : info.param == Given::kNamesInFolder ? std::string("NamesInFolder")
                                                                          : std::string("Entries");
                         });

}  // namespace
}  // namespace orvane

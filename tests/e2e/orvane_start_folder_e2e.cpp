// Orvane.exe started with a folder as its argument, as "Envoyer vers" starts it, the folder holding pictures
// whose names differ only in their numbers and which no ANSI code page holds, made from the Unix side: the
// list gets, in Explorer's order, each file's short name where that opens the very file, and nothing for a
// file whose short name opens another; the box names those, and the status bar counts the lines written.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "driver.hpp"
#include "list_test_files.hpp"
#include "resource.h"
#include "said.hpp"
#include "win/explorer/principale_class.hpp"

namespace {

using namespace e2e;
using orvane::test::ReadBytes;
using orvane::test::Said;
using orvane::test::TempFolder;

const std::wstring kListFile = L"c:\\windows\\temp\\diaporama.ima";
constexpr int kImages = 2000;
const std::wstring kGreek = L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 ";

std::wstring Upper(std::wstring text) {
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

TEST(OrvaneStartWithFolder, WritesEachNameByTheShortNameThatOpensItAndRefusesTheOthers) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::wstring unix_folder = UnixPathOf(folder.path());
    if (unix_folder.empty()) GTEST_SKIP() << "no Unix side to make the Greek names";
    const std::wstring images = folder / L"grec";
    ASSERT_EQ(
        RunUnix(L"cd '" + unix_folder + L"' && mkdir grec && seq -f '%05g' 1 " + std::to_wstring(kImages) +
                L" | while read n; do : > 'grec/" + kGreek + L"'$n.jpg; done && touch fait.unix"),
        0u);
    ASSERT_TRUE(WaitUntil(
        [&] { return GetFileAttributesW((folder / L"fait.unix").c_str()) != INVALID_FILE_ATTRIBUTES; },
        std::chrono::seconds(60)))
        << "the names were not made from the Unix side";
    struct Cleanup {
        std::wstring unix_folder;
        ~Cleanup() { RunUnix(L"rm -rf '" + unix_folder + L"/grec' '" + unix_folder + L"/fait.unix'"); }
    } cleanup{unix_folder};

    // What the list must get, worked out from one listing of the folder: a short name that no other entry
    // bears stands for its file; one that several bear is asked of the file it opens.
    wchar_t short_folder[MAX_PATH] = L"";
    const DWORD length = GetShortPathNameW(images.c_str(), short_folder, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    const std::wstring prefix = std::wstring(short_folder, length) + L"\\";
    std::map<std::wstring, std::wstring> alias_of;
    std::map<std::wstring, int> bearers;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileExW((images + L"\\*").c_str(), FindExInfoStandard, &found,
                                   FindExSearchNameMatch, nullptr, 0);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        alias_of[found.cFileName] = found.cAlternateFileName;
        ++bearers[Upper(found.cFileName)];
        if (found.cAlternateFileName[0] != L'\0') ++bearers[Upper(found.cAlternateFileName)];
    } while (FindNextFileW(find, &found));
    FindClose(find);
    ASSERT_EQ(alias_of.size(), static_cast<std::size_t>(kImages));
    // Explorer's order of these names is their numbers' order, which the map keeps too.
    std::string expected;
    std::size_t written = 0;
    for (const auto& [name, alias] : alias_of) {
        if (alias.empty()) continue;
        if (bearers[Upper(alias)] > 1 && orvane::test::NameOpened(prefix + alias) != name) continue;
        expected += InCodePage(prefix + alias, CP_ACP) + "\r\n";
        ++written;
    }
    ASSERT_GT(written, 0u);

    SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(kListFile.c_str());
    Process orvane = Process::Start(WinPath(ORVANE_EXE), L"Orvane.exe \"" + images + L"\"");
    const HWND window = WaitForWindow(orvane.id(), orvane::kPrincipaleClass);
    ASSERT_NE(window, nullptr);
    const std::size_t refused = static_cast<std::size_t>(kImages) - written;
    const std::wstring added = Said(IDS_ADDED_MANY, {std::to_wstring(written)});
    std::wstring status;
    std::wstring box_said;
    // Done once the status bar counts the lines written and, when some were refused, their box is there.
    const bool done = WaitUntil(
        [&] {
            status = TextOf(Control(window, IDC_STATUS));
            if (status != added) return false;
            if (refused == 0) return true;
            const HWND box = FindWindowOf(orvane.id(), L"#32770");
            if (box != nullptr) box_said = ChildTexts(box, L"Static");
            return box != nullptr;
        },
        std::chrono::seconds(120));
    EXPECT_TRUE(done) << "the status bar says " << Utf8(status);
    const std::optional<std::string> list = ReadBytes(kListFile);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(std::count(list->begin(), list->end(), '\n'), static_cast<std::ptrdiff_t>(written));
    EXPECT_TRUE(*list == expected) << "the list holds " << list->size() << " bytes, not " << expected.size()
                                   << "; its first line " << list->substr(0, list->find('\n'));
    if (refused > 0) {
        // The box names the first refused ones and counts the rest.
        const std::wstring more = Said(IDS_REFUSED_MORE, {std::to_wstring(refused - 5)});
        EXPECT_NE(box_said.find(kGreek), std::wstring::npos) << Utf8(box_said);
        if (refused > 5) {
            EXPECT_NE(box_said.find(more), std::wstring::npos) << Utf8(box_said);
        }
    }
    while (const HWND box = FindWindowOf(orvane.id(), L"#32770")) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        WaitUntil([&] { return !IsWindow(box); });
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(orvane.WaitExit(), 0u);
    DeleteFileW(kListFile.c_str());
}

}  // namespace

// The string table, where every text of Orvane lives once: each id of resource.h names a text, no two ids the
// same text, and the inserts are filled in as the boxes need them.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "driver.hpp"
#include "res/resource.h"
#include "win/base/texts.hpp"

namespace orvane {
namespace {

// Every IDS_ id that resource.h defines, read from the header itself so that a new one is checked too.
std::map<std::string, UINT> TextIds() {
    std::ifstream header(std::filesystem::path(e2e::WinPath(ORVANE_RESOURCE_H)));
    std::map<std::string, UINT> ids;
    const std::regex define(R"(^#define (IDS_\w+) (\d+)\s*$)");
    std::smatch match;
    for (std::string line; std::getline(header, line);) {
        if (std::regex_match(line, match, define)) ids[match[1]] = static_cast<UINT>(std::stoul(match[2]));
    }
    return ids;
}

TEST(OrvaneTexts, EveryIdNamesATextOfItsOwn) {
    const std::map<std::string, UINT> ids = TextIds();
    ASSERT_GT(ids.size(), 60u) << "resource.h was not read";
    std::map<std::wstring, std::string> seen;
    for (const auto& [name, id] : ids) {
        const std::wstring text = ResourceString(id);
        EXPECT_FALSE(text.empty()) << name << " has no text in orvane.rc";
        const auto [first, inserted] = seen.emplace(text, name);
        EXPECT_TRUE(inserted) << name << " and " << first->second << " say the same: give them one id";
    }
}

TEST(OrvaneTexts, InsertsAreFilledInOnePass) {
    EXPECT_EQ(ResourceString(IDS_DIALOG_ERROR, {L"un", L"DEUX", L"0x0003"}), L"un (DEUX, 0x0003).");
    EXPECT_EQ(ResourceString(IDS_DIALOG_ERROR, {L"c:\\a%1b", L"%2", L"x"}), L"c:\\a%1b (%2, x).");
    // An insert not given leaves its place as it is; no insert at all leaves the text whole.
    EXPECT_EQ(ResourceString(IDS_DIALOG_ERROR, {L"un"}), L"un (%2, %3).");
    EXPECT_NE(ResourceString(IDS_UNCAUGHT).find(L"%1"), std::wstring::npos);
    EXPECT_EQ(ResourceString(0xFFF0u), L"");
}

// windres reads "" as a quote and \\ as a backslash: the characters a name cannot hold are told as they are.
TEST(OrvaneTexts, TheCharactersANameCannotHoldAreToldAsTheyAre) {
    for (const UINT id : {IDS_FOLDER_CHARACTER, IDS_REFUSED_CHARACTER_WHY})
        EXPECT_NE(ResourceString(id).find(L"< >\u00a0: \" / \\ |\u00a0? *"), std::wstring::npos) << id;
}

// French sets a no-break space before : ; ! ? and » and after «, so no line breaks between a word and its
// mark. The texts quoted word for word where the window is described keep their own spelling.
TEST(OrvaneTexts, PunctuationStandsBehindANoBreakSpace) {
    const std::map<std::string, UINT> ids = TextIds();
    ASSERT_GT(ids.size(), 60u) << "resource.h was not read";
    const std::set<std::string> quoted = {"IDS_CAPTION", "IDS_TEXT2", "IDS_COMMAND1",     "IDS_LABEL2",
                                          "IDS_LABEL1",  "IDS_TITLE", "IDS_FILTER_IMAGES"};
    size_t marks = 0;
    for (const auto& [name, id] : ids) {
        if (quoted.contains(name)) continue;
        const std::wstring text = ResourceString(id);
        for (size_t at = 0; at < text.size(); ++at) {
            const wchar_t c = text[at];
            const bool before = c == L':' || c == L';' || c == L'!' || c == L'?' || c == L'\u00bb';
            if (before && at > 0) {
                ++marks;
                EXPECT_NE(text[at - 1], L' ') << name << ": a plain space before its mark at " << at;
            }
            if (c == L'\u00ab' && at + 1 < text.size()) {
                ++marks;
                EXPECT_NE(text[at + 1], L' ') << name << ": a plain space after « at " << at;
            }
        }
    }
    // The walk saw the marks: the reports are full of them.
    EXPECT_GT(marks, 30u);
}

}  // namespace
}  // namespace orvane

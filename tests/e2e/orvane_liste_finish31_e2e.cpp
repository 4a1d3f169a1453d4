// The states "Liste du diaporama" shows as the user scrolls: the rows on screen are asked about in one go,
// those scrolled to later in another, and a row of the later ones that opens the same file as an earlier row
// says so. Driven by real keys, the rows read from Orvane's own list-view.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"

namespace orvane_e2e {
namespace {

using orvane::LineState;
using orvane::LineStateTextId;

constexpr int kStateColumn = 3;

class OrvaneListeScrolled : public OrvaneListeWindow {};

// Line 3's file named again at the end by its short name: the first screen is asked about and drawn first,
// then End brings the last rows, asked about in a later go; the last says it is a duplicate of line 3, and
// line 3, scrolled back to, is still the first of its file. Line 6 names no file: once it says so, what the
// first screen's files are is known (the rows are asked about from the top).
TEST_F(OrvaneListeScrolled, ARowScrolledToLaterIsTheDuplicateOfTheSameFileAskedAboutBefore) {
    constexpr size_t kLines = 60;  // more than the window shows: the last rows are off the first screen
    std::vector<std::wstring> paths;
    for (size_t i = 0; i + 1 < kLines; ++i)
        paths.push_back(folder_ / (i == 2 ? std::wstring(L"Vacances au soleil de juillet.jpg")
                                          : L"f" + std::to_wstring(i) + L".jpg"));
    for (size_t i = 0; i < paths.size(); ++i)
        if (i != 5) MakeFile(paths[i]);
    wchar_t spelt[MAX_PATH] = L"";
    const DWORD length = GetShortPathNameW(paths[2].c_str(), spelt, MAX_PATH);
    ASSERT_TRUE(length > 0 && length < MAX_PATH) << "no short name for " << Utf8(paths[2]);
    const std::wstring twin(spelt, length);
    ASSERT_NE(twin, paths[2]);
    paths.push_back(twin);
    std::string read;
    for (const std::wstring& path : paths) read += e2e::InCodePage(path, CP_ACP) + "\r\n";
    WriteList(read);
    Open();
    if (HasFatalFailure()) return;

    // Empty files: no picture in them, as each row says once the worker has looked.
    const std::wstring unreadable = Said(IDS_PICTURE_UNREADABLE);
    const std::wstring missing = Said(LineStateTextId(LineState::kMissing));
    const auto state = [&](size_t row) {
        const std::vector<std::wstring> texts = ListViewTexts(view_, kStateColumn, row, 1);
        return texts.empty() ? std::wstring(L"?") : texts.front();
    };
    ASSERT_TRUE(WaitUntil([&] { return state(2) == unreadable && state(5) == missing; }))
        << "lines 3 and 6 say " << Utf8(state(2)) << ", " << Utf8(state(5));
    ASSERT_EQ(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0), 0);
    ASSERT_LT(SendMessageW(view_, LVM_GETCOUNTPERPAGE, 0, 0), static_cast<LRESULT>(kLines - 1))
        << "the last row is on the first screen";
    EXPECT_EQ(state(kLines - 1), L"") << "the last row was asked about before it was shown";

    PressKey(VK_END, true);
    const std::wstring duplicate = Said(LineStateTextId(LineState::kDuplicateOf), {L"3"});
    EXPECT_TRUE(WaitUntil([&] { return state(kLines - 1) == duplicate; }))
        << "the last row says " << Utf8(state(kLines - 1));
    EXPECT_EQ(state(kLines - 2), unreadable);

    PressKey(VK_HOME, true);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view_, LVM_GETTOPINDEX, 0, 0) == 0; }));
    EXPECT_EQ(state(2), unreadable) << "line 3 is no longer the first of its file";
    EXPECT_EQ(ListBytes(), read) << "the list changed";
}

}  // namespace
}  // namespace orvane_e2e

// The French text of a failure report.
#include "win/base/failure.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "driver.hpp"
#include "res/resource.h"
#include "said.hpp"
#include "win/files/list_file.hpp"

namespace orvane {
namespace {

using test::Said;

// A non-zero code takes the system's text as the cause and leaves the caller's reason out. The
// words before the cause are found by filling the cause text with an empty string, which works
// only while its insert stands at the very end.
TEST(FailureText, ActionFileAndSystemCause) {
    std::wstring text = FailureText({L"Action.", L"c:\\x\\liste.ima", ERROR_PATH_NOT_FOUND, L"ignored"});
    const std::wstring cause_frame = Said(IDS_FAILURE_CAUSE, {L""});
    EXPECT_EQ(
        text.rfind(L"Action.\n\n" + Said(IDS_FAILURE_FILE, {L"c:\\x\\liste.ima"}) + L"\n" + cause_frame, 0),
        0u)
        << e2e::Utf8(text);
    // This code brings no advice, so what follows the frame up to the end of the report is the
    // cause alone.
    std::wstring cause = text.substr(text.find(cause_frame) + cause_frame.size());
    EXPECT_FALSE(cause.empty());
    EXPECT_EQ(cause.find(L"ignored"), std::wstring::npos);
    // System messages end in CR LF. The report has to drop it, or the box would end in an empty
    // line.
    EXPECT_NE(cause.back(), L'\n');
    EXPECT_NE(cause.back(), L'\r');

    // The cause is the system's own text for the code, in the user's language.
    wchar_t system[512];
    // No arguments are passed, so inserts such as %1 must be left as they are rather than looked
    // up.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  ERROR_PATH_NOT_FOUND, 0, system, 512, nullptr);
    ASSERT_GT(length, 0u);
    // Compared as a prefix, because the system's text still has the line end that the report
    // dropped.
    EXPECT_EQ(std::wstring(system, length).rfind(cause, 0), 0u);
}

// Code 0 means no system error, so the caller's reason is the cause. An empty file or an empty
// reason takes its line away with it, and with both empty the action stands alone with no line
// feeds after it.
TEST(FailureText, CodeZeroUsesReasonAndNoFileLine) {
    EXPECT_EQ(FailureText({L"Action.", L"", 0, L"parce que."}),
              L"Action.\n\n" + Said(IDS_FAILURE_CAUSE, {L"parce que."}));
    EXPECT_EQ(FailureText({L"Action.", L"c:\\f", 0, L""}),
              L"Action.\n\n" + Said(IDS_FAILURE_FILE, {L"c:\\f"}));
    EXPECT_EQ(FailureText({L"Action.", L"", 0, L""}), L"Action.");
}

TEST(FailureText, UnknownCodeStillNamed) {
    // The number is shown in decimal: 0x2abcdef0 must appear as 717020912. This holds whether or
    // not the system has a text for it.
    std::wstring text = FailureText({L"Action.", L"", 0x2abcdef0, L""});
    EXPECT_NE(text.find(std::to_wstring(0x2abcdef0)), std::wstring::npos) << e2e::Utf8(text);
    // Where the system has no text for the code, the table's words name it.
    wchar_t system[512];
    // Asked at run time, since only a system without a text for this code falls back on the table.
    // The number is set into the system error text, and that in turn into the cause.
    if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, 0x2abcdef0, 0,
                       system, 512, nullptr) == 0) {
        EXPECT_EQ(text, L"Action.\n\n" +
                            Said(IDS_FAILURE_CAUSE, {Said(IDS_SYSTEM_ERROR, {std::to_wstring(0x2abcdef0)})}));
    }
}

// Where the user can do something about the cause, the box ends with it; elsewhere with the cause.
TEST(FailureText, SaysWhatTheUserCanDoAboutTheCause) {
    // Codes that mean the same to the user share one advice. The last rows have a cause but no
    // advice, the final one with code 0, where the cause is the given reason.
    const struct {
        DWORD code;
        UINT advice;  // 0: none
    } cases[] = {
        {ERROR_SHARING_VIOLATION, IDS_ADVICE_IN_USE},
        {ERROR_LOCK_VIOLATION, IDS_ADVICE_IN_USE},
        {ERROR_DISK_FULL, IDS_ADVICE_DISK_FULL},
        {ERROR_HANDLE_DISK_FULL, IDS_ADVICE_DISK_FULL},
        {ERROR_NOT_READY, IDS_ADVICE_NOT_READY},
        {ERROR_NO_MEDIA_IN_DRIVE, IDS_ADVICE_NOT_READY},
        {ERROR_PATH_NOT_FOUND, 0},
        {ERROR_ACCESS_DENIED, 0},
        {0, 0},
    };
    for (const auto& c : cases) {
        const std::wstring text = FailureText({L"Action.", L"c:\\f", c.code, L"parce que."});
        const std::wstring cause_frame = Said(IDS_FAILURE_CAUSE, {L""});
        const size_t cause = text.find(cause_frame);
        // Stops here if the frame is missing, since the position is used in the arithmetic below.
        ASSERT_NE(cause, std::wstring::npos) << c.code;
        const std::wstring after_cause = text.substr(cause + cause_frame.size());
        if (c.advice == 0) {
            // Without advice the cause is the last line, so no line feed may follow it.
            EXPECT_EQ(after_cause.find(L'\n'), std::wstring::npos) << c.code << ": " << e2e::Utf8(text);
            continue;
        }
        const std::wstring advice = L"\n\n" + Said(c.advice);
        // Strictly longer, so that some cause stands before the advice. It also keeps the unsigned
        // subtraction below from wrapping round.
        ASSERT_GT(after_cause.size(), advice.size()) << c.code << ": " << e2e::Utf8(text);
        EXPECT_EQ(after_cause.substr(after_cause.size() - advice.size()), advice)
            << c.code << ": " << e2e::Utf8(text);
    }
}

// Paths are grouped by reason, not kept in the order of refusal: a character path given before a
// code page path is still told after it. Inside a group the given order stays. The reason is
// already part of the text, so the code is 0 and no system cause is added.
TEST(RefusedPaths, EveryPathListedUnderItsReasonCodeZero) {
    using Why = RefusedPath::Why;
    // The same code page is handed to RefusedPathsFailure below, so the expected number and the
    // reported one agree.
    const std::wstring acp = std::to_wstring(GetACP());
    const std::wstring code_page = Said(IDS_REFUSED_CODE_PAGE);
    const std::wstring code_page_why = Said(IDS_REFUSED_CODE_PAGE_WHY, {acp});
    const std::wstring character = Said(IDS_REFUSED_CHARACTER);
    const std::wstring character_why = Said(IDS_REFUSED_CHARACTER_WHY);
    const std::wstring trailing = Said(IDS_REFUSED_TRAILING);
    const std::wstring trailing_why = Said(IDS_REFUSED_TRAILING_WHY);
    // One path is told in the singular.
    const std::wstring code_page_one = Said(IDS_REFUSED_CODE_PAGE_ONE);
    // Only the code page reason has a singular form of its own. The other reasons read the same
    // for one path or several.
    const std::wstring code_page_one_why = Said(IDS_REFUSED_CODE_PAGE_ONE_WHY, {acp});
    const std::wstring character_one = Said(IDS_REFUSED_CHARACTER_ONE);
    const std::wstring trailing_one = Said(IDS_REFUSED_TRAILING_ONE);
    const std::wstring device = Said(IDS_REFUSED_DEVICE);
    const std::wstring device_one = Said(IDS_REFUSED_DEVICE_ONE);
    const std::wstring device_why = Said(IDS_REFUSED_DEVICE_WHY);
    // Each reason's paths, then a blank line and the reason.
    const auto cause = [](const std::wstring& why) { return L"\n\n" + Said(IDS_FAILURE_CAUSE, {why}); };
    struct Case {
        std::vector<RefusedPath> refused;
        std::wstring text;
    };
    const Case cases[] = {
        {{{L"c:\\\u03a9.jpg", Why::kCodePage}, {L"c:\\\u5199.jpg", Why::kCodePage}},
         code_page + L"\nc:\\\u03a9.jpg\nc:\\\u5199.jpg" + cause(code_page_why)},
        {{{L"c:\\\u03a9.jpg", Why::kCodePage}},
         code_page_one + L"\nc:\\\u03a9.jpg" + cause(code_page_one_why)},
        // Only where the code page is the reason is it given.
        {{{L"c:\\a:b.jpg", Why::kCharacter}}, character_one + L"\nc:\\a:b.jpg" + cause(character_why)},
        {{{L"c:\\photos.\\a.jpg", Why::kTrailingDotOrSpace}},
         trailing_one + L"\nc:\\photos.\\a.jpg" + cause(trailing_why)},
        {{{L"c:\\photos.\\a.jpg", Why::kTrailingDotOrSpace}, {L"c:\\b .jpg ", Why::kTrailingDotOrSpace}},
         trailing + L"\nc:\\photos.\\a.jpg\nc:\\b .jpg " + cause(trailing_why)},
        // Several reasons in one report, each with its paths.
        {{{L"c:\\a?.jpg", Why::kCharacter},
          {L"c:\\\u03a9.jpg", Why::kCodePage},
          {L"c:\\b|.jpg", Why::kCharacter}},
         code_page_one + L"\nc:\\\u03a9.jpg" + cause(code_page_one_why) + L"\n\n" + character +
             L"\nc:\\a?.jpg\nc:\\b|.jpg" + cause(character_why)},
        {{{L"c:\\a\\CON.jpg", Why::kDevice}}, device_one + L"\nc:\\a\\CON.jpg" + cause(device_why)},
        {{{L"c:\\a\\com1.gif", Why::kDevice},
          {L"c:\\a\\b .jpg ", Why::kTrailingDotOrSpace},
          {L"c:\\a\\lpt9.bmp", Why::kDevice}},
         trailing_one + L"\nc:\\a\\b .jpg " + cause(trailing_why) + L"\n\n" + device +
             L"\nc:\\a\\com1.gif\nc:\\a\\lpt9.bmp" + cause(device_why)},
    };
    for (const Case& c : cases) {
        // Only the finished text is compared, so how it is divided between the fields of the
        // failure is left open.
        const Failure failure = RefusedPathsFailure(c.refused, GetACP());
        EXPECT_EQ(failure.code, 0u);
        EXPECT_EQ(FailureText(failure), c.text);
    }
}

// The code page named is the one the append wrote in, whatever the system's.
TEST(RefusedPaths, NameTheCodePageTheAppendUsed) {
    // At most one of these can be the system's own code page, so a report that took its number
    // from the system would fail for at least two of them.
    for (const UINT code_page : {850u, 1252u, 1253u}) {
        const std::wstring text =
            FailureText(RefusedPathsFailure({{L"c:\\\u5199.jpg", RefusedPath::Why::kCodePage},
                                             {L"c:\\\u771f.jpg", RefusedPath::Why::kCodePage}},
                                            code_page));
        // Two paths are refused, hence the plural form of the reason.
        EXPECT_NE(text.find(Said(IDS_REFUSED_CODE_PAGE_WHY, {std::to_wstring(code_page)})),
                  std::wstring::npos)
            << code_page << ": " << e2e::Utf8(text);
    }
}

}  // namespace
}  // namespace orvane

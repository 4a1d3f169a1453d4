// A file's size in the preview pane's words, on a table of sizes across each unit's edges.
#include <gtest/gtest.h>

#include "core/pictures/preview_text.hpp"
#include "res/resource.h"

namespace orvane {
namespace {

// Checks the unit and the rounded figure FileSizeText picks, with a comma for decimals, on sizes
// either side of each edge.
TEST(PreviewText, AFileSizeIsInTheUnitThatReadsAtAGlance) {
    struct Case {
        std::uint64_t bytes;
        SizeText expected;
    };
    constexpr std::uint64_t kKi = 1024;
    // The unit is chosen before rounding, so one byte short of a megabyte reads 1024 kilobytes.
    // Below ten of a unit one decimal is kept: 1076 / 1024 is 1.051, giving 1,1, while 10189 /
    // 1024 is 9.950 and gives 10.
    const Case cases[] = {
        {0, {IDS_APERCU_BYTES, L"0"}},
        {1023, {IDS_APERCU_BYTES, L"1023"}},
        {kKi, {IDS_APERCU_KILOBYTES, L"1,0"}},
        {kKi + 51, {IDS_APERCU_KILOBYTES, L"1,0"}},
        {kKi + 52, {IDS_APERCU_KILOBYTES, L"1,1"}},
        {10 * kKi - 52, {IDS_APERCU_KILOBYTES, L"9,9"}},
        {10 * kKi - 51, {IDS_APERCU_KILOBYTES, L"10"}},
        {1023 * kKi, {IDS_APERCU_KILOBYTES, L"1023"}},
        {kKi * kKi - 1, {IDS_APERCU_KILOBYTES, L"1024"}},
        {kKi * kKi, {IDS_APERCU_MEGABYTES, L"1,0"}},
        {2'411'724, {IDS_APERCU_MEGABYTES, L"2,3"}},
        {kKi * kKi * kKi, {IDS_APERCU_GIGABYTES, L"1,0"}},
        {5000 * kKi * kKi * kKi, {IDS_APERCU_GIGABYTES, L"5000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FileSizeText(c.bytes), c.expected);
    }
}

}  // namespace
}  // namespace orvane

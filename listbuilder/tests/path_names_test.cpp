// "." and ".." in a path's names, resolved as Windows resolves them.
#include "core/paths/path_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// ResolveNames cuts the part of a path after its root into names, drops empty names and ".", and
// lets ".." take away the name before it. It also reports whether anything was changed on the way.
// Each row gives the path, whether a slash separates names, and both expected results.
struct NamesRow {
    const char* name;
    std::wstring path;  // after its root
    bool slash_separates;
    std::vector<std::wstring> names;
    bool changed;
};

class PathNames : public testing::TestWithParam<NamesRow> {};

TEST_P(PathNames, Resolved) {
    const NamesRow& row = GetParam();
    const ResolvedNames resolved = ResolveNames(row.path, row.slash_separates);
    EXPECT_EQ(std::vector<std::wstring>(resolved.names.begin(), resolved.names.end()), row.names);
    EXPECT_EQ(resolved.changed, row.changed);
}

// In a\b\..\c the ".." removes b and leaves a and c; with nothing before it, as in ..\..\a, it
// just disappears. A backslash at the end makes an empty name, so dropping it counts as a change.
// The only row with slashes as separators also holds "..", so it does not show whether a slash
// alone sets changed.
INSTANTIATE_TEST_SUITE_P(
    Rows, PathNames,
    testing::Values(NamesRow{"Plain", L"mes images\\a.jpg", false, {L"mes images", L"a.jpg"}, false},
                    NamesRow{"DotDropped", L".\\a\\.\\b", false, {L"a", L"b"}, true},
                    NamesRow{"DotDotTakesTheNameBefore", L"a\\b\\..\\c", false, {L"a", L"c"}, true},
                    NamesRow{"DotDotAtTheRootStays", L"..\\..\\a", false, {L"a"}, true},
                    NamesRow{"EmptyNamesDropped", L"a\\\\b\\", false, {L"a", L"b"}, true},
                    NamesRow{"SlashAName", L"a/b\\c", false, {L"a/b", L"c"}, false},
                    NamesRow{"SlashASeparator", L"a/b\\..\\c", true, {L"a", L"c"}, true},
                    NamesRow{"ThreeDotsAName", L"a\\...", false, {L"a", L"..."}, false}),
    [](const testing::TestParamInfo<NamesRow>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane

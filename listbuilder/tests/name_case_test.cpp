// The one table by which every comparison of names folds their letters, as Windows does.
#include "core/paths/name_case.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

// Each row holds two names and whether they count as one. The test asks this in two ways, by
// comparing the results of FoldedName and by calling FoldedEqual, and both must give the row's
// answer, so the two functions cannot drift apart. The folded text itself is not checked, only
// whether two names fold alike.
struct CaseRow {
    const char* name;
    std::wstring a;
    std::wstring b;
    bool one;  // whether Windows takes the two for one name
};

class NameCase : public testing::TestWithParam<CaseRow> {};

TEST_P(NameCase, TwoNamesAreOneAsWindowsTakesThem) {
    const CaseRow& row = GetParam();
    EXPECT_EQ(FoldedName(row.a) == FoldedName(row.b), row.one);
    EXPECT_EQ(FoldedEqual(row.a, row.b), row.one);
}

// Several rows rule out folding by a fixed distance. U+00E9 and U+00C9 are 0x20 apart and are one
// letter, but so far apart too are U+00F7 and U+00D7, or "1" and "!", which must stay different.
// U+00FF pairs with U+0178, far outside its own block. In Latin Extended-A the capital is even in
// U+0132/U+0133 but odd in U+013D/U+013E.
INSTANTIATE_TEST_SUITE_P(
    Rows, NameCase,
    testing::Values(CaseRow{"Ascii", L"photo~1.jpg", L"PHOTO~1.JPG", true},
                    CaseRow{"Latin1", L"\u00e9t\u00e9", L"\u00c9T\u00c9", true},
                    CaseRow{"GreekWithFinalSigma", L"\u03c9\u03c2", L"\u03a9\u03a3", true},
                    CaseRow{"Cyrillic", L"\u0451\u0436", L"\u0401\u0416", true},
                    CaseRow{"LatinExtendedAEvenPairs", L"\u0133\u017e", L"\u0132\u017d", true},
                    CaseRow{"LatinExtendedAOddPairs", L"\u013e", L"\u013d", true},
                    CaseRow{"YWithDiaeresis", L"\u00ff", L"\u0178", true},
                    CaseRow{"LongSAndDotlessI", L"\u017f\u0131", L"si", true},
                    CaseRow{"Fullwidth", L"\uff41", L"\uff21", true},
                    CaseRow{"OtherTildeNames", L"a~1.jpg", L"b~1.jpg", false},
                    CaseRow{"DivisionIsNoSmallMultiplication", L"\u00f7", L"\u00d7", false},
                    CaseRow{"DivisionInANameIsNoMultiplication", L"a\u00f7b.jpg", L"A\u00d7B.JPG", false},
                    CaseRow{"KraIsNoK", L"\u0138", L"K", false},
                    CaseRow{"KelvinSignIsNoK", L"\u212a", L"k", false},
                    CaseRow{"DigitIsNoPunctuation", L"1", L"!", false},
                    CaseRow{"OfAnotherLength", L"a", L"aa", false}),
    [](const testing::TestParamInfo<CaseRow>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane

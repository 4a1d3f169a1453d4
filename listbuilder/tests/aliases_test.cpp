// The choice of alias for names the code page cannot hold, from one listing of their folder.
#include "core/paths/aliases.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using Way = AliasChoice::Way;

// ASCII stands for the code page here.
bool Ascii(std::wstring_view text) {
    for (wchar_t c : text)
        if (c >= 0x80) return false;
    return true;
}

struct Expected {
    Way way;
    std::size_t entry = 0;
    // For kOpen: the wanted names of one group bear the same number.
    int group = -1;
};

struct AliasCase {
    const char* name;
    std::vector<FolderEntry> listing;
    std::vector<std::wstring> wanted;
    std::vector<Expected> expected;
    // Whether a name the code page holds is written as it is, or as its short name too.
    bool held_as_is = true;
};

class Aliases : public testing::TestWithParam<AliasCase> {};

TEST_P(Aliases, ChosenFromTheListing) {
    const AliasCase& c = GetParam();
    std::vector<WantedName> wanted;
    for (const std::wstring& name : c.wanted) wanted.push_back({name, c.held_as_is && Ascii(name)});
    const AliasPlan plan = ChooseAliases(c.listing, wanted, Ascii);
    ASSERT_EQ(plan.choices.size(), c.expected.size());
    std::vector<int> group_of(plan.groups.size(), -1);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "wanted name " << i);
        const AliasChoice& choice = plan.choices[i];
        const Expected& expected = c.expected[i];
        EXPECT_EQ(choice.way, expected.way);
        if (expected.way == Way::kAlias || expected.way == Way::kOpen) {
            EXPECT_EQ(choice.entry, expected.entry);
        }
        if (expected.way != Way::kOpen || choice.way != Way::kOpen) continue;
        ASSERT_LT(choice.group, plan.groups.size());
        // The entry opened for a group bears the group's alias.
        EXPECT_EQ(FoldedName(c.listing[plan.groups[choice.group]].alias),
                  FoldedName(c.listing[choice.entry].alias));
        // One group for each alias, so it is opened once.
        if (group_of[choice.group] == -1) {
            for (int seen : group_of) EXPECT_NE(seen, expected.group) << "an alias opened twice";
            group_of[choice.group] = expected.group;
        }
        EXPECT_EQ(group_of[choice.group], expected.group);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Aliases,
    testing::Values(
        AliasCase{"NameTheCodePageHoldsAsItIs",
                  {{L"photo.jpg", L"", 1}},
                  {L"photo.jpg", L"absent.jpg"},
                  {{Way::kAsIs}, {Way::kAsIs}}},
        AliasCase{"UniqueAliasWithoutOpen",
                  {{L"a.jpg", L"", 1}, {L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg", L"____~3FP.JPG", 2}},
                  {L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg"},
                  {{Way::kAlias, 1}}},
        AliasCase{"SharedAliasOpenedOnceForItsGroup",
                  {{L"\u03b1\u03b2.jpg", L"____~ABC.JPG", 1},
                   {L"x.jpg", L"", 2},
                   {L"\u03b3\u03b4.jpg", L"____~ABC.JPG", 3},
                   {L"\u03b5\u03b6.jpg", L"____~XYZ.JPG", 4}},
                  {L"\u03b3\u03b4.jpg", L"\u03b5\u03b6.jpg", L"\u03b1\u03b2.jpg"},
                  {{Way::kOpen, 2, 0}, {Way::kAlias, 3}, {Way::kOpen, 0, 0}}},
        AliasCase{"TwoSharedAliasesTwoGroups",
                  {{L"\u03b1.jpg", L"____~AAA.JPG", 1},
                   {L"\u03b2.jpg", L"____~AAA.JPG", 2},
                   {L"\u03b3.jpg", L"____~BBB.JPG", 3},
                   {L"\u03b4.jpg", L"____~BBB.JPG", 4}},
                  {L"\u03b1.jpg", L"\u03b3.jpg", L"\u03b2.jpg", L"\u03b4.jpg"},
                  {{Way::kOpen, 0, 0}, {Way::kOpen, 2, 1}, {Way::kOpen, 1, 0}, {Way::kOpen, 3, 1}}},
        // A file named as another's alias: the alias may open either.
        AliasCase{"LongNameEqualToAnothersAlias",
                  {{L"____~3FP.JPG", L"", 1}, {L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg", L"____~3FP.JPG", 2}},
                  {L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg", L"____~3FP.JPG"},
                  {{Way::kOpen, 1, 0}, {Way::kAsIs}}},
        AliasCase{"LongNameEqualToAnothersAliasButForCase",
                  {{L"____~3fp.Jpg", L"", 1}, {L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg", L"____~3FP.JPG", 2}},
                  {L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg"},
                  {{Way::kOpen, 1, 0}}},
        // Windows' alias of a long ASCII name, borne by a Greek file as its long name in another case.
        AliasCase{"AliasEqualToAnothersLongNameButForCase",
                  {{L"\u03c6\u03c9\u03c4\u03bf.jpg", L"PHOTO~1.JPG", 1},
                   {L"Photo~1.jpg", L"", 2},
                   {L"\u0398\u0395\u03a1\u039c\u039f.jpg", L"THERMO~1.JPG", 3}},
                  {L"\u03c6\u03c9\u03c4\u03bf.jpg", L"\u0398\u0395\u03a1\u039c\u039f.jpg"},
                  {{Way::kOpen, 0, 0}, {Way::kAlias, 2}}},
        AliasCase{"AliasesThatDifferInCaseShareTheGroup",
                  {{L"\u03b1.jpg", L"____~AAA.JPG", 1}, {L"\u03b2.jpg", L"____~aaa.jpg", 2}},
                  {L"\u03b2.jpg"},
                  {{Way::kOpen, 1, 0}}},
        // An entry's alias may be its own long name in another case (the long s is an S): no second bearer.
        AliasCase{"OwnNameInAnotherCaseIsNoSecondBearer",
                  {{L"\u017fun.jpg", L"SUN.JPG", 1}},
                  {L"\u017fun.jpg"},
                  {{Way::kAlias, 0}}},
        // Not held here as a whole path, but a long name with no alias is its own short name.
        AliasCase{"NoAliasTheNameIsItsOwnShortName",
                  {{L"PHOTO1.JPG", L"", 1}},
                  {L"PHOTO1.JPG"},
                  {{Way::kAsIs}},
                  false},
        AliasCase{"NoAliasRefused", {{L"\u03a9.jpg", L"", 1}}, {L"\u03a9.jpg"}, {{Way::kRefused}}},
        AliasCase{"AliasTheCodePageCannotHoldRefused",
                  {{L"\u03a9\u03bc\u03ad\u03b3\u03b1\u03a9.jpg", L"\u03a9\u03bc\u03ad\u03b3~1.JPG", 1}},
                  {L"\u03a9\u03bc\u03ad\u03b3\u03b1\u03a9.jpg"},
                  {{Way::kRefused}}},
        AliasCase{"NameNotInTheListingRefused",
                  {{L"\u03b1.jpg", L"____~AAA.JPG", 1}},
                  {L"\u03b2.jpg"},
                  {{Way::kRefused}}},
        // A name given in another case than the folder's is found; one that two entries bear is not.
        AliasCase{"NameFoundRegardlessOfCase",
                  {{L"\u03c6\u03c9\u03c4\u03bf.jpg", L"____~F01.JPG", 1}},
                  {L"\u03a6\u03a9\u03a4\u039f.JPG"},
                  {{Way::kAlias, 0}}},
        // These two names share their 32-bit FNV-1a hash, folded: each is still found as itself.
        AliasCase{"NamesOfOneHashToldApart",
                  {{L"IMGD3ZX.JPG", L"A~1.JPG", 1}, {L"IMGXB2A.JPG", L"B~1.JPG", 2}},
                  {L"IMGXB2A.JPG", L"IMGD3ZX.JPG", L"imgxb2a.jpg"},
                  {{Way::kAlias, 1}, {Way::kAlias, 0}, {Way::kAlias, 1}},
                  false},
        AliasCase{"NameThatTwoEntriesBearButForCaseRefused",
                  {{L"\u03c6\u03c9.jpg", L"____~F01.JPG", 1}, {L"\u03a6\u03a9.jpg", L"____~F02.JPG", 2}},
                  {L"\u03c6\u03a9.jpg", L"\u03a6\u03a9.jpg"},
                  {{Way::kRefused}, {Way::kAlias, 1}}}),
    [](const testing::TestParamInfo<AliasCase>& info) { return info.param.name; });

TEST(AliasesFolded, LettersWindowsTakesForOne) {
    const std::pair<std::wstring, std::wstring> same[] = {
        {L"photo~1.jpg", L"PHOTO~1.JPG"},
        {L"\u00e9t\u00e9", L"\u00c9T\u00c9"},
        {L"\u03c9\u03c2", L"\u03a9\u03a3"},
        {L"\u0451\u0436", L"\u0401\u0416"},
        {L"\u0133\u017e", L"\u0132\u017d"},
        {L"\u013e", L"\u013d"},
        {L"\u00ff", L"\u0178"},
        {L"\u017f\u0131", L"si"},
    };
    for (const auto& [a, b] : same) EXPECT_EQ(FoldedName(a), FoldedName(b)) << testing::PrintToString(a);
    const std::pair<std::wstring, std::wstring> apart[] = {
        {L"a~1.jpg", L"b~1.jpg"}, {L"\u00d7", L"\u00f7"}, {L"\u0138", L"K"}, {L"1", L"!"}};
    for (const auto& [a, b] : apart) EXPECT_NE(FoldedName(a), FoldedName(b)) << testing::PrintToString(a);
}

}  // namespace
}  // namespace orvane

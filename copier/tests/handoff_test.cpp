// The list-input rule and the short target name, case by case.
#include "core/handoff.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tessil {
namespace {

using Error = FirstItemReader::Error;
constexpr std::size_t kMax = 64;

struct ItemCase {
    const char* name;
    std::string text;
    std::string item;
    Error error = Error::None;
};

class FirstItem : public testing::TestWithParam<ItemCase> {};

TEST_P(FirstItem, WholeBufferAndByteByByteAgree) {
    const ItemCase& c = GetParam();
    ParsedItem whole = ReadFirstItem(c.text, kMax);
    EXPECT_EQ(whole.bytes, c.item);
    EXPECT_EQ(whole.error, c.error);

    // The file is read in chunks: the answer must not depend on where they are cut.
    FirstItemReader reader(kMax);
    for (char ch : c.text) {
        if (reader.Feed(std::string_view(&ch, 1))) break;
    }
    EXPECT_EQ(reader.item(), c.item);
    EXPECT_EQ(reader.error(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    ListInputRule, FirstItem,
    testing::Values(ItemCase{"PlainLine", "c:\\images\\photo.jpg\r\n", "c:\\images\\photo.jpg"},
                    ItemCase{"NoLineEnd", "c:\\images\\photo.jpg", "c:\\images\\photo.jpg"},
                    ItemCase{"LeadingSpacesAndTabs", "  \t c:\\a.jpg\r\n", "c:\\a.jpg"},
                    ItemCase{"TrailingBlanksDropped", "c:\\a.jpg \t \r\n", "c:\\a.jpg"},
                    ItemCase{"InnerBlanksKept", "c:\\mes images\\a b.jpg\r\n", "c:\\mes images\\a b.jpg"},
                    ItemCase{"InnerTabKept", "c:\\a\tb.jpg\r\n", "c:\\a\tb.jpg"},
                    ItemCase{"CommaEndsUnquoted", "c:\\mes images\\\xE9t\xE9, 2000\\a.jpg\r\n",
                             "c:\\mes images\\\xE9t\xE9"},
                    ItemCase{"QuotedKeepsComma", "\"c:\\mes images\\\xE9t\xE9, 2000\\a.jpg\"\r\n",
                             "c:\\mes images\\\xE9t\xE9, 2000\\a.jpg"},
                    ItemCase{"QuotedKeepsEdgeBlanks", "  \" c:\\a.jpg \" ,x\r\n", " c:\\a.jpg "},
                    ItemCase{"AfterQuoteIgnored", "\"c:\\a.jpg\"junk,more\r\n", "c:\\a.jpg"},
                    ItemCase{"UnclosedQuoteEndsAtLineEnd", "\"c:\\a, b.jpg\r\nnext\r\n", "c:\\a, b.jpg"},
                    ItemCase{"OnlyFirstLine", "c:\\first.jpg\r\nc:\\second.jpg\r\n", "c:\\first.jpg"},
                    ItemCase{"LoneLf", "c:\\a.jpg\nc:\\b.jpg", "c:\\a.jpg"},
                    ItemCase{"LoneCr", "c:\\a.jpg\rc:\\b.jpg", "c:\\a.jpg"}, ItemCase{"EmptyFile", "", ""},
                    ItemCase{"BlankFirstLine", "\r\nc:\\a.jpg\r\n", ""},
                    ItemCase{"OnlyBlanks", "   \t  ", ""}, ItemCase{"LeadingComma", ",c:\\a.jpg\r\n", ""},
                    ItemCase{"EmptyQuotes", "\"\"\r\n", ""},
                    ItemCase{"ExactlyMax", std::string(kMax, 'a') + "\r\n", std::string(kMax, 'a')},
                    ItemCase{"OverMax", std::string(kMax + 1, 'a'), "", Error::TooLong},
                    ItemCase{"QuotedOverMax", "\"" + std::string(kMax + 1, 'a') + "\"", "", Error::TooLong},
                    ItemCase{"MaxThenManyBlanks", std::string(kMax, 'a') + std::string(1000, ' ') + "\r\n",
                             std::string(kMax, 'a')},
                    ItemCase{"BlanksPastMaxThenText", "a" + std::string(1000, ' ') + "b", "", Error::TooLong},
                    ItemCase{"NulInItem", std::string("c:\\a\0b.jpg", 10), "", Error::HasNul},
                    ItemCase{"NulAfterItem", std::string("c:\\a.jpg\r\n\0", 11), "c:\\a.jpg"}),
    [](const testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

TEST(FirstItemReaderTest, StopsAsSoonAsTheItemEnds) {
    FirstItemReader reader(kMax);
    EXPECT_FALSE(reader.Feed("c:\\a"));
    EXPECT_TRUE(reader.Feed(".jpg,rest"));
    EXPECT_TRUE(reader.Done());
    // Later input is never looked at.
    reader.Feed("zzz");
    EXPECT_EQ(reader.item(), "c:\\a.jpg");
}

struct TargetCase {
    const wchar_t* source;
    const wchar_t* target;  // nullptr: refused
};

class Target : public testing::TestWithParam<TargetCase> {};

TEST_P(Target, TakesTheLastFourCharacters) {
    const TargetCase& c = GetParam();
    std::optional<std::wstring> target = TargetPath(L"c:\\windows\\temp\\tempo", c.source);
    if (c.target == nullptr) {
        EXPECT_FALSE(target.has_value());
    } else {
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(*target, c.target);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShortName, Target,
    testing::Values(TargetCase{L"c:\\images\\photo.jpg", L"c:\\windows\\temp\\tempo.jpg"},
                    TargetCase{L"c:\\images\\photo.jpeg", L"c:\\windows\\temp\\tempojpeg"},
                    TargetCase{L"c:\\images\\a.gz", L"c:\\windows\\temp\\tempoa.gz"},
                    TargetCase{L"c:\\images\\photo", L"c:\\windows\\temp\\tempohoto"},
                    TargetCase{L"a.b", L"c:\\windows\\temp\\tempoa.b"},
                    TargetCase{L"c:\\x\\a.b", L"c:\\windows\\temp\\tempo\\a.b"},
                    TargetCase{L"", L"c:\\windows\\temp\\tempo"},
                    TargetCase{L"c:\\images\\\u00E9t\u00E9.jpg", L"c:\\windows\\temp\\tempo.jpg"},
                    TargetCase{L"c:\\images\\x\u00E9t\u00E9", L"c:\\windows\\temp\\tempox\u00E9t\u00E9"},
                    TargetCase{L"d:\\\xD83D\xDE00"
                               L"abc",
                               L"c:\\windows\\temp\\tempo\xD83D\xDE00"
                               L"abc"},
                    TargetCase{L"c:ab", nullptr}, TargetCase{L"c:\\f.txt:s", nullptr}),
    [](const testing::TestParamInfo<TargetCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace tessil

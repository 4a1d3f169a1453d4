// The bytes of an append and the quoting of the list path on Notepad's command line.
#include "core/list_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

struct AppendCase {
    const char* name;
    std::string tail;  // the existing file's last bytes
    std::vector<std::string> lines;
    std::string bytes;
};

class AppendBytes : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendBytes, Built) {
    const AppendCase& c = GetParam();
    EXPECT_EQ(BuildAppendBytes(c.lines, c.tail), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendBytes,
    testing::Values(
        AppendCase{"NewFileOneLine", "", {"c:\\a.jpg"}, "c:\\a.jpg\r\n"},
        AppendCase{"AfterWholeLine", "\r\n", {"c:\\b.jpg"}, "c:\\b.jpg\r\n"},
        AppendCase{"AfterUnixLineEnd", "x\n", {"c:\\b.jpg"}, "c:\\b.jpg\r\n"},
        AppendCase{"LastLineWithoutEnd", "g", {"c:\\b.jpg"}, "\r\nc:\\b.jpg\r\n"},
        AppendCase{"LastLineEndsInLoneCr", "g\r", {"c:\\b.jpg"}, "\nc:\\b.jpg\r\n"},
        AppendCase{"ZeroLinesLeaveUnendedLine", "g", {}, ""}, AppendCase{"ZeroLinesOnEmptyFile", "", {}, ""},
        AppendCase{"OrderKeptAndDuplicatesKept",
                   "\n",
                   {"c:\\a.jpg", "c:\\b.jpg", "c:\\a.jpg"},
                   "c:\\a.jpg\r\nc:\\b.jpg\r\nc:\\a.jpg\r\n"},
        AppendCase{"BlanksUnquoted", "", {"c:\\mes images\\a b.jpg"}, "c:\\mes images\\a b.jpg\r\n"},
        AppendCase{"AnsiBytesUnchanged", "", {"c:\\\xE9t\xE9\\\x80.jpg"}, "c:\\\xE9t\xE9\\\x80.jpg\r\n"},
        AppendCase{"EmptyLine", "", {""}, "\r\n"}),
    [](const testing::TestParamInfo<AppendCase>& info) { return info.param.name; });

TEST(OneLine, LineBreaksAndNulDoNotFit) {
    EXPECT_TRUE(FitsOnOneLine(L"c:\\mes images\\été.jpg"));
    EXPECT_FALSE(FitsOnOneLine(L"c:\\a.jpg\r\nc:\\b.jpg"));
    EXPECT_FALSE(FitsOnOneLine(L"c:\\a\n.jpg"));
    EXPECT_FALSE(FitsOnOneLine(L"c:\\a\r.jpg"));
    EXPECT_FALSE(FitsOnOneLine(std::wstring(L"c:\\a\0b.jpg", 10)));
}

struct FaultCase {
    const char* name;
    std::wstring path;
    PathFault fault;
};

class Fault : public testing::TestWithParam<FaultCase> {};

TEST_P(Fault, OfPath) {
    EXPECT_EQ(PathFaultOf(GetParam().path), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fault,
    testing::Values(FaultCase{"Plain", L"c:\\images\\a.jpg", PathFault::kNone},
                    FaultCase{"DriveRoot", L"c:\\a.jpg", PathFault::kNone},
                    FaultCase{"Unc", L"\\\\serveur\\partage\\a.jpg", PathFault::kNone},
                    FaultCase{"LongPrefix", L"\\\\?\\c:\\a.jpg", PathFault::kNone},
                    FaultCase{"LongUncPrefix", L"\\\\?\\UNC\\serveur\\partage\\a.jpg", PathFault::kNone},
                    FaultCase{"DotsAsNames", L"c:\\a\\..\\.\\b.jpg", PathFault::kNone},
                    FaultCase{"LeadingDotAndInnerBlanks", L"c:\\.cache\\ a  b .jpg", PathFault::kNone},
                    FaultCase{"ColonAfterTheDrive", L"c:\\a:b.jpg", PathFault::kCharacter},
                    FaultCase{"ColonInAFolder", L"c:\\a:b\\c.jpg", PathFault::kCharacter},
                    FaultCase{"EachForbidden", L"c:\\<>.jpg", PathFault::kCharacter},
                    FaultCase{"Quote", L"c:\\\"a\".jpg", PathFault::kCharacter},
                    FaultCase{"Pipe", L"c:\\a|b.jpg", PathFault::kCharacter},
                    FaultCase{"Question", L"c:\\a?.jpg", PathFault::kCharacter},
                    FaultCase{"Star", L"c:\\*.jpg", PathFault::kCharacter},
                    FaultCase{"Slash", L"c:\\a/b.jpg", PathFault::kCharacter},
                    FaultCase{"ControlCharacter", L"c:\\a\x1f.jpg", PathFault::kCharacter},
                    FaultCase{"Nul", std::wstring(L"c:\\a\0.jpg", 9), PathFault::kCharacter},
                    FaultCase{"TrailingDotFolder", L"c:\\photos.\\a.jpg", PathFault::kTrailingDotOrSpace},
                    FaultCase{"TrailingSpaceFolder", L"c:\\photos \\a.jpg", PathFault::kTrailingDotOrSpace},
                    FaultCase{"TrailingDotFile", L"c:\\a.jpg.", PathFault::kTrailingDotOrSpace},
                    FaultCase{"TrailingDotsFolder", L"c:\\a...\\b.jpg", PathFault::kTrailingDotOrSpace},
                    // A character is the reason even where a name before it ends in a dot.
                    FaultCase{"CharacterOverDot", L"c:\\photos.\\a?.jpg", PathFault::kCharacter}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(NameFault, BackslashInANameIsAFault) {
    EXPECT_EQ(NameFault(L"back\\slash.jpg"), PathFault::kCharacter);
    EXPECT_EQ(NameFault(L"a.jpg"), PathFault::kNone);
    EXPECT_EQ(NameFault(L"a.jpg "), PathFault::kTrailingDotOrSpace);
    EXPECT_EQ(NameFault(L".."), PathFault::kNone);
}

struct QuoteCase {
    const char* name;
    std::wstring argument;
    std::wstring quoted;
};

class Quote : public testing::TestWithParam<QuoteCase> {};

TEST_P(Quote, AsOneArgument) {
    EXPECT_EQ(QuoteArgument(GetParam().argument), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Quote,
    testing::Values(QuoteCase{"PlainPathUnchanged", L"c:\\windows\\temp\\diaporama.ima",
                              L"c:\\windows\\temp\\diaporama.ima"},
                    QuoteCase{"BlankQuoted", L"c:\\mes images\\liste.ima", L"\"c:\\mes images\\liste.ima\""},
                    QuoteCase{"TabQuoted", L"c:\\a\tb.ima", L"\"c:\\a\tb.ima\""},
                    QuoteCase{"EmptyQuoted", L"", L"\"\""},
                    QuoteCase{"TrailingBackslashesDoubled", L"c:\\mes images\\", L"\"c:\\mes images\\\\\""},
                    QuoteCase{"InnerBackslashesKept", L"c:\\a b\\c", L"\"c:\\a b\\c\""},
                    QuoteCase{"QuoteEscaped", L"a\"b", L"\"a\\\"b\""},
                    QuoteCase{"BackslashBeforeQuoteDoubled", L"a\\\"b", L"\"a\\\\\\\"b\""}),
    [](const testing::TestParamInfo<QuoteCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane

// The list-input rule and the short target name, case by case.
#include "core/handoff.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace tessil {
namespace {

using Error = ItemError;
// Cases are built from this value, at kMax and kMax + 1, so they stay on either side of the limit
// if it changes.
constexpr std::size_t kMax = 64;

// One input and what the byte rule must make of it. A case that expects an error expects an empty
// item with it: no partial item may be left behind.
struct ItemCase {
    const char* name;
    std::string text;
    std::string item;
    // Defaults to None, so that cases which succeed list three values only.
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
    // Each one-byte view points at the loop's own variable, which is gone by the next turn, so the
    // reader must have kept its own copy of what it needs. An empty text feeds nothing at all, and
    // item() must still give the empty item.
    for (char ch : c.text) {
        if (reader.Feed(std::string_view(&ch, 1))) break;
    }
    // No call marks the end of input for this reader: for "NoLineEnd" the item must be right
    // although Feed never saw a terminator, and for "OnlyBlanks" the pending blanks must not show
    // up in it.
    EXPECT_EQ(reader.item(), c.item);
    EXPECT_EQ(reader.error(), c.error);
}

// The rule's cases, in bytes; the text is ASCII and Latin-1 (the same as CP1252 for every byte used here).
const ItemCase kRuleCases[] = {
    ItemCase{"PlainLine", "c:\\images\\photo.jpg\r\n", "c:\\images\\photo.jpg"},
    ItemCase{"NoLineEnd", "c:\\images\\photo.jpg", "c:\\images\\photo.jpg"},
    ItemCase{"LeadingSpacesAndTabs", "  \t c:\\a.jpg\r\n", "c:\\a.jpg"},
    ItemCase{"TrailingBlanksDropped", "c:\\a.jpg \t \r\n", "c:\\a.jpg"},
    ItemCase{"InnerBlanksKept", "c:\\mes images\\a b.jpg\r\n", "c:\\mes images\\a b.jpg"},
    ItemCase{"InnerTabKept", "c:\\a\tb.jpg\r\n", "c:\\a\tb.jpg"},
    ItemCase{"CommaEndsUnquoted", "c:\\mes images\\\xE9t\xE9, 2000\\a.jpg\r\n", "c:\\mes images\\\xE9t\xE9"},
    ItemCase{"QuotedKeepsComma", "\"c:\\mes images\\\xE9t\xE9, 2000\\a.jpg\"\r\n",
             "c:\\mes images\\\xE9t\xE9, 2000\\a.jpg"},
    ItemCase{"QuotedKeepsEdgeBlanks", "  \" c:\\a.jpg \" ,x\r\n", " c:\\a.jpg "},
    ItemCase{"AfterQuoteIgnored", "\"c:\\a.jpg\"junk,more\r\n", "c:\\a.jpg"},
    ItemCase{"UnclosedQuoteEndsAtLineEnd", "\"c:\\a, b.jpg\r\nnext\r\n", "c:\\a, b.jpg"},
    ItemCase{"OnlyFirstLine", "c:\\first.jpg\r\nc:\\second.jpg\r\n", "c:\\first.jpg"},
    ItemCase{"LoneLf", "c:\\a.jpg\nc:\\b.jpg", "c:\\a.jpg"},
    ItemCase{"LoneCr", "c:\\a.jpg\rc:\\b.jpg", "c:\\a.jpg"},
    ItemCase{"EmptyFile", "", ""},
    ItemCase{"BlankFirstLine", "\r\nc:\\a.jpg\r\n", ""},
    ItemCase{"OnlyBlanks", "   \t  ", ""},
    ItemCase{"LeadingComma", ",c:\\a.jpg\r\n", ""},
    ItemCase{"EmptyQuotes", "\"\"\r\n", ""},
    ItemCase{"ExactlyMax", std::string(kMax, 'a') + "\r\n", std::string(kMax, 'a')},
    ItemCase{"OverMax", std::string(kMax + 1, 'a'), "", Error::TooLong},
    ItemCase{"QuotedOverMax", "\"" + std::string(kMax + 1, 'a') + "\"", "", Error::TooLong},
    ItemCase{"MaxThenManyBlanks", std::string(kMax, 'a') + std::string(1000, ' ') + "\r\n",
             std::string(kMax, 'a')},
    ItemCase{"BlanksPastMaxThenText", "a" + std::string(1000, ' ') + "b", "", Error::TooLong},
    ItemCase{"NulInItem", std::string("c:\\a\0b.jpg", 10), "", Error::HasNul},
    ItemCase{"NulAfterItem", std::string("c:\\a.jpg\r\n\0", 11), "c:\\a.jpg"}};

INSTANTIATE_TEST_SUITE_P(ListInputRule, FirstItem, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<ItemCase>& info) {
                             // The case's name becomes part of the test's name, so it may hold
                             // only letters, digits and underscores and must be unique in the
                             // table; GoogleTest rejects the suite otherwise.
                             return std::string(info.param.name);
                         });

TEST(FirstItemReaderTest, StopsAsSoonAsTheItemEnds) {
    FirstItemReader reader(kMax);
    EXPECT_FALSE(reader.Feed("c:\\a"));
    // The comma sits in the middle of the chunk: what comes before it belongs to the item, "rest"
    // does not, and true tells the caller to stop reading.
    EXPECT_TRUE(reader.Feed(".jpg,rest"));
    EXPECT_TRUE(reader.Done());
    // Later input is never looked at.
    reader.Feed("zzz");
    EXPECT_EQ(reader.item(), "c:\\a.jpg");
}

// Reads text with HandoffReader whole, then byte by byte: chunks of the file may be cut anywhere.
struct HandoffOutcome {
    // Equality covers the four fields together, so an item that lands in the wrong string, or one
    // left behind after an error, fails the comparison even when the other values are right.
    Encoding encoding;
    Error error;
    std::string ansi;
    std::u16string unicode;
    bool operator==(const HandoffOutcome&) const = default;
};

// max_chars is passed straight to the reader. Both ways of feeding finish with End and must give
// equal outcomes for the same bytes.
HandoffOutcome ReadHandoff(std::string_view bytes, std::size_t max_chars, bool byte_by_byte) {
    HandoffReader reader(max_chars);
    if (byte_by_byte) {
        for (char b : bytes) {
            if (reader.Feed(std::string_view(&b, 1))) break;
        }
    } else {
        reader.Feed(bytes);
    }
    // End is needed even after the last byte: a file that holds only \xFF could still be the start
    // of a UTF-16 mark, and only the end of input settles that it is ANSI text.
    reader.End();
    return {reader.encoding(), reader.error(), reader.ansi_item(), reader.unicode_item()};
}

std::u16string FromLatin1(std::string_view text) {
    std::u16string units;
    // A Latin-1 byte has the same value as its code point. The cast to unsigned char matters where
    // char is signed: without it \xE9 would widen to 0xFFE9 instead of 0x00E9.
    for (char c : text) units.push_back(static_cast<unsigned char>(c));
    return units;
}

// The mark, then text (UTF-16 units) in that encoding.
std::string Encode(Encoding encoding, std::u16string_view text) {
    std::string bytes;
    // Keeps the low eight bits only; the callers below split larger values into bytes first.
    const auto put = [&](unsigned b) { bytes.push_back(static_cast<char>(b)); };
    switch (encoding) {
        // No mark, and one byte for each unit, so this branch suits only units up to 0xFF.
        case Encoding::Ansi:
            for (char16_t c : text) put(c);
            break;
        case Encoding::Utf8:
            bytes = "\xEF\xBB\xBF";
            for (std::size_t i = 0; i < text.size(); ++i) {
                char32_t c = text[i];
                // Joins a surrogate pair into one code point and steps over its second half. For
                // D83D DE00: 0x3D << 10 = 0xF400, plus 0x200, plus 0x10000 gives 0x1F600. The
                // second half is not checked, so text must hold well-formed pairs.
                if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
                }
                if (c < 0x80) {
                    put(c);
                } else if (c < 0x800) {
                    // Shifts bind tighter than |, so this is 0xC0 | (c >> 6). U+00E9 gives 0xC0 |
                    // 3 = C3, then 0x80 | 0x29 = A9.
                    put(0xC0 | c >> 6), put(0x80 | (c & 0x3F));
                } else if (c < 0x10000) {
                    // Four bits, then six, then six: U+20AC gives E2 82 AC.
                    put(0xE0 | c >> 12), put(0x80 | (c >> 6 & 0x3F)), put(0x80 | (c & 0x3F));
                } else {
                    // Code points past 0xFFFF come only from the pair joined above. U+1F600 gives
                    // F0 9F 98 80, the bytes of the "Utf8FourBytes" case.
                    put(0xF0 | c >> 18), put(0x80 | (c >> 12 & 0x3F)), put(0x80 | (c >> 6 & 0x3F)),
                        put(0x80 | (c & 0x3F));
                }
            }
            break;
        case Encoding::Utf16Le:
            bytes = "\xFF\xFE";
            // Low byte first: 'a' becomes 61 00. The big-endian branch below swaps the two.
            for (char16_t c : text) put(c & 0xFF), put(c >> 8);
            break;
        case Encoding::Utf16Be:
            bytes = "\xFE\xFF";
            for (char16_t c : text) put(c >> 8), put(c & 0xFF);
            break;
    }
    return bytes;
}

// The result goes into test names, so these strings must stay free of spaces and punctuation.
const char* Name(Encoding encoding) {
    switch (encoding) {
        case Encoding::Ansi:
            return "Ansi";
        case Encoding::Utf8:
            return "Utf8";
        case Encoding::Utf16Le:
            return "Utf16Le";
        case Encoding::Utf16Be:
            return "Utf16Be";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}

// Every case of the rule, written in each Unicode encoding behind its mark, gives the same item.
class EveryEncoding : public testing::TestWithParam<std::tuple<Encoding, ItemCase>> {};

// Widens the byte cases to UTF-16 units, writes them behind a mark and expects the item in the
// Unicode string, with the ANSI one empty. The table's errors carry over unchanged because the
// limit counts units, not bytes: the 64 letters of "ExactlyMax" take 128 bytes in UTF-16 and must
// still pass.
TEST_P(EveryEncoding, TheRuleHoldsBehindTheMark) {
    const auto& [encoding, c] = GetParam();
    const std::string bytes = Encode(encoding, FromLatin1(c.text));
    const HandoffOutcome expected{encoding, c.error, "", FromLatin1(c.item)};
    EXPECT_EQ(ReadHandoff(bytes, kMax, false), expected);
    EXPECT_EQ(ReadHandoff(bytes, kMax, true), expected);
}

// Combine crosses each of the three marked encodings with the whole table, so a case added to
// kRuleCases is tried in all of them without further work. Ansi is left out because it has no mark
// and another byte limit; it has its own test below.
INSTANTIATE_TEST_SUITE_P(ListInputRule, EveryEncoding,
                         testing::Combine(testing::Values(Encoding::Utf8, Encoding::Utf16Le,
                                                          Encoding::Utf16Be),
                                          testing::ValuesIn(kRuleCases)),
                         [](const testing::TestParamInfo<std::tuple<Encoding, ItemCase>>& info) {
                             // Gives names such as "Utf8_PlainLine". The encoding has to be part
                             // of the name, since the same case appears once for each one.
                             return std::string(Name(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Without a mark, the bytes are ANSI and read by the rule as they are (up to two bytes a character).
TEST(HandoffReaderTest, WithoutAMarkTheByteRuleStands) {
    for (const ItemCase& c : kRuleCases) {
        // One test runs through the whole table, so the trace is what tells which case failed.
        SCOPED_TRACE(c.name);
        // Expected values come from the byte rule at twice the limit, not from the case's own
        // fields, because the two differ near the limit: the 65 letters of "OverMax" are too long
        // at 64 but fit in 128 bytes, so here they are a valid item.
        const ParsedItem bytes = ReadFirstItem(c.text, 2 * kMax);
        const HandoffOutcome expected{Encoding::Ansi, bytes.error, bytes.bytes, u""};
        EXPECT_EQ(ReadHandoff(c.text, kMax, false), expected);
        EXPECT_EQ(ReadHandoff(c.text, kMax, true), expected);
    }
}

// A whole file in bytes, mark included, with the outcome it must give. At most one of ansi and
// unicode is filled, according to encoding, and both are empty when error is set.
struct MarkCase {
    const char* name;
    std::string bytes;
    Encoding encoding;
    std::string ansi;  // Encoding::Ansi
    std::u16string unicode;
    Error error = Error::None;
};

class Marks : public testing::TestWithParam<MarkCase> {};

// Feeding byte by byte matters most here: the reader sees each mark in pieces, and for look-alikes
// such as "\xFFz" it has to give back, as text, a byte it had held as a possible mark.
TEST_P(Marks, DecideTheEncoding) {
    const MarkCase& c = GetParam();
    const HandoffOutcome expected{c.encoding, c.error, c.ansi, c.unicode};
    EXPECT_EQ(ReadHandoff(c.bytes, kMax, false), expected);
    EXPECT_EQ(ReadHandoff(c.bytes, kMax, true), expected);
}

// Two habits of these literals must be kept. A hex escape takes as many hex digits as follow, so
// "\xBF" and "c:" are separate pieces; joined, the c would become part of the escape. Text with
// zero bytes passes its length, or the string would stop at the first zero; count again after any
// change. The '=' in the pair cases is byte 3D, the low half of D83D. Among the bad forms, E0 81
// 9C would decode to 1 << 6 | 0x1C = 0x5C, a backslash, and F4 90 80 80 to 0x110000, one past the
// last code point.
INSTANTIATE_TEST_SUITE_P(
    HandoffReader, Marks,
    testing::Values(MarkCase{"Utf8",
                             "\xEF\xBB\xBF"
                             "c:\\\xC3\xA9t\xC3\xA9.jpg\r\n",
                             Encoding::Utf8, "", u"c:\\\u00E9t\u00E9.jpg"},
                    MarkCase{"Utf8Greek",
                             "\xEF\xBB\xBF"
                             "\xCE\xA9.jpg",
                             Encoding::Utf8, "", u"\u03A9.jpg"},
                    MarkCase{"Utf8FourBytes",
                             "\xEF\xBB\xBF"
                             "\xF0\x9F\x98\x80.jpg",
                             Encoding::Utf8, "", u"\U0001F600.jpg"},
                    MarkCase{"Utf16LeComma",
                             std::string("\xFF\xFE"
                                         "a\0,\0b\0",
                                         8),
                             Encoding::Utf16Le, "", u"a"},
                    MarkCase{"Utf16BeComma", std::string("\xFE\xFF\0a\0,\0b", 8), Encoding::Utf16Be, "",
                             u"a"},
                    // U+012C and U+2C00 hold the byte of a comma; neither is one.
                    MarkCase{"Utf16LeCommaByteInAUnit",
                             std::string("\xFF\xFE"
                                         ",\x01\0,",
                                         6),
                             Encoding::Utf16Le, "", u"\u012C\u2C00"},
                    MarkCase{"Utf16BeLineEndByteInAUnit", std::string("\xFE\xFF\x0A\x0D\x0D\x0A", 6),
                             Encoding::Utf16Be, "", u"\u0A0D\u0D0A"},
                    MarkCase{"Utf16LePair", std::string("\xFF\xFE=\xD8\0\xDEx\0", 8), Encoding::Utf16Le, "",
                             u"\U0001F600x"},
                    MarkCase{"OnlyTheUtf8Mark", "\xEF\xBB\xBF", Encoding::Utf8, "", u""},
                    MarkCase{"OnlyTheUtf16Mark", "\xFF\xFE", Encoding::Utf16Le, "", u""},
                    MarkCase{"OddByteAfterTheLine",
                             std::string("\xFF\xFE"
                                         "a\0\r\0x",
                                         7),
                             Encoding::Utf16Le, "", u"a"},
                    // Look-alikes of a mark are ANSI text.
                    MarkCase{"HalfAUtf8Mark",
                             "\xEF\xBB"
                             "c:\\a",
                             Encoding::Ansi,
                             "\xEF\xBB"
                             "c:\\a",
                             u""},
                    MarkCase{"TwoThirdsOfAUtf8MarkAtTheEnd", "\xEF\xBB", Encoding::Ansi, "\xEF\xBB", u""},
                    MarkCase{"LoneFF", "\xFF", Encoding::Ansi, "\xFF", u""},
                    MarkCase{"FFThenText", "\xFFz.jpg", Encoding::Ansi, "\xFFz.jpg", u""},
                    MarkCase{"FEFE", "\xFE\xFE", Encoding::Ansi, "\xFE\xFE", u""},
                    MarkCase{"MarkAfterABlank",
                             " \xEF\xBB\xBF"
                             "a",
                             Encoding::Ansi,
                             "\xEF\xBB\xBF"
                             "a",
                             u""},
                    // Text that the mark's encoding cannot hold.
                    MarkCase{"Utf8CutShort",
                             "\xEF\xBB\xBF"
                             "a\xC3",
                             Encoding::Utf8, "", u"", Error::BadText},
                    MarkCase{"Utf8Overlong",
                             "\xEF\xBB\xBF"
                             "\xC0\xAF",
                             Encoding::Utf8, "", u"", Error::BadText},
                    // An overlong backslash would end a folder's name where the file names none.
                    MarkCase{"Utf8OverlongInThreeBytes",
                             "\xEF\xBB\xBF"
                             "c:\\img\xE0\x81\x9C"
                             "a.jpg",
                             Encoding::Utf8, "", u"", Error::BadText},
                    MarkCase{"Utf8OverlongInFourBytes",
                             "\xEF\xBB\xBF"
                             "c:\\img\xF0\x80\x81\x9C"
                             "a.jpg",
                             Encoding::Utf8, "", u"", Error::BadText},
                    MarkCase{"Utf8Surrogate",
                             "\xEF\xBB\xBF"
                             "\xED\xA0\x80",
                             Encoding::Utf8, "", u"", Error::BadText},
                    MarkCase{"Utf8PastTheLastCharacter",
                             "\xEF\xBB\xBF"
                             "\xF4\x90\x80\x80",
                             Encoding::Utf8, "", u"", Error::BadText},
                    MarkCase{"Utf8Cp1252Byte",
                             "\xEF\xBB\xBF"
                             "\xE9t\xE9",
                             Encoding::Utf8, "", u"", Error::BadText},
                    MarkCase{"Utf16LoneHigh", std::string("\xFF\xFE=\xD8x\0", 6), Encoding::Utf16Le, "", u"",
                             Error::BadText},
                    MarkCase{"Utf16LoneLow", std::string("\xFE\xFF\xDE\0", 4), Encoding::Utf16Be, "", u"",
                             Error::BadText},
                    MarkCase{"Utf16OddByteInTheItem",
                             std::string("\xFF\xFE"
                                         "a\0b",
                                         5),
                             Encoding::Utf16Le, "", u"", Error::BadText},
                    MarkCase{"Utf16Nul",
                             std::string("\xFF\xFE"
                                         "a\0\0\0",
                                         6),
                             Encoding::Utf16Le, "", u"", Error::HasNul}),
    [](const testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

// The longest item, counted in UTF-16 units whatever the encoding's bytes per character.
TEST(HandoffReaderTest, TheLimitIsInCharactersInEveryEncoding) {
    // One, two, three and four bytes in UTF-8. The last kind is a surrogate pair and counts as two
    // units.
    const std::u16string kinds[] = {u"a", u"\u00E9", u"\u20AC", u"\U0001F600"};
    for (Encoding encoding : {Encoding::Utf8, Encoding::Utf16Le, Encoding::Utf16Be}) {
        for (const std::u16string& kind : kinds) {
            SCOPED_TRACE(testing::Message() << Name(encoding) << " " << kind.size() << " " << int(kind[0]));
            std::u16string longest;
            while (longest.size() + kind.size() <= kMax) longest += kind;
            // The loop stops at exactly 64 units for each kind, as 64 is a multiple of both 1 and
            // 2. In UTF-8 that is 64 bytes for 'a' but 192 for U+20AC, so a limit counted in bytes
            // would fail here.
            EXPECT_EQ(ReadHandoff(Encode(encoding, longest), kMax, false).unicode, longest);
            // One more character makes 65 units, or 66 for the pair. The line end after it shows
            // that the error does not hang on the item being the last thing in the file.
            const HandoffOutcome too_long =
                ReadHandoff(Encode(encoding, longest + kind + u"\r\n"), kMax, false);
            EXPECT_EQ(too_long.error, Error::TooLong);
            EXPECT_EQ(too_long.unicode, u"");
        }
    }
}

// Once the item is whole, nothing more is read: a file of any size costs no more than its first item.
TEST(HandoffReaderTest, StopsAsSoonAsTheItemEndsInEveryEncoding) {
    for (Encoding encoding : {Encoding::Ansi, Encoding::Utf8, Encoding::Utf16Le, Encoding::Utf16Be}) {
        SCOPED_TRACE(Name(encoding));
        const std::string bytes = Encode(encoding, u"c:\\a.jpg,");
        HandoffReader reader(kMax);
        // All but the last byte. In UTF-16 this cuts the comma itself in half: little-endian holds
        // back the 00 of 2C 00, big-endian the 2C of 00 2C. Half a comma must not end the item.
        EXPECT_FALSE(reader.Feed(bytes.substr(0, bytes.size() - 1)));
        EXPECT_TRUE(reader.Feed(bytes.substr(bytes.size() - 1)));
        // One MiB more after the end. Neither this nor End may change the item or raise an error
        // such as TooLong.
        reader.Feed(std::string(1 << 20, 'z'));
        reader.End();
        EXPECT_EQ(reader.error(), Error::None);
        // Only one of the two strings is filled, so joining them gives the item in whichever
        // encoding it was read. Narrowing the units to char loses nothing, since the path is
        // ASCII.
        EXPECT_EQ(
            reader.ansi_item() + std::string(reader.unicode_item().begin(), reader.unicode_item().end()),
            "c:\\a.jpg");
    }
}

// Plain literals, with nullptr kept apart from an empty string: an empty source is accepted and
// gives the stem alone.
struct TargetCase {
    const wchar_t* source;
    const wchar_t* target;  // nullptr: refused
};

class Target : public testing::TestWithParam<TargetCase> {};

TEST_P(Target, TakesTheLastFourCharacters) {
    const TargetCase& c = GetParam();
    // The target is the stem followed by the end of the source path, with nothing added between
    // them.
    std::optional<std::wstring> target = TargetPath(L"c:\\windows\\temp\\tempo", c.source);
    if (c.target == nullptr) {
        EXPECT_FALSE(target.has_value());
    } else {
        // ASSERT leaves the test here, so the line below never dereferences an empty optional.
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(*target, c.target);
    }
}

// The last four characters are taken blindly, dot or no dot: "photo.jpeg" gives "jpeg" and so
// "tempojpeg". A source shorter than four is used whole. In the pair case four units would begin
// at DE00, the second half of a pair, so the first half is taken as well and five units are kept.
// A colon among those characters is refused, as in "xt:s"; on NTFS it would name a stream of a
// file. Colons further left, as in "c:\x\a.b", do no harm. Cases are named by index because paths
// are not valid test names.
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

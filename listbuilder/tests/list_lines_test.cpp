// The bytes of an append and the quoting of the list path on Notepad's command line.
#include "core/list/list_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text_case.hpp"

namespace orvane {
namespace {

// Tables of cases drive the list's pure text functions, with no file touched. A case's lines go
// piecewise into a builder, which is then given the end of an existing file and must return the
// exact bytes to write after it. Path cases go to a whole-path check, and single names to checks
// that treat a file's name and a folder's name differently. The last table gives command-line
// arguments and their quoted form. Cases are independent and share no state; the one order that
// matters is within the builder, where a line's pieces come before its end.
struct AppendCase {
    const char* name;
    std::string tail;  // the existing file's last bytes
    std::vector<std::string> lines;
    // What is to be written after the tail, without the tail itself: after "g" the bytes begin
    // with the missing "\r\n", not with "g".
    std::string bytes;
};

class AppendBytes : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendBytes, Built) {
    const AppendCase& c = GetParam();
    AppendedLines built;
    for (const std::string& line : c.lines) {
        // Each line in two pieces, as a folder and a name are given.
        built.Add(std::string_view(line).substr(0, line.size() / 2));
        // The two halves must join with nothing between them: "c:\a.jpg" has 8 characters and goes
        // in as "c:\a" and ".jpg". For an empty line both halves are empty, so only EndLine makes
        // it count.
        built.Add(std::string_view(line).substr(line.size() / 2));
        built.EndLine();
    }
    EXPECT_EQ(built.Lines(), c.lines.size());
    // The tail decides what comes first. After "g" a whole "\r\n" is needed, after "g\r" only the
    // "\n" that finishes the pair, and after "x\n" or an empty file nothing. With no lines added
    // the result is empty even after "g", so an append of nothing does not alter the file.
    EXPECT_EQ(built.Completed(c.tail), c.bytes);
}

// The lambda turns the name field into the end of the test's name, so gtest needs the names within
// a table to be unique and made of plain identifier characters.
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
    // The length 10 is given because a wide string built from the bare literal would stop at the
    // NUL and hold only "c:\a", which does fit on a line.
    EXPECT_FALSE(FitsOnOneLine(std::wstring(L"c:\\a\0b.jpg", 10)));
}

struct FaultCase {
    const char* name;
    std::wstring path;
    PathFault fault;
};

class Fault : public testing::TestWithParam<FaultCase> {};

TEST_P(Fault, OfPath) {
    // One fault is reported even where a path has several, so the table also fixes which one wins.
    // A forbidden character comes before the others, and for the last name a device comes before a
    // trailing dot: "con.jpg." is kDevice. A folder's trailing dot still wins over a device in the
    // last name, as in "photos.\aux.jpg".
    EXPECT_EQ(PathFaultOf(GetParam().path), GetParam().fault);
}

// A colon is accepted as the drive's, and a question mark as part of the "\\?\" prefix; elsewhere
// both are faults. "." and ".." pass as whole names although they end in a dot. The Nul case gives
// its length, 9, so that the characters after the NUL are part of the path.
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
                    FaultCase{"CharacterOverDot", L"c:\\photos.\\a?.jpg", PathFault::kCharacter},
                    FaultCase{"DeviceFile", L"c:\\images\\CON.jpg", PathFault::kDevice},
                    FaultCase{"DeviceFileEndingInADot", L"c:\\images\\con.jpg.", PathFault::kDevice},
                    FaultCase{"DeviceInLongForm", L"\\\\?\\c:\\images\\nul.gif", PathFault::kDevice},
                    // Windows reads only the last name as a device.
                    FaultCase{"DeviceNamedFolder", L"c:\\con\\a.jpg", PathFault::kNone},
                    FaultCase{"CharacterOverDevice", L"c:\\images\\con?.jpg", PathFault::kCharacter},
                    FaultCase{"FolderDotOverDevice", L"c:\\photos.\\aux.jpg",
                              PathFault::kTrailingDotOrSpace}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

struct DeviceCase {
    const char* name;
    // One name without any folder, since the checks below do not split a path.
    std::wstring file_name;
    bool device;
};

class DeviceName : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceName, AsWindowsReadsIt) {
    EXPECT_EQ(IsDeviceName(GetParam().file_name), GetParam().device);
    // Comparing two booleans leaves a name that is no device free to have another fault. It also
    // makes the device win over a trailing dot or space, as for "aux." and "prn ".
    EXPECT_EQ(FileNameFault(GetParam().file_name) == PathFault::kDevice, GetParam().device);
    // A folder may bear a device's name.
    EXPECT_NE(NameFault(GetParam().file_name), PathFault::kDevice);
}

// The name is judged up to its first dot, without the spaces before that dot and without regard to
// case: "nul.tar.gz" and "con  .jpg" are devices. COM and LPT need exactly one digit from 1 to 9
// or a superscript one, two or three, so "com10", "COM0" and superscript four are ordinary. The
// NonAsciiCase name starts with a Cyrillic letter that only looks like a "c".
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceName,
    testing::Values(
        DeviceCase{"Con", L"CON", true}, DeviceCase{"Prn", L"prn", true}, DeviceCase{"Aux", L"Aux", true},
        DeviceCase{"Nul", L"nUl", true}, DeviceCase{"Com1", L"COM1", true}, DeviceCase{"Com9", L"com9", true},
        DeviceCase{"Lpt1", L"lpt1", true}, DeviceCase{"Lpt9", L"LPT9", true},
        DeviceCase{"ConIn", L"CONIN$", true}, DeviceCase{"ConOut", L"conout$", true},
        DeviceCase{"ComSuperscriptOne", L"COM\u00b9", true},
        DeviceCase{"ComSuperscriptTwo", L"com\u00b2.gif", true},
        DeviceCase{"LptSuperscriptThree", L"LPT\u00b3.jpg", true},
        DeviceCase{"WithExtension", L"CON.jpg", true}, DeviceCase{"Com1Gif", L"com1.gif", true},
        DeviceCase{"Lpt9Bmp", L"lpt9.bmp", true}, DeviceCase{"ConInJpg", L"conin$.jpg", true},
        DeviceCase{"TwoExtensions", L"nul.tar.gz", true},
        DeviceCase{"SpacesBeforeTheDot", L"con  .jpg", true}, DeviceCase{"TrailingDot", L"aux.", true},
        DeviceCase{"TrailingSpace", L"prn ", true}, DeviceCase{"Longer", L"console.jpg", false},
        DeviceCase{"Com10", L"com10.jpg", false}, DeviceCase{"Com0", L"COM0.jpg", false},
        DeviceCase{"Lpt0", L"lpt0", false}, DeviceCase{"ComLetter", L"comx.jpg", false},
        DeviceCase{"Lpt", L"lpt.jpg", false}, DeviceCase{"ComSuperscriptFour", L"com\u2074.jpg", false},
        DeviceCase{"LeadingSpace", L" con.jpg", false}, DeviceCase{"InTheExtension", L"a.con", false},
        DeviceCase{"Prefix", L"xcon.jpg", false}, DeviceCase{"ConInWithoutDollar", L"conin.jpg", false},
        DeviceCase{"NonAsciiCase", L"\u0441on.jpg", false}, DeviceCase{"Empty", L"", false}),
    [](const testing::TestParamInfo<DeviceCase>& info) { return info.param.name; });

TEST(FolderFault, AFoldersLastNameMayBeADevicesName) {
    // The same last name would be kDevice as a file's; here the path is a folder's, so only
    // characters and trailing dots or spaces count.
    EXPECT_EQ(FolderFaultOf(L"c:\\images\\con"), PathFault::kNone);
    EXPECT_EQ(FolderFaultOf(L"c:\\images\\com1.jpg"), PathFault::kNone);
    EXPECT_EQ(FolderFaultOf(L"c:\\images\\photos."), PathFault::kTrailingDotOrSpace);
    EXPECT_EQ(FolderFaultOf(L"c:\\im|ages\\nul"), PathFault::kCharacter);
    // A bare root has no name after its backslash, and that empty rest is not a fault.
    EXPECT_EQ(FolderFaultOf(L"c:\\"), PathFault::kNone);
}

TEST(NameFault, BackslashInANameIsAFault) {
    // In a path a backslash separates names, but here the argument is already a single name, so it
    // is a forbidden character.
    EXPECT_EQ(NameFault(L"back\\slash.jpg"), PathFault::kCharacter);
    EXPECT_EQ(NameFault(L"a.jpg"), PathFault::kNone);
    EXPECT_EQ(NameFault(L"a.jpg "), PathFault::kTrailingDotOrSpace);
    EXPECT_EQ(NameFault(L".."), PathFault::kNone);
}

using test::TextCase;
using QuoteCase = TextCase;

class Quote : public testing::TestWithParam<QuoteCase> {};

TEST_P(Quote, AsOneArgument) {
    EXPECT_EQ(QuoteArgument(GetParam().given), GetParam().expected);
}

// Quotes are added for a blank, a tab, a quote or an empty argument; otherwise the text is
// unchanged. Backslashes are doubled only where a quote follows, the closing one included, because
// the usual argument parsing would otherwise take that quote as a literal one. Thus a\"b gets
// three backslashes before its inner quote: two for the one given and one to escape the quote.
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
    test::TextCaseName);

}  // namespace
}  // namespace orvane

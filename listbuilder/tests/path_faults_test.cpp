// What in a path the list cannot hold as it is.
#include "core/paths/path_faults.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// Whole paths and single names are checked for what the list cannot hold. FitsOnOneLine looks for
// line breaks and NUL, while PathFaultOf, FolderFaultOf, FileNameFault and NameFault each give
// back one PathFault. The rows therefore also fix which fault is reported when a text has several.
// The functions differ in how they take the last name: as a file's it may be a device, which
// IsDeviceName decides, whereas as a folder's it may bear a device's name.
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

// Here file_name is one name without a folder, unlike the path of FaultCase.
struct DeviceCase {
    const char* name;
    std::wstring file_name;
    bool device;
};

class DeviceName : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceName, AsWindowsReadsIt) {
    EXPECT_EQ(IsDeviceName(GetParam().file_name), GetParam().device);
    // Compared as a yes or no, so a name that is no device may still have another fault. For
    // "aux." and "prn " the device must be reported, not the trailing dot or space.
    EXPECT_EQ(FileNameFault(GetParam().file_name) == PathFault::kDevice, GetParam().device);
    // A folder may bear a device's name.
    EXPECT_NE(NameFault(GetParam().file_name), PathFault::kDevice);
}

// What counts is the part before the first dot, without the spaces at its end: "con  .jpg" gives
// "con" and "nul.tar.gz" gives "nul", both devices. A leading space is kept, so " con.jpg" is
// none. COM and LPT need exactly one digit from 1 to 9 or a superscript one, two or three; 0, 10
// and superscript four do not qualify. The NonAsciiCase row starts with a Cyrillic letter that
// only looks like a c.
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

// Only the device check is dropped for a folder. A trailing dot or a forbidden character is still
// a fault, and the character is found in a middle name even when the last is "nul". A bare root
// has no names, hence no fault.
TEST(FolderFault, AFoldersLastNameMayBeADevicesName) {
    EXPECT_EQ(FolderFaultOf(L"c:\\images\\con"), PathFault::kNone);
    EXPECT_EQ(FolderFaultOf(L"c:\\images\\com1.jpg"), PathFault::kNone);
    EXPECT_EQ(FolderFaultOf(L"c:\\images\\photos."), PathFault::kTrailingDotOrSpace);
    EXPECT_EQ(FolderFaultOf(L"c:\\im|ages\\nul"), PathFault::kCharacter);
    EXPECT_EQ(FolderFaultOf(L"c:\\"), PathFault::kNone);
}

// NameFault takes a single name, so a backslash cannot be a separator as it is in a path and
// counts as a forbidden character.
TEST(NameFault, BackslashInANameIsAFault) {
    EXPECT_EQ(NameFault(L"back\\slash.jpg"), PathFault::kCharacter);
    EXPECT_EQ(NameFault(L"a.jpg"), PathFault::kNone);
    EXPECT_EQ(NameFault(L"a.jpg "), PathFault::kTrailingDotOrSpace);
    EXPECT_EQ(NameFault(L".."), PathFault::kNone);
}

}  // namespace
}  // namespace orvane

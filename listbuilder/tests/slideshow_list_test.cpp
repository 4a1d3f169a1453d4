// The list window's model: reading any list file, each line's state, the changes and their undo, the bytes a
// save writes, and the check that the file only grew meanwhile.
#include "core/list/slideshow_list.hpp"
#include "tests/latin1_list.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/text_case.hpp"

namespace orvane {
namespace {

using test::Latin1;
using test::Texts;

// Drives the list model from byte strings held in memory: bytes are read into rows, rows are
// edited and undone, and Serialize turns them back into bytes that are compared with the ones
// expected. A save is played in two steps, Serialize and then Saved with its result, after which
// the list has to equal a fresh read of those bytes. What the disk would answer comes from a table
// passed in as an oracle, so no real file is asked for. Growth of the file goes through
// AppendedSince first, whose result is handed to KeepAppended or KeepHandedOver.
SlideshowList Ansi(std::string_view bytes) {
    return ReadList(bytes, nullptr);
}

// The texts are the rows without their line ends. The last field is true as soon as one end is not
// CR LF, or the last line has none; an empty file has no line and so nothing to repair.
struct ReadCase {
    const char* name;
    std::string file;
    ListEncoding encoding;
    std::vector<std::wstring> texts;
    bool repaired;
};

class Read : public testing::TestWithParam<ReadCase> {};

TEST_P(Read, LinesEncodingAndRepair) {
    const ReadCase& c = GetParam();
    const SlideshowList list = Ansi(c.file);
    EXPECT_EQ(list.encoding(), c.encoding);
    EXPECT_EQ(Texts(list), c.texts);
    EXPECT_EQ(list.line_ends_repaired(), c.repaired);
    // Reading alone is no change, even where the ends were repaired or the encoding is not the one
    // a save writes. Rows of a Unicode file do count as touched from the start: their bytes as
    // read cannot go back to the file, so a save has to encode them.
    EXPECT_FALSE(list.modified());
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.Touched(i), c.encoding != ListEncoding::kAnsi);
}

// Only CR directly followed by LF is one end: in a LF CR b, the LF ends a and the CR ends an empty
// row. Malformed UTF-8 gives one U+FFFD a byte here: C3 before a bracket gives one and keeps the
// bracket, E2 82 cut short gives two. An odd last byte in UTF-16 gives one too. Strings holding a
// NUL need their length spelled out, or they would stop at it, and literals are split after the
// mark because a hex escape swallows the hex digits that follow, such as a, b or c.
INSTANTIATE_TEST_SUITE_P(
    Cases, Read,
    testing::Values(
        ReadCase{"Empty", "", ListEncoding::kAnsi, {}, false},
        ReadCase{
            "CrLf", "c:\\a.jpg\r\nc:\\b.gif\r\n", ListEncoding::kAnsi, {L"c:\\a.jpg", L"c:\\b.gif"}, false},
        ReadCase{"BareLf", "a\nb\n", ListEncoding::kAnsi, {L"a", L"b"}, true},
        ReadCase{"BareCr", "a\rb\r\n", ListEncoding::kAnsi, {L"a", L"b"}, true},
        ReadCase{"LastLineWithoutEnd", "a\r\nb", ListEncoding::kAnsi, {L"a", L"b"}, true},
        ReadCase{"LfCrIsTwoEnds", "a\n\rb\r\n", ListEncoding::kAnsi, {L"a", L"", L"b"}, true},
        // Ends found a word at a time: each kind past the first bytes of a line.
        ReadCase{"LongLinesEachEnd",
                 "c:\\images\\a.jpg\rc:\\images\\b.jpg\nc:\\images\\c.jpg\r\nc:\\images\\d.jpg",
                 ListEncoding::kAnsi,
                 {L"c:\\images\\a.jpg", L"c:\\images\\b.jpg", L"c:\\images\\c.jpg", L"c:\\images\\d.jpg"},
                 true},
        ReadCase{"EmptyLinesKept", "\r\n\r\na\r\n", ListEncoding::kAnsi, {L"", L"", L"a"}, false},
        ReadCase{
            "NulKept", std::string("a\0b\r\n", 5), ListEncoding::kAnsi, {std::wstring(L"a\0b", 3)}, false},
        ReadCase{"AnsiBytes", "c:\\\xE9t\xE9.jpg\r\n", ListEncoding::kAnsi, {L"c:\\été.jpg"}, false},
        ReadCase{"Utf8Mark",
                 "\xEF\xBB\xBF"
                 "c:\\\xC3\xA9t\xC3\xA9.jpg\r\nb",
                 ListEncoding::kUtf8,
                 {L"c:\\été.jpg", L"b"},
                 true},
        ReadCase{"Utf8Astral",
                 "\xEF\xBB\xBF\xF0\x9F\x98\x80\r\n",
                 ListEncoding::kUtf8,
                 {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}},
                 false},
        ReadCase{"Utf8Malformed",
                 "\xEF\xBB\xBF"
                 "a\xC3(\xE2\x82\r\n",
                 ListEncoding::kUtf8,
                 {L"a\uFFFD(\uFFFD\uFFFD"},
                 false},
        ReadCase{"Utf8Overlong", "\xEF\xBB\xBF\xC0\xAF\r\n", ListEncoding::kUtf8, {L"\uFFFD\uFFFD"}, false},
        ReadCase{"Utf16Le",
                 std::string("\xFF\xFE"
                             "a\0\xE9\0\r\0\n\0",
                             10),
                 ListEncoding::kUtf16Le,
                 {L"aé"},
                 false},
        ReadCase{
            "Utf16Be", std::string("\xFE\xFF\0a\x01\x53\0\n", 8), ListEncoding::kUtf16Be, {L"a\u0153"}, true},
        ReadCase{"Utf16OddByte",
                 std::string("\xFF\xFE"
                             "a\0b",
                             5),
                 ListEncoding::kUtf16Le,
                 {L"a\uFFFD"},
                 true}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// The last field lists the rows the encoder could not write, by their index in the list and not in
// the bytes written, since those rows are left out of the bytes.
struct SaveCase {
    const char* name;
    std::string file;
    std::string written;
    std::vector<std::size_t> unwritable;
};

class Save : public testing::TestWithParam<SaveCase> {};

TEST_P(Save, BytesWritten) {
    const SaveCase& c = GetParam();
    // Latin1 stands in as the encoder, so the outcome does not hang on the code page of the
    // machine that runs the test.
    const SerializedList saved = Serialize(Ansi(c.file), Latin1);
    EXPECT_EQ(saved.bytes, c.written);
    EXPECT_EQ(saved.unwritable, c.unwritable);
}

// Rows read from an ANSI file go back with their own bytes, so 80 81 comes out as it came in. Line
// ends are always written as CR LF, also after a last line that had none: a, b and c with LF, CR
// and nothing between and after them become three lines of the same form. From a Unicode file the
// mark is dropped and C3 A9 becomes E9, while C5 93 is U+0153, which Latin-1 has no byte for, so
// row 1 is left out and named.
INSTANTIATE_TEST_SUITE_P(
    Cases, Save,
    testing::Values(
        SaveCase{"UntouchedAsRead", "c:\\\x80\x81.jpg\r\n\r\nx\r\n", "c:\\\x80\x81.jpg\r\n\r\nx\r\n", {}},
        SaveCase{"EndsRepaired", "a\nb\rc", "a\r\nb\r\nc\r\n", {}},
        SaveCase{"NulKeptAsRead", std::string("a\0b\n", 4), std::string("a\0b\r\n", 5), {}},
        SaveCase{"Utf8ToAnsi",
                 "\xEF\xBB\xBF"
                 "c:\\\xC3\xA9.jpg\r\n",
                 "c:\\\xE9.jpg\r\n",
                 {}},
        SaveCase{"Utf16BeToAnsi", std::string("\xFE\xFF\0a\0\r\0\n", 8), "a\r\n", {}},
        SaveCase{"UnwritableLeftOutAndNamed",
                 "\xEF\xBB\xBF"
                 "a\r\n\xC5\x93\r\nb\r\n",
                 "a\r\nb\r\n",
                 {1}}),
    [](const testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

using test::TextCase;
using test::TextCaseName;

class Key : public testing::TestWithParam<TextCase> {};

TEST_P(Key, AsWindowsComparesPaths) {
    // The key is for comparing two paths, not for showing: it is upper case with its dots
    // resolved, while a row keeps the spelling it was read with.
    EXPECT_EQ(PathKey(GetParam().given), GetParam().expected);
}

// A double dot removes the folder before it but never the root: c:\..\..\b.jpg stays on C:\, and
// for \\srv\part\..\b.jpg the root is server and share together, so PART remains. Slashes count as
// separators, runs of them as one, and a last one is dropped. Folding goes beyond ASCII, and
// beyond Latin-1 as well: the capital of U+00FF is U+0178.
INSTANTIATE_TEST_SUITE_P(
    Cases, Key,
    testing::Values(TextCase{"CaseFolded", L"c:\\Images\\a.JPG", L"C:\\IMAGES\\A.JPG"},
                    TextCase{"AccentsFolded", L"c:\\été\\œuvre\\ÿ.jpg", L"C:\\ÉTÉ\\ŒUVRE\\Ÿ.JPG"},
                    TextCase{"DotDropped", L"c:\\.\\a\\.\\b.jpg", L"C:\\A\\B.JPG"},
                    TextCase{"DotDotResolved", L"c:\\a\\x\\..\\b.jpg", L"C:\\A\\B.JPG"},
                    TextCase{"DotDotStopsAtRoot", L"c:\\..\\..\\b.jpg", L"C:\\B.JPG"},
                    TextCase{"RepeatedSeparators", L"c:\\a\\\\b.jpg\\", L"C:\\A\\B.JPG"},
                    TextCase{"SlashesRead", L"c:/a/b.jpg", L"C:\\A\\B.JPG"},
                    TextCase{"ServerShareIsRoot", L"\\\\srv\\part\\..\\b.jpg", L"\\\\SRV\\PART\\B.JPG"},
                    TextCase{"LatinExtendedPairs", L"c:\\ĺľžŀ", L"C:\\ĹĽŽĿ"}),
    TextCaseName);

// The file name and folder, as the window's columns show them.
TEST(Columns, NameAndFolder) {
    EXPECT_EQ(FileNameOf(L"c:\\a\\b.jpg"), L"b.jpg");
    EXPECT_EQ(FolderOf(L"c:\\a\\b.jpg"), L"c:\\a");
    // At a root the folder keeps its last backslash, unlike c:\a above, because c: alone means the
    // current folder of that drive on Windows. The share root two lines below follows the same
    // rule.
    EXPECT_EQ(FolderOf(L"c:\\b.jpg"), L"c:\\");
    EXPECT_EQ(FolderOf(L"\\\\srv\\part\\b.jpg"), L"\\\\srv\\part\\");
    EXPECT_EQ(FileNameOf(L"b.jpg"), L"b.jpg");
    // Without a separator the whole text is the name and the folder is empty, so a bare name still
    // fills one column.
    EXPECT_EQ(FolderOf(L"b.jpg"), L"");
}

// The line is given without its end, which the test adds itself; that way the empty line is one
// row to judge and not a file without rows.
struct StateCase {
    const char* name;
    std::string line;
    LineState state;
};

class PureState : public testing::TestWithParam<StateCase> {};

TEST_P(PureState, OfOneLine) {
    SlideshowList list = Ansi(GetParam().line + "\r\n");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.StateOf(0).state, GetParam().state);
    // The state so far comes from the text alone. The flag turns true only once an oracle's answer
    // has been taken in for the row, so a fine path here says nothing about the file being there.
    EXPECT_FALSE(list.StateOf(0).file_checked);
}

// Length counts the whole path: 3 + 252 + 4 is 259 characters and passes, one more makes 260 and
// is too long, as MAX_PATH leaves room for the closing NUL. A device name is bad even with an
// extension, and so is a folder that ends in a dot. Forward slashes are a bad name here although
// PathKey reads them as separators, so two such lines can still be copies of each other. The NUL
// case passes its length, 9, to keep what follows the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, PureState,
    testing::Values(StateCase{"Fine", "c:\\a\\b.jpg", LineState::kOk},
                    StateCase{"EveryTypeCase", "C:\\A\\B.JIF", LineState::kOk},
                    StateCase{"ServerShare", "\\\\srv\\part\\b.hrz", LineState::kOk},
                    StateCase{"Empty", "", LineState::kEmpty}, StateCase{"Blanks", " \t ", LineState::kEmpty},
                    StateCase{"Relative", "images\\b.jpg", LineState::kNotFullPath},
                    StateCase{"DriveRelative", "c:b.jpg", LineState::kNotFullPath},
                    StateCase{"RootedWithoutDrive", "\\images\\b.jpg", LineState::kNotFullPath},
                    StateCase{"ServerWithoutShare", "\\\\srv\\", LineState::kNotFullPath},
                    StateCase{"Nul", std::string("c:\\a\0.jpg", 9), LineState::kBadName},
                    StateCase{"Device", "c:\\a\\con.jpg", LineState::kBadName},
                    StateCase{"TrailingDot", "c:\\a.\\b.jpg", LineState::kBadName},
                    StateCase{"Slash", "c:/a/b.jpg", LineState::kBadName},
                    StateCase{"NotAType", "c:\\a\\b.png", LineState::kNotSlideshowType},
                    StateCase{"Folder", "c:\\a\\", LineState::kNotSlideshowType},
                    StateCase{"LongestPath", "c:\\" + std::string(252, 'a') + ".jpg", LineState::kOk},
                    StateCase{"TooLong", "c:\\" + std::string(253, 'a') + ".jpg", LineState::kTooLong}),
    [](const testing::TestParamInfo<StateCase>& info) { return info.param.name; });

TEST(States, EachHasItsText) {
    // Zero means no text at all: a fine row shows nothing in its state column, so the caller has
    // to test for it before loading a string.
    EXPECT_EQ(LineStateTextId(LineState::kOk), 0u);
    const std::pair<LineState, unsigned> texts[] = {
        {LineState::kEmpty, IDS_STATE_EMPTY},
        {LineState::kTooLong, IDS_STATE_TOO_LONG},
        {LineState::kNotFullPath, IDS_STATE_NOT_FULL_PATH},
        {LineState::kBadName, IDS_STATE_BAD_NAME},
        {LineState::kNotSlideshowType, IDS_STATE_NOT_SLIDESHOW_TYPE},
        {LineState::kDuplicateOf, IDS_STATE_DUPLICATE_OF},
        {LineState::kMissing, IDS_STATE_MISSING},
    };
    for (const auto& [state, id] : texts) EXPECT_EQ(LineStateTextId(state), id);
}

// The file system as a table: a path present has an identity, any other is missing.
FileOracle Disk(std::map<std::wstring, FileIdentity> files, int* asked = nullptr) {
    // The table is moved into the closure, so each oracle owns its answers, while the counter is
    // only pointed at and has to outlive it. Lookup is by exact spelling, unlike the list's own
    // comparison: c:\gone.jpg and c:\GONE.jpg need an entry each to be both present.
    return [files = std::move(files), asked](const std::wstring& path) {
        if (asked) ++*asked;
        const auto found = files.find(path);
        // Facts built with no values mean that the file is not there; the tests below pass the
        // same empty value to Tell for a missing file.
        if (found == files.end()) return FileFacts{};
        return FileFacts{true, found->second};
    };
}

TEST(Duplicates, SamePathAsWindowsComparesThemTheFirstKept) {
    SlideshowList list = Ansi(
        "c:\\a\\b.jpg\r\nC:\\A\\X\\..\\B.JPG\r\nc:\\a\\c.jpg\r\nc:\\a\\.\\b.jpg\r\nc:\\A\\C.jpg\r\n"
        "c:\\a\\b.png\r\nc:\\a\\b.png\r\n");
    // The second field is the row of the first copy, counted from 0, and is 0 where the row is no
    // duplicate. Row 4 points at row 2, and row 3 points at row 0, not at row 1, which is a copy
    // itself. The last two rows are copies of each other, yet the wrong type is what they show.
    const std::vector<LineCheck> expected = {
        {LineState::kOk, 0, false},
        {LineState::kDuplicateOf, 0, false},
        {LineState::kOk, 0, false},
        {LineState::kDuplicateOf, 0, false},
        {LineState::kDuplicateOf, 2, false},
        {LineState::kNotSlideshowType, 0, false},
        {LineState::kNotSlideshowType, 0, false},
    };
    // Asked from the last row first, as a view scrolled to the end asks.
    for (std::size_t i = list.size(); i-- > 0;) EXPECT_EQ(list.StateOf(i), expected[i]) << i;
    // The second b.png is a copy too, though its state shown is the type's.
    EXPECT_EQ(list.RemoveDuplicates(), 4u);
    // Rows 1, 3, 4 and 6 went, leaving three of seven. What stays is the first row of each group
    // in its own spelling, not its key.
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"c:\\a\\b.jpg", L"c:\\a\\c.jpg", L"c:\\a\\b.png"}));
}

TEST(Duplicates, EveryLineIsLookedAtWhateverItsState) {
    std::string file;
    for (int i = 0; i < 45; ++i) file += "vacances\\photo.jpg\r\n";
    // The file now has 46 spellings of one relative path, three blank lines, two of the notes and
    // one image, 52 rows in all. The last spelling differs in case and in its slash, which the key
    // evens out.
    file += "Vacances/Photo.JPG\r\n\r\n\r\n  \r\nc:\\notes.txt\r\nc:\\NOTES.TXT\r\nc:\\a.jpg\r\n";
    SlideshowList list = Ansi(file);
    // Row 1 is a copy of row 0 but shows the fault of its own text, which goes before being a
    // duplicate. Removal therefore cannot go by the state shown; it has to compare the keys.
    EXPECT_EQ(list.StateOf(1).state, LineState::kNotFullPath);
    // 44 + 1 copies of the relative path, the second notes; blank lines are no copies of each other.
    EXPECT_EQ(list.RemoveDuplicates(), 46u);
    // Of the 52 rows 46 go and 6 stay. The three blank ones are all among them, each with its own
    // text, two empty and one of two spaces.
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"vacances\\photo.jpg", L"", L"", L"  ",
                                                      L"c:\\notes.txt", L"c:\\a.jpg"}));
    // One undo brings every one back.
    list.Undo();
    EXPECT_EQ(list.size(), 52u);
}

TEST(NotShown, EmptyNotFullPathAndOtherTypesGoInOneUndo) {
    SlideshowList list = Ansi(
        "c:\\a.jpg\r\n\r\n \t\r\nphotos\\b.jpg\r\nc:\\notes.txt\r\n\\\\srv\\share\\c.gif\r\nc:\\a.jpg\r\n"
        "c:\\gone.jpg\r\nc:\\d.TIF\r\n");
    // The four are the empty line, the one of blanks, the relative path and the text file. Type is
    // judged without regard to case, so d.TIF stays, and a share path counts as a full path.
    EXPECT_EQ(list.RemoveNotShown(), 4u);
    // Duplicates and missing files are the other commands'.
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"c:\\a.jpg", L"\\\\srv\\share\\c.gif", L"c:\\a.jpg",
                                                      L"c:\\gone.jpg", L"c:\\d.TIF"}));
    EXPECT_TRUE(list.CanUndo());
    list.Undo();
    EXPECT_EQ(list.size(), 9u);
    // One undo brought back all four rows and left nothing more to take back, so the removal was a
    // single step and not one for each row.
    EXPECT_FALSE(list.CanUndo());
    SlideshowList clean = Ansi("c:\\a.jpg\r\n");
    // Nothing to remove means no step is recorded; otherwise the user would have an undo that
    // visibly does nothing.
    EXPECT_EQ(clean.RemoveNotShown(), 0u);
    EXPECT_FALSE(clean.CanUndo());
}

TEST(Counted, FollowEachChange) {
    SlideshowList list = Ansi("c:\\a.jpg\r\n\r\nphotos\\b.jpg\r\nc:\\b.gif\r\n");
    // The first figure counts the images the slideshow can show, the second all other rows: a.jpg
    // and b.gif against the empty line and the relative path.
    EXPECT_EQ(list.Counts(), (LineCounts{2, 2}));
    list.Remove({0, 1});
    EXPECT_EQ(list.Counts(), (LineCounts{1, 1}));
    const std::wstring texts[] = {L"c:\\new.tif", L"notes.txt", L"c:\\x.bmp"};
    list.Insert(1, texts);
    // Two of the three new rows are images, tif and bmp, and notes.txt is not, so 1 and 1 become 3
    // and 2. A move afterwards may not alter either figure.
    EXPECT_EQ(list.Counts(), (LineCounts{3, 2}));
    list.MoveDown({0, 2});
    EXPECT_EQ(list.Counts(), (LineCounts{3, 2}));
    list.RemoveNotShown();
    EXPECT_EQ(list.Counts(), (LineCounts{3, 0}));
    // The three undos take back the removal, the move and the insertion in turn, which leads to
    // the figures from before the insertion; the fourth undo takes back the first removal.
    list.Undo();
    list.Undo();
    list.Undo();
    EXPECT_EQ(list.Counts(), (LineCounts{1, 1}));
    list.Undo();
    EXPECT_EQ(list.Counts(), (LineCounts{2, 2}));
    // The bytes as read already end in CR LF, so the CR LF put in front here is an empty line of
    // its own. The growth adds one image and one other row, giving 3 and 3.
    const std::string grown = list.file_bytes() + "\r\nc:\\c.jpg\r\n";
    list.KeepAppended(grown, "\r\nc:\\c.jpg\r\n");
    EXPECT_EQ(list.Counts(), (LineCounts{3, 3}));
    const std::wstring handed[] = {L"c:\\d.jpg"};
    list.AddHandedOver(handed);
    EXPECT_EQ(list.Counts(), (LineCounts{4, 3}));
    // This encoder just narrows each character, which is enough because the texts here are plain
    // ASCII. With none left out as unwritable, the figures after the save have to match the ones
    // before it.
    list.Saved(Serialize(list, [](std::wstring_view text) {
        return std::optional<std::string>(std::string(text.begin(), text.end()));
    }));
    EXPECT_EQ(list.Counts(), (LineCounts{4, 3}));
    // What was saved is the list as read: nothing to undo behind it.
    EXPECT_FALSE(list.modified());
    EXPECT_FALSE(list.CanUndo());
}

// The counts are the images first and then all other rows, so for each case the two add up to the
// number of lines in its file.
struct CountCase {
    const char* name;
    std::string file;
    LineCounts counts;
};

class Counted : public testing::TestWithParam<CountCase> {};

// Enough lines for the first count to be shared out in parts, whose ends fall amid each kind of line: two in
// five images (one of them a Latin-1 name), the rest no full path, not of the types, or a name with a '|'.
std::string ManyKindsOfLines(int count) {
    std::string file;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // The number in each name keeps the paths apart, so no row is a copy of another. The cycle
        // has five kinds, of which the first and the third are images.
        const std::string lines[] = {"c:\\d\\\xE9t\xE9 " + n + ".jpg", "notes " + n + ".txt",
                                     "c:\\d\\" + n + ".gif", "c:\\d\\" + n + ".txt",
                                     "c:\\d\\a|" + n + ".jpg"};
        file += lines[i % 5] + "\r\n";
    }
    return file;
}

TEST_P(Counted, ImagesAndOtherLines) {
    SlideshowList list = Ansi(GetParam().file);
    // Asked on a list whose states have not been asked for yet, so the count has to judge the
    // lines itself. The second count comes after each state was worked out, and must not drift
    // from the first.
    EXPECT_EQ(list.Counts(), GetParam().counts);
    // The same once the states were worked out.
    for (std::size_t i = 0; i < list.size(); ++i) list.StateOf(i);
    EXPECT_EQ(list.Counts(), GetParam().counts);
}

// Being a duplicate or having no file does not turn an image into another line, as no oracle has
// been asked. The large case has 70001 lines: 14000 full rounds of five give 28000 images, and the
// line left over, number 70000, is the first kind, an image, so 28001 and 42000.
INSTANTIATE_TEST_SUITE_P(
    Lines, Counted,
    testing::Values(CountCase{"None", "", {0, 0}},
                    // A duplicate, a missing file, a line handed over are shown all the same.
                    CountCase{"DuplicatesAreImages", "c:\\a.jpg\r\nc:\\A.JPG\r\nc:\\gone.bmp\r\n", {3, 0}},
                    CountCase{"EveryOtherState",
                              "c:\\a.jpg\r\n\r\nphotos\\b.jpg\r\nc:\\notes.txt\r\nc:\\con.jpg\r\nc:\\" +
                                  std::string(300, 'x') + ".jpg\r\n",
                              {1, 5}},
                    CountCase{"OneOther", "\r\n", {0, 1}},
                    CountCase{"ManyCountedInParts", ManyKindsOfLines(70001), {28001, 42000}}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(FileStates, MissingAndSameFileAsTheOracleSaysOfTheLinesAsked) {
    // c:\long.jpg and c:\LONG~1.JPG are one file by its index; c:\gone.jpg is not there.
    SlideshowList list =
        Ansi("c:\\long.jpg\r\nc:\\gone.jpg\r\nc:\\LONG~1.JPG\r\nc:\\gone.jpg\r\nrel.jpg\r\n");
    int asked = 0;
    // Both spellings carry the same identity, which is the only way to tell that they are one
    // file, since their path keys differ.
    const FileOracle disk = Disk({{L"c:\\long.jpg", {7, 100}}, {L"c:\\LONG~1.JPG", {7, 100}}}, &asked);
    // Before any check a path whose file is gone is still fine: being missing is only known from
    // an oracle's answer.
    EXPECT_EQ(list.StateOf(1).state, LineState::kOk);
    // The range leaves out its end, so 2 to 3 is row 2 alone and one question to the disk.
    list.CheckFiles(2, 3, disk);
    EXPECT_EQ(asked, 1);
    // The earlier line not asked yet: nothing known to be its twin.
    EXPECT_EQ(list.StateOf(2), (LineCheck{LineState::kOk, 0, true}));
    list.CheckFiles(0, 5, disk);
    EXPECT_EQ(asked, 5);  // line 2 again, and never a line that is no full path
    EXPECT_EQ(list.StateOf(0), (LineCheck{LineState::kOk, 0, true}));
    EXPECT_EQ(list.StateOf(1), (LineCheck{LineState::kMissing, 0, true}));
    EXPECT_EQ(list.StateOf(2), (LineCheck{LineState::kDuplicateOf, 0, true}));
    // Row 3 is missing as well, but it is told as a copy of row 1: being a duplicate goes before
    // being missing. Its path is the same, so this needs no identity, which a missing file does
    // not have.
    EXPECT_EQ(list.StateOf(3), (LineCheck{LineState::kDuplicateOf, 1, true}));
    EXPECT_EQ(list.StateOf(4).state, LineState::kNotFullPath);
}

// What the file system says now replaces what it said: a file made since is found, one deleted since is
// missing, a file replaced by another is no longer the twin of the line it was the twin of.
struct RetoldCase {
    // The answers are given in two rounds, before and after, and the states are those expected
    // once the second round is in. An empty table means that none of the three files is there.
    const char* name;
    std::map<std::wstring, FileIdentity> before;
    std::map<std::wstring, FileIdentity> after;
    std::vector<LineState> states;  // of c:\a.jpg, c:\b.jpg, c:\B~1.JPG after
};

class Retold : public testing::TestWithParam<RetoldCase> {};

TEST_P(Retold, CheckFilesAsksAgainAndTellKeepsTheNewAnswer) {
    const RetoldCase& c = GetParam();
    const std::string file = "c:\\a.jpg\r\nc:\\b.jpg\r\nc:\\B~1.JPG\r\n";
    {
        SlideshowList list = Ansi(file);
        list.CheckFiles(0, 3, Disk(c.before));
        // The states are read between the two rounds so that whatever the list remembers of them
        // is filled from the first answers. The second round then has to displace it, which a test
        // that read the states only at the end would not show.
        for (std::size_t i = 0; i < 3; ++i) list.StateOf(i);
        list.CheckFiles(0, 3, Disk(c.after));
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(list.StateOf(i).state, c.states[i]) << "CheckFiles " << i;
    }
    {
        SlideshowList list = Ansi(file);
        const FileOracle before = Disk(c.before);
        const FileOracle after = Disk(c.after);
        // A first answer is news for each row, even when it says the file is missing, because the
        // row goes from unchecked to checked; hence true in the case that starts with no files at
        // all.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(list.Tell(i, before(list.Text(i))));
        for (std::size_t i = 0; i < 3; ++i) list.StateOf(i);
        for (std::size_t i = 0; i < 3; ++i) {
            // Taken right before this row is told and after the earlier rows got their new
            // answers, which may already have altered it. In FirstTwinGone row 2 becomes fine as
            // soon as row 1 is told missing, although its own answer stays the same.
            const LineCheck was = list.StateOf(i);
            const bool changed = list.Tell(i, after(list.Text(i)));
            // True is for an answer that differs from the one held, not for a state that differs.
            // In TwinNoMore only the third file has a new identity, so only row 2 gives true.
            EXPECT_EQ(changed, before(list.Text(i)) != after(list.Text(i))) << i;
            EXPECT_FALSE(list.Tell(i, after(list.Text(i)))) << "the same answer again " << i;
            if (!changed) {
                EXPECT_EQ(list.StateOf(i), was) << i;
            }
        }
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(list.StateOf(i).state, c.states[i]) << "Tell " << i;
    }
    {
        // As scrolling down asks them: each row's state drawn before the next row is told, the earlier rows
        // told the first answer, then each told the second as it comes back into view.
        SlideshowList list = Ansi(file);
        const FileOracle before = Disk(c.before);
        const FileOracle after = Disk(c.after);
        for (std::size_t i = 0; i < 3; ++i) {
            list.Tell(i, before(list.Text(i)));
            list.StateOf(i);
        }
        // Each row is checked while the rows below it still hold the first answers. That works
        // because a row is only ever a copy of an earlier one, so later rows have no say in its
        // state.
        for (std::size_t i = 0; i < 3; ++i) {
            list.Tell(i, after(list.Text(i)));
            EXPECT_EQ(list.StateOf(i).state, c.states[i]) << "scrolled to " << i;
        }
    }
}

// Two rows are twins when their identities match, so {1, 2} against {1, 3} parts them and {1, 1}
// ties the third row to the first. In FirstTwinGone both short and long name were one file; once
// b.jpg is missing, the short name has no earlier twin and becomes the one kept, so it is fine.
INSTANTIATE_TEST_SUITE_P(
    Cases, Retold,
    testing::Values(RetoldCase{"Made",
                               {},
                               {{L"c:\\a.jpg", {1, 1}}},
                               {LineState::kOk, LineState::kMissing, LineState::kMissing}},
                    RetoldCase{"Deleted",
                               {{L"c:\\a.jpg", {1, 1}}, {L"c:\\b.jpg", {1, 2}}, {L"c:\\B~1.JPG", {1, 2}}},
                               {{L"c:\\b.jpg", {1, 2}}, {L"c:\\B~1.JPG", {1, 2}}},
                               {LineState::kMissing, LineState::kOk, LineState::kDuplicateOf}},
                    RetoldCase{"TwinNoMore",
                               {{L"c:\\a.jpg", {1, 1}}, {L"c:\\b.jpg", {1, 2}}, {L"c:\\B~1.JPG", {1, 2}}},
                               {{L"c:\\a.jpg", {1, 1}}, {L"c:\\b.jpg", {1, 2}}, {L"c:\\B~1.JPG", {1, 3}}},
                               {LineState::kOk, LineState::kOk, LineState::kOk}},
                    RetoldCase{"TwinOfAnother",
                               {{L"c:\\a.jpg", {1, 1}}, {L"c:\\b.jpg", {1, 2}}, {L"c:\\B~1.JPG", {1, 3}}},
                               {{L"c:\\a.jpg", {1, 1}}, {L"c:\\b.jpg", {1, 2}}, {L"c:\\B~1.JPG", {1, 1}}},
                               {LineState::kOk, LineState::kOk, LineState::kDuplicateOf}},
                    // The twin of an earlier row, told after that row was drawn, and again the same.
                    RetoldCase{"TwinOfARowToldBefore",
                               {{L"c:\\a.jpg", {1, 1}}, {L"c:\\b.jpg", {1, 2}}, {L"c:\\B~1.JPG", {1, 2}}},
                               {{L"c:\\a.jpg", {1, 1}}, {L"c:\\b.jpg", {1, 2}}, {L"c:\\B~1.JPG", {1, 2}}},
                               {LineState::kOk, LineState::kOk, LineState::kDuplicateOf}},
                    RetoldCase{"FirstTwinGone",
                               {{L"c:\\b.jpg", {1, 2}}, {L"c:\\B~1.JPG", {1, 2}}},
                               {{L"c:\\B~1.JPG", {1, 2}}},
                               {LineState::kMissing, LineState::kMissing, LineState::kOk}}),
    [](const testing::TestParamInfo<RetoldCase>& info) { return info.param.name; });

// A relative path, a wrong type and a blank line have no file worth asking for. Were a missing
// answer taken in for them, the row would lose the fault that explains why it is not shown.
TEST(FileStates, TellIgnoresLinesThatNameNoFile) {
    SlideshowList list = Ansi("rel.jpg\r\nc:\\a.txt\r\n\r\n");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const LineCheck was = list.StateOf(i);
        EXPECT_FALSE(list.Tell(i, FileFacts{}));
        EXPECT_EQ(list.StateOf(i), was);
    }
    // An index equal to the size names no row; it is answered with false and nothing is read or
    // changed.
    EXPECT_FALSE(list.Tell(list.size(), FileFacts{}));
}

TEST(FileStates, CheckAllStopsWhenAsked) {
    std::string file;
    // A thousand different paths, so no row is a copy of another and each costs one question to
    // the oracle.
    for (int i = 0; i < 1000; ++i) file += "c:\\" + std::to_string(i) + ".jpg\r\n";
    SlideshowList list = Ansi(file);
    int asked = 0;
    const FileOracle disk = Disk({}, &asked);
    // The callback gets the rows done so far and stops the check by returning false, which makes
    // the whole call return false too. It need not be called for each row, so the number asked is
    // only bounded: at least 200, and fewer than all 1000.
    EXPECT_FALSE(list.CheckAllFiles(disk, [](std::size_t done, std::size_t) { return done < 200; }));
    EXPECT_GE(asked, 200);
    EXPECT_LT(asked, 1000);
    // The counter runs on over both checks, so the questions of the second are the difference from
    // this value.
    const int before = asked;
    std::size_t last_done = 0;
    // The last call has to report all 1000 rows as done, or a progress display fed by it would
    // stop short of its end.
    EXPECT_TRUE(list.CheckAllFiles(disk, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 1000u);
        last_done = done;
        return true;
    }));
    EXPECT_EQ(last_done, 1000u);
    // Every line afresh, those of the check stopped too.
    EXPECT_EQ(asked - before, 1000);
    EXPECT_EQ(list.StateOf(999).state, LineState::kMissing);
}

TEST(FileStates, RemovalAsksTheDiskAgainForEveryLine) {
    // Rows drawn while c:\made.jpg was missing and c:\gone.jpg there; then the disk changed.
    const std::string file = "c:\\made.jpg\r\nc:\\gone.jpg\r\nc:\\kept.jpg\r\nc:\\GONE.jpg\r\n";
    // Both spellings of the gone file have an entry with one identity, so in the first round rows
    // 1 and 3 are present and row 3 is a copy. In the second table neither is there, while
    // made.jpg is.
    const FileOracle then =
        Disk({{L"c:\\gone.jpg", {1, 1}}, {L"c:\\GONE.jpg", {1, 1}}, {L"c:\\kept.jpg", {1, 2}}});
    const FileOracle now = Disk({{L"c:\\made.jpg", {1, 3}}, {L"c:\\kept.jpg", {1, 2}}});
    // Both removals are run on the same list and must give the same rows. They hold the new table
    // by reference and the list already holds answers from the old one, so a removal that trusted
    // those would drop made.jpg and keep gone.jpg.
    const std::function<std::size_t(SlideshowList&)> removals[] = {
        [&](SlideshowList& list) { return list.RemoveMissing(now); },
        [&](SlideshowList& list) { return list.RemoveDuplicatesAndMissing(now); },
    };
    for (const auto& remove : removals) {
        SlideshowList list = Ansi(file);
        list.CheckFiles(0, list.size(), then);
        EXPECT_EQ(list.StateOf(0).state, LineState::kMissing);
        // Rows 1 and 3 go. Row 3 is a copy as well as missing, and RemoveMissing has to take it
        // all the same, whichever of the two its state shows.
        EXPECT_EQ(remove(list), 2u);
        EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"c:\\made.jpg", L"c:\\kept.jpg"}));
    }
}

TEST(FileStates, CheckAllAsksAgainEveryLine) {
    SlideshowList list = Ansi("c:\\a.jpg\r\nc:\\b.jpg\r\n");
    list.CheckFiles(0, 2, Disk({{L"c:\\a.jpg", {1, 1}}}));
    int asked = 0;
    // With no callback the check runs through to the end and gives true. The table is the reverse
    // of the one before: a.jpg was there and is gone, b.jpg was missing and is found, so both old
    // answers are proved wrong.
    EXPECT_TRUE(list.CheckAllFiles(Disk({{L"c:\\b.jpg", {1, 2}}}, &asked), nullptr));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(list.StateOf(0).state, LineState::kMissing);
    EXPECT_EQ(list.StateOf(1).state, LineState::kOk);
}

TEST(FileStates, RemoveMissingDuplicatesOrBothInOneUndo) {
    const std::string file = "c:\\a.jpg\r\nc:\\gone.jpg\r\nc:\\a.jpg\r\nc:\\b.jpg\r\nc:\\GONE.jpg\r\n";
    const FileOracle disk = Disk({{L"c:\\a.jpg", {1, 1}}, {L"c:\\b.jpg", {1, 2}}});
    {
        SlideshowList list = Ansi(file);
        // The missing line's duplicate is missing too.
        EXPECT_EQ(list.RemoveMissing(disk), 2u);
        // Both a.jpg rows stay, since this command leaves copies alone. No check came before it:
        // the removal asks the oracle on its own.
        EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"c:\\a.jpg", L"c:\\a.jpg", L"c:\\b.jpg"}));
    }
    {
        SlideshowList list = Ansi(file);
        // Row 1 is missing, row 2 is a copy and row 4 is both but counted once, which makes three.
        // The first a.jpg and b.jpg remain.
        EXPECT_EQ(list.RemoveDuplicatesAndMissing(disk), 3u);
        EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"c:\\a.jpg", L"c:\\b.jpg"}));
        EXPECT_TRUE(list.modified());
        list.Undo();
        EXPECT_EQ(Texts(list), Texts(Ansi(file)));
        EXPECT_FALSE(list.modified());
        EXPECT_FALSE(list.CanUndo());
    }
}

// The change returns the rows to select afterwards, by their new indexes, and that is what the
// selection is compared with.
struct ChangeCase {
    const char* name;
    std::function<Selection(SlideshowList&)> change;
    std::wstring order;  // the lines after it, one letter each
    Selection selection;
};

class Change : public testing::TestWithParam<ChangeCase> {};

TEST_P(Change, DoneThenUndone) {
    const ChangeCase& c = GetParam();
    const std::string file = "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n";
    SlideshowList list = Ansi(file);
    EXPECT_EQ(c.change(list), c.selection);
    std::wstring order;
    for (const std::wstring& text : Texts(list)) order += text;
    EXPECT_EQ(order, c.order);
    // Whether something changed is read off the expected order. A call that leaves the rows where
    // they were must not mark the list as modified or record a step, even if it was given rows to
    // move.
    const bool changed = order != L"abcdef";
    EXPECT_EQ(list.modified(), changed);
    EXPECT_EQ(list.CanUndo(), changed);
    // Called also when nothing was recorded; the undo then has to leave the rows alone, as the
    // comparison after it shows.
    list.Undo();
    EXPECT_EQ(Texts(list), Texts(Ansi(file)));
    EXPECT_FALSE(list.modified());
    // Lines undone are untouched again: written back with their own bytes.
    EXPECT_EQ(Serialize(list, Latin1).bytes, file);
}

// Each case starts from the rows a to f with indexes 0 to 5. UpOne shows the pattern: row 2, c,
// passes b, the order is acbdef and the selection follows the row to index 1. DragToEnd passes 6,
// one past the last row, as the place after f.
INSTANTIATE_TEST_SUITE_P(
    Cases, Change,
    testing::Values(
        ChangeCase{"UpOne", [](SlideshowList& l) { return l.MoveUp({2}); }, L"acbdef", {1}},
        ChangeCase{"UpSeveral",
                   [](SlideshowList& l) {
                       // Rows that touch move as a block: b passes a, then d and e both pass c,
                       // and the selection 1, 3, 4 becomes 0, 2, 3.
                       return l.MoveUp({1, 3, 4});
                   },
                   L"badecf",
                   {0, 2, 3}},
        ChangeCase{"UpBlockAtTopStays",
                   [](SlideshowList& l) {
                       // Rows 0 and 1 are already at the top and keep their order; without that
                       // rule b would pass a although neither has room. Only e moves, past d.
                       return l.MoveUp({0, 1, 4});
                   },
                   L"abcedf",
                   {0, 1, 3}},
        ChangeCase{"UpAtTopNothing", [](SlideshowList& l) { return l.MoveUp({0}); }, L"abcdef", {0}},
        ChangeCase{"DownSeveral",
                   [](SlideshowList& l) {
                       return l.MoveDown({0, 2});
                   },
                   L"badcef",
                   {1, 3}},
        ChangeCase{"DownBlockAtEndStays",
                   [](SlideshowList& l) {
                       // The same rule at the other end: e and f have nowhere to go and stay, and
                       // b alone passes c.
                       return l.MoveDown({1, 4, 5});
                   },
                   L"acbdef",
                   {2, 4, 5}},
        ChangeCase{"SelectionCleaned",
                   [](SlideshowList& l) {
                       // A row named twice moves once and an index beyond the end is dropped, so d
                       // goes one place down, not two, and the returned selection holds just that
                       // row.
                       return l.MoveDown({3, 3, 99});
                   },
                   L"abcedf",
                   {4}},
        // The row after the last removed one.
        ChangeCase{"Remove",
                   [](SlideshowList& l) {
                       // The row after the last removed one is e, old index 4. Two rows above it
                       // are gone, so it is now at 2. In the next case f goes from 5 to 3 in the
                       // same way.
                       return l.Remove({1, 3});
                   },
                   L"acef",
                   {2}},
        ChangeCase{"RemoveScattered",
                   [](SlideshowList& l) {
                       return l.Remove({1, 4});
                   },
                   L"acdf",
                   {3}},
        ChangeCase{"RemoveOne", [](SlideshowList& l) { return l.Remove({2}); }, L"abdef", {2}},
        ChangeCase{"RemoveLast",
                   [](SlideshowList& l) {
                       // No row follows the last removed one, so the selection falls on the new
                       // last row, d at 3. With all rows removed, as in the next case, it is
                       // empty.
                       return l.Remove({4, 5});
                   },
                   L"abcd",
                   {3}},
        ChangeCase{"RemoveAll",
                   [](SlideshowList& l) {
                       return l.Remove({0, 1, 2, 3, 4, 5});
                   },
                   L"",
                   {}},
        ChangeCase{"DragDown",
                   [](SlideshowList& l) {
                       // The target is a gap counted in the old order, here the one before f. Two
                       // of the rows above it are the moved ones, so they land at 5 - 2 = 3 and 4,
                       // with their own order kept.
                       return l.MoveTo({0, 2}, 5);
                   },
                   L"bdeacf",
                   {3, 4}},
        ChangeCase{"DragUp",
                   [](SlideshowList& l) {
                       return l.MoveTo({3, 5}, 1);
                   },
                   L"adfbce",
                   {1, 2}},
        ChangeCase{"DragToEnd", [](SlideshowList& l) { return l.MoveTo({1}, 6); }, L"acdefb", {5}},
        ChangeCase{"DragOntoItself",
                   [](SlideshowList& l) {
                       // The gap lies inside the dragged block, between c and d. Taking the block
                       // out and putting it back gives the same order, so no step is recorded.
                       return l.MoveTo({2, 3}, 3);
                   },
                   L"abcdef",
                   {2, 3}},
        ChangeCase{"ReorderAll",
                   [](SlideshowList& l) {
                       // Each entry names the old row that goes to the place at that position: 5
                       // first puts f on top, then 0 puts a under it, and so on to faebdc.
                       const std::size_t order[] = {5, 0, 4, 1, 3, 2};
                       return l.Reorder({0, 1, 2, 3, 4, 5}, order);
                   },
                   L"faebdc",
                   {0, 1, 2, 3, 4, 5}},
        ChangeCase{"ReorderAmongPlaces",
                   [](SlideshowList& l) {
                       // Only the places 0, 1 and 4 are dealt out again: they get the old rows 4,
                       // 1 and 0, so e and a change ends while c and d do not move.
                       const std::size_t order[] = {4, 1, 0};
                       return l.Reorder({0, 1, 4}, order);
                   },
                   L"ebcdaf",
                   {0, 1, 4}},
        ChangeCase{"ReorderAsTheyAre",
                   [](SlideshowList& l) {
                       const std::size_t order[] = {1, 3};
                       return l.Reorder({1, 3}, order);
                   },
                   L"abcdef",
                   {1, 3}},
        // Anything but a permutation of the places would lose a line or copy one: nothing is done.
        ChangeCase{"ReorderNotAPermutation",
                   [](SlideshowList& l) {
                       // Row 1 is named twice and row 2 not at all, so b would be doubled and c
                       // lost.
                       const std::size_t order[] = {1, 1, 3};
                       return l.Reorder({1, 2, 3}, order);
                   },
                   L"abcdef",
                   {1, 2, 3}},
        ChangeCase{"ReorderOutsideThePlaces",
                   [](SlideshowList& l) {
                       // Row 5 is not among the places given, so f would be copied into the list
                       // and c would vanish. The selection comes back as it was passed.
                       const std::size_t order[] = {5, 1};
                       return l.Reorder({1, 2}, order);
                   },
                   L"abcdef",
                   {1, 2}},
        ChangeCase{"Insert",
                   [](SlideshowList& l) {
                       const std::wstring texts[] = {L"x", L"y"};
                       return l.Insert(2, texts);
                   },
                   L"abxycdef",
                   {2, 3}},
        ChangeCase{"InsertPastEnd",
                   [](SlideshowList& l) {
                       // An index past the end is brought back to the size, 6, so the text is
                       // appended rather than refused.
                       const std::wstring texts[] = {L"x"};
                       return l.Insert(60, texts);
                   },
                   L"abcdefx",
                   {6}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// A sort taken back selects the places it worked among, moved or not, so that the next sort works among
// them again: a whole list's undone sort leaves the whole list selected.
TEST(Undo, OfAReorderGivesBackEveryPlace) {
    SlideshowList list = Ansi("a\r\nb\r\nc\r\nd\r\n");
    // Only the first two rows change places, yet all four were given as places, and all four are
    // what the undo selects.
    const std::size_t swap_first[] = {1, 0, 2, 3};
    EXPECT_EQ(list.Reorder({0, 1, 2, 3}, swap_first), (Selection{0, 1, 2, 3}));
    EXPECT_EQ(list.Undo(), (Selection{0, 1, 2, 3}));
    // Row 2 is told to stay where it is while a and d swap, so the places sorted are three and the
    // rows moved are two. The undo below returns all three places.
    const std::size_t among[] = {3, 2, 0};
    EXPECT_EQ(list.Reorder({0, 2, 3}, among), (Selection{0, 2, 3}));
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"d", L"b", L"c", L"a"}));
    EXPECT_EQ(list.Undo(), (Selection{0, 2, 3}));
    EXPECT_FALSE(list.CanUndo());
}

TEST(Undo, StepsBackInOrderAndKnowsTheSavedState) {
    SlideshowList list = Ansi("a\r\nb\r\nc\r\n");
    EXPECT_EQ(list.MoveDown({0}), Selection{1});
    EXPECT_EQ(list.Remove({2}), Selection{1});
    const std::wstring texts[] = {L"z"};
    EXPECT_EQ(list.Insert(0, texts), Selection{0});
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"z", L"b", L"a"}));
    // Taking back an insertion removes its rows, so there is nothing to select. The next undo
    // brings c back and selects it at 2, and the last returns a to row 0.
    EXPECT_EQ(list.Undo(), Selection{});
    EXPECT_EQ(list.Undo(), Selection{2});
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"b", L"a", L"c"}));
    EXPECT_EQ(list.Undo(), Selection{0});
    EXPECT_FALSE(list.modified());
    // With no step left, an undo gives an empty selection and changes nothing.
    EXPECT_EQ(list.Undo(), Selection{});
    // A change after an undo below the saved state never brings "not modified" back by depth alone.
    list = Ansi("a\r\nb\r\n");
    list.MoveDown({0});
    list.Saved(Serialize(list, Latin1));
    EXPECT_FALSE(list.modified());
    EXPECT_FALSE(list.CanUndo());
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"b", L"a"}));
    // A save makes the moved row untouched again: its bytes now sit in the file just written, and
    // the next save can copy them from there.
    EXPECT_FALSE(list.Touched(0));
}

TEST(ReplaceAll, AnotherListInOneUndoWrittenAsTheSaveWritesIt) {
    SlideshowList list = Ansi("c:\\a.jpg\r\nc:\\b.jpg\r\n");
    // An earlier step is put under the replacement, so that the undos below can show that the
    // replacement is one step and that older steps survive it.
    list.MoveDown({0});
    const std::wstring other[] = {L"c:\\x.jpg", L"", L"c:\\\u00e9t\u00e9.jpg"};
    EXPECT_EQ(list.ReplaceAll(other), (Selection{0, 1, 2}));
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"c:\\x.jpg", L"", L"c:\\\u00e9t\u00e9.jpg"}));
    EXPECT_TRUE(list.modified());
    // The file as read stays the list's: a save still knows whether it changed on disk meanwhile.
    EXPECT_EQ(list.file_bytes(), "c:\\a.jpg\r\nc:\\b.jpg\r\n");
    // The new texts go through the encoder, as they have no bytes in the file read. An empty text
    // is still a line and comes out as a CR LF of its own.
    EXPECT_EQ(Serialize(list, Latin1).bytes, "c:\\x.jpg\r\n\r\nc:\\\xe9t\xe9.jpg\r\n");
    // One undo takes the whole list back to what it was before, the earlier move still there.
    list.Undo();
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"c:\\b.jpg", L"c:\\a.jpg"}));
    list.Undo();
    // The move was the only other step, so the list is back at what was read and no longer counts
    // as modified.
    EXPECT_FALSE(list.modified());
    // An empty list read in empties the rows, and is undone too.
    EXPECT_EQ(list.ReplaceAll({}), Selection{});
    EXPECT_EQ(list.size(), 0u);
    list.Undo();
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"c:\\a.jpg", L"c:\\b.jpg"}));
}

TEST(Undo, ADifferentChangeAtTheSavedDepthIsStillModified) {
    SlideshowList list = Ansi("a\r\nb\r\nc\r\n");
    // The rows are b, a, c when saved, and that order is the reference from here on, not the one
    // first read.
    list.MoveDown({0});
    list.Saved(Serialize(list, Latin1));
    list.MoveDown({0});
    list.Undo();
    EXPECT_FALSE(list.modified());
    // Moving and undoing once more returns to b, a, c. Removing b then leaves two rows that were
    // never saved, and leftovers of the steps undone before must not make the list look
    // unmodified.
    list.MoveDown({1});
    list.Undo();
    list.Remove({0});
    EXPECT_TRUE(list.modified());
}

// A list saved is the list its bytes read: placed without a new split, it must be the same to the byte.
struct SavedCase {
    const char* name;
    std::string file;
    std::function<void(SlideshowList&)> edit;
    std::string added_after;  // whole lines another writer put after the bytes written
};

class Saved : public testing::TestWithParam<SavedCase> {};

TEST_P(Saved, IsTheListItsBytesRead) {
    const SavedCase& c = GetParam();
    SlideshowList list = Ansi(c.file);
    c.edit(list);
    SerializedList written = Serialize(list, Latin1);
    // The bytes handed to Saved may be longer than what Serialize made. The lines after them have
    // to become rows too, exactly as a read would split them, bare ends and a last line without
    // one included.
    written.bytes += c.added_after;
    const std::string bytes = written.bytes;
    list.Saved(std::move(written));
    // The reference is a new list read from the same bytes. Everything a user or a later save
    // could notice is compared with it: texts, encoding, repair, touched rows and states.
    SlideshowList read = Ansi(bytes);
    EXPECT_EQ(list.file_bytes(), bytes);
    EXPECT_EQ(Texts(list), Texts(read));
    // The encoding can change with a save. Moving the line that begins with FF FE to the top makes
    // the file start with a UTF-16 mark, and the saved list must then read as UTF-16 too.
    EXPECT_EQ(list.encoding(), read.encoding());
    EXPECT_EQ(list.line_ends_repaired(), read.line_ends_repaired());
    EXPECT_FALSE(list.modified());
    EXPECT_FALSE(list.CanUndo());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list.Touched(i), read.Touched(i)) << i;
        EXPECT_EQ(list.StateOf(i), read.StateOf(i)) << i;
    }
    // Saving again from both lists shows that each row also points at the right bytes, which equal
    // texts alone would not prove.
    EXPECT_EQ(Serialize(list, Latin1).bytes, Serialize(read, Latin1).bytes);
}

// In UnicodeWithLinesLeftOut the two rows of U+0153 are not in the bytes written, so the saved
// list has to drop them and keep a and b. It is then an ANSI list, and its rows are untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, Saved,
    testing::Values(
        SavedCase{"Untouched", "c:\\a.jpg\r\nc:\\b.gif\r\n", [](SlideshowList&) {}, ""},
        SavedCase{"Empty", "", [](SlideshowList&) {}, ""},
        SavedCase{"Moved", "c:\\a.jpg\r\nc:\\b.gif\r\nc:\\a.jpg\r\n",
                  [](SlideshowList& l) { l.MoveDown({0}); }, ""},
        SavedCase{"EndsRepairedAndRemoved", "a\nb\rc\r\n\r\nd", [](SlideshowList& l) { l.Remove({1}); }, ""},
        SavedCase{"Inserted", "c:\\a.jpg\r\n",
                  [](SlideshowList& l) {
                      // The accented name and the empty line start as texts only; after the save
                      // they have bytes in the file, like any row that was read.
                      const std::wstring texts[] = {L"c:\\\u00e9t\u00e9.jpg", L""};
                      l.Insert(0, texts);
                  },
                  ""},
        SavedCase{"UnicodeWithLinesLeftOut",
                  "\xEF\xBB\xBF"
                  "a\r\n\xC5\x93\r\nb\r\n\xC5\x93",
                  [](SlideshowList&) {}, ""},
        SavedCase{"LinesAddedAfter", "a\r\nb\r\n", [](SlideshowList& l) { l.MoveDown({0}); }, "c\r\nd\ne"},
        SavedCase{"AFirstLineThatReadsAsAMark", "b\r\n\xFF\xFEx\r\n",
                  [](SlideshowList& l) { l.MoveDown({0}); }, ""}),
    [](const testing::TestParamInfo<SavedCase>& info) { return info.param.name; });

// An empty string means that the file is as it was, while no value means that it changed in some
// way other than growing by whole lines. The two must not be confused, as the second calls for
// another way of taking lines in.
struct GrewCase {
    const char* name;
    std::string read;
    std::string now;
    std::optional<std::string> appended;
};

class Grew : public testing::TestWithParam<GrewCase> {};

TEST_P(Grew, AppendedOrChanged) {
    const GrewCase& c = GetParam();
    const std::optional<std::string_view> appended = AppendedSince(c.read, c.now);
    // Whether there is a value is checked first and ends the test if it is wrong, so the text is
    // only compared when both sides have one.
    ASSERT_EQ(appended.has_value(), c.appended.has_value());
    if (appended) {
        EXPECT_EQ(std::string(*appended), *c.appended);
    }
}

// If the last line read had no end, the bytes that complete it are not part of the growth: a
// followed by CR LF b CR LF gives just b and its end, and after a lone CR the LF is left out in
// the same way. When a becomes ab the old line itself changed, so there is no value. Bytes added
// in another encoding are refused too, with a mark or with the zero bytes of UTF-16, as they could
// not be read as lines of this file.
INSTANTIATE_TEST_SUITE_P(
    Cases, Grew,
    testing::Values(GrewCase{"Same", "a\r\n", "a\r\n", ""}, GrewCase{"BothEmpty", "", "", ""},
                    GrewCase{"Grew", "a\r\n", "a\r\nb\r\nc\r\n", "b\r\nc\r\n"},
                    GrewCase{"FromNothing", "", "b\r\n", "b\r\n"},
                    GrewCase{"LastLineCompleted", "a", "a\r\nb\r\n", "b\r\n"},
                    GrewCase{"LoneCrCompleted", "a\r", "a\r\nb\r\n", "b\r\n"},
                    GrewCase{"LastLineLengthened", "a", "ab\r\n", std::nullopt},
                    GrewCase{"Shrank", "a\r\nb\r\n", "a\r\n", std::nullopt},
                    GrewCase{"ChangedInside", "a\r\nb\r\n", "a\r\nc\r\nd\r\n", std::nullopt},
                    GrewCase{"Emptied", "a\r\n", "", std::nullopt},
                    GrewCase{"Utf16OverNothing", "", std::string("\xFF\xFEz\0:\0\r\0\n\0", 10), std::nullopt},
                    GrewCase{"Utf8MarkOverNothing", "", "\xEF\xBB\xBFz:\\a.jpg\r\n", std::nullopt},
                    GrewCase{"Utf16BigEndianAfterLines", "a\r\n", std::string("a\r\n\xFE\xFF\0z\0\r\0\n", 11),
                             std::nullopt},
                    GrewCase{"Utf16WithoutMark", "a\r\n", std::string("a\r\nz\0:\0\r\0\n\0", 11),
                             std::nullopt},
                    GrewCase{"MarkAfterACompletion", "a",
                             "a\r\n\xEF\xBB\xBF"
                             "b\r\n",
                             std::nullopt}),
    [](const testing::TestParamInfo<GrewCase>& info) { return info.param.name; });

TEST(KeepAppended, LinesAddedAtTheEndAsReadAfterTheEdits) {
    const std::string read = "c:\\a.jpg\r\nc:\\b.jpg";
    SlideshowList list = Ansi(read);
    list.MoveDown({0});
    // The bytes added begin by ending the line of b.jpg, which had no end when read, so the growth
    // is two lines and not three.
    const std::string now = read + "\r\nc:\\\xE9.jpg\r\nc:\\d.jpg\r\n";
    const std::optional<std::string_view> appended = AppendedSince(list.file_bytes(), now);
    ASSERT_TRUE(appended);
    // The result is the number of rows added. The growth is passed as a view, so the string it
    // looks into has to stay alive until this call is over.
    EXPECT_EQ(list.KeepAppended(now, *appended), 2u);
    EXPECT_EQ(list.file_bytes(), now);
    EXPECT_EQ(Texts(list),
              (std::vector<std::wstring>{L"c:\\b.jpg", L"c:\\a.jpg", L"c:\\é.jpg", L"c:\\d.jpg"}));
    EXPECT_FALSE(list.Touched(3));
    // The order is that of the edit, with the new lines after it. The byte E9 comes back as it was
    // in the file, as these rows are untouched.
    EXPECT_EQ(Serialize(list, Latin1).bytes, "c:\\b.jpg\r\nc:\\a.jpg\r\nc:\\\xE9.jpg\r\nc:\\d.jpg\r\n");
    // The edit before the append is still the one undone.
    list.Undo();
    EXPECT_EQ(Texts(list)[0], L"c:\\a.jpg");
    // The undo put a.jpg back on top and left the two appended rows in place: they are no step of
    // the user's and cannot be undone away.
    EXPECT_EQ(list.size(), 4u);
}

// Over a file changed in another way the lines come as texts: at the end, saying so, out of Undo's reach, and
// written by a save that writes over the file.
TEST(KeepHandedOver, LinesAddedAsTextsWhenTheFileChangedOtherwise) {
    SlideshowList list = Ansi("c:\\a.jpg\r\nc:\\b.jpg\r\n");
    list.Remove({0});
    const std::wstring handed[] = {L"c:\\c.jpg", L"c:\\b.jpg"};
    list.AddHandedOver(handed);
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"c:\\b.jpg", L"c:\\c.jpg", L"c:\\b.jpg"}));
    // A row that came this way shows it only when it has no fault of its own; row 2 is a copy of
    // b.jpg and shows that instead.
    EXPECT_EQ(list.StateOf(1).state, LineState::kHandedOver);
    EXPECT_EQ(list.StateOf(2).state, LineState::kDuplicateOf);
    // The file as read is not replaced, since these texts came without bytes that belong to it. A
    // later comparison with the disk therefore still finds the file changed.
    EXPECT_EQ(list.file_bytes(), "c:\\a.jpg\r\nc:\\b.jpg\r\n");
    // The removed a.jpg returns to the top and pushes the added rows down by one. They stay,
    // although they arrived after the step now undone.
    list.Undo();
    EXPECT_FALSE(list.CanUndo());
    EXPECT_EQ(Texts(list),
              (std::vector<std::wstring>{L"c:\\a.jpg", L"c:\\b.jpg", L"c:\\c.jpg", L"c:\\b.jpg"}));
    SerializedList written = Serialize(list, Latin1);
    EXPECT_EQ(written.bytes, "c:\\a.jpg\r\nc:\\b.jpg\r\nc:\\c.jpg\r\nc:\\b.jpg\r\n");
    list.Saved(std::move(written));
    // The save clears the mark: c.jpg is now a plain line of the file and shows as fine.
    EXPECT_EQ(list.StateOf(2).state, LineState::kOk);
}

TEST(KeepHandedOver, AddedRowsSayItUntilTheSaveAndAreRowsLikeAnyOther) {
    const std::string read = "c:\\a.jpg\r\nc:\\b.jpg\r\n";
    SlideshowList list = Ansi(read);
    list.MoveDown({0});
    const std::string now = read + "c:\\c.jpg\r\nc:\\a.jpg\r\nrel.jpg\r\n";
    const std::optional<std::string_view> appended = AppendedSince(list.file_bytes(), now);
    ASSERT_TRUE(appended);
    // It takes the same arguments as KeepAppended and also moves the file as read on to the new
    // bytes; the difference is that the three rows are marked until the next save.
    EXPECT_EQ(list.KeepHandedOver(now, *appended), 3u);
    EXPECT_EQ(list.file_bytes(), now);
    EXPECT_EQ(list.StateOf(0).state, LineState::kOk);
    EXPECT_EQ(list.StateOf(1).state, LineState::kOk);
    EXPECT_EQ(list.StateOf(2).state, LineState::kHandedOver);
    // A fault of the line is told before its coming.
    EXPECT_EQ(list.StateOf(3).state, LineState::kDuplicateOf);
    EXPECT_EQ(list.StateOf(4).state, LineState::kNotFullPath);
    EXPECT_EQ(LineStateTextId(LineState::kHandedOver), static_cast<unsigned>(IDS_STATE_HANDED_OVER));
    // Found or missing on disk, it still says it came.
    list.Tell(2, FileFacts{true, FileIdentity{1, 9}});
    EXPECT_EQ(list.StateOf(2).state, LineState::kHandedOver);
    list.Tell(2, FileFacts{});
    // A missing file does go before the mark, and when the file is found again the mark returns,
    // so it was covered and not lost.
    EXPECT_EQ(list.StateOf(2).state, LineState::kMissing);
    list.Tell(2, FileFacts{true, FileIdentity{1, 9}});

    // Moved up, it keeps its word; undo takes back the moves, never the hand-over.
    EXPECT_EQ(list.MoveUp({2}), (Selection{1}));
    EXPECT_EQ(list.StateOf(1).state, LineState::kHandedOver);
    // Two steps are there to undo, the move just made and the one from before the lines came. The
    // added rows remain in the file's order.
    list.Undo();
    list.Undo();
    EXPECT_FALSE(list.CanUndo());
    EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"c:\\a.jpg", L"c:\\b.jpg", L"c:\\c.jpg", L"c:\\a.jpg",
                                                      L"rel.jpg"}));
    EXPECT_EQ(list.StateOf(2).state, LineState::kHandedOver);
    // Removed, it goes from what a save writes; the others are written once each, where their rows are.
    list.Remove({4});
    // With rel.jpg gone, c.jpg goes to the top, so the save has to write an added line before the
    // older ones and not simply append what came.
    list.MoveTo({2}, 0);
    SerializedList written = Serialize(list, Latin1);
    EXPECT_EQ(written.bytes, "c:\\c.jpg\r\nc:\\a.jpg\r\nc:\\b.jpg\r\nc:\\a.jpg\r\n");
    list.Saved(std::move(written));
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_NE(list.StateOf(i).state, LineState::kHandedOver) << i;
}

// Lines that follow each other in the file are copied as one run only across a CR LF: an empty line between
// two bare ends, once removed, leaves two bytes there that are no line end of the player's.
TEST(Serialize, RunsOfUntouchedLinesStopAtEndsToRepair) {
    const std::pair<std::string, std::string> cases[] = {{"a\n\nb\r\n", "a\r\nb\r\n"},
                                                         {"a\r\rb\r\n", "a\r\nb\r\n"},
                                                         {"a\n\rb\r\n", "a\r\nb\r\n"},
                                                         {"a\r\n\r\nb\r\n", "a\r\nb\r\n"}};
    // In the first three cases removing the middle row leaves two bytes between a and b, as many
    // as a CR LF has. Distance alone cannot tell them apart, so the bytes themselves must be
    // looked at. In the last case the gap is four bytes.
    for (const auto& [file, written] : cases) {
        SlideshowList list = Ansi(file);
        ASSERT_EQ(list.size(), 3u) << file;
        list.Remove({1});
        EXPECT_EQ(Serialize(list, Latin1).bytes, written) << file;
    }
}

// A save writes the pieces as they are: runs of the file as read, without a copy, and the other lines' bytes.
TEST(Serialize, InPiecesTheFileAsReadIsViewedNotCopied) {
    SlideshowList list = Ansi("c:\\a.jpg\r\nc:\\b.gif\r\nc:\\c.jpg\r\nc:\\d.jpg\n");
    // The address of the bytes the list holds, against which the first piece is compared; equal
    // text at another address would mean that it had been copied.
    const char* const file = list.file_bytes().data();
    SerializedPieces untouched = SerializeInPieces(list, Latin1);
    ASSERT_EQ(untouched.pieces.size(), 2u) << "the run with its CR LF, then the CR LF the last line lacks";
    EXPECT_EQ(untouched.pieces[0].data(), file);
    // The file ends in a bare LF, which the run leaves out, hence one byte less. The second piece
    // supplies a full CR LF in its place.
    EXPECT_EQ(untouched.pieces[0].size(), list.file_bytes().size() - 1);
    EXPECT_EQ(Joined(untouched), "c:\\a.jpg\r\nc:\\b.gif\r\nc:\\c.jpg\r\nc:\\d.jpg\r\n");

    list.MoveDown({0});
    const std::wstring texts[] = {L"c:\\\u00e9.jpg"};
    list.Insert(0, texts);
    const SerializedPieces edited = SerializeInPieces(list, Latin1);
    const std::string joined = Joined(edited);
    EXPECT_EQ(joined, "c:\\\xE9.jpg\r\nc:\\b.gif\r\nc:\\a.jpg\r\nc:\\c.jpg\r\nc:\\d.jpg\r\n");
    // The total is kept beside the pieces and has to equal the bytes they add up to, here with
    // encoded text, moved rows and repaired ends mixed.
    EXPECT_EQ(edited.size, joined.size());
    EXPECT_EQ(joined, Serialize(list, Latin1).bytes);
    // Moved, the pieces still point where they did.
    const SerializedPieces moved = std::move(untouched);
    // The list has been edited since these pieces were made, and they still give the old order:
    // edits rearrange rows and leave the bytes as read where they are.
    EXPECT_EQ(Joined(moved), "c:\\a.jpg\r\nc:\\b.gif\r\nc:\\c.jpg\r\nc:\\d.jpg\r\n");
}

TEST(Serialize, InsertedLinesThroughTheEncoderAndALineEndInsideRefused) {
    SlideshowList list = Ansi("c:\\a.jpg\r\n");
    // The first text has a Latin-1 byte for each character, the second has none for U+0153, and
    // the third holds a CR LF, which would be read back as two lines.
    const std::wstring texts[] = {L"c:\\é.jpg", L"c:\\\u0153.jpg", L"c:\\x\r\ny.jpg"};
    list.Insert(1, texts);
    const SerializedList saved = Serialize(list, Latin1);
    EXPECT_EQ(saved.bytes, "c:\\a.jpg\r\nc:\\\xE9.jpg\r\n");
    // The texts were inserted at 1, so the two refused ones are rows 2 and 3. They stay out of the
    // bytes and leave no empty line behind.
    EXPECT_EQ(saved.unwritable, (std::vector<std::size_t>{2, 3}));
}

}  // namespace
}  // namespace orvane

// What is known of a picture's kind before it is decoded: the way each of the 24 types goes, the format from
// the first bytes, a JPEG's end marker, metafiles and icon files, the fit into a box, the states' texts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/paths/patterns.hpp"
#include "core/pictures/picture_kinds.hpp"
#include "res/resource.h"

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Equality of the two sets works both ways: a pattern without a row fails it, and so does a row
// without a pattern. The order of the table and of the list doesn't matter.
TEST(PictureTypes, OneRowForEachOfTheTwentyFourTypesOfAllImages) {
    std::set<std::wstring> patterns;
    for (std::size_t start = 0; start < kTouimPatterns.size();) {
        // After the last semicolon find returns npos, which min turns into the list's length, so
        // the last pattern is taken whole. start then becomes length + 1, which ends the loop.
        const std::size_t end = std::min(kTouimPatterns.find(L';', start), kTouimPatterns.size());
        patterns.emplace(kTouimPatterns.substr(start, end - start));
        start = end + 1;
    }
    std::set<std::wstring> rows;
    // Rows hold the bare extension, patterns the wildcard form, so "jpg" has to become "*.jpg"
    // before the two can be compared.
    for (const NamedType& type : kNamedTypes) rows.insert(L"*." + std::wstring(type.extension));
    EXPECT_EQ(rows, patterns);
}

TEST(PictureTypes, OnlyWhatWindowsDecodesIsDecoded) {
    // Windows' WIC: BMP and its kinds, GIF, JPEG, TIFF, ICO; cursors through USER, metafiles through GDI.
    const std::set<std::wstring_view> wic = {L"bmp", L"dib", L"rle", L"gif", L"jpg", L"jif", L"tif", L"ico"};
    // The expected way is built in layers: WIC or none from the set, then the two special
    // extensions override it. A new type in the table is therefore expected to be undecoded until
    // it is added here.
    for (const NamedType& type : kNamedTypes) {
        DecodeWay expected = wic.contains(type.extension) ? DecodeWay::kWic : DecodeWay::kNone;
        if (type.extension == L"cur") expected = DecodeWay::kIcon;
        if (type.extension == L"wmf") expected = DecodeWay::kMetafile;
        EXPECT_EQ(type.way, expected) << std::string(type.extension.begin(), type.extension.end());
        // A row names a format exactly when it has a way to be decoded; a row with one and not the
        // other breaks the table's rule.
        EXPECT_EQ(type.format == PictureFormat::kUnknown, type.way == DecodeWay::kNone);
    }
}

// The last dot counts, and just within the file's name: "deux.jpg.tga" is a Targa, and the dot in
// the folder "Photos.jpg" gives "sans" no extension, with either kind of slash. Near spellings
// such as "jpeg", "tiff" and "jp" have no row.
TEST(PictureTypes, TheTypeIsTheNamesLastExtensionInAnyCase) {
    struct Case {
        const wchar_t* name;
        const wchar_t* extension;  // null: no row
    };
    const Case cases[] = {
        {L"c:\\Photos\\DSC_0412.JPG", L"jpg"}, {L"c:\\Photos\\plan.Wmf", L"wmf"},
        {L"c:\\Photos\\vieux.tga", L"tga"},    {L"c:\\Photos\\deux.jpg.tga", L"tga"},
        {L"c:\\Photos\\deux.tga.jpg", L"jpg"}, {L"\\\\serveur\\part\\x.cur", L"cur"},
        {L"c:\\Photos\\x.jpeg", nullptr},      {L"c:\\Photos\\x.tiff", nullptr},
        {L"c:\\Photos\\x.jp", nullptr},        {L"c:\\Photos\\sans", nullptr},
        {L"c:\\Photos.jpg\\sans", nullptr},    {L"c:/Photos.jpg/sans", nullptr},
        {L"c:\\Photos\\x.", nullptr},          {L"", nullptr},
    };
    for (const Case& c : cases) {
        const NamedType* type = NamedTypeOf(c.name);
        if (c.extension == nullptr) {
            EXPECT_EQ(type, nullptr) << testing::PrintToString(std::wstring(c.name));
        } else {
            // ASSERT, not EXPECT, because the next line dereferences the pointer. A failure here
            // ends the test, leaving the later cases unrun.
            ASSERT_NE(type, nullptr) << testing::PrintToString(std::wstring(c.name));
            EXPECT_EQ(type->extension, c.extension);
        }
    }
}

// The length stops at the first zero byte and the terminator is left out: "GIF89a\x10\x00" gives 7
// bytes, not 8. Heads that need zeros inside are therefore written as byte lists.
Bytes Text(const char* text) {
    return Bytes(text, text + std::char_traits<char>::length(text));
}

// head is taken by value, so a shared base such as the JPEG test's data can be extended again and
// again without changing.
Bytes Plus(Bytes head, std::initializer_list<std::uint8_t> more) {
    head.insert(head.end(), more);
    return head;
}

// Most refused heads are near misses, one detail away from a known signature. The Targa is the
// subtle one: it begins 0, 0, 2, 0 just as a cursor does, and the count of zero images in its next
// two bytes tells them apart.
TEST(PictureSniff, TheFirstBytesSayTheFormat) {
    // A file header of 14 bytes, then the start of the info header. Byte 10 holds the pixels'
    // offset, 0x36 = 54 = 14 + 40, and byte 14 the info header's own size, 40, which the cases
    // below change.
    const Bytes bmp_head = {'B', 'M', 0x36, 0x30, 0, 0, 0, 0,    0, 0, 0x36,
                            0,   0,   0,    40,   0, 0, 0, 0x10, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes head;
        PictureFormat format;
    };
    const Case cases[] = {
        {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13}, PictureFormat::kPng},
        {"png with its line ends turned",
         {0x89, 'P', 'N', 'G', 0x0A, 0x0A, 0x1A, 0x0A},
         PictureFormat::kUnknown},
        {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'}, PictureFormat::kJpeg},
        {"jpeg start only", {0xFF, 0xD8}, PictureFormat::kUnknown},
        {"gif89a", Text("GIF89a\x10\x00"), PictureFormat::kGif},
        {"gif87a", Text("GIF87a"), PictureFormat::kGif},
        {"gif88a", Text("GIF88a"), PictureFormat::kUnknown},
        {"tiff intel", {'I', 'I', 42, 0, 8, 0, 0, 0}, PictureFormat::kTiff},
        {"tiff motorola", {'M', 'M', 0, 42, 0, 0, 0, 8}, PictureFormat::kTiff},
        {"tiff of the wrong order", {'I', 'I', 0, 42}, PictureFormat::kUnknown},
        {"bmp", bmp_head, PictureFormat::kBmp},
        {"bmp of a v5 header",
         [&] {
             Bytes b = bmp_head;
             // 124 is the size of a BITMAPV5HEADER. The pixels' offset stays at 54, which no
             // longer fits such a header, and the head must still be taken for a BMP.
             b[14] = 124;
             return b;
         }(),
         PictureFormat::kBmp},
        {"bmp of an unknown header",
         [&] {
             Bytes b = bmp_head;
             // No BMP info header has 41 bytes, so "BM" at the start must not be enough. The case
             // of text beginning "BMW" asks the same.
             b[14] = 41;
             return b;
         }(),
         PictureFormat::kUnknown},
        {"bm and text", Text("BMW owners' club, minutes"), PictureFormat::kUnknown},
        {"bm cut short", {'B', 'M', 0x36, 0x30}, PictureFormat::kUnknown},
        {"icon", {0, 0, 1, 0, 1, 0, 32, 32}, PictureFormat::kIco},
        {"cursor", {0, 0, 2, 0, 1, 0, 32, 32}, PictureFormat::kCur},
        {"icon of no image", {0, 0, 1, 0, 0, 0}, PictureFormat::kUnknown},
        {"icon of another type", {0, 0, 3, 0, 1, 0}, PictureFormat::kUnknown},
        {"placeable metafile", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0}, PictureFormat::kWmf},
        {"disk metafile", {2, 0, 9, 0, 0, 3, 0x20, 0}, PictureFormat::kWmf},
        {"memory metafile of Windows 2", {1, 0, 9, 0, 0, 1}, PictureFormat::kWmf},
        {"metafile of another header size", {1, 0, 8, 0, 0, 3}, PictureFormat::kUnknown},
        {"targa", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 48, 0, 24, 0}, PictureFormat::kUnknown},
        {"pcx", {0x0A, 5, 1, 8, 0, 0, 0, 0}, PictureFormat::kUnknown},
        {"nothing", {}, PictureFormat::kUnknown},
        {"text", Text("Ceci n'est pas une image."), PictureFormat::kUnknown},
    };
    for (const Case& c : cases) EXPECT_EQ(SniffFormat(c.head), c.format) << c.what;
}

TEST(PictureSniff, FormatsAreNamedForTheMisnamedState) {
    EXPECT_EQ(FormatName(PictureFormat::kPng), L"PNG");
    EXPECT_EQ(FormatName(PictureFormat::kJpeg), L"JPEG");
    // An unknown format gives an empty name rather than a word, so a caller can tell that there is
    // nothing to name.
    EXPECT_TRUE(FormatName(PictureFormat::kUnknown).empty());
    std::set<std::wstring_view> names;
    for (PictureFormat f :
         {PictureFormat::kBmp, PictureFormat::kGif, PictureFormat::kJpeg, PictureFormat::kTiff,
          PictureFormat::kPng, PictureFormat::kIco, PictureFormat::kCur, PictureFormat::kWmf}) {
        EXPECT_FALSE(FormatName(f).empty());
        names.insert(FormatName(f));
    }
    // Eight formats went in, so a size of 8 means that no two share a name.
    EXPECT_EQ(names.size(), 8u);
}

TEST(PictureJpegEnd, TheEndMarkerLastOrBeforePaddingOnly) {
    // Holds FF 00, which in a JPEG's scan is a data byte of FF with a stuffed zero, not a marker.
    // Finding an FF is therefore no sign of the end.
    const Bytes data = {0x12, 0x34, 0xFF, 0x00, 0x56};
    struct Case {
        const char* what;
        Bytes tail;
        bool ended;
    };
    // Zeros after the end marker are allowed, but skipping them must not invent one: a tail ending
    // in FF 00 leaves a lone FF once its zero is skipped, and that is still a cut file.
    const Case cases[] = {
        {"end marker last", Plus(data, {0xFF, 0xD9}), true},
        {"end marker then zero padding", Plus(data, {0xFF, 0xD9, 0, 0, 0}), true},
        {"cut in the scan", data, false},
        {"cut after a stuffed byte", Plus(data, {0xFF, 0x00}), false},
        {"cut within the marker", Plus(data, {0xFF}), false},
        {"marker's second byte without its first", Plus(data, {0x00, 0xD9}), false},
        {"end marker then other bytes", Plus(data, {0xFF, 0xD9, 0x41}), false},
        {"only the marker", {0xFF, 0xD9}, true},
        {"only padding", {0, 0, 0}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(JpegEnded(c.tail), c.ended) << c.what;
}

// A metafile's header (9 words), then records of (size in words, function, parameters).
Bytes Metafile(std::initializer_list<std::vector<std::uint16_t>> records) {
    // Type 1, a header of 9 words, version 0x0300, each low byte first.
    Bytes bytes = {1, 0, 9, 0, 0, 3};
    // The file size, object count and largest record stay 0, so the code under test has to find
    // its way by the records' own sizes. The first record starts at byte 18.
    bytes.resize(18, 0);
    for (const std::vector<std::uint16_t>& record : records) {
        // Sizes count 16-bit words, not bytes: {0x020C, 48, 64} has 3 words, so its record says 5
        // and takes 10 bytes.
        const std::size_t words = record.size() + 2;  // the size's own two words; record[0] is the function
        // The size is a 32-bit number, low word first. The high word is always written as 0, so a
        // record built here must stay under 65536 words.
        for (std::uint16_t w : {static_cast<std::uint16_t>(words), std::uint16_t{0}}) {
            bytes.push_back(static_cast<std::uint8_t>(w));
            bytes.push_back(static_cast<std::uint8_t>(w >> 8));
        }
        for (std::uint16_t w : record) {
            bytes.push_back(static_cast<std::uint8_t>(w));
            bytes.push_back(static_cast<std::uint8_t>(w >> 8));
        }
    }
    return bytes;
}

// The first window extent before the end record counts, and its sign is dropped: -64 by -48 is a
// flipped picture of 64 by 48. A zero side, a damaged record or the end coming first gives
// nothing.
TEST(PictureMetafile, ThePicturesSizeIsTheWindowItsRecordsSet) {
    const std::vector<std::uint16_t> map_mode = {0x0103, 8}, window_org = {0x020B, 0, 0}, end = {0x0000};
    const std::vector<std::uint16_t> window_ext = {0x020C, 48, 64};  // y, then x
    // 52 bytes: header 18, then records of 8, 10, 10 and 6. Cutting 8 off, as a case below does,
    // removes the end record and the extent's last word, its width.
    const Bytes usual = Metafile({map_mode, window_org, window_ext, end});
    struct Case {
        const char* what;
        Bytes metafile;
        std::optional<PixelSize> extent;
    };
    const Case cases[] = {
        {"after other records", usual, PixelSize{64, 48}},
        {"first", Metafile({window_ext, end}), PixelSize{64, 48}},
        {"the first of two", Metafile({window_ext, {0x020C, 10, 10}, end}), PixelSize{64, 48}},
        {"flipped",
         Metafile({{0x020C, static_cast<std::uint16_t>(-48), static_cast<std::uint16_t>(-64)}, end}),
         PixelSize{64, 48}},
        {"none before the end", Metafile({map_mode, end, window_ext}), std::nullopt},
        {"none at all", Metafile({map_mode}), std::nullopt},
        {"of no size", Metafile({{0x020C, 0, 64}, end}), std::nullopt},
        {"cut within it", Bytes(usual.begin(), usual.end() - 8), std::nullopt},
        {"a record of too few words",
         [&] {
             Bytes b = Metafile({map_mode, window_ext});
             // Byte 18 is the low byte of the first record's size, 4 words here. 2 is less than
             // the 3 words a size and a function take, so stepping by it would land inside the
             // record.
             b[18] = 2;
             return b;
         }(),
         std::nullopt},
        {"a record longer than the file",
         [&] {
             Bytes b = Metafile({map_mode, window_ext});
             // Byte 20 begins the high word of the first record's size, turning 4 words into 65540
             // in a file of 36 bytes.
             b[20] = 1;
             return b;
         }(),
         std::nullopt},
        {"only a header", Bytes(usual.begin(), usual.begin() + 18), std::nullopt},
        {"shorter than a header", Bytes(usual.begin(), usual.begin() + 10), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PixelSize> extent = MetafileWindowExtent(c.metafile);
        // value_or compares both sides without dereferencing an empty one. The next check is still
        // needed, since an extent equal to a default PixelSize would pass for none here.
        EXPECT_EQ(extent.value_or(PixelSize{}), c.extent.value_or(PixelSize{})) << c.what;
        EXPECT_EQ(extent.has_value(), c.extent.has_value()) << c.what;
    }
}

// A polygon record of count points (their coordinates, all 0, follow the count).
std::vector<std::uint16_t> Poly(std::uint16_t function, std::uint16_t count) {
    std::vector<std::uint16_t> record = {function, count};
    // Two words, x and y, for each point: a count of 7 makes 16 words here, and a record of 18
    // once Metafile adds the size.
    record.resize(2 + std::size_t{count} * 2, 0);
    return record;
}

// The end record isn't counted and nothing after it is, but it must be there: whole records
// without it give no cost, just as a cut file does.
TEST(PictureMetafile, ItsCostIsItsRecordsAndThePointsOfItsPolygons) {
    const std::vector<std::uint16_t> map_mode = {0x0103, 8}, end = {0x0000};
    // Two polygons of 3 and 5 points in one record, then their point data.
    std::vector<std::uint16_t> poly_polygon = {0x0538, 2, 3, 5};
    // Four words of function, number of polygons and their two counts, then 3 + 5 = 8 points of
    // two words each. The cost expected is all 8 points but one record.
    poly_polygon.resize(4 + 8 * 2, 0);
    struct Case {
        const char* what;
        Bytes metafile;
        std::optional<MetafileCost> cost;
    };
    const Case cases[] = {
        {"no drawing", Metafile({map_mode, end}), MetafileCost{1, 0}},
        {"a polygon and a line", Metafile({Poly(0x0324, 7), Poly(0x0325, 4), end}), MetafileCost{2, 11}},
        {"polygons in one record", Metafile({map_mode, poly_polygon, end}), MetafileCost{2, 8}},
        {"nothing after the end", Metafile({Poly(0x0324, 9), end, Poly(0x0324, 900)}), MetafileCost{1, 9}},
        {"no end", Metafile({Poly(0x0324, 9)}), std::nullopt},
        {"cut short",
         [&] {
             Bytes b = Metafile({Poly(0x0324, 50), end});
             // Takes away the end record's 6 bytes and the last 4 of the polygon, its fiftieth
             // point, so the count of 50 promises more than the file holds.
             b.resize(b.size() - 10);
             return b;
         }(),
         std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<MetafileCost> cost = MetafileCostOf(c.metafile);
        ASSERT_EQ(cost.has_value(), c.cost.has_value()) << c.what;
        if (!cost) continue;
        EXPECT_EQ(cost->records, c.cost->records) << c.what;
        EXPECT_EQ(cost->points, c.cost->points) << c.what;
    }
    // The same records behind a placeable header.
    Bytes placeable(22, 0);
    // The placeable key, low byte first. The rest of its 22 bytes, checksum included, stays 0, so
    // the cost has to be found without them.
    placeable[0] = 0xD7, placeable[1] = 0xCD, placeable[2] = 0xC6, placeable[3] = 0x9A;
    const Bytes records = Metafile({Poly(0x0324, 7), end});
    placeable.insert(placeable.end(), records.begin(), records.end());
    ASSERT_TRUE(MetafileCostOf(placeable).has_value());
    EXPECT_EQ(MetafileCostOf(placeable)->points, 7u);
}

// An icon directory of entries (width, height, bit count, bytes, offset), its images' bytes after it.
struct Entry {
    // 0 stands for 256, which a byte can't hold; the first case below expects {256, 256} from it.
    std::uint8_t width, height;
    std::uint16_t bits;
    // What the entry claims, with the offset counted from the start of the file. Nothing ties
    // either to the bytes really there, so a case can point past the end.
    std::uint32_t bytes, offset;
};
// data is the number of image bytes appended, whatever the entries claim: the file has 6 + 16 for
// each entry + data bytes.
Bytes IconDirectory(const std::vector<Entry>& entries, std::size_t data) {
    Bytes b = {0,
               0,
               1,
               0,
               static_cast<std::uint8_t>(entries.size()),
               static_cast<std::uint8_t>(entries.size() >> 8)};
    const auto dword = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    for (const Entry& e : entries) {
        // The first 8 of an entry's 16 bytes: sides, no palette, a reserved zero, one plane, bit
        // count. Just the low byte of bits is written, enough for the 4 to 32 used here.
        b.insert(b.end(), {e.width, e.height, 0, 0, 1, 0, static_cast<std::uint8_t>(e.bits), 0});
        dword(e.bytes);
        dword(e.offset);
    }
    // Filler that is no image, so the choice has to come from the directory and the bounds alone.
    b.resize(b.size() + data, 0x5A);
    return b;
}

TEST(PictureIcon, TheImageShownIsChosenFromTheDirectory) {
    // 54, so with 10 bytes of data the file ends at 64. An entry of 11 bytes at 54, or of 10 at
    // 55, would end at 65 and is passed over, even if it is the largest.
    const std::uint32_t at = 6 + 16 * 3;  // after a directory of three
    struct Case {
        const char* what;
        Bytes file;
        std::optional<std::size_t> index;
        PixelSize pixels;
    };
    const Case cases[] = {
        {"the largest",
         IconDirectory({{16, 16, 32, 10, at}, {0, 0, 32, 10, at}, {48, 48, 32, 10, at}}, 10),
         1,
         {256, 256}},
        {"of its size the most colours",
         IconDirectory({{32, 32, 8, 10, at}, {32, 32, 32, 10, at}, {32, 32, 4, 10, at}}, 10),
         1,
         {32, 32}},
        {"the first of equals",
         IconDirectory({{32, 32, 32, 10, at}, {32, 32, 32, 10, at}, {16, 16, 32, 10, at}}, 10),
         0,
         {32, 32}},
        {"not one whose bytes lie past the end",
         IconDirectory({{16, 16, 32, 10, at}, {0, 0, 32, 11, at}, {48, 48, 32, 10, at + 1}}, 10),
         0,
         {16, 16}},
        {"none within the file",
         IconDirectory({{16, 16, 32, 10, 900}, {0, 0, 32, 0, at}, {48, 48, 32, 10, at}}, 5),
         std::nullopt,
         {}},
        {"a directory longer than the file",
         [&] {
             Bytes b = IconDirectory({{16, 16, 32, 10, at}}, 0);
             // A directory of one takes 6 + 16 = 22 bytes; 21 cut its only entry short.
             b.pop_back();
             return b;
         }(),
         std::nullopt,
         {}},
        {"not an icon", Bytes{0, 0, 2, 0, 0, 0}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const std::optional<IconEntry> entry = IconToShow(c.file);
        ASSERT_EQ(entry.has_value(), c.index.has_value()) << c.what;
        if (!entry) continue;
        EXPECT_EQ(entry->index, *c.index) << c.what;
        EXPECT_EQ(entry->pixels, c.pixels) << c.what;
    }
    // Its file of one holds the entry, pointing at its bytes just after the directory of one.
    Bytes file = IconDirectory({{16, 16, 32, 2, at}, {48, 48, 32, 3, at + 2}, {8, 8, 32, 1, at}}, 5);
    // Marks the 48 × 48 image's three bytes, at 56 to 58, so that the copy below shows they came
    // from the right place.
    file[at + 2] = 7, file[at + 3] = 8, file[at + 4] = 9;
    const std::optional<IconEntry> entry = IconToShow(file);
    ASSERT_TRUE(entry.has_value());
    const std::vector<std::uint8_t> one = IconOfOne(file, *entry);
    // The count becomes 1 and the offset 22, the end of a directory of one, instead of 56. Size,
    // planes, bit count and length are carried over.
    EXPECT_EQ(one, (Bytes{0, 0, 1, 0, 1, 0, 48, 48, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0, 22, 0, 0, 0, 7, 8, 9}));
}

// The tighter side sets the scale: 4000 × 3000 in 800 × 150 allows 0.2 across but 0.05 down, so it
// becomes 200 × 150. A zero side in picture or box gives 0 × 0.
TEST(PictureFit, ProportionsKeptNeverEnlarged) {
    struct Case {
        PixelSize picture, box, fitted;
    };
    const Case cases[] = {
        {{4000, 3000}, {400, 400}, {400, 300}},  // wider than the box
        {{3000, 4000}, {400, 400}, {300, 400}},  // taller
        {{4000, 3000}, {100, 300}, {100, 75}},   // width-bound in a tall box
        {{4000, 3000}, {800, 150}, {200, 150}},  // height-bound in a wide box
        {{640, 480}, {640, 480}, {640, 480}},    // exactly the box
        {{32, 32}, {400, 300}, {32, 32}},        // smaller: its own size
        {{1000, 10}, {96, 96}, {96, 1}},         // a sliver keeps a pixel
        {{10, 1000}, {96, 96}, {1, 96}},        {{1001, 667}, {100, 100}, {100, 67}},  // 66.63 rounds up
        {{1000, 333}, {100, 100}, {100, 33}},                                          // 33.3 rounds down
        {{65535, 65535}, {1, 1}, {1, 1}},       {{0, 480}, {100, 100}, {0, 0}},        // nothing to fit
        {{640, 480}, {0, 100}, {0, 0}},                                                // no room
    };
    for (const Case& c : cases) {
        const PixelSize fitted = FitInBox(c.picture, c.box);
        EXPECT_EQ(fitted, c.fitted) << c.picture.width << "x" << c.picture.height << " in " << c.box.width
                                    << "x" << c.box.height << " gave " << fitted.width << "x"
                                    << fitted.height;
    }
}

TEST(PictureStates, EachStateButShownHasItsOwnText) {
    // 0 means no text: a picture that is shown has nothing to explain.
    EXPECT_EQ(PictureStateTextId(PictureState::kShown), 0u);
    std::set<unsigned> ids;
    for (PictureState state : {PictureState::kMisnamed, PictureState::kUnsupported, PictureState::kUnopenable,
                               PictureState::kUnreadable, PictureState::kIncomplete,
                               PictureState::kTooComplex, PictureState::kTooLarge, PictureState::kTooSlow}) {
        const unsigned id = PictureStateTextId(state);
        // Texts must come from one of two ranges of resource numbers, 800 to 849 or 900 to 919; a
        // new state's text needs a number there too.
        EXPECT_TRUE((id >= 800 && id < 850) || (id >= 900 && id < 920)) << id;
        ids.insert(id);
    }
    // Eight states give eight numbers, so no two share a text. A new state must be added to the
    // list above and to this count.
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_EQ(PictureStateTextId(PictureState::kMisnamed), unsigned{IDS_PICTURE_MISNAMED});
}

}  // namespace
}  // namespace orvane

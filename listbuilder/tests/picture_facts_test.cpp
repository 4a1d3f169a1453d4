// What is known of a picture before it is decoded: the way each of the 24 types goes, the format from the
// first bytes, a JPEG's end marker, the fit into a box, and the cache's bookkeeping.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/paths/patterns.hpp"
#include "core/pictures/picture_facts.hpp"
#include "res/resource.h"

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Compares two sets built from separate sources, the pattern list and the table of types, so an
// extension added to one and forgotten in the other fails here. The order of the two lists does
// not matter.
TEST(PictureTypes, OneRowForEachOfTheTwentyFourTypesOfAllImages) {
    std::set<std::wstring> patterns;
    for (std::size_t start = 0; start < kTouimPatterns.size();) {
        // After the last pattern find gives npos, which min turns into the end of the list. For
        // "*.bmp;*.gif" the ends are 5 and 11, and the next start, 12, stops the loop.
        const std::size_t end = std::min(kTouimPatterns.find(L';', start), kTouimPatterns.size());
        patterns.emplace(kTouimPatterns.substr(start, end - start));
        start = end + 1;
    }
    std::set<std::wstring> rows;
    for (const NamedType& type : kNamedTypes) rows.insert(L"*." + std::wstring(type.extension));
    EXPECT_EQ(rows, patterns);
}

// Spells out the decoding way per extension independently of the table, so that a change in
// kNamedTypes has to be repeated here on purpose.
TEST(PictureTypes, OnlyWhatWindowsDecodesIsDecoded) {
    // Windows' WIC: BMP and its kinds, GIF, JPEG, TIFF, ICO; cursors through USER, metafiles through GDI.
    const std::set<std::wstring_view> wic = {L"bmp", L"dib", L"rle", L"gif", L"jpg", L"jif", L"tif", L"ico"};
    for (const NamedType& type : kNamedTypes) {
        // The default covers the extensions with no decoder; the two lines after it overrule it
        // for cursors and metafiles, which are not in the wic set.
        DecodeWay expected = wic.contains(type.extension) ? DecodeWay::kWic : DecodeWay::kNone;
        if (type.extension == L"cur") expected = DecodeWay::kIcon;
        if (type.extension == L"wmf") expected = DecodeWay::kMetafile;
        EXPECT_EQ(type.way, expected) << std::string(type.extension.begin(), type.extension.end());
        // Holds in both directions: a type without a way to decode it names no format, and a type
        // with a way must name one, against which the sniffed format can be compared.
        EXPECT_EQ(type.format == PictureFormat::kUnknown, type.way == DecodeWay::kNone);
    }
}

// The last dot counts, and only when it comes after the last separator of either kind: in
// c:\Photos.jpg\sans the dot belongs to the folder, so there is no row. Longer spellings such as
// .jpeg and .tiff have no row either.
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
            // An assertion and not an expectation, because the next line reads through the
            // pointer.
            ASSERT_NE(type, nullptr) << testing::PrintToString(std::wstring(c.name));
            EXPECT_EQ(type->extension, c.extension);
        }
    }
}

// The length stops at the first zero byte, so a zero written at the end of a literal is not
// copied: "GIF89a\x10\x00" gives 7 bytes. A head that needs zeros has to be written as a byte
// list.
Bytes Text(const char* text) {
    return Bytes(text, text + std::char_traits<char>::length(text));
}

// The head is taken by value, so a caller can extend the same base bytes for several cases without
// changing them.
Bytes Plus(Bytes head, std::initializer_list<std::uint8_t> more) {
    head.insert(head.end(), more);
    return head;
}

TEST(PictureSniff, TheFirstBytesSayTheFormat) {
    // A bitmap's first 22 bytes. The offset of the pixels, 0x36, is at byte 10, and the size of
    // the second header, 40, at byte 14; the cases below change that size only.
    const Bytes bmp_head = {'B', 'M', 0x36, 0x30, 0, 0, 0, 0,    0, 0, 0x36,
                            0,   0,   0,    40,   0, 0, 0, 0x10, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes head;
        PictureFormat format;
    };
    // The cases come in near pairs: a valid head, then one differing in the bytes that must also
    // be checked. "BM" alone is not enough, since a text may begin with it; "BMW owners' club,
    // minutes" has letters where the header size would be. Targa and PCX heads are expected to
    // stay unknown.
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
             // 124 is the size of the version 5 header, which has to be accepted beside the usual
             // 40.
             b[14] = 124;
             return b;
         }(),
         PictureFormat::kBmp},
        {"bmp of an unknown header",
         [&] {
             Bytes b = bmp_head;
             // One more than 40 is the size of no bitmap header, so the letters BM before it must
             // not decide.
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

// The names are shown to the user, so two formats sharing one would make the message useless; the
// set below catches that.
TEST(PictureSniff, FormatsAreNamedForTheMisnamedState) {
    EXPECT_EQ(FormatName(PictureFormat::kPng), L"PNG");
    EXPECT_EQ(FormatName(PictureFormat::kJpeg), L"JPEG");
    EXPECT_TRUE(FormatName(PictureFormat::kUnknown).empty());
    std::set<std::wstring_view> names;
    for (PictureFormat f :
         {PictureFormat::kBmp, PictureFormat::kGif, PictureFormat::kJpeg, PictureFormat::kTiff,
          PictureFormat::kPng, PictureFormat::kIco, PictureFormat::kCur, PictureFormat::kWmf}) {
        EXPECT_FALSE(FormatName(f).empty());
        names.insert(FormatName(f));
    }
    // A set keeps one of each, so 8 means that the eight formats have eight different names.
    EXPECT_EQ(names.size(), 8u);
}

// Trailing zeros are passed over, then the last two bytes left must be 0xFF 0xD9. A tail of 0xFF
// 0x00 therefore leaves a lone 0xFF, which is no end marker, and a file of zeros leaves nothing.
TEST(PictureJpegEnd, TheEndMarkerLastOrBeforePaddingOnly) {
    // Ordinary scan bytes, with a stuffed 0xFF 0x00 among them that must not be taken for a
    // marker.
    const Bytes data = {0x12, 0x34, 0xFF, 0x00, 0x56};
    struct Case {
        const char* what;
        Bytes tail;
        bool ended;
    };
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
    // The header begins with the type 1, its own size of 9 words and the version 0x0300, low bytes
    // first.
    Bytes bytes = {1, 0, 9, 0, 0, 3};
    // Fills the header to 9 words, 18 bytes, so the first record starts at byte 18. The size
    // fields inside it stay 0, and the functions tested must do without them.
    bytes.resize(18, 0);
    for (const std::vector<std::uint16_t>& record : records) {
        const std::size_t words = record.size() + 2;  // the size's own two words; record[0] is the function
        // The record size takes 32 bits, low word first. The high word is 0 here, so a record may
        // have at most 65535 words. {0x0103, 8} becomes 4 words, 8 bytes.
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

// The records are walked from the header on, and the first window extent met before the end record
// decides. A damaged record on the way gives no size, even if a good extent follows it.
TEST(PictureMetafile, ThePicturesSizeIsTheWindowItsRecordsSet) {
    const std::vector<std::uint16_t> map_mode = {0x0103, 8}, window_org = {0x020B, 0, 0}, end = {0x0000};
    const std::vector<std::uint16_t> window_ext = {0x020C, 48, 64};  // y, then x
    // 18 bytes of header, then records of 8, 10, 10 and 6 bytes, 52 in all. The case that cuts 8
    // bytes loses the end record and the last word of the extent, its width.
    const Bytes usual = Metafile({map_mode, window_org, window_ext, end});
    struct Case {
        const char* what;
        Bytes metafile;
        std::optional<PixelSize> extent;
    };
    // A negative extent flips the picture's axes and is not an error: -48 is stored as 65488 and
    // has to be read back as signed, then taken without its sign. A zero side, on the other hand,
    // gives no extent.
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
             // Byte 18 is the low byte of the first record's size. Two words cannot hold even the
             // size and the function, and a walk that trusted such sizes could stand still at 0.
             b[18] = 2;
             return b;
         }(),
         std::nullopt},
        {"a record longer than the file",
         [&] {
             Bytes b = Metafile({map_mode, window_ext});
             // Byte 20 begins the high word of the size, so the record claims 65536 + 4 words, far
             // more than the file has.
             b[20] = 1;
             return b;
         }(),
         std::nullopt},
        {"only a header", Bytes(usual.begin(), usual.begin() + 18), std::nullopt},
        {"shorter than a header", Bytes(usual.begin(), usual.begin() + 10), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PixelSize> extent = MetafileWindowExtent(c.metafile);
        EXPECT_EQ(extent.value_or(PixelSize{}), c.extent.value_or(PixelSize{})) << c.what;
        // Checked apart from the value, since the line above gives a missing extent and one of 0
        // by 0 the same PixelSize.
        EXPECT_EQ(extent.has_value(), c.extent.has_value()) << c.what;
    }
}

// A polygon record of count points (their coordinates, all 0, follow the count).
std::vector<std::uint16_t> Poly(std::uint16_t function, std::uint16_t count) {
    std::vector<std::uint16_t> record = {function, count};
    // Two words for the function and the count, then two per point: 7 points make 16 words, to
    // which Metafile adds the two of the size.
    record.resize(2 + std::size_t{count} * 2, 0);
    return record;
}

// The cost tells how much work playing the metafile would be. The end record is not counted, and
// what follows it is not read, but it has to be there: a file that stops without one has no cost
// at all.
TEST(PictureMetafile, ItsCostIsItsRecordsAndThePointsOfItsPolygons) {
    const std::vector<std::uint16_t> map_mode = {0x0103, 8}, end = {0x0000};
    // Two polygons of 3 and 5 points in one record, then their point data.
    std::vector<std::uint16_t> poly_polygon = {0x0538, 2, 3, 5};
    // Four words hold the function, the number of polygons and their two counts; then come 3 + 5 =
    // 8 points of two words, the 8 that the case below expects.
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
             // The ten bytes taken are the 6 of the end record and the last 4 of the polygon, so
             // the polygon claims more than is left.
             b.resize(b.size() - 10);
             return b;
         }(),
         std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<MetafileCost> cost = MetafileCostOf(c.metafile);
        ASSERT_EQ(cost.has_value(), c.cost.has_value()) << c.what;
        // A case without a cost ends here; the assertion above has made sure that both sides lack
        // one.
        if (!cost) continue;
        EXPECT_EQ(cost->records, c.cost->records) << c.what;
        EXPECT_EQ(cost->points, c.cost->points) << c.what;
    }
    // The same records behind a placeable header.
    Bytes placeable(22, 0);
    // The four bytes that mark a placeable file. The rest of its 22-byte header stays 0, so the
    // test also shows that the cost does not depend on the other fields.
    placeable[0] = 0xD7, placeable[1] = 0xCD, placeable[2] = 0xC6, placeable[3] = 0x9A;
    const Bytes records = Metafile({Poly(0x0324, 7), end});
    // The ordinary 18-byte header follows the placeable one, so the records start at byte 40 and
    // not at 18.
    placeable.insert(placeable.end(), records.begin(), records.end());
    ASSERT_TRUE(MetafileCostOf(placeable).has_value());
    EXPECT_EQ(MetafileCostOf(placeable)->points, 7u);
}

// An icon directory of entries (width, height, bit count, bytes, offset), its images' bytes after it.
struct Entry {
    // As in the file itself, a width or height of 0 stands for 256, which does not fit in a byte.
    std::uint8_t width, height;
    std::uint16_t bits;
    std::uint32_t bytes, offset;
};
// The directory takes 6 + 16 bytes per entry; data is the number of filler bytes after it. The
// entries' offsets and sizes are written as given, which lets a case point outside the file.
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
        // Width, height, colour count and a reserved byte, then one plane and the bit count, low
        // byte first. The bit count's high byte is fixed at 0, so bits must stay below 256.
        b.insert(b.end(), {e.width, e.height, 0, 0, 1, 0, static_cast<std::uint8_t>(e.bits), 0});
        dword(e.bytes);
        dword(e.offset);
    }
    b.resize(b.size() + data, 0x5A);
    return b;
}

TEST(PictureIcon, TheImageShownIsChosenFromTheDirectory) {
    // 6 + 48 = 54, the first byte after the directory. The offsets are from the start of the file.
    const std::uint32_t at = 6 + 16 * 3;  // after a directory of three
    struct Case {
        const char* what;
        Bytes file;
        std::optional<std::size_t> index;
        PixelSize pixels;
    };
    // An entry has to lie wholly in the file before its size or colours matter. With 10 bytes of
    // data the file ends at 64, so 11 bytes from 54 and 10 bytes from 55 both reach 65 and are
    // passed over, although one of them is the 256-pixel image. An entry of no bytes does not
    // count either.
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
             // One entry needs 22 bytes and 21 are left, so the directory itself is cut.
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
    // The 48-pixel image is the largest and lies at 56 to 58, the last three bytes of the 59.
    // Giving them values other than the filler shows that IconOfOne copies from the right place.
    file[at + 2] = 7, file[at + 3] = 8, file[at + 4] = 9;
    const std::optional<IconEntry> entry = IconToShow(file);
    ASSERT_TRUE(entry.has_value());
    const std::vector<std::uint8_t> one = IconOfOne(file, *entry);
    // The size of 3 bytes is kept, but the offset 56 becomes 22, since a directory of one takes 6
    // + 16 bytes. The entry's old offset would point past the end of the new file.
    EXPECT_EQ(one, (Bytes{0, 0, 1, 0, 1, 0, 48, 48, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0, 22, 0, 0, 0, 7, 8, 9}));
}

TEST(PictureFit, ProportionsKeptNeverEnlarged) {
    struct Case {
        PixelSize picture, box, fitted;
    };
    // The side with the smaller scale binds and the other follows from it. For 4000 x 3000 in 100
    // x 300 the width gives 1/40 and the height 1/10, so the height becomes 3000 / 40 = 75. A
    // scale above 1 is not used, and a zero side on either the picture or the box gives 0 x 0.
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

// An IFD entry: its tag, type and count, and the number in its value field.
struct IfdEntry {
    // For the types used here with a value that fits, value is the number itself; for longer data
    // it would be an offset, as in TIFF.
    std::uint16_t tag, type;
    std::uint32_t count, value;
};
// TIFF's own numbers for its field types.
constexpr std::uint16_t kAscii = 2, kShort = 3, kLong = 4;
IfdEntry Orientation(std::uint32_t value) {
    // One SHORT under tag 0x0112, the only form that the tests expect to be accepted. The value is
    // not checked, so that cases can pass 0 or 9.
    return {0x0112, kShort, 1, value};
}

// A TIFF structure in either byte order: its header, pointing at an IFD of these entries at ifd_at (after
// the header, or padding), and the next IFD's offset 0. A short's value is in the first two bytes of its
// field, as TIFF puts it.
Bytes Tiff(bool big_endian, const std::vector<IfdEntry>& entries, std::uint32_t ifd_at = 8) {
    Bytes bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            // Big-endian sends the highest byte first: for four bytes the shifts are 24, 16, 8, 0,
            // and for little-endian 0, 8, 16, 24.
            const int shift = 8 * (big_endian ? size - 1 - i : i);
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    bytes = big_endian ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
    put(ifd_at, 4);
    // An ifd_at of 40 adds 32 zero bytes after the header. The max keeps a smaller offset than 8
    // from cutting the header off, though the header would still point there.
    bytes.resize(std::max<std::size_t>(ifd_at, bytes.size()), 0);
    put(static_cast<std::uint32_t>(entries.size()), 2);
    for (const IfdEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.type, 2);
        put(entry.count, 4);
        if (entry.type == kShort) {
            put(entry.value, 2);
            // Fills the four-byte field after a short. In big-endian order, writing the value as
            // four bytes would put it in the last two, where a reader of a SHORT does not look.
            put(0, 2);
        } else {
            put(entry.value, 4);
        }
    }
    // No further IFD. With one entry the structure is 8 + 2 + 12 + 4 = 26 bytes, the size that the
    // cuts below are measured against.
    put(0, 4);
    return bytes;
}

// A JPEG segment: its marker, its length (the length's own two bytes included), its body.
Bytes Segment(std::uint8_t marker, const Bytes& body) {
    // The marker is not part of the length. It is written high byte first whatever the byte order
    // of a TIFF inside, and bodies up to 65533 bytes fit.
    const std::size_t length = body.size() + 2;
    Bytes bytes = {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}
Bytes ExifSegment(const Bytes& tiff) {
    // Six bytes, the name and two zeros, come before the TIFF; the offsets within the TIFF count
    // from after them.
    Bytes body = {'E', 'x', 'i', 'f', 0, 0};
    body.insert(body.end(), tiff.begin(), tiff.end());
    return Segment(0xE1, body);
}
// A body of 14 bytes, so its length field says 16. It stands where many cameras' and programs'
// files have it, before the Exif segment.
const Bytes kJfif = Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
// An APP1 of another kind of metadata, whose name begins as Exif's does.
const Bytes kOtherApp1 = Segment(0xE1, Text("Exif-like metadata, not Exif"));

// A JPEG's start, these parts, a scan and its end.
Bytes Jpeg(std::initializer_list<Bytes> parts) {
    Bytes bytes = {0xFF, 0xD8};
    for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    // The segments end with the start of scan; a search for Exif has to stop here, because coded
    // data follows that has no lengths to walk by.
    const Bytes scan = Segment(0xDA, {1, 1, 0, 0, 0x3F, 0});
    bytes.insert(bytes.end(), scan.begin(), scan.end());
    // Seven bytes, with a stuffed 0xFF 0x00 among them and the end marker last. A case below
    // counts back by seven to find the end of the scan's header, so the two must be changed
    // together.
    for (std::uint8_t b : {0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xD9}) bytes.push_back(b);
    return bytes;
}

// Checks the same TIFF bare and inside a JPEG, so that both ways in are shown to end in the same
// reading of the IFD.
TEST(PictureOrientation, EachOfTheEightInAJpegOrATiffOfEitherByteOrder) {
    for (bool big_endian : {false, true}) {
        for (std::uint32_t o = 1; o <= 8; ++o) {
            // Names the byte order and the value in a failure message, which the loops would
            // otherwise hide.
            SCOPED_TRACE((big_endian ? "MM, " : "II, ") + std::to_string(o));
            const Bytes tiff = Tiff(big_endian, {Orientation(o)});
            EXPECT_EQ(ExifOrientation(Jpeg({ExifSegment(tiff)})), static_cast<int>(o)) << "jpeg";
            EXPECT_EQ(ExifOrientation(tiff), static_cast<int>(o)) << "tiff";
        }
    }
}

// An orientation that cannot be read is 1, the pixels as stored, and not an error: the picture is
// still shown. The cases that expect 6 show what may stand before the segment or the tag without
// disturbing it.
TEST(PictureOrientation, AsStoredWhenAbsentOrMalformed) {
    const Bytes six = Tiff(false, {Orientation(6)});
    const Bytes six_mm = Tiff(true, {Orientation(6)});
    // Four entries as a camera would write them, in rising order of tag. The offsets 0x80, 0x90
    // and 0xA0 lie past this 62-byte TIFF, so values that are not needed must not make the whole
    // IFD fail.
    const std::vector<IfdEntry> camera = {
        {0x010F, kAscii, 6, 0x80}, {0x0110, kAscii, 8, 0x90}, Orientation(6), {0x011A, 5, 1, 0xA0}};
    // Both helpers work on a copy, so six and six_mm stay whole for the cases after.
    const auto cut = [](Bytes bytes, std::size_t less) {
        bytes.resize(bytes.size() - less);
        return bytes;
    };
    const auto poked = [](Bytes bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    // In the Exif segment's TIFF: the IFD at 8, its two-byte count, the entry's tag at 10, type at 12,
    // count at 14, value at 18.
    struct Case {
        const char* what;
        Bytes file;
        int orientation;
    };
    // The damaged cases each spoil one thing. Of the 26 bytes of six, a cut of 8 leaves 18, just
    // short of the value, and a cut of 17 leaves 9, half of the entry count. An entry count of 40
    // is refused as a whole, although its first entry is a good orientation. Cutting 20 bytes from
    // the JPEG takes the 17 of the scan and 3 of the Exif segment: the tag is still there, but the
    // segment's length no longer fits.
    const Case cases[] = {
        {"after a JFIF segment", Jpeg({kJfif, ExifSegment(six)}), 6},
        {"after several APP segments",
         Jpeg({kJfif, Segment(0xE2, Bytes(300, 7)), Segment(0xED, Text("Photoshop 3.0")),
               ExifSegment(six_mm)}),
         6},
        {"after an APP1 that is not Exif", Jpeg({kOtherApp1, ExifSegment(six)}), 6},
        {"after fill bytes", Jpeg({Bytes{0xFF, 0xFF}, ExifSegment(six)}), 6},
        {"after a table and a restart marker",
         Jpeg({Segment(0xDB, Bytes(65, 1)), Bytes{0xFF, 0xD0}, ExifSegment(six)}), 6},
        {"the tag third of four", Jpeg({ExifSegment(Tiff(true, camera))}), 6},
        {"the IFD after padding", Jpeg({ExifSegment(Tiff(false, {Orientation(6)}, 40))}), 6},
        {"no APP1", Jpeg({kJfif}), 1},
        {"only an APP1 that is not Exif", Jpeg({kJfif, kOtherApp1}), 1},
        // Right after the scan's header, where its coded data would begin: the markers are not walked there.
        {"an Exif segment after the start of scan",
         [&] {
             Bytes b = Jpeg({kJfif});
             const Bytes exif = ExifSegment(six);
             // Seven back from the end is just after the scan's header, before the bytes that Jpeg
             // adds last.
             b.insert(b.end() - 7, exif.begin(), exif.end());
             return b;
         }(),
         1},
        {"no orientation tag", Jpeg({ExifSegment(Tiff(false, {{0x010F, kAscii, 6, 0x80}}))}), 1},
        {"an IFD of no entries", Jpeg({ExifSegment(Tiff(false, {}))}), 1},
        {"value 0", Jpeg({ExifSegment(Tiff(false, {Orientation(0)}))}), 1},
        {"value 9", Jpeg({ExifSegment(Tiff(true, {Orientation(9)}))}), 1},
        {"6 in the value's second byte", Jpeg({ExifSegment(Tiff(false, {Orientation(0x0600)}))}), 1},
        {"a LONG, not a SHORT", Jpeg({ExifSegment(Tiff(false, {{0x0112, kLong, 1, 6}}))}), 1},
        {"a count of two values", Jpeg({ExifSegment(Tiff(false, {{0x0112, kShort, 2, 6}}))}), 1},
        {"a TIFF of no byte order", Jpeg({ExifSegment(poked(six, 1, 'M'))}), 1},
        {"a TIFF of the wrong magic number", Jpeg({ExifSegment(poked(six, 2, 43))}), 1},
        {"the IFD offset past the segment", Jpeg({ExifSegment(poked(six, 4, 200))}), 1},
        {"the IFD offset near 4 GiB", Jpeg({ExifSegment(poked(poked(six, 7, 0xFF), 4, 0xF8))}), 1},
        {"an IFD cut within its entry", Jpeg({ExifSegment(cut(six, 8))}), 1},
        {"an IFD cut within its count", Jpeg({ExifSegment(cut(six, 17))}), 1},
        {"an entry count larger than the IFD", Jpeg({ExifSegment(poked(six, 8, 40))}), 1},
        {"an entry count of 65535", Jpeg({ExifSegment(poked(poked(six, 8, 0xFF), 9, 0xFF))}), 1},
        {"an Exif segment longer than the file", cut(Jpeg({ExifSegment(six)}), 20), 1},
        {"a segment of length 1", Jpeg({Bytes{0xFF, 0xE2, 0, 1}, ExifSegment(six)}), 1},
        {"bytes that are not a marker", Jpeg({Bytes{0x00, 0x11}, ExifSegment(six)}), 1},
        {"an Exif header alone", Jpeg({Segment(0xE1, {'E', 'x', 'i', 'f', 0, 0})}), 1},
        {"a tiff's IFD past its end", poked(six, 4, 100), 1},
        {"a tiff cut within its entry", cut(six_mm, 9), 1},
        {"a png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, 1},
        {"the start of a jpeg only", {0xFF, 0xD8}, 1},
        {"nothing", {}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ExifOrientation(c.file), c.orientation) << c.what;
}

// The values are the stored positions, so a result reads as a map of where each pixel came from.
// For 6 the top row is 3 0, the left column read from the bottom up; 5 to 8 swap width and height.
TEST(PictureOrientation, PixelsAsShown) {
    // Stored 3 × 2:  0 1 2
    //                3 4 5
    const std::vector<std::uint32_t> stored = {0, 1, 2, 3, 4, 5};
    struct Case {
        int orientation;
        PixelSize shown;
        std::vector<std::uint32_t> pixels;
    };
    const Case cases[] = {
        {1, {3, 2}, {0, 1, 2, 3, 4, 5}},  // as stored
        {2, {3, 2}, {2, 1, 0, 5, 4, 3}},  // mirrored left to right
        {3, {3, 2}, {5, 4, 3, 2, 1, 0}},  // a half turn
        {4, {3, 2}, {3, 4, 5, 0, 1, 2}},  // mirrored top to bottom
        {5, {2, 3}, {0, 3, 1, 4, 2, 5}},  // about the diagonal from the top left
        {6, {2, 3}, {3, 0, 4, 1, 5, 2}},  // a quarter turn clockwise
        {7, {2, 3}, {5, 2, 4, 1, 3, 0}},  // about the other diagonal
        {8, {2, 3}, {2, 5, 1, 4, 0, 3}},  // a quarter turn counter-clockwise
        {0, {3, 2}, {0, 1, 2, 3, 4, 5}},  // out of range: as stored
        {9, {3, 2}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        // In this table the shown width is 2 just for the orientations that swap the sides, 5 to
        // 8.
        EXPECT_EQ(OnItsSide(c.orientation), c.shown.width == 2);
        EXPECT_EQ(ShownSize({3, 2}, c.orientation), c.shown);
        // 99 is not among the stored values, so a pixel left unwritten shows up in the comparison.
        std::vector<std::uint32_t> shown(6, 99);
        OrientPixels(stored, {3, 2}, c.orientation, shown);
        EXPECT_EQ(shown, c.pixels);
    }
    // Too few pixels on either side: nothing is read or written.
    std::vector<std::uint32_t> shown(6, 99);
    // Five pixels cannot be 3 x 2. The call has to check both spans before it writes the first
    // pixel, since the 99s must remain untouched.
    OrientPixels(std::span(stored).first(5), {3, 2}, 6, shown);
    EXPECT_EQ(shown, std::vector<std::uint32_t>(6, 99));
    OrientPixels(stored, {3, 2}, 6, std::span(shown).first(5));
    EXPECT_EQ(shown, std::vector<std::uint32_t>(6, 99));
}

// Follows one book through its rules: touching makes a key the newest, the oldest go first until
// the total fits, and Put returns the keys dropped so that the owner can free what belongs to
// them.
TEST(PictureCache, LeastRecentlyUsedGoFirstAndTheBytesStayWithinTheBound) {
    LruBook book(100);
    EXPECT_TRUE(book.Put(L"a", 40).empty());
    EXPECT_TRUE(book.Put(L"b", 40).empty());
    EXPECT_EQ(book.bytes(), 80u);
    EXPECT_TRUE(book.Touch(L"a"));  // b is now the oldest
    // 80 + 40 is 120, over the bound of 100, so the oldest goes and 80 remain. Without the touch
    // before it, that would have been a.
    EXPECT_EQ(book.Put(L"c", 40), std::vector<std::wstring>{L"b"});
    EXPECT_EQ(book.bytes(), 80u);
    EXPECT_FALSE(book.Touch(L"b"));
    // Putting a key again replaces its size, and makes it the newest.
    EXPECT_TRUE(book.Put(L"a", 50).empty());
    // c's 40 and a's new 50; the old 40 of a has to be taken off, or the total would say 130.
    EXPECT_EQ(book.bytes(), 90u);
    // Exactly the bound is within it.
    EXPECT_EQ(book.Put(L"d", 50), std::vector<std::wstring>{L"c"});
    // 90 + 50 is 140; dropping c, now the oldest, leaves exactly 100, which is allowed.
    EXPECT_EQ(book.size(), 2u);
    EXPECT_EQ(book.bytes(), 100u);
    // A key larger than the whole bound cannot be kept.
    EXPECT_EQ(book.Put(L"huge", 101), (std::vector<std::wstring>{L"a", L"d", L"huge"}));
    EXPECT_EQ(book.bytes(), 0u);
    EXPECT_EQ(book.size(), 0u);
    book.Put(L"e", 10);
    book.Erase(L"e");
    // Erasing a key that was not put changes nothing, in particular not the byte count.
    book.Erase(L"never");
    EXPECT_EQ(book.bytes(), 0u);
    EXPECT_FALSE(book.Touch(L"e"));
}

// Sizes from 30 to 36 keep shifting how many keys fit in 1000, about thirty, so that the count of
// bytes is tried over many drops.
TEST(PictureCache, ManyPutsKeepTheNewestThatFit) {
    LruBook book(1000);
    std::vector<std::wstring> dropped;
    for (int i = 0; i < 300; ++i) {
        // The keys are moved out of the returned vector, which lives until the loop over it ends.
        for (std::wstring& key : book.Put(L"k" + std::to_wstring(i), 30 + i % 7))
            dropped.push_back(std::move(key));
        ASSERT_LE(book.bytes(), book.capacity());
    }
    // A key is either still in the book or was returned once: a lost or doubly reported key breaks
    // the sum.
    EXPECT_EQ(book.size() + dropped.size(), 300u);
    // Nothing is touched in between, so the keys have to leave in the order they were put.
    for (std::size_t i = 0; i < dropped.size(); ++i) EXPECT_EQ(dropped[i], L"k" + std::to_wstring(i));
    EXPECT_TRUE(book.Touch(L"k299"));
}

// A value is stale when there is none or when its stamp differs in any part from the file's stamp
// now. The caller asks Stale first, makes the value again if needed, and puts it with the stamp.
TEST(PictureCache, AValueIsGoodOnlyForTheStampItWasMadeAt) {
    StampedCache<int> cache(100);
    // Whether the file exists, its time and its size.
    const FileStamp first{true, 1000, 40};
    EXPECT_TRUE(cache.Stale(L"a", first)) << "nothing kept yet";
    EXPECT_EQ(cache.Find(L"a"), nullptr);
    cache.Put(L"a", first, 1, 10);
    EXPECT_FALSE(cache.Stale(L"a", first));
    // Each way a file can change since: written again at its size, cut or grown at its time, gone, made
    // again.
    struct Case {
        const char* what;
        FileStamp now;
    };
    // The time is compared for being different, not later: 999 is older than the 1000 kept and
    // still makes the value stale, as when an old copy is put back. A changed size alone is enough
    // too.
    const Case changes[] = {
        {"rewritten, same size", {true, 2000, 40}},
        {"cut, same time", {true, 1000, 12}},
        {"deleted", {false, 0, 0}},
        {"made again elsewhere in time", {true, 999, 40}},
    };
    for (const Case& c : changes) EXPECT_TRUE(cache.Stale(L"a", c.now)) << c.what;
    // A file that stays gone is gone as it was: no making again until it comes back.
    const FileStamp gone{false, 0, 0};
    // A missing file is kept under its own stamp, so the result for it is not worked out again at
    // each look.
    cache.Put(L"gone", gone, 7, 10);
    EXPECT_FALSE(cache.Stale(L"gone", gone));
    EXPECT_TRUE(cache.Stale(L"gone", first));
    // Made again: the new value and stamp replace the old, and their bytes are counted once.
    cache.Put(L"a", changes[0].now, 2, 30);
    ASSERT_NE(cache.Find(L"a"), nullptr);
    EXPECT_EQ(cache.Find(L"a")->value, 2);
    EXPECT_EQ(cache.Find(L"a")->stamp, changes[0].now);
    // 30 for the new a and 10 for gone; counting the replaced value as well would give 50.
    EXPECT_EQ(cache.bytes(), 40u);
    EXPECT_EQ(cache.size(), 2u);
    // The stamp that was good before is now the one that differs, so the replacement took the
    // stamp along with the value.
    EXPECT_TRUE(cache.Stale(L"a", first));
}

// The bound works as in LruBook, with the values going when their keys do. Find counts as a use
// and StampOf does not, which decides who is dropped.
TEST(PictureCache, StampedValuesStayWithinTheBoundTheLeastRecentlyUsedOut) {
    StampedCache<std::wstring> cache(100);
    const FileStamp stamp{true, 5, 5};
    cache.Put(L"a", stamp, L"A", 40);
    cache.Put(L"b", stamp, L"B", 40);
    ASSERT_NE(cache.Find(L"a"), nullptr);  // b is now the oldest
    EXPECT_EQ(cache.StampOf(L"b"), stamp) << "reading a stamp does not mark it used";
    // 120 bytes are over the bound, so the oldest goes. Had reading b's stamp marked it used, a
    // would have gone instead and the checks below would fail.
    cache.Put(L"c", stamp, L"C", 40);
    EXPECT_EQ(cache.Find(L"b"), nullptr);
    EXPECT_FALSE(cache.StampOf(L"b").has_value());
    EXPECT_TRUE(cache.Stale(L"b", stamp)) << "a value dropped is made again";
    EXPECT_NE(cache.Find(L"a"), nullptr);
    EXPECT_EQ(cache.bytes(), 80u);
    // Larger than the bound: not kept, and the value it would have replaced is not kept either.
    cache.Put(L"a", {true, 6, 6}, L"huge", 101);
    // Keeping the old value would be wrong, since it belongs to an older stamp than the one just
    // put.
    EXPECT_EQ(cache.Find(L"a"), nullptr);
    EXPECT_FALSE(cache.StampOf(L"a").has_value());
    EXPECT_LE(cache.bytes(), 100u);
    for (int i = 0; i < 50; ++i) {
        cache.Put(L"k" + std::to_wstring(i), stamp, L"v", 30);
        ASSERT_LE(cache.bytes(), 100u);
        // Values of 30 fit three at a time, 90 bytes; a fourth would make 120. A c of 40 still
        // kept from before would also allow two beside it, exactly 100.
        ASSERT_LE(cache.size(), 3u);
    }
}

TEST(PictureStates, EachStateButShownHasItsOwnText) {
    // A picture that is shown needs no message, and 0 stands for no text.
    EXPECT_EQ(PictureStateTextId(PictureState::kShown), 0u);
    std::set<unsigned> ids;
    for (PictureState state : {PictureState::kMisnamed, PictureState::kUnsupported, PictureState::kUnopenable,
                               PictureState::kUnreadable, PictureState::kIncomplete,
                               PictureState::kTooComplex, PictureState::kTooLarge, PictureState::kTooSlow}) {
        const unsigned id = PictureStateTextId(state);
        // The ids have to lie in one of these two ranges, 800 to 849 or 900 to 919; a text added
        // outside them fails here.
        EXPECT_TRUE((id >= 800 && id < 850) || (id >= 900 && id < 920)) << id;
        ids.insert(id);
    }
    // Eight states give eight ids only if no two share a text.
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_EQ(PictureStateTextId(PictureState::kMisnamed), unsigned{IDS_PICTURE_MISNAMED});
}

}  // namespace
}  // namespace orvane

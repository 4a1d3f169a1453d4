// A camera's orientation and date read from a JPEG's or a TIFF's bytes, and pixels turned as it says.
#include "core/pictures/exif.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The terminating NUL is left out, because the length stops before it; a caller that needs one has
// to add it to the bytes.
Bytes Text(const char* text) {
    return Bytes(text, text + std::char_traits<char>::length(text));
}

// An IFD entry: its tag, type and count, and the number in its value field.
struct IfdEntry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
};
// The type codes as TIFF numbers them. An entry's type decides how its value field is laid out, so
// the cases below also pair a right tag with a wrong type.
constexpr std::uint16_t kAscii = 2, kShort = 3, kLong = 4;
// The value is wider than the SHORT it is written as, so that a case can pass numbers no camera
// should give: 0, 9 or 0x0600.
IfdEntry Orientation(std::uint32_t value) {
    return {0x0112, kShort, 1, value};
}

// A TIFF structure in either byte order: its header, pointing at an IFD of these entries at ifd_at (after
// the header, or padding), and the next IFD's offset 0. A short's value is in the first two bytes of its
// field, as TIFF puts it.
Bytes Tiff(bool big_endian, const std::vector<IfdEntry>& entries, std::uint32_t ifd_at = 8) {
    Bytes bytes;
    // Appends the low size bytes of value in the chosen order. For 0x0112 in two bytes the shifts
    // are 8 then 0 when big-endian, giving 01 12, and 0 then 8 when little-endian, giving 12 01.
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (big_endian ? size - 1 - i : i);
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    bytes = big_endian ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
    put(ifd_at, 4);
    // The header is 8 bytes by now, and the max keeps a smaller ifd_at from cutting it. With
    // ifd_at 40, 32 zero bytes follow the header and the IFD begins at 40.
    bytes.resize(std::max<std::size_t>(ifd_at, bytes.size()), 0);
    put(static_cast<std::uint32_t>(entries.size()), 2);
    for (const IfdEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.type, 2);
        put(entry.count, 4);
        // A SHORT fills only half of the four-byte field. Written as one four-byte number in
        // big-endian order, a 6 would land in the last byte and the first two would read as 0.
        if (entry.type == kShort) {
            put(entry.value, 2);
            put(0, 2);
        } else {
            // For text and rationals this number is an offset, and nothing is stored at it: a
            // reader looking for the orientation has to step over such entries without following
            // them.
            put(entry.value, 4);
        }
    }
    // With one entry the whole structure is 8 + 2 + 12 + 4 = 26 bytes, the size the cuts further
    // down count from.
    put(0, 4);
    return bytes;
}

// A JPEG segment: its marker, its length (the length's own two bytes included), its body.
Bytes Segment(std::uint8_t marker, const Bytes& body) {
    // The two marker bytes are not counted. A body of 300 bytes gives 302, written high byte first
    // as 01 2E, whatever the byte order of a TIFF inside. The field has 16 bits, so a body may
    // hold at most 65533 bytes.
    const std::size_t length = body.size() + 2;
    Bytes bytes(4 + body.size());
    bytes[0] = 0xFF;
    bytes[1] = marker;
    bytes[2] = static_cast<std::uint8_t>(length >> 8);
    bytes[3] = static_cast<std::uint8_t>(length);
    std::copy(body.begin(), body.end(), bytes.begin() + 4);
    return bytes;
}
Bytes ExifSegment(const Bytes& tiff) {
    // Six bytes, the name and two NULs, come before the TIFF. The offsets inside the TIFF count
    // from its own first byte, not from the segment's.
    Bytes body = {'E', 'x', 'i', 'f', 0, 0};
    body.insert(body.end(), tiff.begin(), tiff.end());
    return Segment(0xE1, body);
}
const Bytes kJfif = Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
// An APP1 of another kind of metadata, whose name begins as Exif's does.
const Bytes kOtherApp1 = Segment(0xE1, Text("Exif-like metadata, not Exif"));

// A JPEG's start, these parts, a scan and its end.
Bytes Jpeg(std::initializer_list<Bytes> parts) {
    Bytes bytes{0xFF, 0xD8};
    // The parts go in just as given, with no check that they are segments, so a case can also
    // insert fill bytes, a lone marker or plain garbage.
    for (const Bytes& part : parts) std::copy(part.begin(), part.end(), std::back_inserter(bytes));
    const Bytes scan = Segment(0xDA, {1, 1, 0, 0, 0x3F, 0});
    bytes.insert(bytes.end(), scan.begin(), scan.end());
    // Seven bytes of coded data and end: FF 00 is a data byte of FF, not a marker, and FF D9 ends
    // the image. The case that inserts a segment after the scan's header counts on there being
    // seven.
    for (std::uint8_t b : {0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xD9}) bytes.push_back(b);
    return bytes;
}

TEST(PictureOrientation, EachOfTheEightInAJpegOrATiffOfEitherByteOrder) {
    for (bool big_endian : {false, true}) {
        for (std::uint32_t o = 1; o <= 8; ++o) {
            SCOPED_TRACE((big_endian ? "MM, " : "II, ") + std::to_string(o));
            // The same TIFF is read twice, inside a JPEG and as a file of its own, so a difference
            // between the two results points at the walk over the JPEG's segments rather than at
            // the IFD's reading.
            const Bytes tiff = Tiff(big_endian, {Orientation(o)});
            EXPECT_EQ(ExifOrientation(Jpeg({ExifSegment(tiff)})), static_cast<int>(o)) << "jpeg";
            EXPECT_EQ(ExifOrientation(tiff), static_cast<int>(o)) << "tiff";
        }
    }
}

// The first cases expect 6, to show that the reader gets past what may stand before the Exif
// segment. The others expect 1, the orientation that leaves the pixels as stored, which is also
// the answer to bytes that cannot be read.
TEST(PictureOrientation, AsStoredWhenAbsentOrMalformed) {
    const Bytes six = Tiff(false, {Orientation(6)});
    const Bytes six_mm = Tiff(true, {Orientation(6)});
    // Entries in ascending order of tag, as TIFF wants them. The offsets 0x80, 0x90 and 0xA0 lie
    // past the end of this 62-byte TIFF, so the orientation must be found without their data.
    const std::vector<IfdEntry> camera = {
        {0x010F, kAscii, 6, 0x80}, {0x0110, kAscii, 8, 0x90}, Orientation(6), {0x011A, 5, 1, 0xA0}};
    // Works on a copy, so six and six_mm stay whole for the other cases. less must not exceed the
    // size, or the unsigned subtraction wraps.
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
    // Cutting 8 of the 26 bytes ends the TIFF at 18, just before the value; cutting 17 leaves 9,
    // half of the entry count. In the JPEG cut by 20, 17 bytes are the scan and the end, so the
    // Exif segment lacks its last 3. Its orientation entry is still whole, and the expected 1
    // comes from the segment's length alone.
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
             // Stepping back over the seven bytes of coded data and end puts the segment directly
             // behind the scan's header.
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

// The stored picture is not square and its six pixels all differ, so a swapped side, a wrong
// direction of turn and a mirror in place of a turn each give another list.
TEST(PictureOrientation, PixelsAsShown) {
    // Stored 3 × 2:  0 1 2
    //                3 4 5
    const std::vector<std::uint32_t> stored = {0, 1, 2, 3, 4, 5};
    struct Case {
        int orientation;
        PixelSize shown;
        std::vector<std::uint32_t> pixels;
    };
    // Pixels are listed row by row in the shown size. For 6 the picture is 2 wide and 3 high: its
    // top row, 3 0, is the stored left column read from the bottom up, and its last row, 5 2, is
    // the stored right column.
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
        // Orientations 5 to 8 exchange width and height. As the stored width is 3, a shown width
        // of 2 marks exactly those cases.
        EXPECT_EQ(OnItsSide(c.orientation), c.shown.width == 2);
        EXPECT_EQ(ShownSize({3, 2}, c.orientation), c.shown);
        // 99 is no stored pixel, so a place that was not written shows up in the comparison.
        std::vector<std::uint32_t> shown(6, 99);
        OrientPixels(stored, {3, 2}, c.orientation, shown);
        EXPECT_EQ(shown, c.pixels);
    }
    // Too few pixels on either side: nothing is read or written.
    std::vector<std::uint32_t> shown(6, 99);
    // A 3 × 2 picture needs six pixels. Five in the source here, then five in the destination
    // below, must leave every 99 in place instead of turning a part of the picture.
    OrientPixels(std::span(stored).first(5), {3, 2}, 6, shown);
    EXPECT_EQ(shown, std::vector<std::uint32_t>(6, 99));
    OrientPixels(stored, {3, 2}, 6, std::span(shown).first(5));
    EXPECT_EQ(shown, std::vector<std::uint32_t>(6, 99));
}

// A TIFF whose IFD0 holds DateTime (when given) and a pointer to an Exif IFD holding DateTimeOriginal (when
// given), each date's 20 bytes after the IFDs. type and count are the dates' entries'.
struct Dated {
    // A null text leaves its entry out of the IFD, which differs from an entry whose text is blank
    // or zeros.
    const char* date_time = nullptr;
    const char* original = nullptr;
    std::uint16_t type = kAscii;
    // The 19 characters of "YYYY:MM:DD HH:MM:SS" and the NUL that ends them.
    std::uint32_t count = 20;
    std::uint32_t exif_at = 0;  // the Exif IFD's offset when not 0, in place of where it is
};
Bytes DatedTiff(bool big_endian, const Dated& dated) {
    Bytes bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (big_endian ? size - 1 - i : i);
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    // The 1 added is the pointer to the Exif IFD, which is written even when that IFD has no
    // entries.
    const std::uint32_t ifd0_entries = (dated.date_time ? 1 : 0) + 1;
    // Offsets are worked out before anything is written, since the entries point forward. With
    // both dates IFD0 has two entries, the Exif IFD is at 8 + 2 + 24 + 4 = 38, the texts begin at
    // 38 + 2 + 12 + 4 = 56, and the whole is 96 bytes. The writes below must keep to this layout.
    const std::uint32_t exif = 8 + 2 + 12 * ifd0_entries + 4;
    const std::uint32_t exif_entries = dated.original ? 1 : 0;
    const std::uint32_t data = exif + 2 + 12 * exif_entries + 4;
    bytes = big_endian ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
    put(8, 4);
    put(ifd0_entries, 2);
    if (dated.date_time) {
        // Twenty bytes do not fit the four-byte value field, so the entry holds the text's offset.
        // This stays so when type is kShort: only the declared type is wrong then.
        put(0x0132, 2), put(dated.type, 2), put(dated.count, 4), put(data, 4);
    }
    put(0x8769, 2), put(kLong, 2), put(1, 4), put(dated.exif_at != 0 ? dated.exif_at : exif, 4);
    put(0, 4);
    put(exif_entries, 2);
    if (dated.original) {
        // The original's text is always in the second slot, 20 bytes on, because the loop below
        // writes both slots even for a date that is absent.
        put(0x9003, 2), put(dated.type, 2), put(dated.count, 4), put(data + 20, 4);
    }
    put(0, 4);
    for (const char* text : {dated.date_time, dated.original}) {
        // Copying at most 19 characters into 20 zeros keeps a NUL at the end. A shorter text, such
        // as "2019:07:14 09:30", is followed by four NULs while its entry still declares 20 bytes.
        Bytes field(20, 0);
        if (text)
            std::copy(text, text + std::min<std::size_t>(19, std::char_traits<char>::length(text)),
                      field.begin());
        bytes.insert(bytes.end(), field.begin(), field.end());
    }
    return bytes;
}

// For dates that exist only: value() throws on the empty result that LocalStampOf gives for any
// other.
LocalStamp At(int year, int month, int day, int hour, int minute, int second) {
    return LocalStampOf(year, month, day, hour, minute, second).value();
}

TEST(PictureDate, LocalStampsCountTheCalendar) {
    // Stamps count seconds from the first midnight of year 1, with no time zone in them.
    EXPECT_EQ(At(1, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(At(2020, 12, 31, 23, 59, 59) + 1, At(2021, 1, 1, 0, 0, 0));
    EXPECT_EQ(At(2024, 2, 28, 12, 0, 0) + 86400, At(2024, 2, 29, 12, 0, 0));
    EXPECT_EQ(At(2024, 2, 29, 0, 0, 0) + 86400, At(2024, 3, 1, 0, 0, 0));
    EXPECT_EQ(At(2023, 2, 28, 0, 0, 0) + 86400, At(2023, 3, 1, 0, 0, 0));
    // 2000 is divisible by 400 and so is a leap year; 1900, below, is divisible by 100 only and
    // has 365 days.
    EXPECT_EQ(At(2000, 2, 29, 0, 0, 0) + 86400, At(2000, 3, 1, 0, 0, 0));
    EXPECT_EQ(At(1999, 1, 1, 0, 0, 0) - At(1998, 1, 1, 0, 0, 0), 365 * 86400);
    EXPECT_EQ(At(2001, 1, 1, 0, 0, 0) - At(2000, 1, 1, 0, 0, 0), 366 * 86400);
    EXPECT_EQ(At(1901, 1, 1, 0, 0, 0) - At(1900, 1, 1, 0, 0, 0), 365 * 86400);
    // Each fails for one reason: 29 February outside a leap year, twice, a 31st of April, month
    // 13, month 0, day 0 and year 0.
    const int no_days[][3] = {{2023, 2, 29}, {1900, 2, 29}, {2021, 4, 31}, {2021, 13, 1},
                              {2021, 0, 1},  {2021, 1, 0},  {0, 1, 1}};
    for (const auto& d : no_days)
        EXPECT_FALSE(LocalStampOf(d[0], d[1], d[2], 0, 0, 0)) << d[0] << "-" << d[1] << "-" << d[2];
    EXPECT_FALSE(LocalStampOf(2021, 1, 1, 24, 0, 0));
    EXPECT_FALSE(LocalStampOf(2021, 1, 1, 0, 60, 0));
    EXPECT_FALSE(LocalStampOf(2021, 1, 1, 0, 0, 61));
}

TEST(PictureDate, TakenAsTheExifSaysInAJpegOrATiffOfEitherByteOrder) {
    const LocalStamp original = At(2019, 7, 14, 9, 30, 5);
    const LocalStamp changed = At(2021, 1, 2, 18, 4, 59);
    struct Case {
        const char* what;
        Dated dated;
        std::optional<LocalStamp> taken;
    };
    // An original that is missing, zeros or blanks falls back on DateTime, and so does a pointer
    // to an Exif IFD outside the file. type and count apply to both entries, so a wrong one there
    // spoils the fallback too and no date is left. The offset 0xFFFFFFF0 is so near the top of 32
    // bits that adding 16 to it in that width would give 0.
    const Case cases[] = {
        {"DateTimeOriginal before DateTime", {"2021:01:02 18:04:59", "2019:07:14 09:30:05"}, original},
        {"DateTimeOriginal alone", {nullptr, "2019:07:14 09:30:05"}, original},
        {"DateTime alone", {"2021:01:02 18:04:59", nullptr}, changed},
        {"neither", {nullptr, nullptr}, std::nullopt},
        {"an unknown DateTimeOriginal, zeros", {"2021:01:02 18:04:59", "0000:00:00 00:00:00"}, changed},
        {"an unknown DateTimeOriginal, blanks", {"2021:01:02 18:04:59", "    :  :     :  :  "}, changed},
        {"a day that is none", {nullptr, "2019:02:30 09:30:05"}, std::nullopt},
        {"dashes for colons", {nullptr, "2019-07-14 09:30:05"}, std::nullopt},
        {"a T between date and time", {nullptr, "2019:07:14T09:30:05"}, std::nullopt},
        {"a letter in a number", {"2021:01:02 18:o4:59", nullptr}, std::nullopt},
        {"a cut text", {nullptr, "2019:07:14 09:30"}, std::nullopt},
        {"not ASCII", {"2021:01:02 18:04:59", "2019:07:14 09:30:05", kShort}, std::nullopt},
        {"a count too short", {"2021:01:02 18:04:59", "2019:07:14 09:30:05", kAscii, 10}, std::nullopt},
        {"the Exif IFD past the end",
         {"2021:01:02 18:04:59", "2019:07:14 09:30:05", kAscii, 20, 5000},
         changed},
        {"the Exif IFD near 4 GiB",
         {"2021:01:02 18:04:59", "2019:07:14 09:30:05", kAscii, 20, 0xFFFFFFF0u},
         changed},
    };
    for (bool big_endian : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(big_endian ? "MM, " : "II, ") + c.what);
            const Bytes tiff = DatedTiff(big_endian, c.dated);
            EXPECT_EQ(ExifDateTaken(tiff), c.taken) << "tiff";
            EXPECT_EQ(ExifDateTaken(Jpeg({kJfif, ExifSegment(tiff)})), c.taken) << "jpeg";
        }
    }
}

TEST(PictureDate, NoneFromMalformedBytes) {
    // Both dates are present, 96 bytes in all: DateTime's text is at 56 to 75 and the original's
    // at 76 to 95.
    const Bytes tiff = DatedTiff(false, {"2021:01:02 18:04:59", "2019:07:14 09:30:05"});
    const auto cut = [](Bytes bytes, std::size_t less) {
        // The min makes a cut larger than the file leave it empty.
        bytes.resize(bytes.size() - std::min(less, bytes.size()));
        return bytes;
    };
    const auto poked = [](Bytes bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    // The dates' texts are the last 40 bytes: the original's cut, the one of IFD0 is still there.
    EXPECT_EQ(ExifDateTaken(cut(tiff, 5)), At(2021, 1, 2, 18, 4, 59));
    struct Case {
        const char* what;
        Bytes file;
    };
    // A cut of 25 leaves 71 bytes, too few for either text; one of 60 leaves 36, short of the Exif
    // IFD at 38. The JPEG cut by 30 loses 13 bytes of its Exif segment, all in the original's
    // text. DateTime is still whole there, yet no date is expected: a segment that runs past the
    // file is not read at all, unlike a bare TIFF cut the same way.
    const Case cases[] = {
        {"both texts cut", cut(tiff, 25)},
        {"the IFDs cut", cut(tiff, 60)},
        {"no byte order", poked(tiff, 0, 'X')},
        {"the wrong magic number", poked(tiff, 2, 43)},
        {"IFD0 past the end", poked(tiff, 4, 250)},
        {"an entry count larger than IFD0", poked(tiff, 8, 200)},
        {"an Exif segment longer than the file", cut(Jpeg({ExifSegment(tiff)}), 30)},
        {"only an APP1 that is not Exif", Jpeg({kJfif, kOtherApp1})},
        {"an Exif header alone", Jpeg({Segment(0xE1, {'E', 'x', 'i', 'f', 0, 0})})},
        {"a png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
        {"the start of a jpeg only", {0xFF, 0xD8}},
        {"nothing", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ExifDateTaken(c.file), std::nullopt) << c.what;
}

}  // namespace
}  // namespace orvane

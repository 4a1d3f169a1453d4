// A camera's orientation read from a JPEG's or a TIFF's bytes, and pixels turned as it says.
#include "core/pictures/exif.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const char* text) {
    return Bytes(text, text + std::char_traits<char>::length(text));
}

// An IFD entry: its tag, type and count, and the number in its value field.
struct IfdEntry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
};
constexpr std::uint16_t kAscii = 2, kShort = 3, kLong = 4;
IfdEntry Orientation(std::uint32_t value) {
    return {0x0112, kShort, 1, value};
}

// A TIFF structure in either byte order: its header, pointing at an IFD of these entries at ifd_at (after
// the header, or padding), and the next IFD's offset 0. A short's value is in the first two bytes of its
// field, as TIFF puts it.
Bytes Tiff(bool big_endian, const std::vector<IfdEntry>& entries, std::uint32_t ifd_at = 8) {
    Bytes bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (big_endian ? size - 1 - i : i);
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    bytes = big_endian ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
    put(ifd_at, 4);
    bytes.resize(std::max<std::size_t>(ifd_at, bytes.size()), 0);
    put(static_cast<std::uint32_t>(entries.size()), 2);
    for (const IfdEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.type, 2);
        put(entry.count, 4);
        if (entry.type == kShort) {
            put(entry.value, 2);
            put(0, 2);
        } else {
            put(entry.value, 4);
        }
    }
    put(0, 4);
    return bytes;
}

// A JPEG segment: its marker, its length (the length's own two bytes included), its body.
Bytes Segment(std::uint8_t marker, const Bytes& body) {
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
    for (const Bytes& part : parts) std::copy(part.begin(), part.end(), std::back_inserter(bytes));
    const Bytes scan = Segment(0xDA, {1, 1, 0, 0, 0x3F, 0});
    bytes.insert(bytes.end(), scan.begin(), scan.end());
    for (std::uint8_t b : {0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xD9}) bytes.push_back(b);
    return bytes;
}

TEST(PictureOrientation, EachOfTheEightInAJpegOrATiffOfEitherByteOrder) {
    for (bool big_endian : {false, true}) {
        for (std::uint32_t o = 1; o <= 8; ++o) {
            SCOPED_TRACE((big_endian ? "MM, " : "II, ") + std::to_string(o));
            const Bytes tiff = Tiff(big_endian, {Orientation(o)});
            EXPECT_EQ(ExifOrientation(Jpeg({ExifSegment(tiff)})), static_cast<int>(o)) << "jpeg";
            EXPECT_EQ(ExifOrientation(tiff), static_cast<int>(o)) << "tiff";
        }
    }
}

TEST(PictureOrientation, AsStoredWhenAbsentOrMalformed) {
    const Bytes six = Tiff(false, {Orientation(6)});
    const Bytes six_mm = Tiff(true, {Orientation(6)});
    const std::vector<IfdEntry> camera = {
        {0x010F, kAscii, 6, 0x80}, {0x0110, kAscii, 8, 0x90}, Orientation(6), {0x011A, 5, 1, 0xA0}};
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
        EXPECT_EQ(OnItsSide(c.orientation), c.shown.width == 2);
        EXPECT_EQ(ShownSize({3, 2}, c.orientation), c.shown);
        std::vector<std::uint32_t> shown(6, 99);
        OrientPixels(stored, {3, 2}, c.orientation, shown);
        EXPECT_EQ(shown, c.pixels);
    }
    // Too few pixels on either side: nothing is read or written.
    std::vector<std::uint32_t> shown(6, 99);
    OrientPixels(std::span(stored).first(5), {3, 2}, 6, shown);
    EXPECT_EQ(shown, std::vector<std::uint32_t>(6, 99));
    OrientPixels(stored, {3, 2}, 6, std::span(shown).first(5));
    EXPECT_EQ(shown, std::vector<std::uint32_t>(6, 99));
}

}  // namespace
}  // namespace orvane

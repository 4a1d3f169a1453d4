// What can be known of a picture without decoding it.
#include "core/pictures/picture_facts.hpp"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "res/resource.h"

namespace orvane {

// Windows' WIC decodes BMP (and its RLE-packed kind), GIF, JPEG, TIFF and ICO; the rest of the 24 it cannot.
const NamedType kNamedTypes[24] = {
    {L"gif", PictureFormat::kGif, DecodeWay::kWic},      {L"tga", PictureFormat::kUnknown, DecodeWay::kNone},
    {L"pcx", PictureFormat::kUnknown, DecodeWay::kNone}, {L"bmp", PictureFormat::kBmp, DecodeWay::kWic},
    {L"dib", PictureFormat::kBmp, DecodeWay::kWic},      {L"wmf", PictureFormat::kWmf, DecodeWay::kMetafile},
    {L"pic", PictureFormat::kUnknown, DecodeWay::kNone}, {L"ras", PictureFormat::kUnknown, DecodeWay::kNone},
    {L"rle", PictureFormat::kBmp, DecodeWay::kWic},      {L"mac", PictureFormat::kUnknown, DecodeWay::kNone},
    {L"lbm", PictureFormat::kUnknown, DecodeWay::kNone}, {L"iff", PictureFormat::kUnknown, DecodeWay::kNone},
    {L"jpg", PictureFormat::kJpeg, DecodeWay::kWic},     {L"jif", PictureFormat::kJpeg, DecodeWay::kWic},
    {L"tif", PictureFormat::kTiff, DecodeWay::kWic},     {L"pcd", PictureFormat::kUnknown, DecodeWay::kNone},
    {L"fbm", PictureFormat::kUnknown, DecodeWay::kNone}, {L"pbm", PictureFormat::kUnknown, DecodeWay::kNone},
    {L"pgm", PictureFormat::kUnknown, DecodeWay::kNone}, {L"gem", PictureFormat::kUnknown, DecodeWay::kNone},
    {L"ico", PictureFormat::kIco, DecodeWay::kWic},      {L"cur", PictureFormat::kCur, DecodeWay::kIcon},
    {L"cpt", PictureFormat::kUnknown, DecodeWay::kNone}, {L"hrz", PictureFormat::kUnknown, DecodeWay::kNone},
};

// The views point at string literals, so a caller may keep them for as long as the program runs.
std::wstring_view FormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::kUnknown:
            return {};
        case PictureFormat::kBmp:
            return L"BMP";
        case PictureFormat::kGif:
            return L"GIF";
        case PictureFormat::kJpeg:
            return L"JPEG";
        case PictureFormat::kTiff:
            return L"TIFF";
        case PictureFormat::kPng:
            return L"PNG";
        case PictureFormat::kIco:
            return L"ICO";
        case PictureFormat::kCur:
            return L"CUR";
        case PictureFormat::kWmf:
            return L"WMF";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // that checks enum switches can point out a format left without a name.
    return {};
}

// The result points into kNamedTypes, so it stays valid and is not the caller's to free. Rows are
// matched whole: "photo.jpeg" finds none, since the table has jpg and jif only, and neither does
// "photo.", whose extension is empty.
const NamedType* NamedTypeOf(std::wstring_view file_name) {
    const std::size_t dot = file_name.rfind(L'.');
    if (dot == std::wstring_view::npos) return nullptr;
    const std::wstring_view extension = file_name.substr(dot + 1);
    // A separator after the last dot means that the dot belongs to a folder: for "a.gif\photo" the
    // text after it is "gif\photo", and the name itself has no extension.
    if (extension.find_first_of(L"\\/") != std::wstring_view::npos) return nullptr;
    for (const NamedType& type : kNamedTypes) {
        // Must come before std::equal, which is given no end for the row's extension and would
        // read past it if the name's were longer.
        if (type.extension.size() != extension.size()) continue;
        const bool same =
            std::equal(extension.begin(), extension.end(), type.extension.begin(), [](wchar_t a, wchar_t b) {
                // Only A to Z are folded, whatever the locale: 'G' (0x47) becomes 'g' (0x67). Only
                // the name's side needs it, so rows of the table must stay in lower case.
                return (a >= L'A' && a <= L'Z' ? static_cast<wchar_t>(a + 0x20) : a) == b;
            });
        if (same) return &type;
    }
    return nullptr;
}

namespace {

// The size is compared first, so a head shorter than the signature gives false and is not read
// past its end.
bool StartsWith(std::span<const std::uint8_t> head, std::initializer_list<std::uint8_t> bytes) {
    return head.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), head.begin());
}

// Reads little-endian: bytes 28 00 give 40. Nothing is checked here, so callers must first make
// sure that at + 1 lies within head.
std::uint16_t Word(std::span<const std::uint8_t> head, std::size_t at) {
    return static_cast<std::uint16_t>(head[at] | head[at + 1] << 8);
}

}  // namespace

// Long signatures are tried first and the weak ones, made of a few small numbers, last. The plain
// metafile test wants a first word of 1 or 2 and the icon test wants 0, so those two cannot both
// match.
PictureFormat SniffFormat(std::span<const std::uint8_t> head) {
    if (StartsWith(head, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return PictureFormat::kPng;
    if (StartsWith(head, {0xFF, 0xD8, 0xFF})) return PictureFormat::kJpeg;
    if (StartsWith(head, {'G', 'I', 'F', '8', '7', 'a'}) ||
        StartsWith(head, {'G', 'I', 'F', '8', '9', 'a'})) {
        return PictureFormat::kGif;
    }
    if (StartsWith(head, {'I', 'I', 0x2A, 0x00}) || StartsWith(head, {'M', 'M', 0x00, 0x2A})) {
        return PictureFormat::kTiff;
    }
    // The file header, then a known size of info header (core, v3, v4, v5): "BM" alone is too weak a sign.
    if (StartsWith(head, {'B', 'M'}) && head.size() >= 18) {
        const std::uint16_t info = Word(head, 14);
        // The size is a 32-bit number read as two words; the known sizes all fit the low one, so
        // the high one must be 0.
        if (Word(head, 16) == 0 &&
            (info == 12 || info == 40 || info == 52 || info == 56 || info == 108 || info == 124)) {
            return PictureFormat::kBmp;
        }
    }
    // A placeable metafile's key, or a plain one's header: in memory or on disk, 9 words, Windows 2 or 3.
    if (StartsWith(head, {0xD7, 0xCD, 0xC6, 0x9A})) return PictureFormat::kWmf;
    if (head.size() >= 6 && (Word(head, 0) == 1 || Word(head, 0) == 2) && Word(head, 2) == 9 &&
        (Word(head, 4) == 0x0100 || Word(head, 4) == 0x0300)) {
        return PictureFormat::kWmf;
    }
    // Reserved 0, the type (1 an icon, 2 a cursor), then at least one image.
    if (head.size() >= 6 && Word(head, 0) == 0 && Word(head, 4) != 0) {
        if (Word(head, 2) == 1) return PictureFormat::kIco;
        if (Word(head, 2) == 2) return PictureFormat::kCur;
    }
    return PictureFormat::kUnknown;
}

// Zeros are stripped from the back, then the last two bytes left are compared: FF D9 00 00 shrinks
// from 4 bytes to 2 and passes. A tail of nothing but zeros, or an empty one, ends with end at 0
// and gives false. So does padding that fills the whole tail, as the marker then lies before it.
bool JpegEnded(std::span<const std::uint8_t> tail) {
    std::size_t end = tail.size();
    while (end > 0 && tail[end - 1] == 0x00) --end;
    return end >= 2 && tail[end - 2] == 0xFF && tail[end - 1] == 0xD9;
}

// Walks the records from the end of the header until the first SetWindowExt that carries both its
// values. The bytes must begin at the metafile header: unlike MetafileCostOf, this does not step
// over a placeable one.
std::optional<PixelSize> MetafileWindowExtent(std::span<const std::uint8_t> metafile) {
    constexpr std::uint16_t kSetWindowExt = 0x020C, kEnd = 0x0000;
    if (metafile.size() < 18) return std::nullopt;
    // The header's size is in words; each record's too, its own six bytes of size and function included.
    std::size_t at = std::size_t{Word(metafile, 2)} * 2;
    while (at + 6 <= metafile.size()) {
        const std::uint32_t words = Word(metafile, at) | std::uint32_t{Word(metafile, at + 2)} << 16;
        const std::uint16_t function = Word(metafile, at + 4);
        // A record under 3 words could not hold its own size and function, and one of 0 would keep
        // the loop in place for ever. The size is compared with the words left, by division, so
        // that a huge value cannot overflow a multiplication.
        if (function == kEnd || words < 3 || words > (metafile.size() - at) / 2) return std::nullopt;
        // 5 words are the 3 of size and function and the two parameters.
        if (function == kSetWindowExt && words >= 5) {
            // Metafile records store parameters in reverse order, so the height comes before the
            // width.
            const auto y = static_cast<std::int16_t>(Word(metafile, at + 6));
            const auto x = static_cast<std::int16_t>(Word(metafile, at + 8));
            if (x == 0 || y == 0) return std::nullopt;
            // The negation is done in int, so even -32768 has its positive counterpart, 32768.
            return PixelSize{static_cast<std::uint32_t>(x < 0 ? -x : x),
                             static_cast<std::uint32_t>(y < 0 ? -y : y)};
        }
        at += std::size_t{words} * 2;
    }
    return std::nullopt;
}

// Counts records without playing them and answers only once the end record is reached; bytes that
// stop before it give nothing, not a partial count. For example, a polygon of 4 points (12 words:
// 3, the count, 8 of coordinates) followed by the end record costs 1 record and 4 points.
std::optional<MetafileCost> MetafileCostOf(std::span<const std::uint8_t> metafile) {
    constexpr std::uint16_t kEnd = 0x0000, kPolygon = 0x0324, kPolyline = 0x0325, kPolyPolygon = 0x0538;
    constexpr std::size_t kPlaceable = 22;
    // A placeable header of 22 bytes may stand before the standard one. It is skipped so that the
    // offsets below count from the standard header in both cases.
    if (metafile.size() > kPlaceable && metafile[0] == 0xD7 && metafile[1] == 0xCD && metafile[2] == 0xC6 &&
        metafile[3] == 0x9A)
        metafile = metafile.subspan(kPlaceable);
    if (metafile.size() < 18) return std::nullopt;
    MetafileCost cost;
    std::size_t at = std::size_t{Word(metafile, 2)} * 2;
    while (at + 6 <= metafile.size()) {
        const std::uint32_t words = Word(metafile, at) | std::uint32_t{Word(metafile, at + 2)} << 16;
        const std::uint16_t function = Word(metafile, at + 4);
        if (words < 3 || words > (metafile.size() - at) / 2) return std::nullopt;
        // Tested after the size, so an end record must itself be well formed. It is not counted
        // among the records.
        if (function == kEnd) return cost;
        ++cost.records;
        if ((function == kPolygon || function == kPolyline) && words >= 4) {
            // The point count is the first parameter, right after the six bytes of size and
            // function. It is taken as claimed, not compared with the coordinates the record has
            // room for.
            cost.points += Word(metafile, at + 6);
        } else if (function == kPolyPolygon && words >= 4) {
            const std::uint32_t polygons = Word(metafile, at + 6);
            // A poly-polygon gives its number of polygons, then one point count for each. The
            // second condition stops at the record's end, so a false number of polygons cannot
            // make the loop read into the next record or past the bytes.
            for (std::uint32_t i = 0; i < polygons && 8 + std::size_t{i} * 2 + 2 <= std::size_t{words} * 2;
                 ++i)
                cost.points += Word(metafile, at + 8 + std::size_t{i} * 2);
        }
        at += std::size_t{words} * 2;
    }
    return std::nullopt;
}

// The directory is 6 bytes of header, then entries of 16 bytes each. Of 32 × 32 at 4 bits, 32 × 32
// at 8 bits and 16 × 16 at 32 bits, the second is chosen: area decides first, depth only between
// equal areas.
std::optional<IconEntry> IconToShow(std::span<const std::uint8_t> file) {
    if (file.size() < 6 || Word(file, 0) != 0 || Word(file, 2) != 1) return std::nullopt;
    const std::size_t count = Word(file, 4);
    std::optional<IconEntry> best;
    // The count is the file's claim; entries that do not lie whole within the file are not looked
    // at.
    for (std::size_t i = 0; i < count && 6 + (i + 1) * 16 <= file.size(); ++i) {
        const std::size_t at = 6 + i * 16;
        IconEntry entry;
        entry.index = i;
        entry.pixels = {file[at] == 0 ? 256u : file[at], file[at + 1] == 0 ? 256u : file[at + 1]};
        entry.bit_count = Word(file, at + 6);
        entry.bytes = Word(file, at + 8) | std::uint32_t{Word(file, at + 10)} << 16;
        entry.offset = Word(file, at + 12) | std::uint32_t{Word(file, at + 14)} << 16;
        // The offset is checked before the subtraction, which would otherwise wrap, and the two
        // are not added, since their 32-bit sum could overflow. An entry that fails is passed over
        // and the others still count.
        if (entry.bytes == 0 || entry.offset > file.size() || file.size() - entry.offset < entry.bytes)
            continue;
        const auto area = [](const IconEntry& e) { return std::uint64_t{e.pixels.width} * e.pixels.height; };
        // Strict comparisons keep the earlier entry when both area and depth are equal.
        if (!best || area(entry) > area(*best) ||
            (area(entry) == area(*best) && entry.bit_count > best->bit_count))
            best = entry;
    }
    return best;
}

// entry must come from IconToShow on these same bytes: its index and range are used unchecked, and
// subspan past the end is undefined.
std::vector<std::uint8_t> IconOfOne(std::span<const std::uint8_t> file, const IconEntry& entry) {
    constexpr std::uint32_t kHead = 6 + 16;
    // The vector starts as zeros, so only the bytes that differ from 0 in the header are set: type
    // 1 (an icon) and a count of 1.
    std::vector<std::uint8_t> one(std::size_t{kHead} + entry.bytes);
    one[2] = 1;
    one[4] = 1;
    // The first 12 of the entry's 16 bytes (dimensions, depth, length) stay true for the new file.
    // The last four are the offset, which is written anew.
    const std::span<const std::uint8_t> own = file.subspan(6 + entry.index * 16, 12);
    const std::span<const std::uint8_t> bytes = file.subspan(entry.offset, entry.bytes);
    std::uint8_t* out = one.data();
    for (std::size_t i = 0; i < own.size(); ++i) out[6 + i] = own[i];
    // The image now follows the single entry, at byte 22, written low byte first: 16 00 00 00.
    for (int i = 0; i < 4; ++i) out[18 + i] = static_cast<std::uint8_t>(kHead >> (8 * i));
    for (std::size_t i = 0; i < bytes.size(); ++i) out[kHead + i] = bytes[i];
    return one;
}

namespace {

// The bytes of a TIFF structure (a TIFF file, or the body of an Exif segment), read in its byte order; every
// read past their end gives nothing.
class TiffBytes {
public:
    explicit TiffBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // Must succeed before Read is used: until then the order is taken as little-endian.
    bool ReadOrder() {
        if (StartsWith(bytes_, {'I', 'I', 0x2A, 0x00})) {
            big_endian_ = false;
            return true;
        }
        if (StartsWith(bytes_, {'M', 'M', 0x00, 0x2A})) {
            big_endian_ = true;
            return true;
        }
        return false;
    }
    // at is 64 bits wide so that sums of 32-bit offsets from the file do not wrap before they are
    // checked. size is at most 4, what the result can hold.
    std::optional<std::uint32_t> Read(std::uint64_t at, unsigned size) const {
        // The first test keeps the subtraction of the second from wrapping.
        if (at > bytes_.size() || bytes_.size() - at < size) return std::nullopt;
        std::uint32_t value = 0;
        for (unsigned i = 0; i < size; ++i) {
            const std::uint32_t byte = bytes_[static_cast<std::size_t>(at) + i];
            // Big-endian puts the first byte highest: 01 12 read as two bytes gives 0x0112, and so
            // does 12 01 in little-endian.
            value |= byte << 8 * (big_endian_ ? size - 1 - i : i);
        }
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool big_endian_ = false;
};

// Offsets in the structure count from its own first byte, so tiff must begin at the byte-order
// mark, not at the start of an enclosing JPEG. The first orientation entry found decides, even
// when it is malformed.
int TiffOrientation(std::span<const std::uint8_t> tiff) {
    constexpr std::uint32_t kOrientation = 0x0112, kShort = 3, kEntryBytes = 12;
    TiffBytes bytes(tiff);
    if (!bytes.ReadOrder()) return 1;
    const std::optional<std::uint32_t> ifd = bytes.Read(4, 4);
    if (!ifd) return 1;
    const std::optional<std::uint32_t> entries = bytes.Read(*ifd, 2);
    // An IFD that claims more entries than the bytes hold is not read at all.
    if (!entries || !bytes.Read(*ifd + 2 + std::uint64_t{*entries} * kEntryBytes - 1, 1)) return 1;
    for (std::uint32_t i = 0; i < *entries; ++i) {
        const std::uint64_t entry = *ifd + 2 + std::uint64_t{i} * kEntryBytes;
        if (bytes.Read(entry, 2) != kOrientation) continue;
        // The tag must be one SHORT; with another type or count the two bytes read below could be
        // something else, such as half of an offset.
        if (bytes.Read(entry + 2, 2) != kShort || bytes.Read(entry + 4, 4) != 1u) return 1;
        // A short value sits in the first two bytes of the entry's value field, in either byte order.
        const std::uint32_t value = bytes.Read(entry + 8, 2).value_or(1);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

// Steps from segment to segment by their lengths, without decoding anything, until the Exif one.
int JpegOrientation(std::span<const std::uint8_t> jpeg) {
    constexpr std::uint8_t kApp1 = 0xE1, kStartOfScan = 0xDA, kEnd = 0xD9;
    std::size_t at = 2;  // after the start of image
    // Four bytes are a marker and its length, both read below.
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) return 1;
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        // Metadata comes before the scan; after it lies compressed data that has no segment
        // lengths to follow.
        if (marker == kStartOfScan || marker == kEnd) return 1;
        // Markers that stand alone: TEM and the restarts.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        // The length counts its own two bytes but not the marker, hence the least value of 2 and
        // the - 2 for the marker. The loop's condition keeps the subtraction from wrapping.
        if (length < 2 || length > jpeg.size() - at - 2) return 1;
        const std::span<const std::uint8_t> body = jpeg.subspan(at + 4, length - 2);
        // APP1 is also used for other metadata, such as XMP, so one without the Exif prefix is
        // stepped over and the search goes on.
        if (marker == kApp1 && StartsWith(body, {'E', 'x', 'i', 'f', 0, 0})) {
            return TiffOrientation(body.subspan(6));
        }
        // For a segment at 2 of length 16, the next marker is at 20.
        at += 2 + length;
    }
    return 1;
}

}  // namespace

// Bytes that are neither a JPEG nor a TIFF also go to TiffOrientation, where ReadOrder refuses
// them and the answer is 1.
int ExifOrientation(std::span<const std::uint8_t> file) {
    if (StartsWith(file, {0xFF, 0xD8})) return JpegOrientation(file);
    return TiffOrientation(file);
}

bool OnItsSide(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

PixelSize ShownSize(PixelSize stored, int orientation) {
    return OnItsSide(orientation) ? PixelSize{stored.height, stored.width} : stored;
}

// Goes through the shown pixels and fetches for each its stored one. stored and shown must not
// overlap, or pixels would be overwritten before they are read. An orientation outside 1 to 8
// gives a plain copy.
void OrientPixels(std::span<const std::uint32_t> stored, PixelSize stored_size, int orientation,
                  std::span<std::uint32_t> shown) {
    const std::size_t w = stored_size.width, h = stored_size.height;
    // With too few pixels on either side, shown is left as it was.
    if (stored.size() < w * h || shown.size() < w * h) return;
    const PixelSize shown_size = ShownSize(stored_size, orientation);
    // Each orientation as a transposition (5 to 8) followed by a mirror of either side, or of both.
    const bool mirror_x = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
    const bool mirror_y = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
    const bool transposed = OnItsSide(orientation);
    for (std::size_t y = 0; y < shown_size.height; ++y) {
        for (std::size_t x = 0; x < shown_size.width; ++x) {
            // For orientation 6, a quarter turn clockwise, a stored 3 × 2 is shown 2 × 3: shown
            // (0, 0) has along 0 and down 0, mirrored to from_y 1, so it takes stored[3], the
            // bottom left pixel.
            const std::size_t along = transposed ? y : x, down = transposed ? x : y;
            const std::size_t from_x = mirror_x ? w - 1 - along : along;
            const std::size_t from_y = mirror_y ? h - 1 - down : down;
            shown[y * shown_size.width + x] = stored[from_y * w + from_x];
        }
    }
}

PixelSize FitInBox(PixelSize picture, PixelSize box) {
    if (picture.width == 0 || picture.height == 0 || box.width == 0 || box.height == 0) return {};
    if (picture.width <= box.width && picture.height <= box.height) return picture;
    // Widened to 64 bits, as the products of two 32-bit sides below would overflow.
    const std::uint64_t w = picture.width, h = picture.height;
    // Width-bound when the picture is relatively wider than the box; the other side rounded to the nearest.
    if (w * box.height >= box.width * h) {
        // 4000 × 3000 in 100 × 100 gives (300000 + 2000) / 4000 = 75, so 100 × 75. For 5000 × 1
        // the division gives 0, which the max raises to 1.
        return {box.width,
                static_cast<std::uint32_t>(std::max<std::uint64_t>(1, (h * box.width + w / 2) / w))};
    }
    return {static_cast<std::uint32_t>(std::max<std::uint64_t>(1, (w * box.height + h / 2) / h)), box.height};
}

// splice moves the list node itself to the front, so the iterator held in entries_ stays valid and
// needs no update.
bool LruBook::Touch(const std::wstring& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return false;
    order_.splice(order_.begin(), order_, found->second);
    return true;
}

std::vector<std::wstring> LruBook::Put(const std::wstring& key, std::size_t bytes) {
    // Takes off the old size first, so that a key put again is not counted twice. A replaced key
    // is not among those returned, unless it is dropped below.
    Erase(key);
    order_.push_front({key, bytes});
    entries_.emplace(key, order_.begin());
    bytes_ += bytes;
    std::vector<std::wstring> dropped;
    // With a capacity of 100, a of 40 and b of 50, putting c of 30 makes 120; a is dropped and 80
    // remain. The new key is at the front, so it goes last, and only when it alone exceeds the
    // capacity.
    while (bytes_ > capacity_ && !order_.empty()) {
        // Copied, because Erase destroys the node that holds the key, which is still to be
        // returned.
        std::wstring oldest = order_.back().key;
        Erase(oldest);
        dropped.push_back(std::move(oldest));
    }
    return dropped;
}

// Keeps bytes_, order_ and entries_ in step; a key that is not kept changes nothing. The map's
// entry goes last, since found is what leads to the list node and its size.
void LruBook::Erase(const std::wstring& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return;
    bytes_ -= found->second->bytes;
    order_.erase(found->second);
    entries_.erase(found);
}

// Like FormatName, the switch has no default, so a new state needs its own case here; a value
// outside the enumerators gives 0, the same as kShown.
unsigned PictureStateTextId(PictureState state) {
    switch (state) {
        case PictureState::kShown:
            return 0;
        case PictureState::kMisnamed:
            return IDS_PICTURE_MISNAMED;
        case PictureState::kUnsupported:
            return IDS_PICTURE_UNSUPPORTED;
        case PictureState::kUnopenable:
            return IDS_PICTURE_UNOPENABLE;
        case PictureState::kUnreadable:
            return IDS_PICTURE_UNREADABLE;
        case PictureState::kIncomplete:
            return IDS_PICTURE_INCOMPLETE;
        case PictureState::kTooComplex:
            return IDS_PICTURE_TOO_COMPLEX;
        case PictureState::kTooLarge:
            return IDS_PICTURE_TOO_LARGE;
        case PictureState::kTooSlow:
            return IDS_PICTURE_TOO_SLOW;
        case PictureState::kMissing:
            return IDS_PICTURE_MISSING;
    }
    return 0;
}

}  // namespace orvane

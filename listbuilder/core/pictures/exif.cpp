// The Exif orientation and date of a JPEG or a TIFF, and pixels turned as the orientation says.
#include "core/pictures/exif.hpp"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>

namespace orvane {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> start) {
    return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

// The bytes of a TIFF structure (a TIFF file, or the body of an Exif segment), read in its byte order; every
// read past their end gives nothing.
class TiffBytes {
public:
    explicit TiffBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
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
    std::optional<std::uint32_t> Read(std::uint64_t at, unsigned size) const {
        if (at > bytes_.size() || bytes_.size() - at < size) return std::nullopt;
        std::uint32_t value = 0;
        for (unsigned i = 0; i < size; ++i) {
            const std::uint32_t byte = bytes_[static_cast<std::size_t>(at) + i];
            value |= byte << 8 * (big_endian_ ? size - 1 - i : i);
        }
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool big_endian_ = false;
};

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
        if (bytes.Read(entry + 2, 2) != kShort || bytes.Read(entry + 4, 4) != 1u) return 1;
        // A short value sits in the first two bytes of the entry's value field, in either byte order.
        const std::uint32_t value = bytes.Read(entry + 8, 2).value_or(1);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

// The TIFF structure in a JPEG's Exif segment: nothing when the markers before the scan hold none.
std::optional<std::span<const std::uint8_t>> JpegExif(std::span<const std::uint8_t> jpeg) {
    constexpr std::uint8_t kApp1 = 0xE1, kStartOfScan = 0xDA, kEnd = 0xD9;
    std::size_t at = 2;  // after the start of image
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == kStartOfScan || marker == kEnd) return std::nullopt;
        // Markers that stand alone: TEM and the restarts.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (length < 2 || length > jpeg.size() - at - 2) return std::nullopt;
        const std::span<const std::uint8_t> body = jpeg.subspan(at + 4, length - 2);
        if (marker == kApp1 && StartsWith(body, {'E', 'x', 'i', 'f', 0, 0})) return body.subspan(6);
        at += 2 + length;
    }
    return std::nullopt;
}

std::span<const std::uint8_t> TiffOf(std::span<const std::uint8_t> file) {
    if (!StartsWith(file, {0xFF, 0xD8})) return file;
    return JpegExif(file).value_or(std::span<const std::uint8_t>());
}

// The IFD entry of this tag at ifd, when the IFD is whole within the bytes.
std::optional<std::uint64_t> EntryOf(const TiffBytes& bytes, std::uint64_t ifd, std::uint32_t tag) {
    constexpr std::uint32_t kEntryBytes = 12;
    const std::optional<std::uint32_t> entries = bytes.Read(ifd, 2);
    if (!entries || !bytes.Read(ifd + 2 + std::uint64_t{*entries} * kEntryBytes - 1, 1)) return std::nullopt;
    for (std::uint32_t i = 0; i < *entries; ++i) {
        const std::uint64_t entry = ifd + 2 + std::uint64_t{i} * kEntryBytes;
        if (bytes.Read(entry, 2) == tag) return entry;
    }
    return std::nullopt;
}

// An ASCII entry "YYYY:MM:DD HH:MM:SS" (its 20 bytes with the NUL always stored at an offset).
std::optional<LocalStamp> DateOfEntry(const TiffBytes& bytes, std::uint64_t entry) {
    constexpr std::uint32_t kAscii = 2;
    if (bytes.Read(entry + 2, 2) != kAscii) return std::nullopt;
    const std::optional<std::uint32_t> count = bytes.Read(entry + 4, 4);
    const std::optional<std::uint32_t> offset = bytes.Read(entry + 8, 4);
    if (!count || *count < 19 || !offset) return std::nullopt;
    char text[19];
    for (unsigned i = 0; i < 19; ++i) {
        const std::optional<std::uint32_t> c = bytes.Read(std::uint64_t{*offset} + i, 1);
        if (!c) return std::nullopt;
        text[i] = static_cast<char>(*c);
    }
    const auto number = [&](unsigned from, unsigned digits) -> std::optional<int> {
        int value = 0;
        for (unsigned i = from; i < from + digits; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    for (unsigned at : {4u, 7u, 13u, 16u})
        if (text[at] != ':') return std::nullopt;
    if (text[10] != ' ') return std::nullopt;
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    return LocalStampOf(*year, *month, *day, *hour, *minute, *second);
}

}  // namespace

std::optional<LocalStamp> LocalStampOf(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
    // Days since 0001-01-01 of the proleptic Gregorian calendar.
    const std::int64_t y = year - 1;
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m) days += kDays[m - 1] + (m == 2 && leap ? 1 : 0);
    days += day - 1;
    return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

std::optional<LocalStamp> ExifDateTaken(std::span<const std::uint8_t> file) {
    constexpr std::uint32_t kDateTime = 0x0132, kExifIfd = 0x8769, kOriginal = 0x9003, kLong = 4;
    TiffBytes bytes(TiffOf(file));
    if (!bytes.ReadOrder()) return std::nullopt;
    const std::optional<std::uint32_t> ifd0 = bytes.Read(4, 4);
    if (!ifd0) return std::nullopt;
    if (const auto pointer = EntryOf(bytes, *ifd0, kExifIfd);
        pointer && bytes.Read(*pointer + 2, 2) == kLong) {
        if (const auto exif = bytes.Read(*pointer + 8, 4))
            if (const auto original = EntryOf(bytes, *exif, kOriginal))
                if (const auto date = DateOfEntry(bytes, *original)) return date;
    }
    if (const auto entry = EntryOf(bytes, *ifd0, kDateTime)) return DateOfEntry(bytes, *entry);
    return std::nullopt;
}

namespace {

int JpegOrientation(std::span<const std::uint8_t> jpeg) {
    const auto tiff = JpegExif(jpeg);
    return tiff ? TiffOrientation(*tiff) : 1;
}

}  // namespace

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

void OrientPixels(std::span<const std::uint32_t> stored, PixelSize stored_size, int orientation,
                  std::span<std::uint32_t> shown) {
    const std::size_t w = stored_size.width, h = stored_size.height;
    if (stored.size() < w * h || shown.size() < w * h) return;
    const PixelSize shown_size = ShownSize(stored_size, orientation);
    // Each orientation as a transposition (5 to 8) followed by a mirror of either side, or of both.
    const bool mirror_x = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
    const bool mirror_y = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
    const bool transposed = OnItsSide(orientation);
    for (std::size_t y = 0; y < shown_size.height; ++y) {
        for (std::size_t x = 0; x < shown_size.width; ++x) {
            const std::size_t along = transposed ? y : x, down = transposed ? x : y;
            const std::size_t from_x = mirror_x ? w - 1 - along : along;
            const std::size_t from_y = mirror_y ? h - 1 - down : down;
            shown[y * shown_size.width + x] = stored[from_y * w + from_x];
        }
    }
}

}  // namespace orvane

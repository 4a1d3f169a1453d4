// The Exif orientation of a JPEG or a TIFF, and pixels turned as it says.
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

int JpegOrientation(std::span<const std::uint8_t> jpeg) {
    constexpr std::uint8_t kApp1 = 0xE1, kStartOfScan = 0xDA, kEnd = 0xD9;
    std::size_t at = 2;  // after the start of image
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) return 1;
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == kStartOfScan || marker == kEnd) return 1;
        // Markers that stand alone: TEM and the restarts.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (length < 2 || length > jpeg.size() - at - 2) return 1;
        const std::span<const std::uint8_t> body = jpeg.subspan(at + 4, length - 2);
        if (marker == kApp1 && StartsWith(body, {'E', 'x', 'i', 'f', 0, 0})) {
            return TiffOrientation(body.subspan(6));
        }
        at += 2 + length;
    }
    return 1;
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

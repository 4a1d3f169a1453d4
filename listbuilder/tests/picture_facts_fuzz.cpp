// libFuzzer target: any bytes as a picture file's first and last bytes, a metafile's records, a JPEG's or a
// TIFF's orientation, and a picture's and a box's sizes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "core/pictures/picture_facts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const orvane::PictureFormat format =
        orvane::SniffFormat(bytes.first(std::min(size, orvane::kSniffBytes)));
    // The sniff needs no more than its first bytes.
    if (format != orvane::SniffFormat(bytes)) std::abort();

    // Zeros after the last byte are padding, neither adding an end marker nor taking one away.
    std::vector<std::uint8_t> padded(bytes.begin(), bytes.end());
    padded.resize(padded.size() + 7, 0);
    if (orvane::JpegEnded(bytes) != orvane::JpegEnded(padded)) std::abort();

    if (const std::optional<orvane::PixelSize> extent = orvane::MetafileWindowExtent(bytes)) {
        if (extent->width == 0 || extent->height == 0 || extent->width > 32768 || extent->height > 32768)
            std::abort();
    }

    const int orientation = orvane::ExifOrientation(bytes);
    if (orientation < 1 || orientation > 8) std::abort();
    // The TIFF in a JPEG's Exif segment is read as a TIFF file is.
    if (size <= 0xFFFF - 8 && !(size >= 2 && data[0] == 0xFF && data[1] == 0xD8)) {
        std::vector<std::uint8_t> jpeg = {0xFF,
                                          0xD8,
                                          0xFF,
                                          0xE1,
                                          static_cast<std::uint8_t>((size + 8) >> 8),
                                          static_cast<std::uint8_t>(size + 8),
                                          'E',
                                          'x',
                                          'i',
                                          'f',
                                          0,
                                          0};
        jpeg.insert(jpeg.end(), bytes.begin(), bytes.end());
        if (orvane::ExifOrientation(jpeg) != orientation) std::abort();
    }

    // Each orientation's pixels turned back by its inverse are the pixels stored.
    if (size >= 3) {
        const orvane::PixelSize stored_size{1u + data[0] % 17, 1u + data[1] % 13};
        const int turn = data[2] % 10;  // 0 and 9 out of range: as stored
        const int inverse = turn == 6 ? 8 : turn == 8 ? 6 : turn;
        std::vector<std::uint32_t> stored(std::size_t{stored_size.width} * stored_size.height);
        for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<std::uint32_t>(i);
        std::vector<std::uint32_t> shown(stored.size()), back(stored.size());
        orvane::OrientPixels(stored, stored_size, turn, shown);
        orvane::OrientPixels(shown, orvane::ShownSize(stored_size, turn), inverse, back);
        if (back != stored) std::abort();
    }

    // A fit stays in the box and within the picture, and keeps its proportions to within a pixel's rounding.
    if (size >= 16) {
        std::uint32_t n[4];
        std::memcpy(n, data, sizeof n);
        const orvane::PixelSize picture{n[0], n[1]}, box{n[2], n[3]};
        const orvane::PixelSize fit = orvane::FitInBox(picture, box);
        if (fit.width > box.width || fit.height > box.height) std::abort();
        if (fit.width > picture.width || fit.height > picture.height) std::abort();
        if (picture.width != 0 && picture.height != 0 && box.width != 0 && box.height != 0) {
            if (fit.width == 0 || fit.height == 0) std::abort();
            if (fit.width != box.width && fit.height != box.height && fit != picture) std::abort();
            // A picture on its side fits a box on its side as it fits the box.
            const orvane::PixelSize turned =
                orvane::FitInBox({picture.height, picture.width}, {box.height, box.width});
            if (turned != orvane::PixelSize{fit.height, fit.width}) std::abort();
            // |fit.w / fit.h − picture.w / picture.h| within what rounding one side by half a pixel gives,
            // unless a side was kept at one pixel. Exact: the products pass 2^53.
            const __int128 cross = static_cast<__int128>(fit.width) * picture.height -
                                   static_cast<__int128>(fit.height) * picture.width;
            const __int128 error = cross < 0 ? -cross : cross;
            const bool sliver = fit.width == 1 || fit.height == 1;
            if (!sliver && 2 * error > static_cast<__int128>(std::max(picture.width, picture.height)) + 1)
                std::abort();
        }
    }
    return 0;
}

// How a camera says its picture is to be shown, and its pixels so turned.
#pragma once

#include <cstdint>
#include <span>

#include "core/pictures/picture_kinds.hpp"

namespace orvane {

// How a camera says its picture is to be shown (the EXIF orientation, 1 to 8): read from a JPEG's APP1
// "Exif" segment or from a TIFF's first IFD, tag 0x0112. 1 (as stored) when absent, out of 1..8 or malformed:
// the bytes are a file's, and every offset in them is checked against their size.
int ExifOrientation(std::span<const std::uint8_t> file);

// Whether the picture is shown on its side (5 to 8): its width and height exchanged.
bool OnItsSide(int orientation);
// A stored size as shown.
PixelSize ShownSize(PixelSize stored, int orientation);
// Pixels stored row by row, top-down, as they are shown (shown holds as many, ShownSize wide).
void OrientPixels(std::span<const std::uint32_t> stored, PixelSize stored_size, int orientation,
                  std::span<std::uint32_t> shown);

}  // namespace orvane

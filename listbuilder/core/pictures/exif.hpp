// How a camera says its picture is to be shown, and its pixels so turned; when it says it was taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/pictures/picture_kinds.hpp"

namespace orvane {

// How a camera says its picture is to be shown (the EXIF orientation, 1 to 8): read from a JPEG's APP1
// "Exif" segment or from a TIFF's first IFD, tag 0x0112. 1 (as stored) when absent, out of 1..8 or malformed:
// the bytes are a file's, and every offset in them is checked against their size.
int ExifOrientation(std::span<const std::uint8_t> file);

// A date and time as a clock shows it, with no time zone: seconds since 0001-01-01 00:00:00, so that two
// compare as the times they say. Nothing for a date that is no day of the calendar.
using LocalStamp = std::int64_t;
std::optional<LocalStamp> LocalStampOf(int year, int month, int day, int hour, int minute, int second);

// When the photo was taken, as its Exif says in local time: DateTimeOriginal (tag 0x9003 of the Exif IFD),
// else DateTime (0x0132 of IFD0); nothing when neither is there in the form "YYYY:MM:DD HH:MM:SS" of a real
// date. Read from a JPEG's APP1 "Exif" segment or from a TIFF, every offset checked against the bytes given.
std::optional<LocalStamp> ExifDateTaken(std::span<const std::uint8_t> file);
// The bytes at a file's start that hold its Exif: a JPEG's APP1 comes first or after a few small segments,
// and is at most 64 KiB.
inline constexpr std::size_t kExifHeadBytes = 128 * 1024;

// Whether the picture is shown on its side (5 to 8): its width and height exchanged.
bool OnItsSide(int orientation);
// A stored size as shown.
PixelSize ShownSize(PixelSize stored, int orientation);
// Pixels stored row by row, top-down, as they are shown (shown holds as many, ShownSize wide).
void OrientPixels(std::span<const std::uint32_t> stored, PixelSize stored_size, int orientation,
                  std::span<std::uint32_t> shown);

}  // namespace orvane

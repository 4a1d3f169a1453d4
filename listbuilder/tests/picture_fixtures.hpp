// Picture files of known pixels for the tests, made in the test: four coloured quarters, encoded by WIC's own
// encoders (BMP, GIF, JPEG, TIFF, PNG), or written byte by byte where WIC has no encoder (icons, cursors, a
// Targa, a placeable metafile) or where a camera's orientation is to be said (an Exif segment spliced into a
// JPEG, a TIFF with its tag). The calling thread must be in a COM apartment for the WIC ones.
#pragma once

#include <windows.h>
// After windows.h.
#include <initguid.h>
#include <wincodec.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win/base/com_ptr.hpp"

namespace orvane::test {

struct Rgb {
    std::uint8_t r, g, b;
};

// Top left, top right, bottom left, bottom right: far apart, so that a JPEG's loss cannot turn one into
// another.
inline constexpr Rgb kQuarters[4] = {{220, 30, 30}, {30, 200, 40}, {30, 40, 220}, {240, 220, 30}};
// Another picture of the same kind: each quarter far from every one of kQuarters, so a picture shown can be
// told from the one it replaced.
inline constexpr Rgb kOtherQuarters[4] = {{30, 200, 210}, {210, 40, 200}, {120, 120, 120}, {250, 140, 20}};

inline Rgb QuarterAt(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                     const Rgb (&colours)[4] = kQuarters) {
    return colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
}

// The four quarters encoded by WIC in container's format (GIF: 8 bits with a palette of the four colours; the
// others 24-bit BGR), or nothing when an encoder refuses.
inline std::optional<std::string> EncodeQuarters(const GUID& container, std::uint32_t width,
                                                 std::uint32_t height, const Rgb (&colours)[4] = kQuarters) {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, factory.void_out())) ||
        FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out())) ||
        FAILED(factory->CreateEncoder(container, nullptr, encoder.out())) ||
        FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.out(), options.out())) ||
        FAILED(frame->Initialize(options.get())) || FAILED(frame->SetSize(width, height))) {
        return std::nullopt;
    }
    const bool indexed = IsEqualGUID(container, GUID_ContainerFormatGif);
    WICPixelFormatGUID format = indexed ? GUID_WICPixelFormat8bppIndexed : GUID_WICPixelFormat24bppBGR;
    const WICPixelFormatGUID wanted = format;
    if (FAILED(frame->SetPixelFormat(&format)) || !IsEqualGUID(format, wanted)) return std::nullopt;
    const UINT bytes_per_pixel = indexed ? 1 : 3;
    const UINT stride = (width * bytes_per_pixel + 3) / 4 * 4;
    std::vector<BYTE> pixels(std::size_t{stride} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            BYTE* at = &pixels[std::size_t{y} * stride + std::size_t{x} * bytes_per_pixel];
            if (indexed) {
                *at = static_cast<BYTE>((y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0));
            } else {
                const Rgb c = QuarterAt(x, y, width, height, colours);
                at[0] = c.b;
                at[1] = c.g;
                at[2] = c.r;
            }
        }
    }
    if (indexed) {
        ComPtr<IWICPalette> palette;
        WICColor palette_colours[4];
        for (int i = 0; i < 4; ++i) {
            palette_colours[i] = 0xFF000000u | colours[i].r << 16 | colours[i].g << 8 | colours[i].b;
        }
        if (FAILED(factory->CreatePalette(palette.out())) ||
            FAILED(palette->InitializeCustom(palette_colours, 4)) ||
            FAILED(frame->SetPalette(palette.get()))) {
            return std::nullopt;
        }
    }
    if (FAILED(frame->WritePixels(height, stride, static_cast<UINT>(pixels.size()), pixels.data())) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
        return std::nullopt;
    }
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromStream(stream.get(), &memory))) return std::nullopt;
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return std::nullopt;
    const void* data = GlobalLock(memory);
    if (data == nullptr) return std::nullopt;
    std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    return bytes;
}

inline void PutWord(std::string& bytes, std::uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8 & 0xFF);
}
inline void PutDword(std::string& bytes, std::uint32_t value) {
    PutWord(bytes, value & 0xFFFF);
    PutWord(bytes, value >> 16);
}

// The quarters' pixels, top-down, three bytes each: red first, or blue first.
inline void PutQuarters(std::string& bytes, std::uint32_t width, std::uint32_t height, bool red_first) {
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgb c = QuarterAt(x, y, width, height);
            bytes += static_cast<char>(red_first ? c.r : c.b);
            bytes += static_cast<char>(c.g);
            bytes += static_cast<char>(red_first ? c.b : c.r);
        }
    }
}

// A TIFF's number of size bytes in its byte order.
inline void PutTiff(std::string& bytes, std::uint32_t value, int size, bool big_endian) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> 8 * (big_endian ? size - 1 - i : i));
}

// An IFD entry of a TIFF: tag, type (3 SHORT, 4 LONG, 5 RATIONAL), count, and the value (a SHORT's in the
// field's first two bytes) or the offset of the values.
struct TiffEntry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
};
inline void PutTiffEntry(std::string& bytes, const TiffEntry& entry, bool big_endian) {
    PutTiff(bytes, entry.tag, 2, big_endian);
    PutTiff(bytes, entry.type, 2, big_endian);
    PutTiff(bytes, entry.count, 4, big_endian);
    PutTiff(bytes, entry.value, entry.type == 3 && entry.count == 1 ? 2 : 4, big_endian);
    if (entry.type == 3 && entry.count == 1) PutTiff(bytes, 0, 2, big_endian);
}

// The jpeg with an APP1 Exif segment saying the camera's orientation (1 to 8), its TIFF in either byte order,
// put after the start of image and the JFIF segment if there is one, as cameras write it.
inline std::string WithOrientation(const std::string& jpeg, std::uint16_t orientation, bool big_endian) {
    std::string tiff = big_endian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
    PutTiff(tiff, 8, 4, big_endian);
    PutTiff(tiff, 2, 2, big_endian);
    PutTiffEntry(tiff, {0x010F, 2, 4, 0}, big_endian);  // a make of three letters, not read
    PutTiffEntry(tiff, {0x0112, 3, 1, orientation}, big_endian);
    PutTiff(tiff, 0, 4, big_endian);
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    std::string segment = "\xFF\xE1";
    PutTiff(segment, static_cast<std::uint32_t>(body.size() + 2), 2, true);
    std::size_t at = 2;
    if (jpeg.size() > 6 && jpeg.compare(2, 2, "\xFF\xE0") == 0) {
        at += 2 + (static_cast<std::uint8_t>(jpeg[4]) << 8 | static_cast<std::uint8_t>(jpeg[5]));
    }
    return jpeg.substr(0, at) + segment + body + jpeg.substr(at);
}

// The jpeg with an APP1 Exif segment whose Exif IFD says when it was taken (DateTimeOriginal, "YYYY:MM:DD
// HH:MM:SS"), put after the start of image.
inline std::string WithDateTaken(const std::string& jpeg, const char* taken) {
    std::string tiff("II*\0", 4);
    PutTiff(tiff, 8, 4, false);
    PutTiff(tiff, 1, 2, false);
    PutTiffEntry(tiff, {0x8769, 4, 1, 8 + 2 + 12 + 4}, false);
    PutTiff(tiff, 0, 4, false);
    PutTiff(tiff, 1, 2, false);
    PutTiffEntry(tiff, {0x9003, 2, 20, 8 + 2 + 12 + 4 + 2 + 12 + 4}, false);
    PutTiff(tiff, 0, 4, false);
    tiff += std::string(taken, 19) + '\0';
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    std::string segment = "\xFF\xE1";
    PutTiff(segment, static_cast<std::uint32_t>(body.size() + 2), 2, true);
    return jpeg.substr(0, 2) + segment + body + jpeg.substr(2);
}

// An uncompressed RGB TIFF of the quarters, in either byte order, with the camera's orientation (1 to 8) in
// its first IFD.
inline std::string TiffOfQuarters(std::uint32_t width, std::uint32_t height, std::uint16_t orientation,
                                  bool big_endian) {
    constexpr std::uint32_t kEntries = 13;
    constexpr std::uint32_t kBitsAt = 8 + 2 + kEntries * 12 + 4, kResolutionAt = kBitsAt + 6,
                            kPixelsAt = kResolutionAt + 8;
    const std::uint32_t pixel_bytes = width * height * 3;
    const TiffEntry entries[kEntries] = {
        {256, 4, 1, width},  {257, 4, 1, height},      {258, 3, 3, kBitsAt},       {259, 3, 1, 1},
        {262, 3, 1, 2},      {273, 4, 1, kPixelsAt},   {274, 3, 1, orientation},   {277, 3, 1, 3},
        {278, 4, 1, height}, {279, 4, 1, pixel_bytes}, {282, 5, 1, kResolutionAt}, {283, 5, 1, kResolutionAt},
        {284, 3, 1, 1},
    };
    std::string bytes = big_endian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
    PutTiff(bytes, 8, 4, big_endian);
    PutTiff(bytes, kEntries, 2, big_endian);
    for (const TiffEntry& entry : entries) PutTiffEntry(bytes, entry, big_endian);
    PutTiff(bytes, 0, 4, big_endian);
    for (int i = 0; i < 3; ++i) PutTiff(bytes, 8, 2, big_endian);
    PutTiff(bytes, 72, 4, big_endian);  // 72 an inch, for both
    PutTiff(bytes, 1, 4, big_endian);
    PutQuarters(bytes, width, height, true);
    return bytes;
}

// An icon (type 1) or cursor (type 2) file of one 32-bit image per size, each of four opaque quarters, in the
// file's own layout: the directory, then each image as a DIB of twice its height (colour, then the AND mask).
inline std::string IconFile(std::uint16_t type, const std::vector<std::uint32_t>& sizes) {
    std::string bytes;
    PutWord(bytes, 0);
    PutWord(bytes, type);
    PutWord(bytes, static_cast<std::uint32_t>(sizes.size()));
    std::vector<std::string> images;
    for (std::uint32_t size : sizes) {
        std::string image;
        PutDword(image, 40);
        PutDword(image, size);
        PutDword(image, size * 2);
        PutWord(image, 1);
        PutWord(image, 32);
        for (int i = 0; i < 6; ++i) PutDword(image, 0);
        for (std::uint32_t row = size; row-- > 0;) {  // bottom-up
            for (std::uint32_t x = 0; x < size; ++x) {
                const Rgb c = QuarterAt(x, row, size, size);
                image += static_cast<char>(c.b);
                image += static_cast<char>(c.g);
                image += static_cast<char>(c.r);
                image += static_cast<char>(0xFF);
            }
        }
        image.append(std::size_t{(size + 31) / 32 * 4} * size, '\0');  // the AND mask: all shown
        images.push_back(std::move(image));
    }
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        bytes += static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]);
        bytes += static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]);
        bytes += '\0';  // no palette
        bytes += '\0';
        // An icon's planes and bit count; a cursor's hot spot.
        PutWord(bytes, type == 1 ? 1 : sizes[i] / 2);
        PutWord(bytes, type == 1 ? 32 : sizes[i] / 2);
        PutDword(bytes, static_cast<std::uint32_t>(images[i].size()));
        PutDword(bytes, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const std::string& image : images) bytes += image;
    return bytes;
}

// An uncompressed 24-bit Targa of the quarters: a picture Wine's WIC decodes and Windows' does not.
inline std::string TargaFile(std::uint16_t width, std::uint16_t height) {
    std::string bytes(2, '\0');
    bytes += '\x02';
    bytes.append(9, '\0');
    PutWord(bytes, width);
    PutWord(bytes, height);
    bytes += '\x18';
    bytes += '\x20';  // top-down
    PutQuarters(bytes, width, height, false);
    return bytes;
}

// A metafile of the first `quarters` of the four as filled rectangles in logical units of a width × height
// picture, with the placeable header (bounds, 96 units an inch, checksum) when placeable, else as GDI writes
// it.
inline std::string MetafileOfQuarters(std::int16_t width, std::int16_t height, bool placeable,
                                      int quarters = 4) {
    HDC recorder = CreateMetaFileW(nullptr);
    if (recorder == nullptr) return {};
    SetWindowExtEx(recorder, width, height, nullptr);
    for (int quarter = 0; quarter < quarters; ++quarter) {
        const RECT part{quarter % 2 == 0 ? 0 : width / 2, quarter < 2 ? 0 : height / 2,
                        quarter % 2 == 0 ? width / 2 : width, quarter < 2 ? height / 2 : height};
        HBRUSH brush =
            CreateSolidBrush(RGB(kQuarters[quarter].r, kQuarters[quarter].g, kQuarters[quarter].b));
        FillRect(recorder, &part, brush);
        DeleteObject(brush);
    }
    HMETAFILE metafile = CloseMetaFile(recorder);
    if (metafile == nullptr) return {};
    std::string records(GetMetaFileBitsEx(metafile, 0, nullptr), '\0');
    GetMetaFileBitsEx(metafile, static_cast<UINT>(records.size()), records.data());
    DeleteMetaFile(metafile);
    if (!placeable) return records;
    std::string header;
    PutDword(header, 0x9AC6CDD7);
    PutWord(header, 0);
    PutWord(header, 0);
    PutWord(header, 0);
    PutWord(header, static_cast<std::uint16_t>(width));
    PutWord(header, static_cast<std::uint16_t>(height));
    PutWord(header, 96);
    PutDword(header, 0);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < header.size(); i += 2) {
        checksum ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(header[i]) |
                                               static_cast<std::uint8_t>(header[i + 1]) << 8);
    }
    PutWord(header, checksum);
    return header + records;
}

// A metafile of polygons, each a star of points crossing itself everywhere (every point joined to the one
// nearly opposite), all over a 400 × 300 window: cheap to write, slow to fill.
inline std::string CrossingPolygonsMetafile(int polygons, int points) {
    HDC recorder = CreateMetaFileW(nullptr);
    if (recorder == nullptr) return {};
    SetWindowExtEx(recorder, 400, 300, nullptr);
    std::vector<POINT> star(static_cast<std::size_t>(points));
    for (int p = 0; p < polygons; ++p) {
        for (int i = 0; i < points; ++i) {
            const double turn =
                6.283185307179586 * (static_cast<double>(i) * (points / 2 - 1) / points + p * 0.01);
            star[static_cast<std::size_t>(i)] = {200 + static_cast<LONG>(190 * std::cos(turn)),
                                                 150 + static_cast<LONG>(140 * std::sin(turn))};
        }
        Polygon(recorder, star.data(), points);
    }
    HMETAFILE metafile = CloseMetaFile(recorder);
    if (metafile == nullptr) return {};
    std::string records(GetMetaFileBitsEx(metafile, 0, nullptr), '\0');
    GetMetaFileBitsEx(metafile, static_cast<UINT>(records.size()), records.data());
    DeleteMetaFile(metafile);
    return records;
}

// An icon file of entries directory entries all pointing at one image, image (a PNG's bytes, as Vista's
// icons hold their 256 × 256 image).
inline std::string IconOfOneImageManyTimes(std::uint32_t entries, const std::string& image,
                                           std::uint32_t size) {
    std::string bytes;
    PutWord(bytes, 0);
    PutWord(bytes, 1);
    PutWord(bytes, entries);
    const std::uint32_t offset = 6 + 16 * entries;
    for (std::uint32_t i = 0; i < entries; ++i) {
        bytes += static_cast<char>(size >= 256 ? 0 : size);
        bytes += static_cast<char>(size >= 256 ? 0 : size);
        bytes += '\0';
        bytes += '\0';
        PutWord(bytes, 1);
        PutWord(bytes, 32);
        PutDword(bytes, static_cast<std::uint32_t>(image.size()));
        PutDword(bytes, offset);
    }
    return bytes + image;
}

}  // namespace orvane::test

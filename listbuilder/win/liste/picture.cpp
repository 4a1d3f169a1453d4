// Decoding a picture file to a bitmap of a given box: the type decided by the name, the format by the
// content, then WIC (with the decoder of that format only, so a decoder Wine has and Windows lacks is never
// used), USER for cursors or GDI for metafiles.
#include "win/liste/picture.hpp"

#include <windows.h>
// After windows.h: the GUIDs of WIC's formats and interfaces are defined here, so windowscodecs.dll is not
// linked and loads only when the factory is made.
#include <initguid.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "core/pictures/exif.hpp"
#include "res/resource.h"
#include "win/base/com_ptr.hpp"
#include "win/base/texts.hpp"
#include "win/files/file_access.hpp"
#include "win/liste/picture_wic.hpp"

namespace orvane {
namespace {

// Where a decode stands against its bounds: asked between its steps, it is then given up.
class Bound {
public:
    explicit Bound(const PictureDecoder::GiveUp& give_up)
        : give_up_(give_up), deadline_(GetTickCount64() + PictureDecoder::kMostDecodeMs) {}
    // True once the decode is no longer wanted, or has had its time (then why is kTooSlow).
    bool Over(Picture& picture) const {
        if (give_up_ && give_up_()) return true;
        if (GetTickCount64() < deadline_) return false;
        picture.state = PictureState::kTooSlow;
        return true;
    }

private:
    const PictureDecoder::GiveUp& give_up_;
    ULONGLONG deadline_;
};

// A refusal with its reason, as a decoder leaves it in the picture's state; the rest are unreadable.
bool Refused(PictureState state) {
    return state == PictureState::kTooComplex || state == PictureState::kTooLarge ||
           state == PictureState::kTooSlow;
}

struct FileBytes {
    bool read = false;
    bool too_big = false;  // opened, but more than this process can hold
    bool missing = false;  // not opened: nothing at the path
    std::uint64_t size = 0;
    std::vector<std::uint8_t> bytes;
};

// The whole file: a decoder reads all of it anyway, and a drive that vanishes half-way is then one failed
// read. The file may be written meanwhile by another program: it is shared for writing and deletion.
FileBytes ReadPictureFile(const std::wstring& path) {
    FileBytes file;
    HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        file.missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return file;
    }
    LARGE_INTEGER size{};
    // A 32-bit process cannot hold more; such a file is unreadable rather than a crash.
    constexpr std::uint64_t kMostBytes = 512ull * 1024 * 1024;
    if (GetFileSizeEx(handle, &size)) file.size = static_cast<std::uint64_t>(size.QuadPart);
    file.too_big = file.size > kMostBytes;
    if (!file.too_big) {
        try {
            file.bytes.resize(static_cast<std::size_t>(file.size));
            DWORD error = ERROR_SUCCESS;
            file.read = ReadUpTo(handle, file.bytes.data(), file.bytes.size(), error) == file.bytes.size();
        } catch (const std::bad_alloc&) {
            file.bytes = {};
            file.too_big = true;
        }
    }
    CloseHandle(handle);
    return file;
}

std::uint64_t SizeOf(const std::wstring& path) {
    return StampOf(path).size;
}

// A 32-bit top-down DIB section of that size; bits points at its first row.
UniqueBitmap NewDib(PixelSize size, void*& bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(size.width);
    info.bmiHeader.biHeight = -static_cast<LONG>(size.height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bits == nullptr) bitmap.reset();
    return bitmap;
}

const GUID* ContainerOf(PictureFormat format) {
    switch (format) {
        case PictureFormat::kBmp:
            return &GUID_ContainerFormatBmp;
        case PictureFormat::kGif:
            return &GUID_ContainerFormatGif;
        case PictureFormat::kJpeg:
            return &GUID_ContainerFormatJpeg;
        case PictureFormat::kTiff:
            return &GUID_ContainerFormatTiff;
        case PictureFormat::kPng:
            return &GUID_ContainerFormatPng;
        case PictureFormat::kIco:
            return &GUID_ContainerFormatIco;
        default:
            return nullptr;
    }
}

// The frame to show: the first (an icon comes with its one image to show only).
HRESULT PickFrame(IWICBitmapDecoder* decoder, PictureFormat, IWICBitmapFrameDecode** frame) {
    UINT count = 0;
    HRESULT hr = decoder->GetFrameCount(&count);
    if (FAILED(hr)) return hr;
    if (count == 0) return WINCODEC_ERR_FRAMEMISSING;
    return decoder->GetFrame(0, frame);
}

// The frame at a size at least target from the decoder's own scaling (JPEG's 1/2, 1/4, 1/8), as a bitmap in
// memory; false when the decoder has none or it would not shrink the picture.
bool DecoderScaled(IWICImagingFactory* factory, IWICBitmapSource* frame, PixelSize pixels, PixelSize target,
                   IWICBitmapSource** scaled) {
    ComPtr<DecoderTransform> transform;
    if (FAILED(frame->QueryInterface(kDecoderTransformId, transform.void_out())) ||
        transform.get() == nullptr)
        return false;
    // A decoder may scale only with some of the transforms, or none: only its answer for no rotation counts.
    BOOL supported = FALSE;
    if (FAILED(transform->DoesSupportTransform(WICBitmapTransformRotate0, &supported)) || !supported)
        return false;
    UINT w = target.width, h = target.height;
    // The closest size may be below the one asked: ask larger until it is not.
    for (UINT ask_w = w, ask_h = h; ask_w <= pixels.width * 2u; ask_w *= 2, ask_h *= 2) {
        w = ask_w;
        h = ask_h;
        if (FAILED(transform->GetClosestSize(&w, &h))) return false;
        if (w >= target.width && h >= target.height) break;
    }
    if (w < target.width || h < target.height || w >= pixels.width) return false;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    if (FAILED(transform->GetClosestPixelFormat(&format))) return false;
    ComPtr<IWICComponentInfo> info;
    ComPtr<IWICPixelFormatInfo> format_info;
    UINT bits_per_pixel = 0;
    if (FAILED(factory->CreateComponentInfo(format, info.out())) ||
        FAILED(info->QueryInterface(IID_IWICPixelFormatInfo, format_info.void_out())) ||
        FAILED(format_info->GetBitsPerPixel(&bits_per_pixel))) {
        return false;
    }
    const UINT stride = (w * bits_per_pixel + 31) / 32 * 4;
    std::vector<BYTE> buffer(std::size_t{stride} * h);
    if (FAILED(transform->CopyPixels(nullptr, w, h, &format, WICBitmapTransformRotate0, stride,
                                     static_cast<UINT>(buffer.size()), buffer.data()))) {
        return false;
    }
    ComPtr<IWICBitmap> bitmap;
    if (FAILED(factory->CreateBitmapFromMemory(w, h, format, stride, static_cast<UINT>(buffer.size()),
                                               buffer.data(), bitmap.out()))) {
        return false;
    }
    return SUCCEEDED(bitmap->QueryInterface(IID_IWICBitmapSource, reinterpret_cast<void**>(scaled)));
}

bool DecodeWic(IWICImagingFactory* factory, const FileBytes& file, PictureFormat format, PixelSize box,
               Picture& picture, const Bound& bound) {
    const GUID* container = ContainerOf(format);
    if (factory == nullptr || container == nullptr || file.bytes.size() > 0xFFFFFFFFu) return false;
    // An icon's image is chosen from its directory and only it decoded: its decoder would read every one.
    std::span<const std::uint8_t> bytes(file.bytes);
    std::vector<std::uint8_t> one;
    if (format == PictureFormat::kIco) {
        const std::optional<IconEntry> entry = IconToShow(bytes);
        if (!entry) return false;
        if (std::uint64_t{entry->pixels.width} * entry->pixels.height > kMostDecodedPixels) {
            picture.state = PictureState::kTooLarge;
            return false;
        }
        one = IconOfOne(bytes, *entry);
        bytes = one;
    }
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory->CreateDecoder(*container, nullptr, decoder.out())) ||
        FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)) ||
        FAILED(PickFrame(decoder.get(), format, frame.out()))) {
        return false;
    }
    if (bound.Over(picture)) return false;
    return FitFrame(factory, frame.get(), format == PictureFormat::kJpeg, box, picture);
}

}  // namespace

bool FitFrame(IWICImagingFactory* factory, IWICBitmapSource* frame, bool opaque, PixelSize box,
              Picture& picture) {
    UINT w = 0, h = 0;
    if (FAILED(frame->GetSize(&w, &h)) || w == 0 || h == 0) return false;
    picture.pixels = {w, h};
    if (std::uint64_t{w} * h > kMostDecodedPixels) {
        picture.state = PictureState::kTooLarge;
        return false;
    }
    const PixelSize target = FitInBox(picture.pixels, box);
    if (target.width == 0) return false;

    ComPtr<IWICBitmapSource> scaled;
    IWICBitmapSource* source = frame;
    if (target != picture.pixels && DecoderScaled(factory, frame, picture.pixels, target, scaled.out()))
        source = scaled.get();
    // Pixels that may be transparent are premultiplied before scaling, so that they lend no colour to their
    // neighbours; a JPEG's, always opaque, after it, so that only the pixels kept are converted.
    UINT source_w = 0, source_h = 0;
    if (FAILED(source->GetSize(&source_w, &source_h))) return false;
    ComPtr<IWICBitmapScaler> scaler;
    ComPtr<IWICFormatConverter> converter;
    const auto scale = [&](IWICBitmapSource* from) -> IWICBitmapSource* {
        if (from == nullptr || (source_w == target.width && source_h == target.height)) return from;
        if (FAILED(factory->CreateBitmapScaler(scaler.out())) ||
            FAILED(scaler->Initialize(from, target.width, target.height, WICBitmapInterpolationModeFant))) {
            return nullptr;
        }
        return scaler.get();
    };
    const auto convert = [&](IWICBitmapSource* from) -> IWICBitmapSource* {
        if (from == nullptr || FAILED(factory->CreateFormatConverter(converter.out())) ||
            FAILED(converter->Initialize(from, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                         nullptr, 0, WICBitmapPaletteTypeCustom))) {
            return nullptr;
        }
        return converter.get();
    };
    IWICBitmapSource* last = opaque ? convert(scale(source)) : scale(convert(source));
    if (last == nullptr) return false;
    std::vector<std::uint32_t> bits(std::size_t{target.width} * target.height);
    const UINT stride = target.width * 4;
    if (FAILED(
            last->CopyPixels(nullptr, stride, stride * target.height, reinterpret_cast<BYTE*>(bits.data()))))
        return false;
    picture.bits = std::move(bits);
    picture.drawn = target;
    return true;
}

namespace {

// Draws with draw onto a DIB of size twice, on black and on white, and keeps the premultiplied colour and the
// alpha the two give: what USER and GDI draw leaves the alpha byte of a DIB undefined. What a cursor or a
// metafile leaves undrawn is so transparent.
template <class Draw>
std::vector<std::uint32_t> DrawnWithAlpha(PixelSize size, const Draw& draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (dc == nullptr) return {};
    void* black_bits = nullptr;
    void* white_bits = nullptr;
    UniqueBitmap black = NewDib(size, black_bits);
    UniqueBitmap white = NewDib(size, white_bits);
    bool drawn = black && white;
    const RECT all{0, 0, static_cast<LONG>(size.width), static_cast<LONG>(size.height)};
    for (auto [bitmap, paper] : {std::pair{black.get(), BLACK_BRUSH}, std::pair{white.get(), WHITE_BRUSH}}) {
        if (!drawn) break;
        HGDIOBJ previous = SelectObject(dc, bitmap);
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(paper)));
        drawn = draw(dc, all);
        GdiFlush();
        SelectObject(dc, previous);
    }
    DeleteDC(dc);
    if (!drawn) return {};
    std::vector<std::uint32_t> kept(std::size_t{size.width} * size.height);
    auto* out = reinterpret_cast<std::uint8_t*>(kept.data());
    std::memcpy(out, black_bits, kept.size() * 4);
    const auto* on_white = static_cast<const std::uint8_t*>(white_bits);
    for (std::size_t i = 0; i < std::size_t{size.width} * size.height * 4; i += 4) {
        // On black a pixel is colour × alpha; on white that plus (1 − alpha) × 255.
        const int gap =
            std::max({on_white[i] - out[i], on_white[i + 1] - out[i + 1], on_white[i + 2] - out[i + 2], 0});
        const std::uint8_t alpha = static_cast<std::uint8_t>(255 - std::min(gap, 255));
        for (int c = 0; c < 3; ++c) out[i + c] = std::min(out[i + c], alpha);
        out[i + 3] = alpha;
    }
    return kept;
}

bool DecodeCursor(const std::wstring& path, PixelSize box, Picture& picture) {
    // 0 × 0 without LR_DEFAULTSIZE: the cursor's own size, not the system's cursor size.
    HANDLE cursor = LoadImageW(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE);
    if (cursor == nullptr) return false;
    ICONINFO info{};
    BITMAP color{}, mask{};
    bool ok = GetIconInfo(static_cast<HICON>(cursor), &info) != FALSE;
    if (ok) {
        if (info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof color, &color) != 0) {
            picture.pixels = {static_cast<std::uint32_t>(color.bmWidth),
                              static_cast<std::uint32_t>(color.bmHeight)};
        } else if (GetObjectW(info.hbmMask, sizeof mask, &mask) != 0) {
            // A monochrome cursor's mask is its AND and XOR halves one above the other.
            picture.pixels = {static_cast<std::uint32_t>(mask.bmWidth),
                              static_cast<std::uint32_t>(mask.bmHeight / 2)};
        }
        if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    }
    const PixelSize target = FitInBox(picture.pixels, box);
    if (ok && target.width != 0) {
        picture.bits = DrawnWithAlpha(target, [&](HDC dc, const RECT& all) {
            return DrawIconEx(dc, 0, 0, static_cast<HICON>(cursor), all.right, all.bottom, 0, nullptr,
                              DI_NORMAL) != FALSE;
        });
        picture.drawn = target;
    }
    DestroyCursor(static_cast<HCURSOR>(cursor));
    return !picture.bits.empty();
}

struct Playing {
    const Bound& bound;
    Picture& picture;
    bool over = false;
};

// One record at a time, so that a metafile too slow to play, or no longer wanted, is left between two.
int CALLBACK PlayRecord(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM data) {
    auto& playing = *reinterpret_cast<Playing*>(data);
    if (playing.bound.Over(playing.picture)) {
        playing.over = true;
        return 0;
    }
    // A record that fails is passed over, as PlayEnhMetaFile does.
    PlayEnhMetaFileRecord(dc, table, record, static_cast<UINT>(handles));
    return 1;
}

bool DecodeMetafile(const FileBytes& file, PixelSize box, Picture& picture, const Bound& bound) {
    std::span<const std::uint8_t> bytes(file.bytes);
    const std::optional<MetafileCost> cost = MetafileCostOf(bytes);
    if (cost && (cost->records > kMostMetafileRecords || cost->points > kMostMetafilePoints)) {
        picture.state = PictureState::kTooComplex;
        return false;
    }
    HENHMETAFILE metafile = nullptr;
    // A placeable metafile's header gives its size and units per inch; the records follow its 22 bytes.
    constexpr std::size_t kPlaceable = 22;
    if (bytes.size() > kPlaceable && bytes[0] == 0xD7 && bytes[1] == 0xCD && bytes[2] == 0xC6 &&
        bytes[3] == 0x9A) {
        const auto word = [&](std::size_t at) {
            return static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
        };
        const int width = word(10) - word(6), height = word(12) - word(8),
                  inch = static_cast<std::uint16_t>(word(14));
        if (width <= 0 || height <= 0 || inch == 0) return false;
        picture.pixels = {static_cast<std::uint32_t>(MulDiv(width, 96, inch)),
                          static_cast<std::uint32_t>(MulDiv(height, 96, inch))};
        // In hundredths of a millimetre, as METAFILEPICT's extents are for MM_ANISOTROPIC.
        METAFILEPICT extents{MM_ANISOTROPIC, MulDiv(width, 2540, inch), MulDiv(height, 2540, inch), nullptr};
        metafile = SetWinMetaFileBits(static_cast<UINT>(bytes.size() - kPlaceable), bytes.data() + kPlaceable,
                                      nullptr, &extents);
    } else if (const std::optional<PixelSize> extent = MetafileWindowExtent(bytes)) {
        // Without a header of its own, a metafile's window is its picture, a logical unit a pixel.
        picture.pixels = *extent;
        METAFILEPICT extents{MM_ANISOTROPIC, MulDiv(static_cast<int>(extent->width), 2540, 96),
                             MulDiv(static_cast<int>(extent->height), 2540, 96), nullptr};
        metafile = SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, &extents);
    }
    if (metafile == nullptr) return false;
    const PixelSize target = FitInBox(picture.pixels, box);
    if (target.width != 0) {
        Playing playing{bound, picture};
        picture.bits = DrawnWithAlpha(target, [&](HDC dc, const RECT& all) {
            EnumEnhMetaFile(dc, metafile, PlayRecord, &playing, &all);
            return !playing.over;
        });
        picture.drawn = target;
    }
    DeleteEnhMetaFile(metafile);
    return !picture.bits.empty();
}

// The decoded picture as its camera says it is shown. Done on the fitted pixels, few, by hand: Wine's
// IWICBitmapFlipRotator fails every turn and the left-right mirror (E_NOTIMPL).
bool Orient(Picture& picture, int orientation) {
    if (orientation == 1) return true;
    const PixelSize shown = ShownSize(picture.drawn, orientation);
    std::vector<std::uint32_t> bits(picture.bits.size());
    OrientPixels(picture.bits, picture.drawn, orientation, bits);
    picture.bits = std::move(bits);
    picture.drawn = shown;
    picture.pixels = ShownSize(picture.pixels, orientation);
    return true;
}

}  // namespace

FileStamp StampOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {};
    return {true,
            (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime,
            (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow};
}

std::wstring LongPathOf(const std::wstring& path) {
    std::wstring spelt(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD length = GetLongPathNameW(path.c_str(), spelt.data(), static_cast<DWORD>(spelt.size()));
        if (length == 0) return {};
        // Too small, it says the room needed with its NUL; the folder may have changed since: asked again.
        if (length < spelt.size()) {
            spelt.resize(length);
            return spelt;
        }
        spelt.assign(length, L'\0');
    }
    return {};
}

bool MayHoldShortName(std::wstring_view path) {
    return path.find(L'~') != std::wstring_view::npos;
}

void DrawPicture(HDC dc, const RECT& box, const Picture& picture) {
    if (picture.bits.empty()) return;
    // A DIB section only for the time of the drawing: AlphaBlend needs one, and kept, each would be a
    // mapping.
    void* bits = nullptr;
    UniqueBitmap bitmap = NewDib(picture.drawn, bits);
    if (!bitmap) return;
    std::memcpy(bits, picture.bits.data(), picture.bits.size() * 4);
    HDC source = CreateCompatibleDC(dc);
    if (source == nullptr) return;
    HGDIOBJ previous = SelectObject(source, bitmap.get());
    const int w = static_cast<int>(picture.drawn.width), h = static_cast<int>(picture.drawn.height);
    const int x = box.left + (box.right - box.left - w) / 2, y = box.top + (box.bottom - box.top - h) / 2;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, x, y, w, h, source, 0, 0, w, h, blend);
    SelectObject(source, previous);
    DeleteDC(source);
}

PictureDecoder::~PictureDecoder() {
    if (factory_ != nullptr) factory_->Release();
}

std::optional<Failure> PictureDecoder::Open() {
    if (factory_ != nullptr) return std::nullopt;
    const HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IWICImagingFactory, reinterpret_cast<void**>(&factory_));
    if (SUCCEEDED(hr)) return std::nullopt;
    factory_ = nullptr;
    return Failure{ResourceString(IDS_PICTURE_DECODER_FAILED), L"", static_cast<DWORD>(hr), L""};
}

Picture PictureDecoder::Decode(const std::wstring& path, PixelSize box) {
    Picture picture;
    const NamedType* named = NamedTypeOf(path);
    if (named == nullptr || named->way == DecodeWay::kNone) {
        picture.state = PictureState::kUnsupported;
        picture.file_bytes = SizeOf(path);
        return picture;
    }
    FileBytes file = ReadPictureFile(path);
    if (!file.read) {
        picture.state = file.too_big   ? PictureState::kTooLarge
                        : file.missing ? PictureState::kMissing
                                       : PictureState::kUnopenable;
        picture.file_bytes = file.size;
        return picture;
    }
    picture.file_bytes = file.size;
    const std::span<const std::uint8_t> bytes(file.bytes);
    // Read here at little cost, so that a sort by date need not read the file again.
    picture.taken = ExifDateTaken(bytes.first(std::min(bytes.size(), kExifHeadBytes)));
    picture.found = SniffFormat(bytes.first(std::min(bytes.size(), kSniffBytes)));
    if (picture.found == PictureFormat::kJpeg &&
        !JpegEnded(bytes.last(std::min(bytes.size(), kJpegTailBytes)))) {
        picture.state = PictureState::kIncomplete;
        return picture;
    }
    const Bound bound(give_up_);
    bool decoded = false;
    switch (picture.found) {
        case PictureFormat::kUnknown:
            break;
        case PictureFormat::kCur:
            decoded = DecodeCursor(path, box, picture);
            break;
        case PictureFormat::kWmf:
            decoded = DecodeMetafile(file, box, picture, bound);
            break;
        default: {
            // WIC gives the pixels as stored: the camera's orientation turns them, and the box they fit.
            const int orientation = ExifOrientation(bytes);
            decoded = DecodeWic(factory_, file, picture.found, ShownSize(box, orientation), picture, bound) &&
                      Orient(picture, orientation);
            break;
        }
    }
    if (!decoded) {
        if (!Refused(picture.state)) picture.state = PictureState::kUnreadable;
        picture.bits = {};
        picture.drawn = {};
        return picture;
    }
    picture.state = picture.found == named->format ? PictureState::kShown : PictureState::kMisnamed;
    return picture;
}

}  // namespace orvane

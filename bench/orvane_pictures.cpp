// The list window's pictures: the first screen of thumbnails of a 3,000-picture list through the worker
// (started cold, results taken from its window message) against a bare WIC decode of the same pictures to the
// same size in this process; the preview of a 24-megapixel JPEG against a bare scaled decode of it, and of
// one stored on its side with its camera's orientation against a bare decode to the same pixels; and the
// private bytes after thumbnails of the whole list were decoded, against the cache's bound. Alternating
// rounds, medians.
#include <windows.h>
// After windows.h.
#include <initguid.h>
#include <wincodec.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "median.hpp"
#include "private_bytes.hpp"
#include "tests/list_test_files.hpp"
#include "tests/picture_fixtures.hpp"
#include "win/base/apartment.hpp"
#include "win/liste/picture.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
constexpr int kPictures = 3000;
constexpr std::size_t kFirstScreen = 48;  // 8 × 6 thumbnails
constexpr orvane::PixelSize kThumbnailBox{96, 96};
constexpr orvane::PixelSize kPreviewBox{800, 600};
const std::wstring kBase = L"c:\\windows\\temp\\orvane-pictures-bench";

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::wstring PicturePath(int i) {
    return kBase + L"\\photo " + std::to_wstring(i) + L".jpg";
}

// The floor: each picture decoded by WIC's own decoder, scaled to the size the worker gives it, as 32-bit
// premultiplied pixels, with a factory made for the run.
double BareDecode(const std::vector<std::wstring>& paths, orvane::PixelSize box, std::size_t& decoded) {
    const auto start = Clock::now();
    decoded = 0;
    orvane::ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, factory.void_out()))) {
        return 0;
    }
    std::vector<BYTE> pixels;
    for (const std::wstring& path : paths) {
        orvane::ComPtr<IWICBitmapDecoder> decoder;
        orvane::ComPtr<IWICBitmapFrameDecode> frame;
        orvane::ComPtr<IWICBitmapScaler> scaler;
        orvane::ComPtr<IWICFormatConverter> converter;
        UINT w = 0, h = 0;
        if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                      WICDecodeMetadataCacheOnDemand, decoder.out())) ||
            FAILED(decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&w, &h))) {
            continue;
        }
        const orvane::PixelSize fitted = orvane::FitInBox({w, h}, box);
        pixels.resize(std::size_t{fitted.width} * fitted.height * 4);
        if (FAILED(factory->CreateBitmapScaler(scaler.out())) ||
            FAILED(scaler->Initialize(frame.get(), fitted.width, fitted.height,
                                      WICBitmapInterpolationModeFant)) ||
            FAILED(factory->CreateFormatConverter(converter.out())) ||
            FAILED(converter->Initialize(scaler.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                         nullptr, 0, WICBitmapPaletteTypeCustom)) ||
            FAILED(converter->CopyPixels(nullptr, fitted.width * 4, static_cast<UINT>(pixels.size()),
                                         pixels.data()))) {
            continue;
        }
        ++decoded;
    }
    return Seconds(start);
}

// Takes the worker's results as the window does, until count have come (or a minute went by).
std::size_t Collect(HWND window, orvane::PictureWorker& worker, std::size_t count) {
    std::size_t shown = 0;
    const auto until = Clock::now() + std::chrono::minutes(1);
    while (count > 0 && Clock::now() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_POSTMESSAGE);
        MSG message;
        while (PeekMessageW(&message, window, orvane::kPicturesReady, orvane::kPicturesReady, PM_REMOVE)) {
            for (const orvane::PictureResult& result : worker.TakeResults()) {
                if (result.picture->bitmap) ++shown;
                --count;
            }
        }
    }
    return shown;
}

// What the window does on opening its thumbnails: a worker started, the rows shown asked for, each result
// taken.
double WorkerFirstScreen(HWND window, const std::vector<std::wstring>& paths, std::size_t& shown) {
    const auto start = Clock::now();
    orvane::PictureWorker worker(window);
    if (worker.Start()) return 0;
    worker.WantThumbnails(paths, kThumbnailBox);
    shown = Collect(window, worker, paths.size());
    return Seconds(start);
}

double WorkerPreview(HWND window, orvane::PictureWorker& worker, const std::wstring& path,
                     std::size_t& shown) {
    const auto start = Clock::now();
    worker.WantPreview(path, kPreviewBox);
    shown = Collect(window, worker, 1);
    return Seconds(start);
}

}  // namespace

int wmain() {
    orvane::Apartment apartment(orvane::Apartment::Kind::kCom);
    CreateDirectoryW(kBase.c_str(), nullptr);
    // A few distinct pictures of a camera's proportions, written again under each name.
    std::vector<std::string> variants;
    for (std::uint32_t i = 0; i < 4; ++i) {
        std::optional<std::string> bytes =
            orvane::test::EncodeQuarters(GUID_ContainerFormatJpeg, 1024 + 16 * i, 768);
        if (!bytes) {
            std::printf("WIC cannot encode the pictures\n");
            return 1;
        }
        variants.push_back(std::move(*bytes));
    }
    std::vector<std::wstring> paths;
    for (int i = 0; i < kPictures; ++i) {
        paths.push_back(PicturePath(i));
        if (GetFileAttributesW(paths.back().c_str()) == INVALID_FILE_ATTRIBUTES &&
            !orvane::test::WriteBytes(paths.back(),
                                      variants[static_cast<std::size_t>(i) % variants.size()])) {
            std::printf("cannot write the pictures in %ls\n", kBase.c_str());
            return 1;
        }
    }
    const std::wstring large = kBase + L"\\24 mégapixels.jpg";
    if (GetFileAttributesW(large.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::optional<std::string> bytes = orvane::test::EncodeQuarters(GUID_ContainerFormatJpeg, 6000, 4000);
        if (!bytes || !orvane::test::WriteBytes(large, *bytes)) {
            std::printf("cannot write the 24-megapixel picture\n");
            return 1;
        }
    }
    // The same photo as a camera held upright stores it: on its side, turned a quarter by its orientation.
    const std::wstring portrait = kBase + L"\\24 mégapixels debout.jpg";
    if (GetFileAttributesW(portrait.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::optional<std::string> bytes = orvane::test::EncodeQuarters(GUID_ContainerFormatJpeg, 6000, 4000);
        if (!bytes || !orvane::test::WriteBytes(portrait, orvane::test::WithOrientation(*bytes, 6, false))) {
            std::printf("cannot write the 24-megapixel portrait\n");
            return 1;
        }
    }
    HWND window =
        CreateWindowExW(0, L"Message", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (window == nullptr) return 1;

    const std::vector<std::wstring> first(paths.begin(), paths.begin() + kFirstScreen);
    std::vector<double> bares, workers, bare_previews, previews, bare_portraits, portraits;
    for (int round = 0; round < kRounds; ++round) {
        std::size_t decoded = 0, shown = 0;
        // Alternating which goes first, so neither always finds the files warmer.
        if (round % 2 == 0) bares.push_back(BareDecode(first, kThumbnailBox, decoded));
        workers.push_back(WorkerFirstScreen(window, first, shown));
        if (round % 2 == 1) bares.push_back(BareDecode(first, kThumbnailBox, decoded));
        if (decoded != kFirstScreen || shown != kFirstScreen) {
            std::printf("thumbnails decoded: %zu bare, %zu by the worker, of %zu\n", decoded, shown,
                        kFirstScreen);
            return 1;
        }
    }
    {
        orvane::PictureWorker worker(window);
        if (worker.Start()) return 1;
        for (int round = 0; round < kRounds; ++round) {
            std::size_t decoded = 0, shown = 0;
            bare_previews.push_back(BareDecode({large}, kPreviewBox, decoded));
            previews.push_back(WorkerPreview(window, worker, large, shown));
            if (decoded != 1 || shown != 1) {
                std::printf("the 24-megapixel preview was not decoded (%zu bare, %zu by the worker)\n",
                            decoded, shown);
                return 1;
            }
            // The floor decodes the stored pixels to as many as the preview shows, turned.
            bare_portraits.push_back(
                BareDecode({portrait}, {kPreviewBox.height, kPreviewBox.width}, decoded));
            portraits.push_back(WorkerPreview(window, worker, portrait, shown));
            if (decoded != 1 || shown != 1) {
                std::printf("the 24-megapixel portrait was not decoded (%zu bare, %zu by the worker)\n",
                            decoded, shown);
                return 1;
            }
        }
    }

    // Memory: thumbnails of every row of the list, a screen at a time as a scroll to its end asks for them.
    const SIZE_T before = PrivateBytes();
    SIZE_T growth = 0, first_screen_growth = 0;
    const auto scroll_start = Clock::now();
    {
        orvane::PictureWorker worker(window);
        if (worker.Start()) return 1;
        for (std::size_t at = 0; at < paths.size(); at += kFirstScreen) {
            const std::size_t end = std::min(paths.size(), at + kFirstScreen);
            worker.WantThumbnails(std::vector<std::wstring>(paths.begin() + at, paths.begin() + end),
                                  kThumbnailBox);
            Collect(window, worker, end - at);
            if (at == 0) first_screen_growth = PrivateBytes() - before;
        }
        growth = PrivateBytes() - before;
        std::printf("cache after the whole list: %.1f MB of its %.1f MB\n",
                    worker.CacheBytes() / (1024.0 * 1024.0),
                    orvane::kThumbnailCacheBytes / (1024.0 * 1024.0));
    }
    const double scroll = Seconds(scroll_start);

    const double bare = Median(bares), worker = Median(workers);
    const double bare_preview = Median(bare_previews), preview = Median(previews);
    const double bare_portrait = Median(bare_portraits), portrait_preview = Median(portraits);
    const double mb = 1024.0 * 1024.0;
    std::printf("list of %d pictures of 1024x768\n", kPictures);
    std::printf(
        "first screen of %zu thumbnails (%ux%u): %.1f ms, bare decode %.1f ms: %.2fx (at most 1.5x)\n",
        kFirstScreen, kThumbnailBox.width, kThumbnailBox.height, worker * 1e3, bare * 1e3, worker / bare);
    std::printf(
        "preview of a 24-megapixel JPEG in %ux%u: %.1f ms, bare scaled decode %.1f ms: %.2fx (at most "
        "1.2x)\n",
        kPreviewBox.width, kPreviewBox.height, preview * 1e3, bare_preview * 1e3, preview / bare_preview);
    std::printf(
        "preview of it stored on its side (orientation 6): %.1f ms, bare scaled decode %.1f ms: %.2fx "
        "(at most 1.2x)\n",
        portrait_preview * 1e3, bare_portrait * 1e3, portrait_preview / bare_portrait);
    std::printf(
        "private bytes: %.1f MB after the first screen, %.1f MB after thumbnails of all %d (%.1f s); the "
        "cache's "
        "bound %.1f MB\n",
        first_screen_growth / mb, growth / mb, kPictures, scroll, orvane::kThumbnailCacheBytes / mb);
    DestroyWindow(window);
    return 0;
}

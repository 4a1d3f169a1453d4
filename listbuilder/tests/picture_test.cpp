// Decoding pictures under Wine, in this process, from files the tests make: what each file shows or why it
// shows nothing, its pixels at the quarters' centres, the fit to a box, the turn its camera says; and the
// worker's queue and cache.
#include "win/liste/picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "res/resource.h"
#include "said.hpp"
#include "tests/list_test_files.hpp"
#include "tests/picture_fixtures.hpp"
#include "win/base/apartment.hpp"
#include "win/liste/picture_wic.hpp"

namespace orvane {
namespace {

using test::kQuarters;
using test::Rgb;
using test::Said;
using test::TempFolder;
using test::WriteBytes;

// The pixel at (x, y) of a picture's bitmap, unpremultiplied colour and alpha.
struct Pixel {
    // The four bytes as they stand in the bitmap: nothing is divided by alpha, so a half
    // transparent pixel reads with its colour already scaled down. For an opaque pixel the two are
    // the same.
    int r, g, b, a;
};
Pixel PixelAt(const Picture& picture, std::uint32_t x, std::uint32_t y) {
    if (picture.bits.size() != std::size_t{picture.drawn.width} * picture.drawn.height ||
        x >= picture.drawn.width || y >= picture.drawn.height) {
        ADD_FAILURE() << "no pixels there";
        return {};
    }
    const auto* p =
        reinterpret_cast<const std::uint8_t*>(&picture.bits[std::size_t{y} * picture.drawn.width + x]);
    return {p[2], p[1], p[0], p[3]};
}

// Which of the quarters each quarter shown is (top left, top right, bottom left, bottom right).
using QuarterOrder = std::array<int, 4>;
// The order when nothing is turned: place i shows stored quarter i.
constexpr QuarterOrder kUpright = {0, 1, 2, 3};

// The colours at the centres of the four quarters, within tolerance, and opaque.
void ExpectQuarters(const Picture& picture, int tolerance, const QuarterOrder& order = kUpright,
                    const Rgb (&colours)[4] = kQuarters) {
    const std::uint32_t w = picture.drawn.width, h = picture.drawn.height;
    ASSERT_GE(w, 4u);
    ASSERT_GE(h, 4u);
    const std::uint32_t xs[2] = {w / 4, w * 3 / 4}, ys[2] = {h / 4, h * 3 / 4};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const Pixel p = PixelAt(picture, xs[quarter % 2], ys[quarter / 2]);
        const Rgb want = colours[order[quarter]];
        EXPECT_LE(std::abs(p.r - want.r), tolerance) << "quarter " << quarter << " red " << p.r;
        EXPECT_LE(std::abs(p.g - want.g), tolerance) << "quarter " << quarter << " green " << p.g;
        EXPECT_LE(std::abs(p.b - want.b), tolerance) << "quarter " << quarter << " blue " << p.b;
        EXPECT_EQ(p.a, 255) << "quarter " << quarter;
    }
}

std::string Encoded(const GUID& container, std::uint32_t w = 64, std::uint32_t h = 48,
                    const Rgb (&colours)[4] = kQuarters) {
    std::optional<std::string> bytes = test::EncodeQuarters(container, w, h, colours);
    EXPECT_TRUE(bytes.has_value()) << "WIC's encoder refused";
    return bytes.value_or(std::string());
}

// Bytes that look like noise but are the same on each run for a given seed, so a failure can be
// repeated. The arithmetic is unsigned, where overflow wraps by definition.
std::string Random(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after very few
        // steps.
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

class PictureDecoding : public testing::Test {
protected:
    // A fatal failure here keeps the test's body from running. Open returns a value when it fails,
    // so having none is success.
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        ASSERT_FALSE(decoder_.Open().has_value());
    }
    // Writes a fixture in the test's own folder and returns its full path. The orientation test
    // puts the same two names again with other bytes, so a file must be fully replaced by each
    // call.
    std::wstring Put(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = folder_ / name;
        EXPECT_TRUE(WriteBytes(path, bytes)) << "cannot write a fixture";
        return path;
    }

    // The order of these fields matters. The apartment is made first and destroyed last, so COM is
    // there for the encoders and for the whole life of the decoder; the folder also outlives the
    // decoder that reads from it.
    Apartment apartment_{Apartment::Kind::kCom};
    TempFolder folder_;
    PictureDecoder decoder_;
};

// A BMP's header saying width × height, with no pixels after it.
std::string BmpHeaderOf(std::int32_t width, std::int32_t height) {
    std::string bytes = "BM";
    test::PutDword(bytes, 54);
    test::PutDword(bytes, 0);
    test::PutDword(bytes, 54);
    test::PutDword(bytes, 40);
    test::PutDword(bytes, static_cast<std::uint32_t>(width));
    test::PutDword(bytes, static_cast<std::uint32_t>(height));
    test::PutWord(bytes, 1);
    test::PutWord(bytes, 32);
    for (int i = 0; i < 6; ++i) test::PutDword(bytes, 0);
    return bytes;
}

// What cannot be shown in a moment is refused at once with its reason, or shown without decoding what it
// does not show.
TEST_F(PictureDecoding, EveryDecodeIsBoundedAndARefusalSaysWhy) {
    const std::string png = Encoded(GUID_ContainerFormatPng, 256, 256);
    struct Case {
        const wchar_t* name;
        std::string bytes;
        PictureState state;
        PixelSize pixels;
    };
    const Case cases[] = {
        {L"etoiles.wmf", test::CrossingPolygonsMetafile(12, 5000), PictureState::kTooComplex, {}},
        {L"mille.ico", test::IconOfOneImageManyTimes(65535, png, 256), PictureState::kShown, {256, 256}},
        {L"immense.bmp", BmpHeaderOf(30000, 30000), PictureState::kTooLarge, {30000, 30000}},
        // Within the bounds, as before.
        {L"etoile.wmf", test::CrossingPolygonsMetafile(1, 200), PictureState::kShown, {400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const std::wstring path = Put(c.name, c.bytes);
        const auto begun = std::chrono::steady_clock::now();
        const Picture picture = decoder_.Decode(path, {96, 96});
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
        std::printf("%ls: %lld ms\n", c.name, static_cast<long long>(took.count()));
        EXPECT_EQ(static_cast<int>(picture.state), static_cast<int>(c.state));
        EXPECT_EQ(picture.pixels, c.pixels) << picture.pixels.width << "x" << picture.pixels.height;
        EXPECT_EQ(picture.bits.empty(), c.state != PictureState::kShown);
        EXPECT_LT(took.count(), 1500);
        const unsigned text = PictureStateTextId(c.state);
        if (c.state != PictureState::kShown) {
            EXPECT_FALSE(ResourceString(text).empty());
        }
    }
}

// A metafile is played a record at a time: one no longer wanted, or past its time, is left between two.
TEST_F(PictureDecoding, AMetafileIsGivenUpBetweenItsRecords) {
    const std::wstring path = Put(L"lent.wmf", test::CrossingPolygonsMetafile(40, 1200));
    int asked = 0;
    decoder_.GiveUpWhen([&] { return ++asked > 3; });
    const auto begun = std::chrono::steady_clock::now();
    const Picture given_up = decoder_.Decode(path, {200, 200});
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
    EXPECT_TRUE(given_up.bits.empty());
    EXPECT_LE(asked, 5) << "played on after it was given up";
    decoder_.GiveUpWhen({});
    const auto whole_begun = std::chrono::steady_clock::now();
    const Picture whole = decoder_.Decode(path, {200, 200});
    const auto whole_took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - whole_begun);
    std::printf("given up: %lld ms; played: %lld ms (%s)\n", static_cast<long long>(took.count()),
                static_cast<long long>(whole_took.count()), whole.bits.empty() ? "given up" : "shown");
    // Played whole, it is shown, or refused for its time within a record of its bound.
    if (whole.state == PictureState::kTooSlow) {
        EXPECT_LT(whole_took.count(), static_cast<long long>(PictureDecoder::kMostDecodeMs) + 1000);
    } else {
        EXPECT_EQ(static_cast<int>(whole.state), static_cast<int>(PictureState::kShown));
    }
    EXPECT_LT(took.count(), whole_took.count());
}

TEST_F(PictureDecoding, EachFileShowsItsPictureOrWhyNot) {
    const std::string jpeg = Encoded(GUID_ContainerFormatJpeg);
    const std::string png = Encoded(GUID_ContainerFormatPng);
    const std::string bmp = Encoded(GUID_ContainerFormatBmp);
    struct Case {
        const wchar_t* name;
        std::string bytes;
        PictureState state;
        PictureFormat found;
        PixelSize pixels;
        int tolerance;  // of the quarters' colours; negative: no picture
    };
    const Case cases[] = {
        {L"quarts.bmp", bmp, PictureState::kShown, PictureFormat::kBmp, {64, 48}, 0},
        {L"quarts.dib", bmp, PictureState::kShown, PictureFormat::kBmp, {64, 48}, 0},
        {L"QUARTS.RLE", bmp, PictureState::kShown, PictureFormat::kBmp, {64, 48}, 0},
        {L"quarts.gif",
         Encoded(GUID_ContainerFormatGif),
         PictureState::kShown,
         PictureFormat::kGif,
         {64, 48},
         0},
        {L"quarts.jpg", jpeg, PictureState::kShown, PictureFormat::kJpeg, {64, 48}, 40},
        {L"quarts.JIF", jpeg, PictureState::kShown, PictureFormat::kJpeg, {64, 48}, 40},
        {L"quarts.tif",
         Encoded(GUID_ContainerFormatTiff),
         PictureState::kShown,
         PictureFormat::kTiff,
         {64, 48},
         0},
        {L"quarts.ico", test::IconFile(1, {16, 32}), PictureState::kShown, PictureFormat::kIco, {32, 32}, 0},
        {L"quarts.cur", test::IconFile(2, {32}), PictureState::kShown, PictureFormat::kCur, {32, 32}, 0},
        {L"quarts.wmf",
         test::MetafileOfQuarters(64, 48, true),
         PictureState::kShown,
         PictureFormat::kWmf,
         {64, 48},
         0},
        {L"simple.wmf",
         test::MetafileOfQuarters(64, 48, false),
         PictureState::kShown,
         PictureFormat::kWmf,
         {64, 48},
         0},
        // The player goes by the name; the preview by the content, and says so.
        {L"png.jpg", png, PictureState::kMisnamed, PictureFormat::kPng, {64, 48}, 0},
        {L"jpeg.gif", jpeg, PictureState::kMisnamed, PictureFormat::kJpeg, {64, 48}, 40},
        {L"bmp.tif", bmp, PictureState::kMisnamed, PictureFormat::kBmp, {64, 48}, 0},
        {L"curseur.ico", test::IconFile(2, {32}), PictureState::kMisnamed, PictureFormat::kCur, {32, 32}, 0},
        // Zeros after the end marker are padding, not a cut.
        {L"bourre.jpg",
         jpeg + std::string(40, '\0'),
         PictureState::kShown,
         PictureFormat::kJpeg,
         {64, 48},
         40},
        {L"coupe.jpg",
         jpeg.substr(0, jpeg.size() * 2 / 3),
         PictureState::kIncomplete,
         PictureFormat::kJpeg,
         {},
         -1},
        {L"hasard.gif", Random(3000, 7), PictureState::kUnreadable, PictureFormat::kUnknown, {}, -1},
        {L"tete.gif", "GIF89a" + Random(3000, 8), PictureState::kUnreadable, PictureFormat::kGif, {}, -1},
        {L"tete.png.jpg", png.substr(0, 40), PictureState::kUnreadable, PictureFormat::kPng, {}, -1},
        {L"vide.bmp", "", PictureState::kUnreadable, PictureFormat::kUnknown, {}, -1},
        // Decided by the name alone, whatever the content and whatever Wine can decode.
        {L"quarts.tga", test::TargaFile(64, 48), PictureState::kUnsupported, PictureFormat::kUnknown, {}, -1},
        {L"png.tga", png, PictureState::kUnsupported, PictureFormat::kUnknown, {}, -1},
        {L"jpeg.pcx", jpeg, PictureState::kUnsupported, PictureFormat::kUnknown, {}, -1},
        {L"quarts.png", png, PictureState::kUnsupported, PictureFormat::kUnknown, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const std::wstring path = Put(c.name, c.bytes);
        const Picture picture = decoder_.Decode(path, {400, 400});
        EXPECT_EQ(static_cast<int>(picture.state), static_cast<int>(c.state));
        EXPECT_EQ(static_cast<int>(picture.found), static_cast<int>(c.found));
        EXPECT_EQ(picture.file_bytes, c.bytes.size());
        if (c.tolerance < 0) {
            EXPECT_TRUE(picture.bits.empty());
            continue;
        }
        EXPECT_EQ(picture.pixels, c.pixels) << picture.pixels.width << "x" << picture.pixels.height;
        EXPECT_EQ(picture.drawn, c.pixels) << "a picture smaller than the box is shown at its own size";
        ExpectQuarters(picture, c.tolerance);
    }
}

TEST_F(PictureDecoding, AFileThatCannotBeOpenedSaysSo) {
    const std::wstring held = Put(L"tenu.jpg", Encoded(GUID_ContainerFormatJpeg));
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // Held by another: inaccessible; nothing there: missing, as its row says.
    const std::pair<std::wstring, PictureState> paths[] = {
        {folder_ / L"absent.jpg", PictureState::kMissing},
        {held, PictureState::kUnopenable},
        {L"q:\\nulle\\part.bmp", PictureState::kMissing},
        {folder_.path() + L".jpg", PictureState::kMissing}};
    for (const auto& [path, state] : paths) {
        SCOPED_TRACE(testing::PrintToString(path));
        const Picture picture = decoder_.Decode(path, {100, 100});
        EXPECT_EQ(static_cast<int>(picture.state), static_cast<int>(state));
        EXPECT_TRUE(picture.bits.empty());
    }
    CloseHandle(holder);
}

TEST_F(PictureDecoding, ScaledToTheBoxWithItsProportions) {
    struct Case {
        const wchar_t* name;
        GUID container;
        PixelSize pixels, box, drawn;
        int tolerance;
    };
    // The smaller of the two ratios decides the scale. 640 × 480 in 100 × 100 gives 100/640 and
    // 100/480; the first is smaller, so 100 × 75. 480 × 640 in 300 × 100 is limited by its height,
    // 100/640, so 75 × 100. In the tall box of 64 × 640 the width limits, and 64 × 48 comes out.
    const Case cases[] = {
        // JPEG through its decoder's own scaling, then the scaler to the exact size.
        {L"large.jpg", GUID_ContainerFormatJpeg, {640, 480}, {100, 100}, {100, 75}, 40},
        {L"haut.jpg", GUID_ContainerFormatJpeg, {480, 640}, {300, 100}, {75, 100}, 40},
        {L"grand.jpg", GUID_ContainerFormatJpeg, {1600, 1200}, {800, 800}, {800, 600}, 40},
        {L"large.bmp", GUID_ContainerFormatBmp, {640, 480}, {160, 160}, {160, 120}, 0},
        {L"large.tif", GUID_ContainerFormatTiff, {640, 480}, {64, 640}, {64, 48}, 0},
        {L"large.gif", GUID_ContainerFormatGif, {640, 480}, {96, 96}, {96, 72}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const Picture picture =
            decoder_.Decode(Put(c.name, Encoded(c.container, c.pixels.width, c.pixels.height)), c.box);
        EXPECT_EQ(static_cast<int>(picture.state), static_cast<int>(PictureState::kShown));
        EXPECT_EQ(picture.pixels, c.pixels);
        // drawn is the fitted size, not the box: the side left over is not filled with margins in
        // the bitmap.
        EXPECT_EQ(picture.drawn, c.drawn) << picture.drawn.width << "x" << picture.drawn.height;
        // Zero tolerance holds even after scaling, because the sampled points are far from the
        // edges: at 160 × 120 they are at 40 and 120 across, while the colours meet at 80.
        ExpectQuarters(picture, c.tolerance);
        // Four bytes a pixel plus the structure itself: for 100 × 75 that is 30000 +
        // sizeof(Picture). The cache test counts its budget by the same sum.
        EXPECT_EQ(picture.Bytes(), std::size_t{c.drawn.width} * c.drawn.height * 4 + sizeof(Picture));
    }
    // Icons, cursors and metafiles are drawn to the box too.
    const Picture icon = decoder_.Decode(Put(L"i.ico", test::IconFile(1, {48})), {24, 24});
    EXPECT_EQ(icon.drawn, (PixelSize{24, 24}));
    ExpectQuarters(icon, 0);
    const Picture cursor = decoder_.Decode(Put(L"c.cur", test::IconFile(2, {64})), {32, 32});
    EXPECT_EQ(cursor.drawn, (PixelSize{32, 32}));
    ExpectQuarters(cursor, 0);
    const Picture metafile =
        decoder_.Decode(Put(L"m.wmf", test::MetafileOfQuarters(400, 300, true)), {100, 100});
    // The size in the metafile's header, 400 × 300 at 96 units an inch, is the picture's own size,
    // apart from the smaller size it is drawn at.
    EXPECT_EQ(metafile.pixels, (PixelSize{400, 300}));
    EXPECT_EQ(metafile.drawn, (PixelSize{100, 75}));
    ExpectQuarters(metafile, 0);
}

// A camera's orientation, in a JPEG's Exif segment or a TIFF's own tag, in either byte order: the picture
// comes out turned as it says, each quarter where the turn puts it, and on its side (5 to 8) its size and
// the box it is fitted to exchanged.
TEST_F(PictureDecoding, ShownAsItsCameraSays) {
    // Where the quarters stored go, for each orientation: a mirror, a half turn, a quarter turn and its
    // mirror.
    const QuarterOrder shown[9] = {{},           kUpright,     {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1},
                                   {0, 2, 1, 3}, {2, 0, 3, 1}, {3, 1, 2, 0}, {1, 3, 0, 2}};
    // Encoded once: the sixteen variants differ only in the Exif segment spliced in, so their
    // stored pixels are identical.
    const std::string jpeg = Encoded(GUID_ContainerFormatJpeg, 64, 48);
    for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
        for (bool big_endian : {false, true}) {
            struct File {
                const wchar_t* name;
                std::string bytes;
                int tolerance;
            };
            const File files[] = {{L"photo.jpg", test::WithOrientation(jpeg, orientation, big_endian), 40},
                                  {L"photo.tif", test::TiffOfQuarters(64, 48, orientation, big_endian), 0}};
            for (const File& file : files) {
                SCOPED_TRACE(testing::PrintToString(std::wstring(file.name)) +
                             (big_endian ? " MM " : " II ") + std::to_string(orientation));
                // Orientations 5 to 8 swap width and height: the stored 64 × 48 is shown as 48 ×
                // 64.
                const bool side = orientation >= 5;
                const PixelSize upright = side ? PixelSize{48, 64} : PixelSize{64, 48};
                const std::wstring path = Put(file.name, file.bytes);
                const Picture whole = decoder_.Decode(path, {400, 400});
                // Fatal, so the first variant that does not decode ends the whole test; the trace
                // above names the file, the byte order and the orientation.
                ASSERT_EQ(static_cast<int>(whole.state), static_cast<int>(PictureState::kShown));
                EXPECT_EQ(whole.pixels, upright);
                EXPECT_EQ(whole.drawn, upright);
                // The table is indexed by the orientation itself, its entry 0 being unused. For 6
                // it is {2, 0, 3, 1}: the top left shows the stored bottom left and the top right
                // the stored top left, a quarter turn clockwise.
                ExpectQuarters(whole, file.tolerance, shown[orientation]);
                // A box of the picture's proportions the other way round: fitted as the picture is shown.
                const Picture fitted = decoder_.Decode(path, {24, 32});
                EXPECT_EQ(fitted.pixels, upright);
                // This tells whether the fit is made before or after the turn. 48 × 64 fills 24 ×
                // 32 exactly; fitted as stored, 64 × 48 would become 24 × 18 and then 18 × 24 once
                // turned. Upright, the width limits: 24/64 of 48 is 18.
                EXPECT_EQ(fitted.drawn, side ? (PixelSize{24, 32}) : (PixelSize{24, 18}));
                ExpectQuarters(fitted, file.tolerance + 10, shown[orientation]);
            }
        }
    }
    // A portrait photo stored landscape, through the decoder's own scaling.
    const Picture photo = decoder_.Decode(
        Put(L"portrait.jpg", test::WithOrientation(Encoded(GUID_ContainerFormatJpeg, 640, 480), 6, false)),
        {100, 100});
    // Stored 640 × 480 and turned by 6, it is 480 × 640; its height then limits the fit, 100/640,
    // giving 75 × 100.
    EXPECT_EQ(photo.pixels, (PixelSize{480, 640}));
    EXPECT_EQ(photo.drawn, (PixelSize{75, 100}));
    ExpectQuarters(photo, 40, shown[6]);
}

// The date taken comes with the decode, from the bytes it read: a sort by date need not read them again.
TEST_F(PictureDecoding, TheDateTakenComesWithTheDecode) {
    const std::string jpeg = Encoded(GUID_ContainerFormatJpeg, 64, 48);
    const Picture dated =
        decoder_.Decode(Put(L"daté.jpg", test::WithDateTaken(jpeg, "2019:07:14 09:30:05")), {32, 32});
    EXPECT_EQ(static_cast<int>(dated.state), static_cast<int>(PictureState::kShown));
    EXPECT_EQ(dated.taken, LocalStampOf(2019, 7, 14, 9, 30, 5));
    EXPECT_EQ(decoder_.Decode(Put(L"sans.jpg", jpeg), {32, 32}).taken, std::nullopt);
    // Unreadable as a picture, its Exif is still read.
    const std::string cut = test::WithDateTaken(jpeg, "2001:02:03 04:05:06").substr(0, 200) + "\xFF\xD9";
    EXPECT_EQ(decoder_.Decode(Put(L"coupé.jpg", cut), {32, 32}).taken, LocalStampOf(2001, 2, 3, 4, 5, 6));
}

TEST_F(PictureDecoding, TransparentPixelsArePremultiplied) {
    // Transparent pixels carry no colour, so AlphaBlend lets what is behind them show: through WIC for an
    // icon, through DrawIconEx for a cursor.
    for (std::uint16_t type : {1, 2}) {
        SCOPED_TRACE(type == 1 ? "icon" : "cursor");
        // With one size in the file its image starts right after a single directory entry, which
        // the offset below relies on.
        std::string bytes = test::IconFile(type, {32});
        // The top half's alpha 0, half alpha for one row: the DIB is bottom-up, after the directory and its
        // 40-byte header.
        const std::size_t pixels = 6 + 16 + 40;
        // File row r is picture row 31 - r. Row 16 is therefore y = 15, the lowest of the top
        // half, and gets the half alpha; rows 17 to 31 are y = 14 to 0 and become fully
        // transparent.
        for (std::uint32_t row = 16; row < 32; ++row) {
            for (std::uint32_t x = 0; x < 32; ++x) {
                // The + 3 reaches alpha, after blue, green and red. The colour bytes keep the
                // quarter's values, so it is for the decoder to bring them to zero where alpha is
                // zero.
                bytes[pixels + (std::size_t{row} * 32 + x) * 4 + 3] = row == 16 ? '\x80' : '\0';
            }
        }
        const Picture picture = decoder_.Decode(Put(type == 1 ? L"demi.ico" : L"demi.cur", bytes), {32, 32});
        ASSERT_EQ(static_cast<int>(picture.state), static_cast<int>(PictureState::kShown));
        // One sample from each band at x = 8, on the left: y = 8 is transparent, 24 was left
        // opaque, and 15 is the single row of half alpha.
        const Pixel top = PixelAt(picture, 8, 8), bottom = PixelAt(picture, 8, 24),
                    half = PixelAt(picture, 8, 15);
        EXPECT_EQ(top.a, 0);
        EXPECT_EQ(top.r + top.g + top.b, 0);
        EXPECT_EQ(bottom.a, 255);
        EXPECT_EQ(bottom.b, kQuarters[2].b);
        EXPECT_NEAR(half.a, 0x80, 2);
        // 220 × 128 / 255 is 110 in whole numbers. An unscaled red would still be 220, far outside
        // the margin of 2.
        EXPECT_NEAR(half.r, kQuarters[0].r * 0x80 / 255, 2) << "premultiplied";
    }
}

TEST_F(PictureDecoding, WhatAMetafileLeavesUndrawnIsTransparent) {
    // Two quarters recorded out of four: the top half is filled, and the bottom half has no record
    // that draws on it.
    const Picture picture =
        decoder_.Decode(Put(L"moitie.wmf", test::MetafileOfQuarters(64, 48, true, 2)), {64, 48});
    ASSERT_EQ(static_cast<int>(picture.state), static_cast<int>(PictureState::kShown));
    const Pixel drawn = PixelAt(picture, 16, 12), undrawn = PixelAt(picture, 16, 36);
    // The fills in a metafile carry a colour but no alpha, so telling a drawn pixel from an
    // untouched one is the decoder's work.
    EXPECT_EQ(drawn.a, 255);
    EXPECT_EQ(drawn.r, kQuarters[0].r);
    EXPECT_EQ(undrawn.a, 0);
    EXPECT_EQ(undrawn.r + undrawn.g + undrawn.b, 0);
}

TEST_F(PictureDecoding, DrawnCentredInTheBox) {
    const Picture picture =
        decoder_.Decode(Put(L"q.bmp", Encoded(GUID_ContainerFormatBmp, 40, 20)), {400, 400});
    ASSERT_FALSE(picture.bits.empty());
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 100, 100);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, canvas);
    const RECT all{0, 0, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawPicture(dc, {10, 10, 90, 90}, picture);  // the picture at 30..70 × 40..60
    EXPECT_EQ(GetPixel(dc, 29, 50), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 31, 41), RGB(kQuarters[0].r, kQuarters[0].g, kQuarters[0].b));
    EXPECT_EQ(GetPixel(dc, 68, 58), RGB(kQuarters[3].r, kQuarters[3].g, kQuarters[3].b));
    EXPECT_EQ(GetPixel(dc, 50, 61), RGB(255, 255, 255));
    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
}

// A frame of four quarters that may scale itself as a decoder does (powers of two down to an eighth), with
// the pixel format it gives for that: what FitFrame asks of it is written down.
class ScalingFrame final : public IWICBitmapSource, public DecoderTransform {
public:
    enum class Closest { kAtLeast, kAtMost, kFullOnly };
    struct Behaviour {
        bool has_transform = true;
        bool supports = true;
        Closest closest = Closest::kAtLeast;
        WICPixelFormatGUID scaled_format = GUID_WICPixelFormat24bppBGR;
    };
    ScalingFrame(PixelSize size, Behaviour behaviour) : size_(size), behaviour_(behaviour) {}

    struct ScaledCopy {
        PixelSize size;
        WICPixelFormatGUID format;
        UINT stride, bytes;
        bool whole;
    };
    std::vector<ScaledCopy> scaled_copies;
    std::vector<PixelSize> closest_asked;
    int full_copies = 0;
    int transforms_asked = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        *out = nullptr;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IWICBitmapSource))
            *out = static_cast<IWICBitmapSource*>(this);
        else if (IsEqualIID(id, kDecoderTransformId) && behaviour_.has_transform)
            *out = static_cast<DecoderTransform*>(this);
        if (*out == nullptr) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    ULONG references() const { return references_; }

    // IWICBitmapSource: the frame at its full size, in 24-bit BGR.
    HRESULT STDMETHODCALLTYPE GetSize(UINT* width, UINT* height) override {
        *width = size_.width;
        *height = size_.height;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
        *format = GUID_WICPixelFormat24bppBGR;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetResolution(double* x, double* y) override {
        *x = *y = 96;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette*) override { return WINCODEC_ERR_PALETTEUNAVAILABLE; }
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT stride, UINT bytes,
                                         BYTE* pixels) override {
        ++full_copies;
        return Fill(size_, rect, GUID_WICPixelFormat24bppBGR, stride, bytes, pixels);
    }

    // DecoderTransform.
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height,
                                         WICPixelFormatGUID* format, WICBitmapTransformOptions transform,
                                         UINT stride, UINT bytes, BYTE* pixels) override {
        const PixelSize size{width, height};
        scaled_copies.push_back({size, *format, stride, bytes, rect == nullptr});
        if (transform != WICBitmapTransformRotate0 || !IsEqualGUID(*format, behaviour_.scaled_format) ||
            std::find(Scales().begin(), Scales().end(), size) == Scales().end())
            return E_INVALIDARG;
        return Fill(size, rect, *format, stride, bytes, pixels);
    }
    HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) override {
        closest_asked.push_back({*width, *height});
        const std::vector<PixelSize> scales = Scales();  // largest first
        PixelSize closest = scales.front();
        if (behaviour_.closest == Closest::kAtLeast) {
            for (const PixelSize& s : scales)
                if (s.width >= *width && s.height >= *height) closest = s;
        } else if (behaviour_.closest == Closest::kAtMost) {
            closest = scales.back();
            for (auto s = scales.rbegin(); s != scales.rend(); ++s)
                if (s->width <= *width && s->height <= *height) closest = *s;
        }
        *width = closest.width;
        *height = closest.height;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) override {
        *format = behaviour_.scaled_format;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform,
                                                   BOOL* supported) override {
        ++transforms_asked;
        *supported = behaviour_.supports && transform == WICBitmapTransformRotate0;
        return S_OK;
    }

private:
    std::vector<PixelSize> Scales() const {
        std::vector<PixelSize> scales;
        for (std::uint32_t d = 1; d <= 8; d *= 2)
            if (behaviour_.closest != Closest::kFullOnly || d == 1)
                scales.push_back({(size_.width + d - 1) / d, (size_.height + d - 1) / d});
        return scales;
    }
    // The quarters at size, in 24- or 32-bit BGR, of rect (all when null).
    static HRESULT Fill(PixelSize size, const WICRect* rect, const WICPixelFormatGUID& format, UINT stride,
                        UINT bytes, BYTE* pixels) {
        const WICRect all{0, 0, static_cast<INT>(size.width), static_cast<INT>(size.height)};
        const WICRect r = rect != nullptr ? *rect : all;
        const UINT depth = IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) ? 3 : 4;
        if (r.X < 0 || r.Y < 0 || r.X + r.Width > all.Width || r.Y + r.Height > all.Height ||
            stride < static_cast<UINT>(r.Width) * depth ||
            bytes < stride * static_cast<UINT>(r.Height - 1) + static_cast<UINT>(r.Width) * depth)
            return E_INVALIDARG;
        for (INT y = 0; y < r.Height; ++y)
            for (INT x = 0; x < r.Width; ++x) {
                const Rgb c = test::QuarterAt(static_cast<std::uint32_t>(r.X + x),
                                              static_cast<std::uint32_t>(r.Y + y), size.width, size.height);
                BYTE* at =
                    pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * depth;
                at[0] = c.b;
                at[1] = c.g;
                at[2] = c.r;
                if (depth == 4) at[3] = 0xFF;
            }
        return S_OK;
    }

    PixelSize size_;
    Behaviour behaviour_;
    ULONG references_ = 1;
};

// A decoder's own scaling as WIC documents it: asked only when it says it can do it without rotation, at a
// size it gives that is at least the fit (asking larger when its closest is smaller), in the pixel format it
// gives; WIC's scaler does the rest of the way. Where it cannot shrink the frame, the frame is read whole.
TEST(PictureDecoderScaling, TheDecodersOwnPathThenTheScaler) {
    Apartment apartment(Apartment::Kind::kCom);
    ComPtr<IWICImagingFactory> factory;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IWICImagingFactory, factory.void_out())));
    using Closest = ScalingFrame::Closest;
    constexpr PixelSize kFull{800, 600};
    struct Case {
        const char* what;
        ScalingFrame::Behaviour behaviour;
        PixelSize box;
        std::optional<PixelSize> scaled;  // the decoder's own copy, or none: the frame read whole
    };
    const Case cases[] = {
        {"an eighth, the closest at least the fit", {}, {90, 90}, PixelSize{100, 75}},
        {"a half: a quarter would be below the fit", {}, {300, 300}, PixelSize{400, 300}},
        {"its closest below the fit: asked larger",
         {true, true, Closest::kAtMost},
         {300, 300},
         PixelSize{400, 300}},
        {"in 32-bit BGR, as it gives",
         {true, true, Closest::kAtLeast, GUID_WICPixelFormat32bppBGR},
         {90, 90},
         PixelSize{100, 75}},
        {"no scaling without rotation", {true, false}, {90, 90}, std::nullopt},
        {"no transform at all", {false}, {90, 90}, std::nullopt},
        {"only its full size", {true, true, Closest::kFullOnly}, {90, 90}, std::nullopt},
        {"the fit is the frame itself", {}, {1000, 1000}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScalingFrame frame(kFull, c.behaviour);
        Picture picture;
        ASSERT_TRUE(FitFrame(factory.get(), &frame, true, c.box, picture));
        EXPECT_EQ(picture.pixels, kFull);
        EXPECT_EQ(picture.drawn, FitInBox(kFull, c.box));
        ExpectQuarters(picture, 12);
        if (c.scaled) {
            ASSERT_EQ(frame.scaled_copies.size(), 1u);
            const ScalingFrame::ScaledCopy& copy = frame.scaled_copies[0];
            EXPECT_EQ(copy.size, *c.scaled);
            EXPECT_TRUE(IsEqualGUID(copy.format, c.behaviour.scaled_format));
            EXPECT_TRUE(copy.whole);
            EXPECT_EQ(frame.full_copies, 0) << "the frame was read whole besides";
            EXPECT_GE(frame.transforms_asked, 1);
            for (const PixelSize& asked : frame.closest_asked) {
                EXPECT_GE(asked.width, picture.drawn.width);
                EXPECT_GE(asked.height, picture.drawn.height);
            }
        } else {
            EXPECT_TRUE(frame.scaled_copies.empty())
                << "scaled by the decoder to " << frame.scaled_copies[0].size.width;
            EXPECT_GT(frame.full_copies, 0);
        }
        EXPECT_EQ(frame.references(), 1u) << "a reference to the frame left behind";
    }
}

TEST(PictureTexts, EachStateSaysItsText) {
    EXPECT_EQ(PictureStateTextId(PictureState::kUnsupported), unsigned{IDS_PICTURE_UNSUPPORTED});
    EXPECT_EQ(PictureStateTextId(PictureState::kUnreadable), unsigned{IDS_PICTURE_UNREADABLE});
    EXPECT_EQ(PictureStateTextId(PictureState::kIncomplete), unsigned{IDS_PICTURE_INCOMPLETE});
    EXPECT_EQ(PictureStateTextId(PictureState::kUnopenable), unsigned{IDS_PICTURE_UNOPENABLE});
    EXPECT_EQ(PictureStateTextId(PictureState::kMissing), unsigned{IDS_PICTURE_MISSING});
    // A row's state column shows these beside the list's own: all in one case.
    for (UINT id :
         {IDS_PICTURE_UNSUPPORTED, IDS_PICTURE_UNREADABLE, IDS_PICTURE_INCOMPLETE, IDS_PICTURE_UNOPENABLE,
          IDS_PICTURE_MISNAMED, IDS_PICTURE_MISSING, IDS_STATE_EMPTY, IDS_STATE_TOO_LONG,
          IDS_STATE_NOT_FULL_PATH, IDS_STATE_BAD_NAME, IDS_STATE_NOT_SLIDESHOW_TYPE, IDS_STATE_DUPLICATE_OF,
          IDS_STATE_MISSING, IDS_STATE_HANDED_OVER}) {
        const std::wstring text = Said(id, {L"1"});
        ASSERT_FALSE(text.empty()) << id;
        EXPECT_EQ(towlower(text[0]), text[0]) << id;
    }
    // One word for a file that is not there, wherever it is said.
    EXPECT_NE(Said(IDS_PICTURE_MISSING).find(Said(IDS_STATE_MISSING)), std::wstring::npos);
    std::wstring command = Said(IDS_LISTE_MISSING);
    std::erase(command, L'&');
    EXPECT_NE(command.find(Said(IDS_STATE_MISSING)), std::wstring::npos);
    const std::wstring misnamed = Said(IDS_PICTURE_MISNAMED, {FormatName(PictureFormat::kPng)});
    EXPECT_NE(misnamed.find(L"(PNG)"), std::wstring::npos);
    for (UINT id : {IDS_PICTURE_UNSUPPORTED, IDS_PICTURE_UNREADABLE, IDS_PICTURE_INCOMPLETE,
                    IDS_PICTURE_UNOPENABLE, IDS_PICTURE_DECODER_FAILED}) {
        EXPECT_FALSE(Said(id).empty());
    }
}

// The worker, with a message-only window to post to.
class PictureWorking : public testing::Test {
protected:
    // The window belongs to the thread that creates it, and only that thread can take its
    // messages. Wait must therefore run on the test's own thread, as it does.
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        window_ =
            CreateWindowExW(0, L"Message", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        // 320 × 240, so the expected sizes follow from 4 to 3: a box of 96 gives 96 × 72 and one
        // of 160 gives 160 × 120.
        jpeg_ = Encoded(GUID_ContainerFormatJpeg, 320, 240);
    }
    // Runs after the test's body, when the workers declared there are already destroyed, so the
    // window outlives whatever posts to it.
    void TearDown() override { DestroyWindow(window_); }

    // The same JPEG under each name: results are told apart by path, not by content.
    std::wstring Put(const std::wstring& name) {
        const std::wstring path = folder_ / name;
        EXPECT_TRUE(WriteBytes(path, jpeg_));
        return path;
    }
    // The results until count have come, each batch taken when kPicturesReady arrives.
    std::vector<PictureResult> Wait(PictureWorker& worker, std::size_t count) {
        std::vector<PictureResult> results;
        // On a timeout Wait returns what it has, possibly less than count, and it is the caller's
        // comparison that fails. It can also return more than count, as a batch is taken whole.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (results.size() < count && std::chrono::steady_clock::now() < until) {
            // Sleeps until a message is posted, but no longer than 100 ms, so that the deadline is
            // looked at even when nothing comes.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_POSTMESSAGE);
            MSG message;
            // The filter takes this window's kPicturesReady and leaves other messages in the
            // queue.
            while (PeekMessageW(&message, window_, kPicturesReady, kPicturesReady, PM_REMOVE)) {
                ++posts_;
                // One message may stand for several results, so results are counted and not
                // messages.
                for (PictureResult& result : worker.TakeResults()) results.push_back(std::move(result));
            }
        }
        return results;
    }
    static std::vector<std::wstring> Paths(const std::vector<PictureResult>& results) {
        std::vector<std::wstring> paths;
        for (const PictureResult& result : results) paths.push_back(result.path);
        return paths;
    }

    Apartment apartment_{Apartment::Kind::kCom};
    TempFolder folder_;
    HWND window_ = nullptr;
    std::string jpeg_;
    // Counts messages over all the calls of Wait in a test, not those of the last call.
    int posts_ = 0;
};

TEST_F(PictureWorking, OnlyTheNewestRequestsAreDecodedThePreviewFirst) {
    PictureWorker worker(window_);
    // Asked before the thread runs, as a quick run of the arrow keys asks while it is busy.
    worker.WantThumbnails({Put(L"a.jpg"), Put(L"b.jpg"), Put(L"c.jpg")}, {96, 96});
    // A second WantPreview replaces the first, and a second WantThumbnails the whole earlier list.
    // Of the seven requests made before the start, p2, c and d remain, and c is decoded once
    // though both lists name it.
    worker.WantPreview(Put(L"p1.jpg"), {160, 160});
    worker.WantPreview(Put(L"p2.jpg"), {160, 160});
    worker.WantThumbnails({Put(L"c.jpg"), Put(L"d.jpg")}, {96, 96});
    ASSERT_FALSE(worker.Start().has_value());
    std::vector<PictureResult> results = Wait(worker, 3);
    // A last preview, so that anything still to come would come before it.
    worker.WantPreview(Put(L"p3.jpg"), {200, 200});
    for (PictureResult& result : Wait(worker, 1)) results.push_back(std::move(result));
    EXPECT_EQ(Paths(results), (std::vector<std::wstring>{folder_ / L"p2.jpg", folder_ / L"c.jpg",
                                                         folder_ / L"d.jpg", folder_ / L"p3.jpg"}));
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].use, PictureUse::kPreview);
    EXPECT_EQ(results[0].picture->drawn, (PixelSize{160, 120})) << "the preview at its box";
    EXPECT_EQ(results[1].use, PictureUse::kThumbnail);
    EXPECT_EQ(results[1].picture->drawn, (PixelSize{96, 72}));
    EXPECT_EQ(results[3].picture->drawn, (PixelSize{200, 150}));
    // No more than one message for a result; fewer when several results were waiting together.
    EXPECT_LE(posts_, 4);
    EXPECT_FALSE(worker.DecoderFailure().has_value());
    // The thumbnails are in the cache; the previews are not.
    EXPECT_NE(worker.Thumbnail(folder_ / L"d.jpg", {96, 96}), nullptr);
    // The box is part of the cache's key along with the path.
    EXPECT_EQ(worker.Thumbnail(folder_ / L"d.jpg", {48, 48}), nullptr) << "another box is another thumbnail";
    EXPECT_EQ(worker.Thumbnail(folder_ / L"a.jpg", {96, 96}), nullptr) << "a was no longer wanted";
    // Looked up at the preview's own box, so that a miss means it was not kept, not that the size
    // differs.
    EXPECT_EQ(worker.Thumbnail(folder_ / L"p2.jpg", {160, 160}), nullptr);
}

// A stand-in decode that holds each request until the test opens it, and says which it has begun.
class Gate {
public:
    // Once open, each decode still takes pause.
    explicit Gate(std::chrono::milliseconds pause = {}) : pause_(pause) {}

    // The function returned holds a pointer to this Gate, so the Gate must outlive the worker. The
    // tests declare it before the worker, which is thus destroyed first.
    PictureWorker::Decode Decode() {
        return [this](PictureDecoder&, const std::wstring& path, PixelSize box) {
            {
                std::unique_lock lock(mutex_);
                begun_.push_back(path);
                // One condition variable serves both sides, the test waiting for a begin and the
                // decode waiting for the opening, so all waiters are woken and each checks its own
                // condition.
                changed_.notify_all();
                // The wait gives up the mutex, without which neither WaitBegun nor Open could get
                // in. Once open, the gate stays open and later decodes pass straight through.
                changed_.wait(lock, [this] { return open_; });
            }
            // The lock is released by now, so the pause does not hold up Begun or Open.
            std::this_thread::sleep_for(pause_);
            Picture picture;
            // A result without a bitmap is enough here: these tests look at which requests come
            // back and in what order.
            picture.state = PictureState::kUnsupported;
            picture.drawn = box;
            return picture;
        };
    }
    // Until n requests have begun; false after ten seconds.
    bool WaitBegun(std::size_t n) {
        std::unique_lock lock(mutex_);
        // The condition is tested before waiting, so a decode begun before this call is counted
        // and not missed.
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return begun_.size() >= n; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    std::vector<std::wstring> Begun() {
        std::lock_guard lock(mutex_);
        // A copy made under the lock, since the worker's thread may still be adding to the list.
        return begun_;
    }

private:
    const std::chrono::milliseconds pause_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::wstring> begun_;
    bool open_ = false;
};

TEST_F(PictureWorking, WhatIsAskedWhileADecodeIsUnderWay) {
    using Names = std::vector<std::wstring>;
    struct Case {
        const char* what;
        // Asked before the first decode begins, then while it is under way.
        std::function<void(PictureWorker&)> first, meanwhile;
        // The two lists differ where work was begun and then not wanted: such a path is in decoded
        // but not in results.
        Names results, decoded;  // after a last preview "fin", which comes last of all
    };
    const Case cases[] = {
        {"another preview: the one under way is dropped",
         [](PictureWorker& w) {
             w.WantPreview(L"a.jpg", {10, 10});
         },
         [](PictureWorker& w) {
             w.WantPreview(L"b.jpg", {10, 10});
         },
         {L"b.jpg", L"fin"},
         {L"a.jpg", L"b.jpg", L"fin"}},
        {"the same preview at another size",
         [](PictureWorker& w) {
             w.WantPreview(L"a.jpg", {10, 10});
         },
         [](PictureWorker& w) {
             // A request is its path and its box together, so another size makes the one under way
             // out of date and the file is decoded twice.
             w.WantPreview(L"a.jpg", {20, 20});
         },
         {L"a.jpg", L"fin"},
         {L"a.jpg", L"a.jpg", L"fin"}},
        {"the same preview again: decoded once",
         [](PictureWorker& w) {
             w.WantPreview(L"a.jpg", {10, 10});
         },
         [](PictureWorker& w) {
             // Same path and same box: the decode under way answers it, and no second one begins.
             w.WantPreview(L"a.jpg", {10, 10});
         },
         {L"a.jpg", L"fin"},
         {L"a.jpg", L"fin"}},
        {"no preview: none comes",
         [](PictureWorker& w) {
             w.WantPreview(L"a.jpg", {10, 10});
         },
         [](PictureWorker& w) {
             w.DropPreview();
             w.WantThumbnails({L"t.jpg"}, {10, 10});
         },
         {L"t.jpg", L"fin"},
         {L"a.jpg", L"t.jpg", L"fin"}},
        {"no preview, then the one under way again: it comes",
         [](PictureWorker& w) {
             w.WantPreview(L"a.jpg", {10, 10});
         },
         [](PictureWorker& w) {
             w.DropPreview();
             // Dropping gives up the decode under way for good. Asking again, even for the same
             // path and box, begins a new one, so a.jpg is decoded twice and comes back once.
             w.WantPreview(L"a.jpg", {10, 10});
         },
         {L"a.jpg", L"fin"},
         {L"a.jpg", L"a.jpg", L"fin"}},
        {"the thumbnail under way asked again: decoded once",
         [](PictureWorker& w) {
             w.WantThumbnails({L"t.jpg", L"u.jpg"}, {10, 10});
         },
         [](PictureWorker& w) {
             w.WantThumbnails({L"t.jpg", L"u.jpg"}, {10, 10});
         },
         {L"t.jpg", L"u.jpg", L"fin"},
         {L"t.jpg", L"u.jpg", L"fin"}},
        {"thumbnails of other rows: the one under way is still cached",
         [](PictureWorker& w) {
             w.WantThumbnails({L"t.jpg", L"u.jpg"}, {10, 10});
         },
         [](PictureWorker& w) {
             // A thumbnail under way is finished and delivered, unlike a replaced preview; u.jpg,
             // still waiting, is dropped with the old list.
             w.WantThumbnails({L"v.jpg"}, {10, 10});
         },
         {L"t.jpg", L"v.jpg", L"fin"},
         {L"t.jpg", L"v.jpg", L"fin"}},
        {"a preview goes before the thumbnails still asked",
         [](PictureWorker& w) {
             w.WantThumbnails({L"t.jpg", L"u.jpg"}, {10, 10});
         },
         [](PictureWorker& w) {
             // The preview does not interrupt t.jpg, already begun, but passes u.jpg, which is
             // still waiting.
             w.WantPreview(L"a.jpg", {10, 10});
         },
         {L"t.jpg", L"a.jpg", L"u.jpg", L"fin"},
         {L"t.jpg", L"a.jpg", L"u.jpg", L"fin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Gate and worker for each case, so no cache or queue carries over from one to the
        // next.
        Gate gate;
        PictureWorker worker(window_, kThumbnailCacheBytes, gate.Decode());
        ASSERT_FALSE(worker.Start().has_value());
        c.first(worker);
        // From here until Open the first decode is held, so the requests made meanwhile surely
        // find it under way, without depending on timing.
        ASSERT_TRUE(gate.WaitBegun(1));
        c.meanwhile(worker);
        gate.Open();
        // Thumbnails asked last are decoded before "fin" only if asked before it: wait for them first.
        std::vector<PictureResult> results = Wait(worker, c.results.size() - 1);
        // A closing marker: a decode or result that should not have been would stand before "fin"
        // or in its place, and the comparisons would show it.
        worker.WantPreview(L"fin", {10, 10});
        for (PictureResult& result : Wait(worker, 1)) results.push_back(std::move(result));
        EXPECT_EQ(Paths(results), c.results);
        EXPECT_EQ(gate.Begun(), c.decoded);
    }
}

TEST_F(PictureWorking, APreviewDoneButNotTakenIsNotGivenOnceAnotherIsAsked) {
    Gate gate;
    gate.Open();
    PictureWorker worker(window_, kThumbnailCacheBytes, gate.Decode());
    ASSERT_FALSE(worker.Start().has_value());
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "none wanted since" : "another asked since");
        worker.WantPreview(L"a.jpg", {10, 10});
        // Decoded and waiting for the window, which has not taken it yet.
        MSG message;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!PeekMessageW(&message, window_, kPicturesReady, kPicturesReady, PM_NOREMOVE) &&
               std::chrono::steady_clock::now() < until)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_POSTMESSAGE);
        if (dropped) worker.DropPreview();
        worker.WantPreview(L"b.jpg", {10, 10});
        EXPECT_EQ(Paths(Wait(worker, 1)), std::vector<std::wstring>{L"b.jpg"});
    }
}

TEST_F(PictureWorking, TheCacheKeepsTheMostRecentWithinItsBytes) {
    // What one thumbnail counts for in the cache: 96 × 72 × 4 is 27648, plus the structure.
    const std::size_t one = std::size_t{96} * 72 * 4 + sizeof(Picture);
    PictureWorker worker(window_, one * 3);
    ASSERT_FALSE(worker.Start().has_value());
    std::vector<std::wstring> paths;
    for (int i = 0; i < 8; ++i) paths.push_back(Put(L"t" + std::to_wstring(i) + L".jpg"));
    worker.WantThumbnails(paths, {96, 96});
    EXPECT_EQ(Wait(worker, 8).size(), 8u);
    // The budget is exactly three thumbnails, and three must fit: the limit itself is allowed.
    EXPECT_EQ(worker.CacheBytes(), one * 3);
    for (int i = 0; i < 8; ++i) {
        // Eight are decoded in order and the last three stay. A lookup also counts as a use, so
        // after this loop t5 is the oldest of them and t7 the newest.
        EXPECT_EQ(worker.Thumbnail(paths[i], {96, 96}) != nullptr, i >= 5) << i;
    }
    // What is cached is not decoded again; what went is.
    worker.Thumbnail(paths[5], {96, 96});  // now the most recent: t6 is the oldest
    // t7 and t5 are cached, so t0 alone is decoded. Storing it needs room for one, and t6 is the
    // one to go.
    worker.WantThumbnails({paths[7], paths[0], paths[5]}, {96, 96});
    const std::vector<PictureResult> again = Wait(worker, 1);
    EXPECT_EQ(Paths(again), std::vector<std::wstring>{paths[0]});
    // If t7 or t5 were being decoded again, its result would come before or in place of this
    // preview's.
    worker.WantPreview(paths[1], {50, 50});
    EXPECT_EQ(Paths(Wait(worker, 1)), std::vector<std::wstring>{paths[1]}) << "a thumbnail came late";
    EXPECT_EQ(worker.Thumbnail(paths[6], {96, 96}), nullptr);
    EXPECT_NE(worker.Thumbnail(paths[5], {96, 96}), nullptr);
    EXPECT_NE(worker.Thumbnail(paths[0], {96, 96}), nullptr);
    EXPECT_LE(worker.CacheBytes(), one * 3);
}

// Each look at a file again, as a row drawn or selected again asks: decoded again when, and only when, the
// file is no longer the one decoded.
TEST_F(PictureWorking, APictureIsDecodedAgainWhenItsFileChangesAndOnlyThen) {
    PictureWorker worker(window_);
    ASSERT_FALSE(worker.Start().has_value());
    const std::wstring path = Put(L"a.jpg");
    int flushes = 0;
    // The thumbnails asked, with a last one of a new file after them, and what the worker delivers up to that
    // one: a preview asked before comes before them all.
    const auto delivered = [&](std::vector<ThumbnailAsk> asks) {
        const std::wstring last = Put(L"last" + std::to_wstring(flushes++) + L".jpg");
        asks.push_back({last, std::nullopt});
        worker.AskThumbnails(std::move(asks), {20, 20});
        std::vector<PictureResult> results;
        for (int taken = 0; taken < 10 && (results.empty() || results.back().path != last); ++taken)
            for (PictureResult& result : Wait(worker, 1)) results.push_back(std::move(result));
        EXPECT_FALSE(results.empty() || results.back().path != last) << "the last thumbnail never came";
        if (!results.empty()) results.pop_back();
        return results;
    };
    std::vector<PictureResult> results = delivered({{path, std::nullopt}});
    ASSERT_EQ(results.size(), 1u);
    const FileStamp first = results[0].picture->stamp;
    EXPECT_TRUE(first.found);
    EXPECT_EQ(first.size, jpeg_.size());
    ExpectQuarters(*results[0].picture, 40);

    EXPECT_TRUE(delivered({{path, std::nullopt}}).empty()) << "the same file, not decoded again";

    // Replaced by another picture of other colours and size.
    ASSERT_TRUE(WriteBytes(path, Encoded(GUID_ContainerFormatJpeg, 200, 100, test::kOtherQuarters)));
    results = delivered({{path, std::nullopt}});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].picture->pixels, (PixelSize{200, 100}));
    ExpectQuarters(*results[0].picture, 40, kUpright, test::kOtherQuarters);
    const std::shared_ptr<const Picture> cached = worker.Thumbnail(path, {20, 20});
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached, results[0].picture) << "the new one in the cache in place of the old";

    // Rewritten at the same size (a BMP's is its pixels'), later.
    const std::wstring bmp = folder_ / L"c.bmp";
    ASSERT_TRUE(WriteBytes(bmp, Encoded(GUID_ContainerFormatBmp, 200, 100)));
    results = delivered({{bmp, std::nullopt}});
    ASSERT_EQ(results.size(), 1u);
    const std::string same_size = Encoded(GUID_ContainerFormatBmp, 200, 100, test::kOtherQuarters);
    ASSERT_EQ(same_size.size(), results[0].picture->file_bytes);
    ASSERT_TRUE(WriteBytes(bmp, same_size));
    {
        HANDLE file = CreateFileW(bmp.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        FILETIME later{};
        GetSystemTimeAsFileTime(&later);
        later.dwHighDateTime += 1;  // about seven minutes on
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &later));
        CloseHandle(file);
    }
    results = delivered({{bmp, std::nullopt}});
    ASSERT_EQ(results.size(), 1u);
    ExpectQuarters(*results[0].picture, 40, kUpright, test::kOtherQuarters);

    // Deleted: its state, once; then made again.
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    results = delivered({{path, std::nullopt}});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].picture->state, PictureState::kMissing);
    EXPECT_FALSE(results[0].picture->stamp.found);
    EXPECT_TRUE(delivered({{path, std::nullopt}}).empty()) << "still gone, nothing new to say";
    ASSERT_TRUE(WriteBytes(path, jpeg_));
    results = delivered({{path, std::nullopt}});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].picture->state, PictureState::kShown);

    // A preview, or a thumbnail the window knows of already, asked with the stamp it was shown at.
    const std::wstring other = Put(L"b.jpg");
    worker.WantPreview(other, {160, 160});
    results = delivered({});
    ASSERT_EQ(results.size(), 1u);
    const FileStamp shown = results[0].picture->stamp;
    worker.WantPreview(other, {160, 160}, shown);
    EXPECT_TRUE(delivered({}).empty()) << "the preview shown is the file as it is";
    EXPECT_TRUE(delivered({{other, shown}}).empty()) << "a thumbnail known is the file as it is";
    ASSERT_TRUE(WriteBytes(other, Encoded(GUID_ContainerFormatJpeg, 64, 64, test::kOtherQuarters)));
    worker.WantPreview(other, {160, 160}, shown);
    results = delivered({});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].use, PictureUse::kPreview);
    ExpectQuarters(*results[0].picture, 40, kUpright, test::kOtherQuarters);
    results = delivered({{other, shown}});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].use, PictureUse::kThumbnail);
    EXPECT_EQ(results[0].picture->pixels, (PixelSize{64, 64}));
}

// The states of the rows drawn follow their files: the worker looks at each file asked, and tells what the
// file system says of it only when its stamp is not the one the window kept.
TEST_F(PictureWorking, AFilesFactsAreToldWhenItsStampChangesAndOnlyThen) {
    PictureWorker worker(window_);
    ASSERT_FALSE(worker.Start().has_value());
    const std::wstring path = folder_ / L"ligne.jpg";
    int rounds = 0;
    // The facts found for the asks, up to a last one of a file made for the purpose, which always comes.
    const auto told = [&](std::vector<FactsAsk> asks) {
        const std::wstring last = Put(L"fin" + std::to_wstring(rounds++) + L".jpg");
        asks.push_back({last, std::nullopt});
        worker.AskFacts(std::move(asks));
        std::vector<FactsResult> found;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((found.empty() || found.back().path != last) && std::chrono::steady_clock::now() < until) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_POSTMESSAGE);
            MSG message;
            while (PeekMessageW(&message, window_, kPicturesReady, kPicturesReady, PM_REMOVE)) {
                for (FactsResult& result : worker.TakeFacts()) found.push_back(std::move(result));
            }
        }
        EXPECT_FALSE(found.empty() || found.back().path != last) << "the last file's facts never came";
        if (!found.empty()) found.pop_back();
        return found;
    };

    std::vector<FactsResult> found = told({{path, std::nullopt}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].facts.exists);
    EXPECT_FALSE(found[0].stamp.found);
    const FileStamp missing = found[0].stamp;
    EXPECT_TRUE(told({{path, missing}}).empty()) << "still missing, nothing new to say";

    ASSERT_TRUE(WriteBytes(path, jpeg_));
    found = told({{path, missing}});
    ASSERT_EQ(found.size(), 1u) << "a file made since is not told";
    EXPECT_TRUE(found[0].facts.exists);
    EXPECT_TRUE(found[0].facts.identity.has_value());
    EXPECT_EQ(found[0].stamp.size, jpeg_.size());
    const FileStamp made = found[0].stamp;
    EXPECT_TRUE(told({{path, made}}).empty()) << "the same file, looked at again for nothing";
    found = told({{path, std::nullopt}});
    ASSERT_EQ(found.size(), 1u) << "asked without a stamp, it is always told";
    EXPECT_EQ(found[0].facts, (FileFacts{true, found[0].facts.identity}));

    ASSERT_TRUE(DeleteFileW(path.c_str()));
    found = told({{path, made}});
    ASSERT_EQ(found.size(), 1u) << "a file deleted since is not told";
    EXPECT_FALSE(found[0].facts.exists);

    // A folder at the path is no file of the list's.
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    found = told({{path, std::nullopt}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].facts.exists);
    RemoveDirectoryW(path.c_str());
}

// A line's long path rides on the ask of its facts: told whatever the stamp kept, and only when asked.
TEST_F(PictureWorking, ALongPathAskedWithTheFactsIsToldWhateverTheStamp) {
    PictureWorker worker(window_);
    ASSERT_FALSE(worker.Start().has_value());
    const std::wstring path = Put(L"Vacances au soleil de juillet.jpg");
    wchar_t spelt[MAX_PATH] = L"";
    const DWORD length = GetShortPathNameW(path.c_str(), spelt, MAX_PATH);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    const std::wstring short_path(spelt, length);
    ASSERT_NE(short_path, path);
    const auto told = [&](FactsAsk ask) {
        worker.AskFacts({std::move(ask)});
        std::vector<FactsResult> found;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (found.empty() && std::chrono::steady_clock::now() < until) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_POSTMESSAGE);
            MSG message;
            while (PeekMessageW(&message, window_, kPicturesReady, kPicturesReady, PM_REMOVE))
                for (FactsResult& result : worker.TakeFacts()) found.push_back(std::move(result));
        }
        return found;
    };
    std::vector<FactsResult> found = told({short_path, std::nullopt});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].long_path.has_value()) << "a long path not asked for";
    const FileStamp stamp = found[0].stamp;
    struct Case {
        std::wstring path;
        std::wstring long_path;
    };
    const Case cases[] = {{short_path, path}, {path, path}, {folder_ / L"absente~1.jpg", L""}};
    for (const Case& line : cases) {
        SCOPED_TRACE(static_cast<int>(&line - cases));
        found = told({line.path, stamp, true});
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].path, line.path);
        ASSERT_TRUE(found[0].long_path.has_value());
        EXPECT_EQ(*found[0].long_path, line.long_path);
    }
}

TEST_F(PictureWorking, AFailedDecodeIsAResultAndTheWorkerGoesOn) {
    PictureWorker worker(window_);
    ASSERT_FALSE(worker.Start().has_value());
    WriteBytes(folder_ / L"hasard.jpg", Random(500, 3));
    worker.WantThumbnails(
        {folder_ / L"absent.jpg", folder_ / L"hasard.jpg", folder_ / L"x.tga", Put(L"ok.jpg")}, {64, 64});
    const std::vector<PictureResult> results = Wait(worker, 4);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].picture->state, PictureState::kMissing);
    EXPECT_EQ(results[1].picture->state, PictureState::kUnreadable);
    EXPECT_EQ(results[2].picture->state, PictureState::kUnsupported);
    EXPECT_EQ(results[3].picture->state, PictureState::kShown);
}

TEST_F(PictureWorking, ClosingDropsWhatIsStillAsked) {
    // Decoding all that is asked would take 200 × 50 ms; a close waits only for the decode under way.
    Gate gate(std::chrono::milliseconds(50));
    std::vector<std::wstring> paths;
    // No such files exist: the Gate's decode does not open what it is given.
    for (int i = 0; i < 200; ++i) paths.push_back(L"n" + std::to_wstring(i) + L".jpg");
    // Held by pointer so that the test can destroy it midway and then look at what the Gate saw.
    auto worker = std::make_unique<PictureWorker>(window_, kThumbnailCacheBytes, gate.Decode());
    worker->WantThumbnails(paths, {96, 96});
    worker->WantPreview(L"p.jpg", {96, 96});
    // Started after both requests are in, so that the preview's place at the front does not depend
    // on which thread is quicker.
    ASSERT_FALSE(worker->Start().has_value());
    ASSERT_TRUE(gate.WaitBegun(1));
    gate.Open();
    // Destroying the worker ends its decoding, so the list read next no longer grows.
    worker.reset();
    const std::vector<std::wstring> begun = gate.Begun();
    ASSERT_FALSE(begun.empty());
    EXPECT_EQ(begun.front(), L"p.jpg") << "the preview first";
    // The limit of 100 is wide on purpose of timing: it leaves room for a slow machine between the
    // opening and the close, yet a close that worked through the queue would reach 201.
    EXPECT_LT(begun.size(), paths.size() / 2) << "the close waited for what was still asked";
}

TEST_F(PictureWorking, ClosingNeverWaitsForADecode) {
    // A decode that would not end before it is let go, its gate kept alive by the decode itself.
    auto gate = std::make_shared<Gate>();
    auto worker = std::make_unique<PictureWorker>(
        window_, kThumbnailCacheBytes,
        [gate, decode = gate->Decode()](PictureDecoder& decoder, const std::wstring& path, PixelSize box) {
            return decode(decoder, path, box);
        });
    ASSERT_FALSE(worker->Start().has_value());
    worker->WantPreview(L"sans fin.wmf", {96, 96});
    ASSERT_TRUE(gate->WaitBegun(1));
    const auto begun = std::chrono::steady_clock::now();
    worker.reset();
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
    EXPECT_LT(took.count(), PictureWorker::kMostCloseWait.count() + 500);
    // Let go, it ends on its own and posts nothing to a window that may be gone.
    gate->Open();
    std::weak_ptr<Gate> left = gate;
    gate.reset();
    for (int i = 0; i < 100 && !left.expired(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(left.expired()) << "the thread left to end never ended";
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, window_, kPicturesReady, kPicturesReady, PM_REMOVE));
}

// What this process has of its address space in use (reserved or committed), in bytes.
std::uint64_t AddressSpaceUsed() {
    std::uint64_t used = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State != MEM_FREE) used += region.RegionSize;
        if (static_cast<const char*>(region.BaseAddress) + region.RegionSize < at) break;
    }
    return used;
}

// Tens of thousands of one-pixel thumbnails, asked a screen at a time as a scroll through a long list asks
// them: the cache holds what they really cost, so the address space stays within its bound and the last are
// decoded as the first were.
TEST_F(PictureWorking, TinyThumbnailsByTheTensOfThousandsKeepTheAddressSpace) {
    // 80,000 thumbnails: 500 files, each at 160 boxes (a one-pixel picture is one pixel in every box).
    const std::string pixel = Encoded(GUID_ContainerFormatBmp, 1, 1);
    std::vector<std::wstring> paths;
    for (int i = 0; i < 500; ++i) {
        paths.push_back(folder_ / (L"p" + std::to_wstring(i) + L".bmp"));
        ASSERT_TRUE(WriteBytes(paths.back(), pixel));
    }
    PictureWorker worker(window_);
    ASSERT_FALSE(worker.Start().has_value());
    const std::uint64_t before = AddressSpaceUsed();
    std::uint64_t most = before;
    const auto begun = std::chrono::steady_clock::now();
    int shown = 0;
    for (std::uint32_t box = 1; box <= 160; ++box) {
        worker.WantThumbnails(paths, {box, box});
        const std::vector<PictureResult> results = Wait(worker, paths.size());
        ASSERT_EQ(results.size(), paths.size()) << "at box " << box;
        for (const PictureResult& result : results) {
            shown +=
                result.picture->state == PictureState::kShown && result.picture->drawn == PixelSize{1, 1};
        }
        most = std::max(most, AddressSpaceUsed());
        ASSERT_LT(most - before, 400ull << 20) << "after " << box * 500 << " thumbnails";
    }
    const auto took =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begun);
    std::printf(
        "80000 thumbnails in %lld s; address space %llu MB before, %llu MB at most; cache %zu bytes\n",
        static_cast<long long>(took.count()), static_cast<unsigned long long>(before >> 20),
        static_cast<unsigned long long>(most >> 20), worker.CacheBytes());
    EXPECT_EQ(shown, 80000);
    EXPECT_LE(worker.CacheBytes(), kThumbnailCacheBytes);
}

}  // namespace
}  // namespace orvane

// What can be known of a picture without decoding it: which way each of the slideshow's 24 types is decoded
// (by its name, as the player goes by the name), the real format from the file's first bytes, whether a JPEG
// reached its end marker, how its camera says it is shown and its pixels so turned, the fit of a size into a
// box, and the bookkeeping of a cache bounded in bytes whose values are kept with what says their files
// changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PixelSize&) const = default;
};

// A format as the content says it, whatever the name says.
enum class PictureFormat : std::uint8_t { kUnknown, kBmp, kGif, kJpeg, kTiff, kPng, kIco, kCur, kWmf };

// Its short name, as "pas du type que son nom annonce (%1)" shows it (L"PNG"); empty for kUnknown.
std::wstring_view FormatName(PictureFormat format);

// How a type is drawn: Windows' WIC decoders, LoadImage and DrawIconEx (cursors: WIC's icon decoder takes
// icons only), GDI's metafile player, or not at all (WIC on Windows has no decoder for it, whatever Wine
// has).
enum class DecodeWay : std::uint8_t { kNone, kWic, kIcon, kMetafile };

struct NamedType {
    std::wstring_view extension;  // lower case, without its dot
    PictureFormat format;         // what a file of this name should hold
    DecodeWay way;
};

// The 24 types of "Toutes les images", one row each.
extern const NamedType kNamedTypes[24];

// The row of a file name's type (its last extension, in any case), or null for a type outside the 24.
const NamedType* NamedTypeOf(std::wstring_view file_name);

// How many first bytes SniffFormat needs to tell every format apart.
inline constexpr std::size_t kSniffBytes = 24;
// The format the first bytes of a file say (fewer than kSniffBytes when the file is shorter).
PictureFormat SniffFormat(std::span<const std::uint8_t> head);

// How many last bytes JpegEnded looks at: enough for the padding some writers leave after the end marker.
inline constexpr std::size_t kJpegTailBytes = 64;
// Whether a JPEG's last bytes hold its end marker (FF D9), followed by nothing but padding. Windows' WIC
// decodes a JPEG cut short without an error, filling the rest with grey (Wine's fails it): checked before
// decoding, a cut is seen, and seen alike on both.
bool JpegEnded(std::span<const std::uint8_t> tail);

// The extent of the window that a metafile's records set first (SetWindowExt, its sign dropped), read from
// the metafile header on: the picture's size in logical units when the file has no placeable header to say
// it. Nothing when no record sets it or the records run past the bytes.
std::optional<PixelSize> MetafileWindowExtent(std::span<const std::uint8_t> metafile);

// What playing a metafile's records would cost: how many records, and how many points its polygons and lines
// give all together (a self-crossing polygon of thousands of points can take GDI seconds to fill). Nothing
// when the records run past the bytes.
struct MetafileCost {
    std::uint64_t records = 0;
    std::uint64_t points = 0;
};
std::optional<MetafileCost> MetafileCostOf(std::span<const std::uint8_t> metafile);
// Beyond these a metafile is not played: it is too complex to be shown in a moment.
inline constexpr std::uint64_t kMostMetafileRecords = 100'000;
inline constexpr std::uint64_t kMostMetafilePoints = 50'000;

// An icon file's image to show, chosen from its directory alone (nothing decoded): the largest, the one of
// most colours among those of its size, the first among equals. Its entry is where its bytes lie.
struct IconEntry {
    std::size_t index = 0;
    PixelSize pixels;  // as the directory says it (0 there is 256)
    std::uint16_t bit_count = 0;
    std::uint32_t offset = 0;
    std::uint32_t bytes = 0;
};
// Nothing when the directory is malformed or no entry's bytes lie within the file.
std::optional<IconEntry> IconToShow(std::span<const std::uint8_t> file);
// A file of that one image: its directory of one entry, then its bytes (IconToShow's entry of file).
std::vector<std::uint8_t> IconOfOne(std::span<const std::uint8_t> file, const IconEntry& entry);

// The most pixels a picture may have to be decoded whole: 32 bits each, more would not fit beside the rest in
// the address space of a 32-bit process.
inline constexpr std::uint64_t kMostDecodedPixels = 64ull * 1024 * 1024;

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

// The largest size with the picture's proportions that fits in box, never larger than the picture itself
// (a small picture is shown at its own size), and at least 1 × 1 for a picture that has pixels.
PixelSize FitInBox(PixelSize picture, PixelSize box);

// Which keys a cache keeps, least recently used first out, so that the bytes kept stay within a bound. Only
// the bookkeeping: the caller keeps the values and drops those Put returns.
class LruBook {
public:
    explicit LruBook(std::size_t capacity_bytes) : capacity_(capacity_bytes) {}
    // Marks key as just used; false when it is not kept.
    bool Touch(const std::wstring& key);
    // Keeps key at bytes (replacing what it was), as the most recently used, and returns the keys to drop so
    // that the total fits the capacity: the least recently used first. A key larger than the whole capacity
    // is returned itself.
    std::vector<std::wstring> Put(const std::wstring& key, std::size_t bytes);
    void Erase(const std::wstring& key);
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    struct Entry {
        std::wstring key;
        std::size_t bytes;
    };
    std::size_t capacity_;
    std::size_t bytes_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::wstring, std::list<Entry>::iterator> entries_;
};

// What says a file changed since it was last looked at: whether it was there, its last write and its size.
// A file replaced, cut, mended, deleted or made again has another stamp, as far as the file system can tell.
struct FileStamp {
    bool found = false;
    std::uint64_t write_time = 0;  // in the file system's own units
    std::uint64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

// What was made of files (a thumbnail of each), within a bound in bytes, each value kept with its file's
// stamp when it was made: a value is as good as its file while the stamp is the same.
template <class Value>
class StampedCache {
public:
    struct Kept {
        FileStamp stamp;
        Value value;
    };
    explicit StampedCache(std::size_t capacity_bytes) : book_(capacity_bytes) {}
    // What is kept for key, marked as just used; null when nothing is.
    const Kept* Find(const std::wstring& key) {
        if (!book_.Touch(key)) return nullptr;
        return &kept_.at(key);
    }
    // The stamp kept for key, without marking it used.
    std::optional<FileStamp> StampOf(const std::wstring& key) const {
        const auto found = kept_.find(key);
        if (found == kept_.end()) return std::nullopt;
        return found->second.stamp;
    }
    // Whether key must be made again, its file's stamp being now: nothing kept, or kept of another file.
    bool Stale(const std::wstring& key, const FileStamp& now) const { return StampOf(key) != now; }
    // Keeps value for key (in place of what was kept) as the most recently used, dropping the least recently
    // used until the bytes fit; a value larger than the whole bound is not kept.
    void Put(const std::wstring& key, const FileStamp& stamp, Value value, std::size_t bytes) {
        for (const std::wstring& dropped : book_.Put(key, bytes)) kept_.erase(dropped);
        if (book_.Touch(key)) kept_.insert_or_assign(key, Kept{stamp, std::move(value)});
    }
    std::size_t bytes() const { return book_.bytes(); }
    std::size_t size() const { return kept_.size(); }

private:
    LruBook book_;
    std::unordered_map<std::wstring, Kept> kept_;
};

// What a preview or a thumbnail shows of a file, in the order they are found.
enum class PictureState : std::uint8_t {
    kShown,        // decoded, named as what it is
    kMisnamed,     // decoded, but the content is another format than the name says: "pas du type que son nom
                   // annonce (%1)", %1 the FormatName of what it is
    kUnsupported,  // "aperçu indisponible pour ce type": a type Windows has no decoder for
    kUnopenable,   // "fichier inaccessible": the file cannot be opened or read now (locked, denied)
    kUnreadable,   // "image illisible": no decoder reads it
    kIncomplete,   // "image incomplète": a JPEG cut short
    kMissing,      // "fichier introuvable": nothing at the path, as the row says
    kTooComplex,   // "image trop complexe pour l'aperçu": a metafile of more records or points than
                   // kMostMetafile…
    kTooLarge,     // more than kMostDecodedPixels, or a file larger than the process can hold
    kTooSlow,      // its decode took longer than its bound and was given up
};

// The IDS_ text of a state (kShown: 0); kMisnamed's takes FormatName as %1.
unsigned PictureStateTextId(PictureState state);

}  // namespace orvane

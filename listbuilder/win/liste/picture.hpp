// The pictures of the list window: a file decoded to a bitmap of a given box (its preview, or a thumbnail),
// and the worker that decodes them off the window's thread, keeps the thumbnails in a cache bounded in bytes,
// and tells the window when results are ready. windowscodecs.dll is reached through COM on the worker only,
// so the window's start never pays for it.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "core/pictures/exif.hpp"
#include "core/pictures/picture_kinds.hpp"
#include "core/pictures/stamped_cache.hpp"
#include "win/base/failure.hpp"
#include "win/base/gdi.hpp"

struct IWICImagingFactory;

namespace orvane {

// One decoded file.
struct Picture {
    PictureState state = PictureState::kUnopenable;
    PictureFormat found = PictureFormat::kUnknown;  // from the content; what kMisnamed names
    PixelSize pixels;                               // its size upright, as shown; 0 × 0 when not known
    std::uint64_t file_bytes = 0;                   // the file's size, when it could be opened
    FileStamp stamp;                                // the file's, taken before it was read
    std::optional<LocalStamp> taken;                // the date taken its Exif gives, from the bytes read
    // The picture fitted to the box asked (FitInBox): premultiplied BGRA, top-down, drawn.width a row, in
    // memory of its own rather than a DIB section (one mapping each: thousands of tiny thumbnails would use
    // up the address space). Empty when there is nothing to show: every state but kShown, kMisnamed.
    std::vector<std::uint32_t> bits;
    PixelSize drawn;  // the size of bits
    // What the picture holds in memory, as the cache counts it.
    std::size_t Bytes() const { return bits.capacity() * 4 + sizeof(Picture); }
};

// What the file system says of path now, by its attributes alone (nothing is opened). On a slow or vanished
// drive this can wait: the worker asks it, never the window.
FileStamp StampOf(const std::wstring& path);

// The path with each short (8.3) name in it spelt out as its long one (GetLongPathNameW), or empty when the
// system cannot say (no such file, a path too long). Like StampOf, it can wait on a slow drive.
std::wstring LongPathOf(const std::wstring& path);
// Whether a line's text may hold a short name another spelling stands for: every alias Windows makes has a
// '~' in it, so only such a line needs asking.
bool MayHoldShortName(std::wstring_view path);

// Draws the picture's bits centred in box (it was fitted already); draws nothing when it has none.
void DrawPicture(HDC dc, const RECT& box, const Picture& picture);

// Decodes files on one thread, with COM initialised on it (single-threaded apartment or multithreaded).
class PictureDecoder {
public:
    PictureDecoder() = default;
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;
    // Makes the WIC factory (CoCreateInstance, on the calling thread).
    [[nodiscard]] std::optional<Failure> Open();
    // The file at path scaled to fit box: the decoder's own scaled path where it has one (JPEG), else a
    // scaler; never an embedded thumbnail. Every failure is a state of the result. Bounded: a metafile too
    // complex, a picture too large, one that takes longer than kMostDecodeMs are refused with their reasons.
    Picture Decode(const std::wstring& path, PixelSize box);

    // Asked between the steps of each decode (between a metafile's records): true gives it up, its result
    // then to be dropped.
    using GiveUp = std::function<bool()>;
    void GiveUpWhen(GiveUp give_up) { give_up_ = std::move(give_up); }
    static constexpr ULONGLONG kMostDecodeMs = 2000;

private:
    IWICImagingFactory* factory_ = nullptr;
    GiveUp give_up_;
};

// Posted to the window when results wait in TakeResults; once until they are taken.
inline constexpr UINT kPicturesReady = WM_APP + 0x280;

// kFacts: no picture, what the file system says of a line's file (FactsAsk).
enum class PictureUse : std::uint8_t { kPreview, kThumbnail, kFacts };

// A thumbnail asked for: with kept, the stamp of what the window knows of it already, decoded only if the
// file has changed since.
struct ThumbnailAsk {
    std::wstring path;
    std::optional<FileStamp> kept;
};

struct PictureResult {
    PictureUse use;
    std::wstring path;  // as it was asked
    PixelSize box;      // as it was asked
    std::shared_ptr<const Picture> picture;
};

// A line's file asked about for the state its row shows: with kept, the stamp it had when last told, looked
// at again only if the file has changed since. With long_name, its long path is wanted too, whatever the
// stamp.
struct FactsAsk {
    std::wstring path;
    std::optional<FileStamp> kept;
    bool long_name = false;
};

struct FactsResult {
    std::wstring path;  // as it was asked
    FileStamp stamp;    // taken before the facts
    FileFacts facts;
    std::optional<std::wstring> long_path;  // when asked: LongPathOf
};

// A thumbnails' cache of this many bytes holds a few screens of them at 96 DPI.
inline constexpr std::size_t kThumbnailCacheBytes = 24u * 1024 * 1024;

class PictureWorker {
public:
    // How the thread decodes a request: PictureDecoder::Decode, or a stand-in a test controls.
    using Decode = std::function<Picture(PictureDecoder& decoder, const std::wstring& path, PixelSize box)>;

    // Results are for window: kPicturesReady is posted to it. facts tells of a line's file (FileFactsOf, or
    // a stand-in).
    explicit PictureWorker(HWND window, std::size_t cache_bytes = kThumbnailCacheBytes, Decode decode = {},
                           FileOracle facts = {});
    // Gives up the decode under way and drops what is still asked; never waits more than kMostCloseWait for
    // the thread, which is otherwise left to end on its own.
    ~PictureWorker();
    static constexpr std::chrono::milliseconds kMostCloseWait{200};
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;
    [[nodiscard]] std::optional<Failure> Start();

    // The preview to decode next, before any thumbnail. It replaces the one asked before: not decoded if not
    // begun, its result dropped if begun. Asking again for the one under way changes nothing. With kept (the
    // stamp of the preview shown), it is decoded only if the file has changed since, else no result comes.
    void WantPreview(std::wstring path, PixelSize box, std::optional<FileStamp> kept = std::nullopt);
    // No preview is wanted any more (no row selected): none comes, not even the one under way.
    void DropPreview();
    // The thumbnails of the rows shown, in order: they replace those asked before and not yet decoded. One in
    // the cache at this box, or under way, is not decoded again unless its file's stamp has changed since
    // (the worker asks the file system, not the window); each one decoded is cached, the stale one in its
    // place.
    void WantThumbnails(std::vector<std::wstring> paths, PixelSize box);
    // The same, each with what the window knows of it already (ThumbnailAsk::kept).
    void AskThumbnails(std::vector<ThumbnailAsk> asks, PixelSize box);

    // The files of the rows drawn, for their states: they replace those asked before and not yet looked at,
    // and come before any thumbnail, a look at a file costing little beside a decode.
    void AskFacts(std::vector<FactsAsk> asks);
    // What was found of them since the last call, oldest first: only for a file whose stamp is not the one
    // kept.
    std::vector<FactsResult> TakeFacts();

    // A thumbnail from the cache (and marked as used), or null: not decoded yet, or dropped from the cache.
    std::shared_ptr<const Picture> Thumbnail(const std::wstring& path, PixelSize box);
    // The results decoded since the last call, oldest first.
    std::vector<PictureResult> TakeResults();
    // What the cache holds now, in Picture::Bytes.
    std::size_t CacheBytes() const;
    // Why WIC could not be had on the worker, once it tried: its types then come out kUnreadable.
    std::optional<Failure> DecoderFailure() const;

private:
    struct Core;
    // Shared with the thread, which may outlive this object: a decode that cannot be stopped in time is left
    // to end on its own, and what it uses with it.
    std::shared_ptr<Core> core_;
    std::thread thread_;
};

}  // namespace orvane

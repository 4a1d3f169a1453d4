// The decoding thread of the list window: one preview at a time and the thumbnails of the rows shown, the
// newest request winning, and the thumbnails kept in a cache bounded in bytes.
#include <algorithm>
#include <system_error>

#include "res/resource.h"
#include "win/base/apartment.hpp"
#include "win/base/texts.hpp"
#include "win/files/list_store.hpp"
#include "win/liste/picture.hpp"

namespace orvane {

struct PictureWorker::Core {
    struct Request {
        PictureUse use;
        std::wstring path;
        PixelSize box;
        std::uint64_t asked = 0;        // a preview's: previews_asked_ when it was asked
        std::optional<FileStamp> kept;  // decoded only if the file's stamp is no longer this
        bool long_name = false;         // kFacts: the long path is wanted too
    };
    Core(HWND window, std::size_t cache_bytes, Decode decode, FileOracle facts)
        : window_(window), decode_(std::move(decode)), facts_(std::move(facts)), cache_(cache_bytes) {}
    void Run();
    void RunDecodes();
    std::optional<Request> Next();
    void Deliver(const Request& request, std::shared_ptr<const Picture> picture);
    void Deliver(FactsResult result);
    void Post();
    // The one rule for a preview's result: it is still wanted only if no other preview was asked, and none
    // dropped, since it was asked. Told when its decode runs, when it is done, and when the window takes it.
    bool Wanted(PictureUse use, std::uint64_t asked) const {
        return use != PictureUse::kPreview || asked == previews_asked_.load();
    }

    HWND window_;
    Decode decode_;
    FileOracle facts_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Read without the lock by the decode under way, to give itself up.
    std::atomic<bool> stopping_ = false;
    bool ended_ = false;   // the thread has done with everything but this object
    bool posted_ = false;  // kPicturesReady is on its way and the results not taken yet
    std::optional<Failure> decoder_failure_;
    std::optional<Request> preview_;
    std::atomic<std::uint64_t> previews_asked_ = 0;
    std::deque<Request> thumbnails_;
    std::deque<Request> facts_asked_;
    std::vector<FactsResult> facts_found_;
    std::optional<Request> under_way_;
    struct Delivered {
        std::uint64_t asked;
        PictureResult result;
    };
    std::vector<Delivered> results_;
    StampedCache<std::shared_ptr<const Picture>> cache_;
};

namespace {
std::wstring CacheKey(const std::wstring& path, PixelSize box) {
    return std::to_wstring(box.width) + L'x' + std::to_wstring(box.height) + L'|' + path;
}
}  // namespace
PictureWorker::PictureWorker(HWND window, std::size_t cache_bytes, Decode decode, FileOracle facts)
    : core_(std::make_shared<Core>(window, cache_bytes, std::move(decode), std::move(facts))) {
    if (!core_->facts_) core_->facts_ = FileFactsOf;
    if (!core_->decode_) {
        core_->decode_ = [](PictureDecoder& decoder, const std::wstring& path, PixelSize box) {
            return decoder.Decode(path, box);
        };
    }
}

PictureWorker::~PictureWorker() {
    Core& c = *core_;
    std::unique_lock lock(c.mutex_);
    c.stopping_ = true;
    c.window_ = nullptr;
    c.wake_.notify_all();
    if (!thread_.joinable()) return;
    // The window's thread waits for no decode: one that does not give itself up at once ends on its own.
    if (c.wake_.wait_for(lock, kMostCloseWait, [&c] { return c.ended_; })) {
        lock.unlock();
        thread_.join();
    } else {
        lock.unlock();
        thread_.detach();
    }
}

std::optional<Failure> PictureWorker::Start() {
    if (thread_.joinable()) return std::nullopt;
    try {
        thread_ = std::thread([core = core_] { core->Run(); });
    } catch (const std::system_error& error) {
        return Failure{ResourceString(IDS_PICTURE_DECODER_FAILED), L"",
                       static_cast<DWORD>(error.code().value()), L""};
    }
    return std::nullopt;
}

void PictureWorker::WantPreview(std::wstring path, PixelSize box, std::optional<FileStamp> kept) {
    {
        std::lock_guard lock(core_->mutex_);
        const bool asked_last = core_->preview_
                                    ? core_->preview_->path == path && core_->preview_->box == box
                                    : core_->under_way_ && core_->under_way_->use == PictureUse::kPreview &&
                                          core_->Wanted(PictureUse::kPreview, core_->under_way_->asked) &&
                                          core_->under_way_->path == path && core_->under_way_->box == box;
        if (asked_last) return;
        core_->preview_ =
            Core::Request{PictureUse::kPreview, std::move(path), box, ++core_->previews_asked_, kept};
    }
    core_->wake_.notify_one();
}

void PictureWorker::DropPreview() {
    std::lock_guard lock(core_->mutex_);
    core_->preview_.reset();
    ++core_->previews_asked_;
}

void PictureWorker::WantThumbnails(std::vector<std::wstring> paths, PixelSize box) {
    std::vector<ThumbnailAsk> asks;
    asks.reserve(paths.size());
    for (std::wstring& path : paths) asks.push_back({std::move(path), std::nullopt});
    AskThumbnails(std::move(asks), box);
}

void PictureWorker::AskThumbnails(std::vector<ThumbnailAsk> asks, PixelSize box) {
    {
        std::lock_guard lock(core_->mutex_);
        core_->thumbnails_.clear();
        for (ThumbnailAsk& ask : asks)
            core_->thumbnails_.push_back(
                Core::Request{PictureUse::kThumbnail, std::move(ask.path), box, 0, ask.kept});
    }
    core_->wake_.notify_one();
}

void PictureWorker::AskFacts(std::vector<FactsAsk> asks) {
    {
        std::lock_guard lock(core_->mutex_);
        Core& c = *core_;
        const auto asked = [&asks](const std::wstring& path) {
            return std::any_of(asks.begin(), asks.end(),
                               [&](const FactsAsk& ask) { return ask.path == path; });
        };
        // Those waiting that are still asked keep their place; the others are no longer shown.
        std::erase_if(c.facts_asked_, [&](const Core::Request& request) { return !asked(request.path); });
        for (FactsAsk& ask : asks) {
            // One not fresh was looked at already, or is under way, or waits: its answer, if any, comes once.
            if (!ask.fresh) continue;
            const auto same = [&](const Core::Request& request) { return request.path == ask.path; };
            if (std::any_of(c.facts_asked_.begin(), c.facts_asked_.end(), same)) continue;
            c.facts_asked_.push_back(Core::Request{PictureUse::kFacts,
                                                   std::move(ask.path),
                                                   {},
                                                   0,
                                                   ask.long_name ? std::nullopt : ask.kept,
                                                   ask.long_name});
        }
    }
    core_->wake_.notify_one();
}

std::vector<FactsResult> PictureWorker::TakeFacts() {
    std::lock_guard lock(core_->mutex_);
    core_->posted_ = false;
    return std::exchange(core_->facts_found_, {});
}

std::shared_ptr<const Picture> PictureWorker::Thumbnail(const std::wstring& path, PixelSize box) {
    std::lock_guard lock(core_->mutex_);
    const auto* kept = core_->cache_.Find(CacheKey(path, box));
    return kept != nullptr ? kept->value : nullptr;
}

std::vector<PictureResult> PictureWorker::TakeResults() {
    std::lock_guard lock(core_->mutex_);
    core_->posted_ = false;
    std::vector<PictureResult> results;
    results.reserve(core_->results_.size());
    for (Core::Delivered& delivered : std::exchange(core_->results_, {})) {
        if (core_->Wanted(delivered.result.use, delivered.asked))
            results.push_back(std::move(delivered.result));
    }
    return results;
}

std::size_t PictureWorker::CacheBytes() const {
    std::lock_guard lock(core_->mutex_);
    return core_->cache_.bytes();
}

std::optional<Failure> PictureWorker::DecoderFailure() const {
    std::lock_guard lock(core_->mutex_);
    return core_->decoder_failure_;
}

std::optional<PictureWorker::Core::Request> PictureWorker::Core::Next() {
    std::unique_lock lock(mutex_);
    under_way_.reset();
    for (;;) {
        wake_.wait(lock,
                   [this] { return stopping_ || preview_ || !facts_asked_.empty() || !thumbnails_.empty(); });
        if (stopping_) return std::nullopt;
        if (preview_) {
            under_way_ = std::exchange(preview_, std::nullopt);
            return under_way_;
        }
        if (!facts_asked_.empty()) {
            Request next = std::move(facts_asked_.front());
            facts_asked_.pop_front();
            return next;
        }
        Request next = std::move(thumbnails_.front());
        thumbnails_.pop_front();
        // Cached (maybe since it was asked: the one under way when the rows shown were asked again, or a path
        // twice): only its stamp is looked at. The cache's stamp is newer than what the window knew.
        if (std::optional<FileStamp> cached = cache_.StampOf(CacheKey(next.path, next.box)))
            next.kept = cached;
        under_way_ = next;
        return next;
    }
}

void PictureWorker::Core::Deliver(const Request& request, std::shared_ptr<const Picture> picture) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (!Wanted(request.use, request.asked)) return;
    if (request.use != PictureUse::kPreview)
        cache_.Put(CacheKey(request.path, request.box), picture->stamp, picture, picture->Bytes());
    results_.push_back(
        {request.asked, PictureResult{request.use, request.path, request.box, std::move(picture)}});
    if (!posted_) posted_ = PostMessageW(window_, kPicturesReady, 0, 0) != FALSE;
}

void PictureWorker::Core::Deliver(FactsResult result) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    facts_found_.push_back(std::move(result));
    if (!posted_) posted_ = PostMessageW(window_, kPicturesReady, 0, 0) != FALSE;
}

void PictureWorker::Core::Run() {
    RunDecodes();
    std::lock_guard lock(mutex_);
    ended_ = true;
    wake_.notify_all();
}

void PictureWorker::Core::RunDecodes() {
    Apartment apartment(Apartment::Kind::kCom);
    PictureDecoder decoder;
    // Without a factory, WIC's types come out unreadable; cursors and metafiles still decode.
    if (std::optional<Failure> failure = decoder.Open()) {
        std::lock_guard lock(mutex_);
        decoder_failure_ = std::move(failure);
    }
    // No exception may leave the thread: a decode that cannot get memory fails as that one picture, whose
    // result is made before it is needed.
    auto unreadable = std::make_shared<Picture>();
    unreadable->state = PictureState::kUnreadable;
    // What the decode under way is for; a preview no longer wanted, or a closing, gives it up.
    PictureUse use = PictureUse::kFacts;
    std::uint64_t asked = 0;
    const auto given_up = [&] { return stopping_.load() || !Wanted(use, asked); };
    decoder.GiveUpWhen(given_up);
    while (std::optional<Request> request = Next()) {
        use = request->use;
        asked = request->asked;
        // Taken before the file is read: a write meanwhile leaves a stamp older than the pixels, and the next
        // look decodes again rather than keeping what it missed.
        const FileStamp now = StampOf(request->path);
        if (request->kept && *request->kept == now) continue;
        if (request->use == PictureUse::kFacts) {
            try {
                FileFacts facts = facts_(request->path);
                std::optional<std::wstring> long_path;
                if (request->long_name) long_path = LongPathOf(request->path);
                Deliver(FactsResult{std::move(request->path), now, std::move(facts), std::move(long_path)});
            } catch (const std::exception&) {
                // Without memory for the answer, the row keeps what it said; it is asked again when drawn.
            }
            continue;
        }
        std::shared_ptr<const Picture> picture;
        try {
            Picture decoded = decode_(decoder, request->path, request->box);
            decoded.stamp = now;
            picture = std::make_shared<const Picture>(std::move(decoded));
        } catch (const std::exception&) {
            // With its stamp when memory allows, so that it is not decoded again until the file changes.
            try {
                auto failed = std::make_shared<Picture>();
                failed->state = PictureState::kUnreadable;
                failed->stamp = now;
                picture = std::move(failed);
            } catch (const std::exception&) {
                picture = unreadable;
            }
        }
        // Not cached either: given up, it says nothing of the file.
        if (given_up()) continue;
        Deliver(*request, std::move(picture));
    }
}

}  // namespace orvane

// The decoding thread of the list window: one preview at a time and the thumbnails of the rows shown, the
// newest request winning, and the thumbnails kept in a cache bounded in bytes.
#include <system_error>

#include "res/resource.h"
#include "win/apartment.hpp"
#include "win/liste/picture.hpp"
#include "win/texts.hpp"

namespace orvane {

PictureWorker::PictureWorker(HWND window, std::size_t cache_bytes) : window_(window), book_(cache_bytes) {}

PictureWorker::~PictureWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::optional<Failure> PictureWorker::Start() {
    if (thread_.joinable()) return std::nullopt;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error& error) {
        return Failure{ResourceString(IDS_PICTURE_DECODER_FAILED), L"", static_cast<DWORD>(error.code().value()), L""};
    }
    return std::nullopt;
}

void PictureWorker::WantPreview(std::wstring path, PixelSize box) {
    {
        std::lock_guard lock(mutex_);
        preview_ = Request{PictureUse::kPreview, std::move(path), box};
    }
    wake_.notify_one();
}

void PictureWorker::DropPreview() {
    std::lock_guard lock(mutex_);
    preview_.reset();
}

void PictureWorker::WantThumbnails(std::vector<std::wstring> paths, PixelSize box) {
    {
        std::lock_guard lock(mutex_);
        thumbnails_.clear();
        for (std::wstring& path : paths) {
            if (cache_.contains(CacheKey(path, box))) continue;
            thumbnails_.push_back(Request{PictureUse::kThumbnail, std::move(path), box});
        }
    }
    wake_.notify_one();
}

std::shared_ptr<const Picture> PictureWorker::Thumbnail(const std::wstring& path, PixelSize box) {
    std::lock_guard lock(mutex_);
    const std::wstring key = CacheKey(path, box);
    const auto found = cache_.find(key);
    if (found == cache_.end()) return nullptr;
    book_.Touch(key);
    return found->second;
}

std::vector<PictureResult> PictureWorker::TakeResults() {
    std::lock_guard lock(mutex_);
    posted_ = false;
    return std::exchange(results_, {});
}

std::size_t PictureWorker::CacheBytes() const {
    std::lock_guard lock(mutex_);
    return book_.bytes();
}

std::optional<Failure> PictureWorker::DecoderFailure() const {
    std::lock_guard lock(mutex_);
    return decoder_failure_;
}

std::wstring PictureWorker::CacheKey(const std::wstring& path, PixelSize box) {
    return std::to_wstring(box.width) + L'x' + std::to_wstring(box.height) + L'|' + path;
}

std::optional<PictureWorker::Request> PictureWorker::Next() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || preview_ || !thumbnails_.empty(); });
    if (stopping_) return std::nullopt;
    if (preview_) return std::exchange(preview_, std::nullopt);
    Request next = std::move(thumbnails_.front());
    thumbnails_.pop_front();
    return next;
}

void PictureWorker::Deliver(PictureResult result) {
    std::lock_guard lock(mutex_);
    if (result.use == PictureUse::kPreview) {
        // A newer preview was asked while this one was decoded: the window no longer wants this one.
        if (preview_) return;
    } else {
        const std::wstring key = CacheKey(result.path, result.box);
        for (const std::wstring& dropped : book_.Put(key, result.picture->Bytes())) cache_.erase(dropped);
        if (book_.Touch(key)) cache_[key] = result.picture;
    }
    results_.push_back(std::move(result));
    if (!posted_) posted_ = PostMessageW(window_, kPicturesReady, 0, 0) != FALSE;
}

void PictureWorker::Run() {
    // No exception may leave the thread: a decode that cannot get memory fails as that one picture.
    Apartment apartment(Apartment::Kind::kCom);
    PictureDecoder decoder;
    // Without a factory, WIC's types come out unreadable; cursors and metafiles still decode.
    if (std::optional<Failure> failure = decoder.Open()) {
        std::lock_guard lock(mutex_);
        decoder_failure_ = std::move(failure);
    }
    while (std::optional<Request> request = Next()) {
        PictureResult result{request->use, std::move(request->path), request->box, nullptr};
        try {
            result.picture = std::make_shared<const Picture>(decoder.Decode(result.path, result.box));
        } catch (const std::bad_alloc&) {
            auto failed = std::make_shared<Picture>();
            failed->state = PictureState::kUnreadable;
            result.picture = std::move(failed);
        }
        Deliver(std::move(result));
    }
}

}  // namespace orvane

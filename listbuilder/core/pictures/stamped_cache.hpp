// A cache of what was made of files, bounded in bytes, each value kept with what says its file changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane {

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

}  // namespace orvane

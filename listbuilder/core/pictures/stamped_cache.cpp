// The least-recently-used bookkeeping of the stamped cache.
#include "core/pictures/stamped_cache.hpp"

namespace orvane {

bool LruBook::Touch(const std::wstring& key) {
    // The map gives the key's list node directly, so marking a key as used needs no walk through
    // the list.
    const auto found = entries_.find(key);
    if (found == entries_.end()) return false;
    // splice relinks the node without copying it, so the iterator held in entries_ stays good.
    order_.splice(order_.begin(), order_, found->second);
    return true;
}

std::vector<std::wstring> LruBook::Put(const std::wstring& key, std::size_t bytes) {
    // Taking the old entry out first keeps its bytes from being counted twice and its key from
    // standing twice in the list.
    Erase(key);
    order_.push_front({key, bytes});
    entries_.emplace(key, order_.begin());
    bytes_ += bytes;
    std::vector<std::wstring> dropped;
    // With a capacity of 100 and 60 then 30 kept, putting 40 makes 130: the 60 goes and 70 stays.
    // The new key is at the front, so it goes last, when it alone exceeds the capacity.
    while (bytes_ > capacity_ && !order_.empty()) {
        std::wstring oldest = order_.back().key;
        Erase(oldest);
        dropped.push_back(std::move(oldest));
    }
    return dropped;
}

void LruBook::Erase(const std::wstring& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return;
    bytes_ -= found->second->bytes;
    order_.erase(found->second);
    entries_.erase(found);
}

}  // namespace orvane

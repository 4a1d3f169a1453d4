// The cache's bookkeeping: least recently used out, within its bound, each value as good as its stamp.
#include "core/pictures/stamped_cache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(PictureCache, LeastRecentlyUsedGoFirstAndTheBytesStayWithinTheBound) {
    LruBook book(100);
    EXPECT_TRUE(book.Put(L"a", 40).empty());
    EXPECT_TRUE(book.Put(L"b", 40).empty());
    EXPECT_EQ(book.bytes(), 80u);
    EXPECT_TRUE(book.Touch(L"a"));  // b is now the oldest
    EXPECT_EQ(book.Put(L"c", 40), std::vector<std::wstring>{L"b"});
    EXPECT_EQ(book.bytes(), 80u);
    EXPECT_FALSE(book.Touch(L"b"));
    // Putting a key again replaces its size, and makes it the newest.
    EXPECT_TRUE(book.Put(L"a", 50).empty());
    EXPECT_EQ(book.bytes(), 90u);
    // Exactly the bound is within it.
    EXPECT_EQ(book.Put(L"d", 50), std::vector<std::wstring>{L"c"});
    EXPECT_EQ(book.size(), 2u);
    EXPECT_EQ(book.bytes(), 100u);
    // A key larger than the whole bound cannot be kept.
    EXPECT_EQ(book.Put(L"huge", 101), (std::vector<std::wstring>{L"a", L"d", L"huge"}));
    EXPECT_EQ(book.bytes(), 0u);
    EXPECT_EQ(book.size(), 0u);
    book.Put(L"e", 10);
    book.Erase(L"e");
    book.Erase(L"never");
    EXPECT_EQ(book.bytes(), 0u);
    EXPECT_FALSE(book.Touch(L"e"));
}

TEST(PictureCache, ManyPutsKeepTheNewestThatFit) {
    LruBook book(1000);
    std::vector<std::wstring> dropped;
    for (int i = 0; i < 300; ++i) {
        for (std::wstring& key : book.Put(L"k" + std::to_wstring(i), 30 + i % 7))
            dropped.push_back(std::move(key));
        ASSERT_LE(book.bytes(), book.capacity());
    }
    EXPECT_EQ(book.size() + dropped.size(), 300u);
    for (std::size_t i = 0; i < dropped.size(); ++i) EXPECT_EQ(dropped[i], L"k" + std::to_wstring(i));
    EXPECT_TRUE(book.Touch(L"k299"));
}

TEST(PictureCache, AValueIsGoodOnlyForTheStampItWasMadeAt) {
    StampedCache<int> cache(100);
    const FileStamp first{true, 1000, 40};
    EXPECT_TRUE(cache.Stale(L"a", first)) << "nothing kept yet";
    EXPECT_EQ(cache.Find(L"a"), nullptr);
    cache.Put(L"a", first, 1, 10);
    EXPECT_FALSE(cache.Stale(L"a", first));
    // Each way a file can change since: written again at its size, cut or grown at its time, gone, made
    // again.
    struct Case {
        const char* what;
        FileStamp now;
    };
    const Case changes[] = {
        {"rewritten, same size", {true, 2000, 40}},
        {"cut, same time", {true, 1000, 12}},
        {"deleted", {false, 0, 0}},
        {"made again elsewhere in time", {true, 999, 40}},
    };
    for (const Case& c : changes) EXPECT_TRUE(cache.Stale(L"a", c.now)) << c.what;
    // A file that stays gone is gone as it was: no making again until it comes back.
    const FileStamp gone{false, 0, 0};
    cache.Put(L"gone", gone, 7, 10);
    EXPECT_FALSE(cache.Stale(L"gone", gone));
    EXPECT_TRUE(cache.Stale(L"gone", first));
    // Made again: the new value and stamp replace the old, and their bytes are counted once.
    cache.Put(L"a", changes[0].now, 2, 30);
    ASSERT_NE(cache.Find(L"a"), nullptr);
    EXPECT_EQ(cache.Find(L"a")->value, 2);
    EXPECT_EQ(cache.Find(L"a")->stamp, changes[0].now);
    EXPECT_EQ(cache.bytes(), 40u);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_TRUE(cache.Stale(L"a", first));
}

TEST(PictureCache, StampedValuesStayWithinTheBoundTheLeastRecentlyUsedOut) {
    StampedCache<std::wstring> cache(100);
    const FileStamp stamp{true, 5, 5};
    cache.Put(L"a", stamp, L"A", 40);
    cache.Put(L"b", stamp, L"B", 40);
    ASSERT_NE(cache.Find(L"a"), nullptr);  // b is now the oldest
    EXPECT_EQ(cache.StampOf(L"b"), stamp) << "reading a stamp does not mark it used";
    cache.Put(L"c", stamp, L"C", 40);
    EXPECT_EQ(cache.Find(L"b"), nullptr);
    EXPECT_FALSE(cache.StampOf(L"b").has_value());
    EXPECT_TRUE(cache.Stale(L"b", stamp)) << "a value dropped is made again";
    EXPECT_NE(cache.Find(L"a"), nullptr);
    EXPECT_EQ(cache.bytes(), 80u);
    // Larger than the bound: not kept, and the value it would have replaced is not kept either.
    cache.Put(L"a", {true, 6, 6}, L"huge", 101);
    EXPECT_EQ(cache.Find(L"a"), nullptr);
    EXPECT_FALSE(cache.StampOf(L"a").has_value());
    EXPECT_LE(cache.bytes(), 100u);
    for (int i = 0; i < 50; ++i) {
        cache.Put(L"k" + std::to_wstring(i), stamp, L"v", 30);
        ASSERT_LE(cache.bytes(), 100u);
        ASSERT_LE(cache.size(), 3u);
    }
}

}  // namespace
}  // namespace orvane

// The list window's sorts: which rows they work among, and the order each key gives, stable.
#include "core/list/sort_order.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Rows past the end are dropped before the selection is counted: with four rows, {1, 2, 9} loses 9
// and still has two rows, so only those two are sorted. An empty list gives no places at all.
TEST(SortPlaces, TheSelectionWhenSeveralElseEveryRow) {
    EXPECT_EQ(SortPlaces({}, 4), (Selection{0, 1, 2, 3}));
    EXPECT_EQ(SortPlaces({2}, 4), (Selection{0, 1, 2, 3}));
    EXPECT_EQ(SortPlaces({0, 3}, 4), (Selection{0, 3}));
    EXPECT_EQ(SortPlaces({1, 2, 9}, 4), (Selection{1, 2}));
    // One row selected among those past the end is one row: the whole list.
    EXPECT_EQ(SortPlaces({3, 9}, 4), (Selection{0, 1, 2, 3}));
    EXPECT_EQ(SortPlaces({}, 0), Selection{});
}

// Only the path is required; the defaults make a row readable but undated, so the name and folder
// tests can leave the rest out.
struct Row {
    std::wstring path;
    std::optional<LocalStamp> date = std::nullopt;
    bool readable = true;
};

// Items run parallel to places: the item at index i describes the row at places[i]. The result
// holds row numbers, not indexes into places, and its k-th entry is the row that moves to
// places[k]. For places {0, 2, 3}, a result of {3, 0, 2} puts row 3 in place 0, row 0 in place 2
// and row 2 in place 3.
std::vector<std::size_t> Sorted(const std::vector<Row>& rows, const Selection& places, SortKey key) {
    std::vector<SortItem> items;
    for (std::size_t place : places)
        items.push_back({rows[place].path, rows[place].date, rows[place].readable});
    return SortedOrder(places, items, key);
}

TEST(SortedOrder, ByNameInExplorersOrder) {
    // Listed in exactly the reverse of the expected order, so leaving the rows alone cannot pass.
    // The folders differ to show they don't count: the file on d: comes first.
    const std::vector<Row> rows = {
        {L"c:\\z\\photo 10.jpg"}, {L"c:\\a\\Photo 2.jpg"}, {L"c:\\m\\photo 1.jpg"},
        {L"c:\\b\\écluse.jpg"},   {L"c:\\b\\Eau.jpg"},     {L"d:\\_notes.jpg"},
    };
    // Digits by their value, accents and case aside, symbols before digits before letters.
    EXPECT_EQ(Sorted(rows, {0, 1, 2, 3, 4, 5}, SortKey::kName), (std::vector<std::size_t>{5, 4, 3, 2, 1, 0}));
}

TEST(SortedOrder, ByFolderThenName) {
    const std::vector<Row> rows = {
        {L"c:\\voyage\\b.jpg"},  {L"c:\\album 10\\a.jpg"}, {L"c:\\voyage\\a.jpg"},
        {L"c:\\album 2\\z.jpg"}, {L"c:\\album 2\\c.jpg"},
    };
    // Folder names also compare digits by value, so album 2 precedes album 10; within album 2, c
    // (row 4) precedes z (row 3).
    EXPECT_EQ(Sorted(rows, {0, 1, 2, 3, 4}, SortKey::kFolder), (std::vector<std::size_t>{4, 3, 1, 2, 0}));
}

TEST(SortedOrder, ByDateEarliestFirstUndatedAndUnreadableAfterInTheirOrder) {
    const LocalStamp morning = LocalStampOf(2020, 5, 1, 8, 0, 0).value();
    const LocalStamp noon = LocalStampOf(2020, 5, 1, 12, 0, 0).value();
    const std::vector<Row> rows = {
        {L"c:\\a.jpg", noon},    {L"c:\\b.jpg", std::nullopt, false},
        {L"c:\\c.jpg", morning}, {L"c:\\d.jpg", std::nullopt},
        {L"c:\\e.jpg", noon},    {L"c:\\f.jpg", std::nullopt, false},
        {L"c:\\g.jpg", morning},
    };
    // Three groups come out: dated rows 2, 6, 0, 4, then the readable undated row 3, then
    // unreadable rows 1 and 5. Both date keys order by the single date the item carries.
    for (SortKey key : {SortKey::kTaken, SortKey::kFileDate})
        EXPECT_EQ(Sorted(rows, {0, 1, 2, 3, 4, 5, 6}, key), (std::vector<std::size_t>{2, 6, 0, 4, 3, 1, 5}));
}

TEST(SortedOrder, EqualKeysKeepTheirOrder) {
    const LocalStamp day = LocalStampOf(2020, 5, 1, 8, 0, 0).value();
    // The same name in other folders, the same folder, the same date: as they were.
    const std::vector<Row> rows = {{L"c:\\x\\a.jpg", day}, {L"c:\\y\\a.jpg", day}, {L"c:\\w\\a.jpg", day}};
    // If the folder broke ties between names, w would come first and give {2, 0, 1}.
    EXPECT_EQ(Sorted(rows, {0, 1, 2}, SortKey::kName), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(Sorted(rows, {0, 1, 2}, SortKey::kTaken), (std::vector<std::size_t>{0, 1, 2}));
    const std::vector<Row> folder = {{L"c:\\x\\b.jpg"}, {L"c:\\x\\b.jpg"}, {L"c:\\x\\a.jpg"}};
    // The name still decides inside a folder, so a.jpg moves up; only the two identical paths tie.
    EXPECT_EQ(Sorted(folder, {0, 1, 2}, SortKey::kFolder), (std::vector<std::size_t>{2, 0, 1}));
}

TEST(SortedOrder, ARowWithNoPathGoesAfterTheOthersByAnyKey) {
    const std::vector<Row> rows = {
        {L"", std::nullopt, false}, {L"c:\\b.jpg", 5}, {L"   ", std::nullopt, false}, {L"c:\\a.jpg", 9}};
    // A path of spaces alone counts as none, so rows 0 and 2 both go last, in their existing
    // order.
    for (SortKey key : {SortKey::kName, SortKey::kFolder})
        EXPECT_EQ(Sorted(rows, {0, 1, 2, 3}, key), (std::vector<std::size_t>{3, 1, 0, 2}));
    // The dates 5 and 9 run against the names, so b now precedes a.
    EXPECT_EQ(Sorted(rows, {0, 1, 2, 3}, SortKey::kTaken), (std::vector<std::size_t>{1, 3, 0, 2}));
}

TEST(SortedOrder, AmongThePlacesTheyHold) {
    const std::vector<Row> rows = {
        {L"c:\\d.jpg"}, {L"c:\\c.jpg"}, {L"c:\\z.jpg"}, {L"c:\\a.jpg"}, {L"c:\\b.jpg"}};
    // Rows 0, 2 and 3 selected: a, d and z go into places 0, 2 and 3; 1 and 4 stay.
    EXPECT_EQ(Sorted(rows, {0, 2, 3}, SortKey::kName), (std::vector<std::size_t>{3, 0, 2}));
    // Reversing needs no items: it flips the places themselves, whatever the rows hold.
    EXPECT_EQ(ReversedOrder({0, 2, 3}), (std::vector<std::size_t>{3, 2, 0}));
    EXPECT_EQ(ReversedOrder({}), std::vector<std::size_t>{});
}

}  // namespace
}  // namespace orvane

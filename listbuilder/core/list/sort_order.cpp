// Sorting the rows of the list window among the places they hold.
#include "core/list/sort_order.hpp"

#include <algorithm>
#include <numeric>

#include "core/paths/folder_listing.hpp"

namespace orvane {

Selection SortPlaces(const Selection& selected, std::size_t rows) {
    Selection places;
    for (std::size_t row : selected)
        if (row < rows) places.push_back(row);
    // Counted after the rows past the end are dropped: selected {2, 9} with 5 rows leaves one
    // place, too few to sort, so all of 0 to 4 are returned.
    if (places.size() >= 2) return places;
    places.resize(rows);
    std::iota(places.begin(), places.end(), std::size_t{0});
    return places;
}

std::vector<std::size_t> SortedOrder(const Selection& places, std::span<const SortItem> items, SortKey key) {
    // Positions into items and places, not rows; the shorter size bounds both lookups, so fewer
    // items than places gives a shorter order.
    std::vector<std::size_t> at(std::min(places.size(), items.size()));
    std::iota(at.begin(), at.end(), std::size_t{0});
    // Each comparison of names finds the name again: cheaper than keeping 10,000 views beside the items.
    const auto before = [&](std::size_t a, std::size_t b) {
        const SortItem& x = items[a];
        const SortItem& y = items[b];
        if (x.readable != y.readable) return x.readable;
        // Two unreadable rows must compare equal, whatever the key, so that the stable sort keeps
        // their order.
        if (!x.readable) return false;
        switch (key) {
            case SortKey::kName:
                return CompareExplorer(FileNameOf(x.path), FileNameOf(y.path)) < 0;
            case SortKey::kFolder: {
                const int folders = CompareExplorer(FolderOf(x.path), FolderOf(y.path));
                if (folders != 0) return folders < 0;
                return CompareExplorer(FileNameOf(x.path), FileNameOf(y.path)) < 0;
            }
            case SortKey::kTaken:
            case SortKey::kFileDate:
                // Readable rows without a date go after the dated ones, ahead of the unreadable.
                if (x.date.has_value() != y.date.has_value()) return x.date.has_value();
                return x.date.has_value() && *x.date < *y.date;
        }
        return false;
    };
    std::stable_sort(at.begin(), at.end(), before);
    std::vector<std::size_t> order;
    order.reserve(at.size());
    // places {2, 5, 7} sorted to positions {1, 2, 0} gives {5, 7, 2}.
    for (std::size_t k : at) order.push_back(places[k]);
    return order;
}

std::vector<std::size_t> ReversedOrder(const Selection& places) {
    return std::vector<std::size_t>(places.rbegin(), places.rend());
}

}  // namespace orvane

// The orders the list window sorts its rows in, once (no order is kept): by name as Explorer shows names, by
// folder then name, by the date a photo was taken or its file's date. Pure: the dates come in as read.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "core/pictures/exif.hpp"

namespace orvane {

enum class SortKey { kName, kTaken, kFileDate, kFolder };

// What a row is sorted by: its path as the row shows it, and for the dates, the one read of its file. A row
// that is unreadable (no path, or a file that could not be read for its date) goes after the others.
struct SortItem {
    std::wstring_view path;
    std::optional<LocalStamp> date;
    bool readable = true;
};

// The rows a sort or a reversal works among: those selected when there are several, else all of them.
Selection SortPlaces(const Selection& selected, std::size_t rows);

// The rows of places in the key's order, stable (equal keys keep their order): order[k] is the row that goes
// into places[k]. items[k] is what places[k] holds now.
std::vector<std::size_t> SortedOrder(const Selection& places, std::span<const SortItem> items, SortKey key);
// The rows of places the other way round.
std::vector<std::size_t> ReversedOrder(const Selection& places);

}  // namespace orvane

// How a folder's matching names become a listing: Explorer's order of names, the best 100 kept while a folder
// is read, the four columns of 25 they are drawn in, and the line each name becomes in the list file. Pure.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr int kListingCapacity = 100;
inline constexpr int kColumnCount = 4;
inline constexpr int kColumnLines = 25;

// The order in which Windows Explorer shows names (that of StrCmpLogicalW): letters regardless of case and
// accents, runs of digits by their value (img2 before img10), symbols before digits before letters. Names
// equal in that order are then told apart by their accents, then leading zeros, then case (lower first), then
// code unit by code unit, so only identical names compare equal. Negative, zero or positive.
int CompareExplorer(std::wstring_view a, std::wstring_view b);
inline bool ExplorerLess(std::wstring_view a, std::wstring_view b) {
    return CompareExplorer(a, b) < 0;
}

// The first names of a folder in Explorer's order, kept while the folder is read: memory stays that of the
// kept names however many are offered.
class BestNames {
public:
    BestNames() = default;
    explicit BestNames(std::size_t capacity) : capacity_(capacity) {}
    void Offer(std::wstring_view name);
    // Every name offered, kept or not.
    std::size_t Offered() const { return offered_; }
    // The kept names, in Explorer's order.
    std::vector<std::wstring> Sorted() const;
    // The same, taken out, for a caller done with the reading: no copy of them is made.
    std::vector<std::wstring> TakeSorted() &&;

private:
    std::size_t capacity_ = kListingCapacity;
    std::size_t offered_ = 0;
    // Once full, a heap whose top is the last kept name in the order, the first to give way.
    std::vector<std::wstring> heap_;
};

// The text lines drawn in each column for the listing liste(1) to liste(nombre): column c takes entries
// 25(c-1)+1 to 25c, each after one space. Drawing stops after entry nombre, so an empty listing still draws
// one line (a space) at the top of the first column.
std::array<std::vector<std::wstring>, kColumnCount> ColumnLines(std::span<const std::wstring> liste,
                                                                int nombre);

// A name inside a folder: the folder, a backslash, the name (a listed file's line of the list file, a
// subfolder, a search pattern). A drive's root ("c:\") already ends in its backslash and gets no second one.
std::wstring PathIn(std::wstring_view folder, std::wstring_view name);

}  // namespace orvane

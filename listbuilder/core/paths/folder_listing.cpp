// Explorer's order of names, the best names of a folder, the columns and the lines of a listing.
#include "core/paths/folder_listing.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace orvane {

namespace {

// One unit of comparison: a symbol, a run of digits, or a letter (an accented letter counts as its base
// letter; æ, œ, ß and ĳ as two).
struct Unit {
    enum Kind : std::uint8_t { kSymbol, kNumber, kLetter } kind = kSymbol;
    std::uint32_t primary = 0;  // symbol or folded letter; unused for a number
    std::wstring_view digits;   // a number's digits without leading zeros
    std::uint32_t accent = 0;   // the accented letter itself, 0 for a plain one
    std::uint32_t zeros = 0;    // a number's leading zeros
    std::uint8_t upper = 0;     // 1 for a capital
};

// For U+00C0 to U+017F: the base letter of each, '2' to '5' for the double letters æ, œ, ß, ĳ, '#' for a
// symbol, '.' for a letter of its own (sorted after z by its small form).
constexpr char kLatin[] =
    "aaaaaa2ceeeeiiiidnooooo#ouuuuy.4"   // C0-DF  (D7 ×, DE Þ, DF ß)
    "aaaaaa2ceeeeiiiidnooooo#ouuuuy.y"   // E0-FF  (F7 ÷, FE þ)
    "aaaaaaccccccccddddeeeeeeeeeegggg"   // 100-11F
    "gggghhhhiiiiiiiiii55jjkk.lllllll"   // 120-13F (138 ĸ)
    "lllnnnnnnn..oooooo33rrrrrrssssss"   // 140-15F (149 ŉ, 14A-14B Ŋ ŋ)
    "ssttttttuuuuuuuuuuuuwwyyyzzzzzzs";  // 160-17F (17F ſ)

static_assert(sizeof kLatin == 0x180 - 0xC0 + 1);

bool IsUpperLatin(wchar_t c) {
    if (c >= 0xC0 && c <= 0xDE) return c != 0xD7;
    if (c == 0x178) return true;
    // From U+0139 to U+0148 and from U+0179 to U+017E the capital comes first at odd code points.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) != 0;
    if (c >= 0x100 && c <= 0x177 && c != 0x138 && c != 0x149) return (c & 1) == 0;
    return false;
}

// Small forms of the capitals outside Latin-1 that names use most: Greek and Cyrillic.
wchar_t SmallOther(wchar_t c, std::uint8_t& upper) {
    if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
        upper = 1;
        return static_cast<wchar_t>(c + 0x20);
    }
    if (c >= 0x400 && c <= 0x40F) {
        upper = 1;
        return static_cast<wchar_t>(c + 0x50);
    }
    return c;
}

bool IsSymbolOutsideLatin(wchar_t c) {
    return (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFF0F);
}

// Reads a name unit by unit.
class Units {
public:
    explicit Units(std::wstring_view text) : text_(text) {}

    bool Next(Unit& unit) {
        if (pending_) {
            pending_ = false;
            unit = second_;
            return true;
        }
        if (at_ >= text_.size()) return false;
        unit = Unit{};
        const wchar_t c = text_[at_];
        if (c >= L'0' && c <= L'9') {
            std::size_t end = at_;
            while (end < text_.size() && text_[end] >= L'0' && text_[end] <= L'9') ++end;
            std::size_t first = at_;
            while (first + 1 < end && text_[first] == L'0') ++first;
            unit.kind = Unit::kNumber;
            unit.digits = text_.substr(first, end - first);
            unit.zeros = static_cast<std::uint32_t>(first - at_);
            at_ = end;
            return true;
        }
        ++at_;
        if (c < 0x80) {
            if (c >= L'a' && c <= L'z') {
                unit.kind = Unit::kLetter;
                unit.primary = c;
            } else if (c >= L'A' && c <= L'Z') {
                unit.kind = Unit::kLetter;
                unit.primary = static_cast<std::uint32_t>(c - L'A' + L'a');
                unit.upper = 1;
            } else {
                unit.primary = c;
            }
            return true;
        }
        if (c < 0xC0 || IsSymbolOutsideLatin(c)) {
            unit.primary = c;
            return true;
        }
        unit.kind = Unit::kLetter;
        if (c <= 0x17F) {
            const char code = kLatin[c - 0xC0];
            unit.upper = IsUpperLatin(c) ? 1 : 0;
            // An accent is told by the small letter that carries it, so that case stays the last difference.
            const std::uint32_t small =
                unit.upper == 0 ? c : (c < 0x100 ? c + 0x20u : (c == 0x178 ? 0xFFu : c + 1u));
            if (code == '#') {
                unit.kind = Unit::kSymbol;
                unit.primary = c;
                unit.upper = 0;
            } else if (code == '.') {
                // Þ and þ, ĸ, Ŋ and ŋ: letters of their own, after z, by their small form.
                unit.primary = small;
            } else if (code >= '2' && code <= '5') {
                static constexpr char kDouble[][2] = {{'a', 'e'}, {'o', 'e'}, {'s', 's'}, {'i', 'j'}};
                const char* pair = kDouble[code - '2'];
                unit.primary = static_cast<std::uint32_t>(pair[0]);
                unit.accent = small;
                second_ = unit;
                second_.primary = static_cast<std::uint32_t>(pair[1]);
                pending_ = true;
            } else {
                unit.primary = static_cast<std::uint32_t>(code);
                unit.accent = small;
            }
            return true;
        }
        unit.primary = SmallOther(c, unit.upper);
        return true;
    }

private:
    std::wstring_view text_;
    std::size_t at_ = 0;
    bool pending_ = false;
    Unit second_;
};

int Sign(long long value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Symbols, then numbers, then letters; a number by its value.
int ComparePrimary(const Unit& a, const Unit& b) {
    if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
    if (a.kind == Unit::kNumber) {
        if (a.digits.size() != b.digits.size()) return a.digits.size() < b.digits.size() ? -1 : 1;
        return Sign(a.digits.compare(b.digits));
    }
    return Sign(static_cast<long long>(a.primary) - static_cast<long long>(b.primary));
}

int CompareAccents(const Unit& a, const Unit& b) {
    if (a.accent != b.accent) return a.accent < b.accent ? -1 : 1;
    return Sign(static_cast<long long>(a.zeros) - static_cast<long long>(b.zeros));
}

int CompareCase(const Unit& a, const Unit& b) {
    return Sign(static_cast<int>(a.upper) - static_cast<int>(b.upper));
}

// One level over the whole of both names: a name that is a beginning of the other comes first.
template <class Level>
int CompareLevel(std::wstring_view a, std::wstring_view b, Level level) {
    Units left(a), right(b);
    Unit x, y;
    for (;;) {
        const bool more_left = left.Next(x);
        const bool more_right = right.Next(y);
        if (!more_left || !more_right) return more_left == more_right ? 0 : (more_left ? 1 : -1);
        if (const int order = level(x, y); order != 0) return order;
    }
}

// The first level of the order as one string, compared code unit by code unit: each unit its kind above its
// symbol or letter, a number its kind above its length and then its digits. Made once for each name of a
// large sort, where reading both names unit by unit at each comparison would take most of the time. Kept in
// 16 bits a unit when every value fits in 14 (most names: Latin, Greek, Cyrillic), else in 32; false when it
// does not fit in Key.
template <class Key>
bool AddPrimaryKey(std::wstring_view name, std::basic_string<Key>& key) {
    constexpr int kKindShift = sizeof(Key) * 8 - 2;
    constexpr std::uint32_t kLargest = (std::uint32_t{1} << kKindShift) - 1;
    Units units(name);
    Unit unit;
    while (units.Next(unit)) {
        const Key kind = static_cast<Key>(static_cast<std::uint32_t>(unit.kind + 1) << kKindShift);
        const std::uint32_t value =
            unit.kind == Unit::kNumber ? static_cast<std::uint32_t>(unit.digits.size()) : unit.primary;
        if (value > kLargest) return false;
        key += static_cast<Key>(kind | value);
        if (unit.kind != Unit::kNumber) continue;
        for (const wchar_t digit : unit.digits) key += static_cast<Key>(digit);
    }
    return true;
}

// Sorts names in Explorer's order, each name's first level made once. The keys share one buffer and the
// names are put in their places where they are: a folder of thousands is sorted with little more than its
// names' room. False when a key does not fit in Key, with names as they were.
template <class Key>
bool SortExplorerBy(std::vector<std::wstring>& names) {
    struct Keyed {
        std::uint32_t at;    // the key's start in keys
        std::uint32_t size;  // its length
        std::uint32_t name;  // the name's index
    };
    std::size_t units = 0;
    for (const std::wstring& name : names) units += name.size();
    std::basic_string<Key> keys;
    keys.reserve(units);
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t at = keys.size();
        if (!AddPrimaryKey(names[i], keys)) return false;
        keyed.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(keys.size() - at),
                         static_cast<std::uint32_t>(i)});
    }
    const auto key = [&keys](const Keyed& k) {
        return std::basic_string_view<Key>(keys).substr(k.at, k.size);
    };
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (const int order = key(a).compare(key(b)); order != 0) return order < 0;
        return ExplorerLess(names[a.name], names[b.name]);
    });
    std::basic_string<Key>().swap(keys);
    // Place i takes the name keyed[i] names: each cycle of the permutation is followed once, a place marked
    // done by naming itself.
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        if (keyed[i].name == i) continue;
        std::wstring held = std::move(names[i]);
        std::size_t place = i;
        while (keyed[place].name != i) {
            const std::size_t from = keyed[place].name;
            names[place] = std::move(names[from]);
            keyed[place].name = static_cast<std::uint32_t>(place);
            place = from;
        }
        names[place] = std::move(held);
        keyed[place].name = static_cast<std::uint32_t>(place);
    }
    return true;
}

void SortExplorer(std::vector<std::wstring>& names) {
    if (!SortExplorerBy<char16_t>(names)) SortExplorerBy<char32_t>(names);
}

}  // namespace

int CompareExplorer(std::wstring_view a, std::wstring_view b) {
    if (const int order = CompareLevel(a, b, ComparePrimary); order != 0) return order;
    if (const int order = CompareLevel(a, b, CompareAccents); order != 0) return order;
    if (const int order = CompareLevel(a, b, CompareCase); order != 0) return order;
    return Sign(a.compare(b));
}

void BestNames::Offer(std::wstring_view name) {
    ++offered_;
    if (capacity_ == 0) return;
    // Kept as they come until the capacity is reached, and made a heap only then: a folder that fits is
    // sorted once, with half the comparisons a heap takes.
    if (heap_.size() < capacity_) {
        heap_.emplace_back(name);
        if (heap_.size() == capacity_) std::make_heap(heap_.begin(), heap_.end(), ExplorerLess);
        return;
    }
    if (!ExplorerLess(name, heap_.front())) return;
    std::pop_heap(heap_.begin(), heap_.end(), ExplorerLess);
    heap_.back().assign(name);  // reuses the storage of the name that gives way
    std::push_heap(heap_.begin(), heap_.end(), ExplorerLess);
}

std::vector<std::wstring> BestNames::Sorted() const {
    return BestNames(*this).TakeSorted();
}

std::vector<std::wstring> BestNames::TakeSorted() && {
    std::vector<std::wstring> names = std::move(heap_);
    heap_.clear();
    if (names.size() < capacity_) {
        SortExplorer(names);
    } else {
        std::sort_heap(names.begin(), names.end(), ExplorerLess);
    }
    return names;
}

std::array<std::vector<std::wstring>, kColumnCount> ColumnLines(std::span<const std::wstring> liste,
                                                                int nombre) {
    std::array<std::vector<std::wstring>, kColumnCount> columns;
    int k = 0;
    for (auto& column : columns) {
        for (int line = 0; line < kColumnLines; ++line) {
            ++k;
            const std::size_t index = static_cast<std::size_t>(k - 1);
            column.push_back(L" " + (index < liste.size() ? liste[index] : std::wstring()));
            if (k >= nombre) return columns;
        }
    }
    return columns;
}

std::wstring PathIn(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (path.empty() || path.back() != L'\\') path += L'\\';
    path += name;
    return path;
}

}  // namespace orvane

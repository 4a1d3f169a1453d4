// The choice of alias for names the code page cannot hold, from one listing of their folder.
#include "core/paths/aliases.hpp"

#include <algorithm>
#include <unordered_map>

namespace orvane {

namespace {

// The capital Windows takes a letter for in a file name. More letters counted as one than Windows counts
// only cost an open; fewer could let an alias through that names another file.
wchar_t Upper(wchar_t c) {
    if (c < 0x80) return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 0x20) : c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<wchar_t>(c - 0x20);
    switch (c) {
        case 0xFF:
            return 0x178;
        case 0x131:  // dotless i
            return L'I';
        case 0x17F:  // long s
            return L'S';
        case 0x212A:  // Kelvin sign
            return L'K';
        case 0x212B:  // Angstrom sign
            return 0xC5;
        default:
            break;
    }
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs its letters, the capital first, at even code points from U+0100 and at odd
        // ones from U+0139 to U+0148 and from U+0179 to U+017E.
        const bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x138 || c == 0x149) return c;
        if (odd_pairs) return (c & 1) == 0 ? static_cast<wchar_t>(c - 1) : c;
        return (c & 1) != 0 ? static_cast<wchar_t>(c - 1) : c;
    }
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return static_cast<wchar_t>(c - 0x20);
    if (c == 0x3C2) return 0x3A3;  // final sigma
    if (c >= 0x430 && c <= 0x44F) return static_cast<wchar_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return static_cast<wchar_t>(c - 0x50);
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<wchar_t>(c - 0x20);
    return c;
}

}  // namespace

std::wstring FoldedName(std::wstring_view name) {
    std::wstring folded(name);
    for (wchar_t& c : folded) c = Upper(c);
    return folded;
}

namespace {

bool FoldedEqual(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](wchar_t x, wchar_t y) { return Upper(x) == Upper(y); });
}

// FNV-1a over the name's folded UTF-16 units. Names are found by their hash and then compared, so two
// names that share one cost only a comparison; a count of bearers by hash alone can only count too many,
// which costs an open and never lets an alias through. 32 bits: a folder of 50,000 names shares about one.
std::uint32_t FoldedHash(std::wstring_view name) {
    std::uint32_t hash = 2166136261u;
    for (const wchar_t c : name) hash = (hash ^ static_cast<std::uint16_t>(Upper(c))) * 16777619u;
    return hash;
}

// The entries of a listing by a hash of their names, in the order of the hashes.
struct Hashed {
    std::uint32_t hash;
    std::uint32_t entry;
    bool operator<(const Hashed& other) const { return hash < other.hash; }
};

std::span<const Hashed> Bearing(const std::vector<Hashed>& hashed, std::uint32_t hash) {
    const auto [first, last] = std::equal_range(hashed.begin(), hashed.end(), Hashed{hash, 0});
    return {first, last};
}

}  // namespace

AliasPlan ChooseAliases(std::span<const FolderEntry> listing, std::span<const WantedName> wanted,
                        const std::function<bool(std::wstring_view)>& holds) {
    // Every entry by its name, folded (a name as it is is found among those), and by its alias, folded,
    // where that is another name: an entry whose alias folds to its own long name bears that name once.
    std::vector<Hashed> folded_names, folded_aliases;
    folded_names.reserve(listing.size());
    folded_aliases.reserve(listing.size());
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const FolderEntry& entry = listing[i];
        const auto at = static_cast<std::uint32_t>(i);
        folded_names.push_back({FoldedHash(entry.name), at});
        if (!entry.alias.empty() && !FoldedEqual(entry.alias, entry.name))
            folded_aliases.push_back({FoldedHash(entry.alias), at});
    }
    std::sort(folded_names.begin(), folded_names.end());
    std::sort(folded_aliases.begin(), folded_aliases.end());

    // The entry of that name; failing that, the one entry of that name regardless of case (two that differ
    // only in case, in a Unix folder, leave neither to be found by case); listing.size() for none.
    const auto find = [&](std::wstring_view name) {
        const std::span<const Hashed> alike = Bearing(folded_names, FoldedHash(name));
        for (const Hashed& at : alike)
            if (listing[at.entry].name == name) return static_cast<std::size_t>(at.entry);
        std::size_t found = listing.size();
        for (const Hashed& at : alike) {
            if (!FoldedEqual(listing[at.entry].name, name)) continue;
            if (found != listing.size()) return listing.size();
            found = at.entry;
        }
        return found;
    };

    AliasPlan plan;
    plan.choices.reserve(wanted.size());
    // The groups to open by their alias's folded hash, each told from the others of that hash by its alias.
    std::unordered_multimap<std::uint32_t, std::size_t> group_of;
    for (const WantedName& name : wanted) {
        AliasChoice choice;
        if (name.as_is) {
            choice.way = AliasChoice::Way::kAsIs;
            plan.choices.push_back(choice);
            continue;
        }
        const std::size_t index = find(name.name);
        if (index == listing.size()) {
            plan.choices.push_back(choice);
            continue;
        }
        choice.entry = index;
        const FolderEntry& entry = listing[index];
        // Without an alias the long name is its own short name.
        if (entry.alias.empty()) {
            if (holds(entry.name)) choice.way = AliasChoice::Way::kAsIs;
            plan.choices.push_back(choice);
            continue;
        }
        if (!holds(entry.alias)) {
            plan.choices.push_back(choice);
            continue;
        }
        const std::uint32_t hash = FoldedHash(entry.alias);
        const std::size_t bearers = Bearing(folded_names, hash).size() + Bearing(folded_aliases, hash).size();
        if (bearers <= 1) {
            choice.way = AliasChoice::Way::kAlias;
        } else {
            choice.way = AliasChoice::Way::kOpen;
            choice.group = plan.groups.size();
            const auto [first, last] = group_of.equal_range(hash);
            for (auto it = first; it != last; ++it) {
                if (FoldedEqual(listing[plan.groups[it->second]].alias, entry.alias))
                    choice.group = it->second;
            }
            if (choice.group == plan.groups.size()) {
                group_of.emplace(hash, plan.groups.size());
                plan.groups.push_back(index);
            }
        }
        plan.choices.push_back(choice);
    }
    return plan;
}

}  // namespace orvane

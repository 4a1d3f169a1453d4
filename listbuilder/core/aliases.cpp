// The choice of alias for names the code page cannot hold, from one listing of their folder.
#include "core/aliases.hpp"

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

AliasPlan ChooseAliases(std::span<const FolderEntry> listing, std::span<const WantedName> wanted,
                        const std::function<bool(std::wstring_view)>& holds) {
    // How many entries bear each name, long or short; an entry whose alias folds to its own long name
    // counts once.
    std::unordered_map<std::wstring, std::size_t> bearers;
    std::unordered_map<std::wstring, std::size_t> by_name;
    std::unordered_map<std::wstring, std::size_t> by_folded_name;
    bearers.reserve(listing.size() * 2);
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const FolderEntry& entry = listing[i];
        std::wstring folded = FoldedName(entry.name);
        ++bearers[folded];
        if (!entry.alias.empty()) {
            std::wstring folded_alias = FoldedName(entry.alias);
            if (folded_alias != folded) ++bearers[folded_alias];
        }
        by_name.emplace(entry.name, i);
        // Two entries whose names differ only in case (a Unix folder) leave neither to be found by case.
        auto [it, fresh] = by_folded_name.emplace(std::move(folded), i);
        if (!fresh) it->second = listing.size();
    }

    AliasPlan plan;
    plan.choices.reserve(wanted.size());
    std::unordered_map<std::wstring, std::size_t> group_of;
    for (const WantedName& name : wanted) {
        AliasChoice choice;
        if (name.as_is) {
            choice.way = AliasChoice::Way::kAsIs;
            plan.choices.push_back(choice);
            continue;
        }
        auto found = by_name.find(std::wstring(name.name));
        std::size_t index = found != by_name.end() ? found->second : listing.size();
        if (index == listing.size()) {
            auto folded = by_folded_name.find(FoldedName(name.name));
            if (folded != by_folded_name.end()) index = folded->second;
        }
        if (index == listing.size()) {
            plan.choices.push_back(choice);
            continue;
        }
        choice.entry = index;
        // Without an alias the long name is its own short name.
        if (listing[index].alias.empty()) {
            if (holds(listing[index].name)) choice.way = AliasChoice::Way::kAsIs;
            plan.choices.push_back(choice);
            continue;
        }
        if (!holds(listing[index].alias)) {
            plan.choices.push_back(choice);
            continue;
        }
        std::wstring folded_alias = FoldedName(listing[index].alias);
        if (bearers[folded_alias] <= 1) {
            choice.way = AliasChoice::Way::kAlias;
        } else {
            choice.way = AliasChoice::Way::kOpen;
            auto [group, fresh] = group_of.emplace(std::move(folded_alias), plan.groups.size());
            if (fresh) plan.groups.push_back(index);
            choice.group = group->second;
        }
        plan.choices.push_back(choice);
    }
    return plan;
}

}  // namespace orvane

// Which name stands on a line for a file whose long name the code page cannot hold, decided from one listing
// of its folder: the file's short (8.3) alias, when the listing shows that the alias can name no other entry;
// where it might, one open of the alias tells which entry it names. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One entry of a folder as its listing gives it, its names held by the listing. An empty alias: the long
// name is its own short name.
struct FolderEntry {
    std::wstring_view name;
    std::wstring_view alias;
    std::uint64_t id = 0;
};

// A name to write that sits in the listed folder, and whether it is to be written as it is. One that is not
// is written as its short name: its alias, or its long name when it has none.
struct WantedName {
    std::wstring_view name;
    bool as_is = false;
};

struct AliasChoice {
    enum class Way : std::uint8_t {
        // Written as it was given, or, when it was not to be, as listing[entry]'s long name.
        kAsIs,
        // Written as the alias of listing[entry]: no other entry bears it.
        kAlias,
        // Others bear the alias too: written as it only when opening it gives listing[entry]'s id. Every
        // choice of one group names the same alias, opened once for them all.
        kOpen,
        // Not in the listing, or with no short name that the code page holds.
        kRefused,
    };
    Way way = Way::kRefused;
    std::size_t entry = 0;
    std::size_t group = 0;  // for kOpen: the index in AliasPlan::groups
};

struct AliasPlan {
    std::vector<AliasChoice> choices;  // one for each wanted name, in their order
    // For each group to open: the entry of the listing whose alias is opened (any with that alias).
    std::vector<std::size_t> groups;
};

// holds tells whether the code page holds a short name. Names are compared as Windows compares file names:
// regardless of case.
AliasPlan ChooseAliases(std::span<const FolderEntry> listing, std::span<const WantedName> wanted,
                        const std::function<bool(std::wstring_view)>& holds);

// A file name in the form in which names that Windows takes for one compare equal.
std::wstring FoldedName(std::wstring_view name);

}  // namespace orvane

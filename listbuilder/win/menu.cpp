// Walking the menu tree: the identifiers of entries with children come from the MENUEX resource.
#include "win/menu.hpp"

namespace orvane {

namespace {

void Collect(HMENU menu, std::vector<SubmenuEntry>& entries) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item) || item.hSubMenu == nullptr) continue;
        entries.push_back(SubmenuEntry{item.hSubMenu, item.wID});
        Collect(item.hSubMenu, entries);
    }
}

}  // namespace

std::vector<SubmenuEntry> SubmenuEntries(HMENU menu) {
    std::vector<SubmenuEntry> entries;
    Collect(menu, entries);
    return entries;
}

std::optional<UINT> EntryOf(const std::vector<SubmenuEntry>& entries, HMENU submenu) {
    for (const SubmenuEntry& entry : entries) {
        if (entry.submenu == submenu) return entry.entry;
    }
    return std::nullopt;
}

}  // namespace orvane

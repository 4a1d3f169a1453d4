// The menu bar and walking its tree: the identifiers of entries with children come from the MENUEX resource.
#include "win/controls/menu.hpp"

#include <string>

#include "core/paths/image_types.hpp"
#include "res/resource.h"
#include "win/base/texts.hpp"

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

// The submenu of the entry whose identifier is entry, anywhere under menu; an entry that has none yet is
// given an empty one. A resource cannot hold an empty submenu (its loader reads at least one child).
HMENU SubmenuOf(HMENU menu, UINT entry) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item)) continue;
        if (item.wID == entry) {
            if (item.hSubMenu != nullptr) return item.hSubMenu;
            item.fMask = MIIM_SUBMENU;
            item.hSubMenu = CreatePopupMenu();
            if (item.hSubMenu == nullptr) return nullptr;
            if (!SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item)) {
                DestroyMenu(item.hSubMenu);
                return nullptr;
            }
            return item.hSubMenu;
        }
        if (item.hSubMenu != nullptr) {
            if (HMENU found = SubmenuOf(item.hSubMenu, entry)) return found;
        }
    }
    return nullptr;
}

// Appended last, as MENUITEM would: a plain string entry, enabled and unchecked.
bool AddImageType(HMENU menu, HINSTANCE instance, const ImageType& type) {
    HMENU submenu = SubmenuOf(menu, type.submenu);
    std::wstring caption = ResourceString(instance, type.caption);
    if (submenu == nullptr || caption.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    item.fType = MFT_STRING;
    item.wID = type.id;
    item.dwTypeData = caption.data();
    return InsertMenuItemW(submenu, static_cast<UINT>(GetMenuItemCount(submenu)), TRUE, &item) != FALSE;
}

}  // namespace

HMENU LoadMenuBar(HINSTANCE instance) {
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MENU));
    if (menu == nullptr) return nullptr;
    for (const ImageType& type : kImageTypes) {
        if (!AddImageType(menu, instance, type)) {
            const DWORD error = GetLastError();
            DestroyMenu(menu);
            SetLastError(error);
            return nullptr;
        }
    }
    return menu;
}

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

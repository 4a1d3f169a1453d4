// The menu bar from the resources, and which entry each submenu belongs to: an entry with children reports
// its Click when its submenu opens, and WM_INITMENUPOPUP only names the submenu.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

namespace orvane {

struct SubmenuEntry {
    HMENU submenu;
    UINT entry;  // the entry's identifier, IDM_...
};

// The menu bar: the resources' tree, with the image types' entries of core/paths/image_types.hpp added where
// each lies. Null on failure, with the last error set.
[[nodiscard]] HMENU LoadMenuBar(HINSTANCE instance);

// Every submenu of the tree under menu, depth first.
std::vector<SubmenuEntry> SubmenuEntries(HMENU menu);

// The entry whose submenu this is, if it is one of ours.
std::optional<UINT> EntryOf(const std::vector<SubmenuEntry>& entries, HMENU submenu);

}  // namespace orvane

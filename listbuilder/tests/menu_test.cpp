// The menu bar as the resources and the image types' table build it: every caption with its access key, in
// order, and the entries whose submenus report a Click.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/paths/image_types.hpp"
#include "res/resource.h"
#include "said.hpp"
#include "win/controls/menu.hpp"

namespace orvane {
namespace {

// LoadMenuBar's menu is read back through the Win32 calls into a tree of captions, ids and
// children, then compared with a tree written out by hand. Read walks the live menu and ExpectSame
// walks both trees in step. The image types' entries in the expected tree come from kImageTypes
// through ImageTypesIn, so the rows of that table are not repeated here. A second test checks the
// list from SubmenuEntries, which EntryOf searches to turn a submenu's handle into an entry id.
struct Item {
    std::wstring caption;
    UINT id;
    std::vector<Item> children;
};

std::vector<Item> Read(HMENU menu) {
    std::vector<Item> items;
    // GetMenuItemCount gives -1 on failure, so a bad handle yields an empty list, not a loop.
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t caption[256] = L"";
        // Made anew for each item, because GetMenuItemInfoW overwrites cch, the buffer's size on
        // the way in, with the length of the caption.
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_FTYPE;
        info.dwTypeData = caption;
        info.cch = 256;
        // TRUE makes i a position, not a command id.
        EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
        // No entry is checked, disabled or hidden, and none is a separator.
        EXPECT_EQ(info.fState & (MFS_CHECKED | MFS_DISABLED), 0u) << caption;
        EXPECT_EQ(info.fType & MFT_SEPARATOR, 0u) << caption;
        items.push_back(
            Item{caption, info.wID, info.hSubMenu != nullptr ? Read(info.hSubMenu) : std::vector<Item>{}});
    }
    return items;
}

void ExpectSame(const std::vector<Item>& actual, const std::vector<Item>& expected) {
    // The fatal check leaves this call before the loop could index past the shorter list; the
    // caller still goes on to its next sibling.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].caption, expected[i].caption);
        EXPECT_EQ(actual[i].id, expected[i].id) << actual[i].caption;
        ExpectSame(actual[i].children, expected[i].children);
    }
}

// What the resources hold there, then the image types' entries of that submenu in the table's order.
std::vector<Item> ImageTypesIn(UINT submenu, std::vector<Item> items) {
    for (const ImageType& type : kImageTypes) {
        if (type.submenu == submenu) items.push_back(Item{test::Said(type.caption), type.id, {}});
    }
    return items;
}

class MenuBar : public testing::Test {
protected:
    void SetUp() override {
        menu_ = LoadMenuBar(GetModuleHandleW(nullptr));
        ASSERT_NE(menu_, nullptr);
    }
    void TearDown() override {
        // A failed SetUp skips the test body but still comes here, hence the null check.
        // DestroyMenu frees the submenus too.
        if (menu_ != nullptr) DestroyMenu(menu_);
    }
    HMENU menu_ = nullptr;
};

TEST_F(MenuBar, HoldsTheWholeTreeInOrder) {
    const std::vector<Item> expected = {
        {L"&Saisie",
         IDM_SAISIE,
         {{L"&Dossier complet (100 images maximum)", IDM_DOSSIER,
           ImageTypesIn(IDM_DOSSIER, {{L"Choix d'images", IDM_CHOIM, ImageTypesIn(IDM_CHOIM, {})}})},
          {L"&Fichier par fichier", IDM_FICHIER, {}}}},
        {L"&Réaménagement",
         IDM_REAMENAGEMENT,
         {{L"&Voir et ranger la liste…", IDM_VOIR, {}},
          {L"&Modifier", IDM_MOD, {}},
          {L"&Supprimer", IDM_SUPR, {}}}},
        {L"&Quitter", IDM_QUITTER, {}},
    };
    ExpectSame(Read(menu_), expected);
}

TEST_F(MenuBar, EachSubmenuMapsToItsEntry) {
    const std::vector<SubmenuEntry> entries = SubmenuEntries(menu_);
    // Fatal, since the loop below indexes expected by the same count. The order is depth first,
    // each entry before those inside it.
    ASSERT_EQ(entries.size(), 4u);
    const UINT expected[] = {IDM_SAISIE, IDM_DOSSIER, IDM_CHOIM, IDM_REAMENAGEMENT};
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].entry, expected[i]);

    HMENU saisie = GetSubMenu(menu_, 0);
    HMENU dossier = GetSubMenu(saisie, 0);
    EXPECT_EQ(EntryOf(entries, saisie), IDM_SAISIE);
    EXPECT_EQ(EntryOf(entries, dossier), IDM_DOSSIER);
    EXPECT_EQ(EntryOf(entries, GetSubMenu(dossier, 0)), IDM_CHOIM);
    EXPECT_EQ(EntryOf(entries, GetSubMenu(menu_, 1)), IDM_REAMENAGEMENT);
    // The bar itself hangs under no entry, so its handle is not found.
    EXPECT_EQ(EntryOf(entries, menu_), std::nullopt);
}

}  // namespace
}  // namespace orvane

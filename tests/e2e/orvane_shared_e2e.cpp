// What the window "Liste du diaporama" asks of the disk for the rows it shows: the row the bottom of the view
// cuts is shown, and asked about, as the rows above it are. Driven by real keys, the rows read from Orvane's
// own list-view.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"

namespace orvane_e2e {
namespace {

constexpr int kStateColumn = 3;

class OrvaneListeShown : public OrvaneListeWindow {
protected:
    void TearDown() override {
        if (liste_ != nullptr && IsWindow(liste_)) {
            PostMessageW(liste_, WM_CLOSE, 0, 0);
            WaitUntil([&] { return !IsWindow(liste_); });
        }
        OrvaneListeWindow::TearDown();
    }
    // The first row the bottom of the view cuts, or -1 when the rows shown end at its bottom.
    int PartlyShown() const {
        RECT client{};
        GetClientRect(view_, &client);
        MapWindowPoints(view_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        const auto top = static_cast<int>(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0));
        const auto count = static_cast<int>(SendMessageW(view_, LVM_GETITEMCOUNT, 0, 0));
        for (int row = top; row < count; ++row) {
            const RECT bounds = ListViewRow(view_, static_cast<size_t>(row));
            if (IsRectEmpty(&bounds) || bounds.top >= client.bottom) break;
            if (bounds.bottom > client.bottom) return row;
        }
        return -1;
    }
};

// No file behind any line: each row shown says "introuvable", the one the bottom of the view cuts too.
TEST_F(OrvaneListeShown, ThePartlyShownLastRowGetsItsState) {
    std::string read;
    for (int i = 0; i < 80; ++i)
        read += e2e::InCodePage(folder_ / (L"absente " + std::to_wstring(i) + L".jpg"), CP_ACP) + "\r\n";
    WriteList(read);
    Open();
    if (HasFatalFailure()) return;
    int partly = PartlyShown();
    if (partly < 0) {
        // The rows end just at the bottom: the window half a row shorter cuts one.
        const RECT first = ListViewRow(view_, 0);
        ASSERT_FALSE(IsRectEmpty(&first));
        RECT window{};
        ASSERT_TRUE(GetWindowRect(liste_, &window));
        ASSERT_TRUE(SetWindowPos(liste_, nullptr, 0, 0, window.right - window.left,
                                 window.bottom - window.top - (first.bottom - first.top) / 2,
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
        ASSERT_TRUE(WaitUntil([&] { return (partly = PartlyShown()) >= 0; })) << "no row is cut";
    }
    const std::wstring missing = Said(orvane::LineStateTextId(orvane::LineState::kMissing));
    EXPECT_TRUE(WaitUntil([&] {
        return ListViewTexts(view_, kStateColumn, 0, partly + 1) ==
               std::vector<std::wstring>(partly + 1, missing);
    })) << "the rows shown down to row "
        << partly + 1 << " say " << Utf8(ListViewTexts(view_, kStateColumn, partly, 1).front());
}

}  // namespace
}  // namespace orvane_e2e

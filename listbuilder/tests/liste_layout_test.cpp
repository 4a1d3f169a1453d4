// The list window's geometry on a table of window sizes and DPIs: the pane's share, nothing overlapping,
// nothing outside the client area.
#include <gtest/gtest.h>

#include <set>

#include "core/window/liste_layout.hpp"

namespace orvane {
namespace {

ListeMeasures AtDpi(int dpi, bool note, bool progress) {
    const auto scaled = [dpi](int pixels) { return pixels * dpi / 96; };
    ListeMeasures m;
    m.margin = scaled(8);
    m.gap = scaled(6);
    m.button_width = scaled(190);
    m.button_height = scaled(26);
    m.buttons = 10;
    m.note_height = note ? scaled(36) : 0;
    m.progress_height = progress ? scaled(18) : 0;
    m.least_pane = scaled(160);
    return m;
}

bool Inside(const Box& box, int width, int height) {
    return box.left >= 0 && box.top >= 0 && box.width >= 0 && box.height >= 0 &&
           box.left + box.width <= width && box.top + box.height <= height;
}

bool Apart(const Box& a, const Box& b) {
    return a.left + a.width <= b.left || b.left + b.width <= a.left || a.top + a.height <= b.top ||
           b.top + b.height <= a.top;
}

TEST(ListeLayout, ThePaneHasAFairShareBesideTheRowsAtEverySize) {
    struct Case {
        int width, height, dpi;
        bool note, progress;
        int pane_width;  // expected
        int rows_width;
    };
    const Case cases[] = {
        // About the window's own client area at 96 dpi: 984 - 190 - 4 × 8 = 762 shared, two fifths to the
        // pane.
        {984, 561, 96, false, false, 304, 458},
        {984, 561, 96, true, true, 304, 458},
        // The same at 144 dpi.
        {1484, 850, 144, false, false, 460, 691},
        // Narrow: two fifths would be under the least, which it then gets.
        {600, 400, 96, false, false, 160, 218},
        // Narrower still: half and half.
        {480, 340, 96, false, false, 129, 129},
        // Too short for the ten buttons in one column: two, and the rows and the pane share what is left.
        {984, 300, 96, false, false, 226, 340},
        // Wide.
        {1900, 1000, 96, false, false, 671, 1007},
        // Nothing left: nothing negative.
        {100, 50, 96, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " × " << c.height << " at " << c.dpi << " dpi"
                                        << (c.note ? ", note" : "") << (c.progress ? ", progress" : ""));
        const ListeMeasures m = AtDpi(c.dpi, c.note, c.progress);
        const ListePlaces places = ListeLayout(c.width, c.height, m);
        EXPECT_EQ(places.pane.width, c.pane_width);
        EXPECT_EQ(places.rows.width, c.rows_width);
        // Side by side, as tall as each other, the pane after the rows.
        EXPECT_EQ(places.pane.top, places.rows.top);
        EXPECT_EQ(places.pane.height, places.rows.height);
        EXPECT_GE(places.pane.left, places.rows.left + places.rows.width);
        ASSERT_EQ(places.buttons.size(), m.buttons);
        if (c.width < 200) continue;
        for (const Box& box : {places.rows, places.pane}) {
            EXPECT_TRUE(Inside(box, c.width, c.height));
            for (const Box& button : places.buttons) EXPECT_TRUE(Apart(box, button));
        }
        EXPECT_LE(places.pane.left + places.pane.width + m.margin, places.buttons.front().left);
        if (c.note) {
            EXPECT_TRUE(Apart(places.note, places.rows));
            EXPECT_LE(places.note.top + places.note.height, places.rows.top);
        }
        if (c.progress) {
            EXPECT_TRUE(Inside(places.progress, c.width, c.height));
            EXPECT_GE(places.progress.top, places.rows.top + places.rows.height);
        }
    }
}

TEST(ListeLayout, AtItsLeastSizeEveryButtonShowsWholeAndApartWhateverTheirCount) {
    struct Case {
        int dpi;
        std::size_t buttons;
        bool note, progress;
        int most_height;  // 0: a screen tall enough for one column
        int columns;      // the buttons' columns at the least size
    };
    for (const Case& c : {Case{96, 11, false, false, 0, 1}, Case{96, 12, true, true, 0, 1},
                          Case{144, 12, false, true, 0, 1}, Case{192, 11, true, false, 0, 1},
                          Case{96, 1, false, false, 0, 1}, Case{96, 17, false, false, 740, 1},
                          // 17 buttons at 150 % on a 768-pixel screen: two columns of 9 and 8.
                          Case{144, 17, false, false, 740, 2}, Case{144, 17, true, true, 740, 2},
                          Case{96, 17, false, false, 220, 3}, Case{96, 3, false, false, 10, 3}}) {
        SCOPED_TRACE(testing::Message()
                     << c.buttons << " buttons at " << c.dpi << " dpi" << (c.note ? ", note" : "")
                     << (c.progress ? ", progress" : "") << ", screen " << c.most_height);
        ListeMeasures m = AtDpi(c.dpi, c.note, c.progress);
        m.buttons = c.buttons;
        m.least_rows = 100 * c.dpi / 96;
        m.most_height = c.most_height;
        const Extent least = ListeLeastClient(m);
        const ListePlaces places = ListeLayout(least.width, least.height, m);
        ASSERT_EQ(places.buttons.size(), c.buttons);
        std::set<int> lefts;
        int lowest = 0;
        for (std::size_t i = 0; i < places.buttons.size(); ++i) {
            const Box& button = places.buttons[i];
            lefts.insert(button.left);
            lowest = std::max(lowest, button.top + button.height);
            EXPECT_TRUE(Inside(button, least.width - m.margin, least.height - m.margin)) << "button " << i;
            EXPECT_EQ(button.width, m.button_width);
            EXPECT_TRUE(Apart(button, places.rows));
            EXPECT_TRUE(Apart(button, places.pane));
            if (c.progress) {
                EXPECT_TRUE(Apart(button, places.progress));
            }
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_TRUE(Apart(button, places.buttons[j])) << "buttons " << j << " and " << i;
            }
            // In tab order down each column, then on to the next.
            if (i > 0) {
                const Box& before = places.buttons[i - 1];
                EXPECT_TRUE(button.top > before.top ? button.left == before.left : button.left > before.left)
                    << "button " << i;
            }
        }
        EXPECT_EQ(static_cast<int>(lefts.size()), c.columns);
        if (c.most_height > 0 && c.columns < static_cast<int>(c.buttons)) {
            EXPECT_LE(least.height, c.most_height);
        }
        // Not a pixel more than it needs: the lowest button ends a margin above the bottom (or the progress).
        EXPECT_EQ(lowest + m.margin + (c.progress ? m.progress_height + m.gap : 0), least.height);
        EXPECT_GE(places.rows.width, m.least_rows);
        EXPECT_GE(places.pane.width, m.least_rows);
        EXPECT_TRUE(Inside(places.pane, least.width, least.height));
        // One pixel narrower and something no longer fits.
        const ListePlaces narrower = ListeLayout(least.width - 1, least.height, m);
        EXPECT_LT(std::min(narrower.rows.width, narrower.pane.width), m.least_rows);
    }
}

TEST(ListeLayout, TheColumnsFillTheRoomAndNeverGoUnderTheirLeast) {
    const std::vector<ListeColumn> columns = {
        {44, 44, false}, {140, 60, true}, {130, 60, true}, {200, 200, false}};
    struct Case {
        int room;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {514, {44, 140, 130, 200}},   // just the room they want
        {1014, {44, 390, 380, 200}},  // 500 to spare, half each to the name and the folder
        {1015, {44, 390, 381, 200}},  // an odd pixel to the last that grows
        {414, {44, 90, 80, 200}},     // 100 short, taken evenly
        {400, {44, 83, 73, 200}},     // 114 short
        {300, {44, 60, 60, 200}},     // shorter than all the least widths: the least, the rows scroll
        {0, {44, 60, 60, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room);
        const std::vector<int> widths = ListeColumnWidths(c.room, columns);
        EXPECT_EQ(widths, c.widths);
    }
    // Nothing grows: the widths they want, whatever the room.
    EXPECT_EQ(ListeColumnWidths(900, {{50, 40, false}, {30, 60, false}}), (std::vector<int>{50, 60}));
}

}  // namespace
}  // namespace orvane

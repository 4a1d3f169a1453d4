// The geometry of the window "Liste du diaporama": the rows, the preview pane beside them and the column of
// buttons, with the note above and the progress bar below when they show. Pure, in pixels of the client area.
#pragma once

#include <cstddef>
#include <vector>

namespace orvane {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// The window's measures at its DPI; a height of 0 for the note or the progress bar when it is hidden.
struct ListeMeasures {
    int margin = 8;
    int gap = 6;
    int button_width = 190;
    int button_height = 26;
    std::size_t buttons = 0;
    int note_height = 0;
    int progress_height = 0;
    // Below this the pane would show no picture worth the room; it then shares the room half and half.
    int least_pane = 160;
    // The narrowest the rows and the pane are let be when the window is made as small as it goes.
    int least_rows = 100;
    // The tallest client area the window's screen holds, 0 when unknown: on a screen too short for one
    // column of buttons, the least size takes as many columns as it needs.
    int most_height = 0;
};

struct ListePlaces {
    Box note;
    Box rows;
    Box pane;
    Box progress;
    std::vector<Box> buttons;
};

// The pane takes two fifths of the width the rows and the pane share, and never less than least_pane unless
// the rows would be left less than it: at any size each keeps a fair share, neither ever negative. The
// buttons go down one column, and on into more, side by side, when the height does not hold them all.
ListePlaces ListeLayout(int client_width, int client_height, const ListeMeasures& measures);

struct Extent {
    int width = 0;
    int height = 0;
    bool operator==(const Extent&) const = default;
};

// The smallest client area at which every button shows whole and apart, and the rows and the pane keep
// least_rows each: the buttons in one column, or in the fewest that fit most_height.
Extent ListeLeastClient(const ListeMeasures& measures);

struct ListeColumn {
    int wanted = 0;
    int least = 0;       // never narrower, even when the room is short: the rows then scroll sideways
    bool grows = false;  // takes a share of room to spare, and gives room back first
};

// The columns' widths in room pixels: room to spare goes to the columns that grow, in equal shares; room too
// short is taken from them, as evenly as their least widths let.
std::vector<int> ListeColumnWidths(int room, const std::vector<ListeColumn>& columns);

}  // namespace orvane

// The list window's geometry: the rows, the preview pane and the buttons side by side.
#include "core/liste_layout.hpp"

#include <algorithm>

namespace orvane {

ListePlaces ListeLayout(int client_width, int client_height, const ListeMeasures& m) {
    ListePlaces places;
    const int inner_width = std::max(0, client_width - 2 * m.margin);
    int top = m.margin;
    if (m.note_height > 0) {
        places.note = {m.margin, top, inner_width, m.note_height};
        top += m.note_height + m.gap;
    }
    const int bottom =
        std::max(top, client_height - m.margin - (m.progress_height > 0 ? m.progress_height + m.gap : 0));
    if (m.progress_height > 0) places.progress = {m.margin, bottom + m.gap, inner_width, m.progress_height};

    const int buttons_left = std::max(m.margin, client_width - m.margin - m.button_width);
    // Rows, pane, buttons, with a margin between each two.
    const int shared = std::max(0, buttons_left - 3 * m.margin);
    int pane = shared * 2 / 5;
    if (pane < m.least_pane) pane = std::min(m.least_pane, shared / 2);
    const int rows = shared - pane;
    places.rows = {m.margin, top, rows, bottom - top};
    places.pane = {2 * m.margin + rows, top, pane, bottom - top};
    int y = top;
    for (std::size_t i = 0; i < m.buttons; ++i) {
        places.buttons.push_back({buttons_left, y, m.button_width, m.button_height});
        y += m.button_height + m.gap;
    }
    return places;
}

}  // namespace orvane

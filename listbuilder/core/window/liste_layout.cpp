// The list window's geometry: the rows, the preview pane and the buttons side by side.
#include "core/window/liste_layout.hpp"

#include <algorithm>

namespace orvane {

namespace {

int ButtonsHeight(int per_column, const ListeMeasures& m) {
    return std::max(0, per_column * (m.button_height + m.gap) - m.gap);
}

int ButtonsWidth(int columns, const ListeMeasures& m) {
    return std::max(0, columns * (m.button_width + m.gap) - m.gap);
}

int ColumnsFor(int buttons, int per_column) {
    return buttons == 0 ? 1 : (buttons + per_column - 1) / per_column;
}

// Above and below the buttons: the margins, the note and the progress bar when they show.
int AroundButtons(const ListeMeasures& m) {
    int height = 2 * m.margin;
    if (m.note_height > 0) height += m.note_height + m.gap;
    if (m.progress_height > 0) height += m.progress_height + m.gap;
    return height;
}

}  // namespace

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

    const int count = static_cast<int>(m.buttons);
    const int per_column = std::max(1, std::min(count, (bottom - top + m.gap) / (m.button_height + m.gap)));
    const int columns = ColumnsFor(count, per_column);
    const int buttons_left = std::max(m.margin, client_width - m.margin - ButtonsWidth(columns, m));
    // Rows, pane, buttons, with a margin between each two.
    const int shared = std::max(0, buttons_left - 3 * m.margin);
    int pane = shared * 2 / 5;
    if (pane < m.least_pane) pane = std::min(m.least_pane, shared / 2);
    const int rows = shared - pane;
    places.rows = {m.margin, top, rows, bottom - top};
    places.pane = {2 * m.margin + rows, top, pane, bottom - top};
    // Down each column in turn, so that the tab order reads as the columns do.
    for (int i = 0; i < count; ++i) {
        const int column = i / per_column;
        const int row = i % per_column;
        places.buttons.push_back({buttons_left + column * (m.button_width + m.gap),
                                  top + row * (m.button_height + m.gap), m.button_width, m.button_height});
    }
    return places;
}

Extent ListeLeastClient(const ListeMeasures& m) {
    const int buttons = static_cast<int>(m.buttons);
    int per_column = std::max(1, buttons);
    if (m.most_height > 0) {
        const int room = m.most_height - AroundButtons(m);
        while (per_column > 1 && ButtonsHeight(per_column, m) > room) --per_column;
        // As many to a column as the fewest columns need, so that the last is not left short for nothing.
        per_column =
            std::max(1, (buttons + ColumnsFor(buttons, per_column) - 1) / ColumnsFor(buttons, per_column));
    }
    const int columns = ColumnsFor(buttons, per_column);
    return {4 * m.margin + ButtonsWidth(columns, m) + 2 * m.least_rows,
            AroundButtons(m) + ButtonsHeight(per_column, m)};
}

std::vector<int> ListeColumnWidths(int room, const std::vector<ListeColumn>& columns) {
    std::vector<int> widths;
    int total = 0;
    int growing = 0;
    for (const ListeColumn& column : columns) {
        widths.push_back(std::max(column.wanted, column.least));
        total += widths.back();
        if (column.grows) ++growing;
    }
    if (growing == 0) return widths;
    if (room > total) {
        const int spare = room - total;
        int given = 0;
        int seen = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i].grows) continue;
            ++seen;
            // The last to grow takes what the shares leave over, so that they fill the room exactly.
            const int share = seen == growing ? spare - given : spare / growing;
            widths[i] += share;
            given += share;
        }
        return widths;
    }
    int short_by = total - room;
    while (short_by > 0) {
        int able = 0;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].grows && widths[i] > columns[i].least) ++able;
        if (able == 0) break;
        const int share = std::max(1, short_by / able);
        for (std::size_t i = 0; i < columns.size() && short_by > 0; ++i) {
            if (!columns[i].grows) continue;
            const int taken = std::min({share, widths[i] - columns[i].least, short_by});
            widths[i] -= taken;
            short_by -= taken;
        }
    }
    return widths;
}

}  // namespace orvane

// The screen-proportional layout: the working controls and the window, sized and placed in twips in
// proportion to the screen, in the three blocks of the start sequence. Each value is single precision, as a
// control stores it; a value copied from a control is what the platform kept of it.
#pragma once

#include <cstdint>

#include "core/window/modes.hpp"

namespace orvane {

// The screen the layout was drawn for, in twips.
inline constexpr std::int32_t kDesignHeight = 7200;
inline constexpr std::int32_t kDesignWidth = 9600;

// A size and place in twips: a control's from the top-left corner of the client area, the window's from the
// screen's.
struct Place {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

struct Layout {
    // The state record's fields the scalings use: the design screen and the actual one, in twips.
    std::int32_t h = kDesignHeight;
    std::int32_t w = kDesignWidth;
    std::int32_t hc = 0;
    std::int32_t wc = 0;
    // Twips a pixel. The platform keeps sizes and places in whole pixels, so a value read back is the value
    // set, rounded to them; 0 stands for a platform that keeps every value as it was set.
    double pixel = 0;

    Place window;
    Place text1, text2, command1, label1, label2, drive1, dir1, picture1, picture2, picture3, picture4;
    // The gap between two listing columns.
    float g = 0;

    Place& Of(Control control);
    const Place& Of(Control control) const;

    // Vertical and horizontal scaling of a design value, in double precision.
    double V(double v) const { return v / h * hc; }
    double H(double v) const { return v / w * wc; }
    // What a control keeps of a value: single precision, then whole pixels.
    float Stored(double v) const;
    // A stored value in whole pixels, and pixels in twips.
    int Pixels(float twips) const;
    float Twips(int pixels) const;
};

// Block 1: the controls' sizes. Drive1's height is not set: the platform gives it one for its font.
void SizeControls(Layout& layout);
// Block 2: the window takes the work area's origin and the screen's size, clipped to the work area, so its
// frame never runs past the screen or under a taskbar.
void PlaceWindow(Layout& layout, const Place& work_area);
// Block 3: the controls' places, from Drive1's own height and the client area's height as the platform
// reports them once the window has its size.
void PlaceControls(Layout& layout, float drive1_height, float client_height);

// What the platform reports back between the blocks, in twips.
struct Reported {
    float drive1_height = 0;
    // The window's frame, title bar and menu bar, top and bottom: the window's height less its client area's.
    float frame_height = 0;
};

// The three blocks in their order, for a screen of hc × wc twips.
Layout LayOut(std::int32_t hc, std::int32_t wc, double pixel, const Place& work_area,
              const Reported& reported);

}  // namespace orvane

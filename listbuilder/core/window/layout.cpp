// The layout's three blocks, step by step in their order: a step that copies a size or place reads what the
// control kept of it after the steps before.
#include "core/window/layout.hpp"

#include <algorithm>
#include <cmath>

namespace orvane {

Place& Layout::Of(Control control) {
    // The const_cast is sound because this overload is called only on a layout that is not const;
    // the switch is then written once.
    return const_cast<Place&>(static_cast<const Layout&>(*this).Of(control));
}

const Place& Layout::Of(Control control) const {
    switch (control) {
        case Control::Text1:
            return text1;
        case Control::Text2:
            return text2;
        case Control::Command1:
            return command1;
        case Control::Label1:
            return label1;
        case Control::Label2:
            return label2;
        case Control::Drive1:
            return drive1;
        case Control::Dir1:
            return dir1;
        case Control::Picture1:
            return picture1;
        case Control::Picture2:
            return picture2;
        case Control::Picture3:
            return picture3;
        case Control::Picture4:
            return picture4;
    }
    // Reached only by a value outside the enumeration, since each named control returns above.
    return text1;
}

// With 15 twips a pixel, 1000 becomes 66.67 pixels, rounded to 67, and is kept as 1005. The test
// on pixel also keeps Pixels from dividing by zero.
float Layout::Stored(double v) const {
    const float single = static_cast<float>(v);
    if (pixel <= 0) return single;
    return Twips(Pixels(single));
}

int Layout::Pixels(float twips) const {
    // lround takes a half away from zero, so 2.5 pixels gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(static_cast<double>(twips) / pixel));
}

float Layout::Twips(int pixels) const {
    return static_cast<float>(pixels * pixel);
}

// Sizes come from the screen alone, so this block needs hc, wc and pixel but no earlier block. On
// a screen of 14400 twips high, Text1's 288 becomes 576 before rounding to pixels.
void SizeControls(Layout& l) {
    l.text1.height = l.Stored(l.V(288));
    l.text1.width = l.Stored(l.H(5412));
    l.drive1.width = l.Stored(l.H(1932));
    l.dir1.height = l.Stored(l.V(5470));
    // Copied after Drive1's width was rounded, so both controls keep exactly the same width.
    l.dir1.width = l.drive1.width;
    l.label1.height = l.Stored(l.V(1096));
    l.label1.width = l.Stored(l.H(5292));
    l.label2.height = l.Stored(l.V(500));
    l.label2.width = l.drive1.width;
    l.command1.height = l.Stored(l.V(372));
    l.command1.width = l.Stored(l.H(1092));
    l.text2.width = l.command1.width;
    l.text2.height = l.Stored(l.V(612));
    l.picture1.height = l.Stored(l.V(5172));
    l.picture1.width = l.Stored(l.H(1596));
    for (Place* column : {&l.picture2, &l.picture3, &l.picture4}) {
        column->height = l.picture1.height;
        column->width = l.picture1.width;
    }
}

void PlaceWindow(Layout& l, const Place& work_area) {
    // The template argument is spelled out because wc is an integer and the work area's width a
    // float, which std::min would not deduce as one type.
    l.window.width = l.Stored(std::min<double>(l.wc, work_area.width));
    l.window.height = l.Stored(std::min<double>(l.hc, work_area.height));
    l.window.top = l.Stored(work_area.top);
    l.window.left = l.Stored(work_area.left);
}

// Needs the sizes set by SizeControls and the window's width set by PlaceWindow: the column gap,
// the stacking under Label2 and the centring of Text1 all read them.
void PlaceControls(Layout& l, float drive1_height, float client_height) {
    // Set first, as Dir1's top is worked out from it further down.
    l.drive1.height = drive1_height;

    l.label2.top = l.Stored(l.V(120));
    l.label2.left = l.Stored(l.H(240));
    l.label1.top = l.label2.top;
    l.label1.left = l.Stored(l.H(2760));
    l.command1.top = l.label1.top;
    l.command1.left = l.Stored(l.H(8280));
    l.text2.top = l.Stored(l.V(600));
    l.text2.left = l.command1.left;
    l.picture1.left = l.label1.left;
    l.picture1.top = l.Stored(l.V(1320));
    l.picture2.top = l.picture1.top;
    l.picture3.top = l.picture2.top;
    l.picture4.top = l.picture3.top;

    // The four columns spread evenly from Picture1's left edge to Text2's right edge.
    const double span = (static_cast<double>(l.text2.left) + l.text2.width) -
                        (static_cast<double>(l.picture1.left) + 4.0 * l.picture1.width);
    // Four columns leave three gaps. At the design size with pixel 0, the span is 8280 + 1092 -
    // (2760 + 4 × 1596) = 228, so g is 76. It is not passed through Stored and may hold a fraction
    // of a pixel.
    l.g = static_cast<float>(span / 3);
    const Place* before = &l.picture1;
    for (Place* column : {&l.picture2, &l.picture3, &l.picture4}) {
        // Each column starts from the kept left edge of the one before, so the order matters: in
        // the same example the lefts are 4432, 6104 and 7776, and the last column ends at 9372,
        // Text2's right edge.
        column->left = l.Stored(static_cast<double>(before->left) + before->width + l.g);
        before = column;
    }

    // The 110 and 20 twips are distances on every screen: not scaled.
    l.drive1.left = l.label2.left;
    l.drive1.top = l.Stored(static_cast<double>(l.label2.top) + l.label2.height + 110);
    l.dir1.left = l.drive1.left;
    l.dir1.top = l.Stored(static_cast<double>(l.drive1.top) + l.drive1.height + 20);

    // 1000 scaled twips above the screen's bottom, counted inside the client area, but never below it.
    const double lowest = std::max(0.0, static_cast<double>(client_height) - l.text1.height);
    // With hc at 7200, the first value is 6200; a client area of 6000 and a box of 288 give 5712,
    // which wins. In a client area shorter than the box, the top is 0.
    l.text1.top = l.Stored(std::min(l.hc - l.V(1000), lowest));
    // Centred on the window's full width, frame included: 9600 less 5412, halved, is 2094.
    l.text1.left = l.Stored((static_cast<double>(l.window.width) - l.text1.width) / 2);
}

Layout LayOut(std::int32_t hc, std::int32_t wc, double pixel, const Place& work_area,
              const Reported& reported) {
    Layout layout;
    // hc and wc start at 0, which would scale every size to nothing, so they are set before the
    // first block runs.
    layout.hc = hc;
    layout.wc = wc;
    layout.pixel = pixel;
    SizeControls(layout);
    PlaceWindow(layout, work_area);
    // The client height is taken from the window height PlaceWindow has just kept, after clipping
    // and rounding, so this call must follow it.
    PlaceControls(layout, reported.drive1_height, layout.window.height - reported.frame_height);
    return layout;
}

}  // namespace orvane

// The layout's geometry on a table of screens, with and without the platform's rounding to whole pixels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/window/layout.hpp"
#include "core/window/twips.hpp"

namespace orvane {
namespace {

struct Screen {
    const char* name;
    int width;  // pixels
    int height;
    int dpi;
    bool whole_pixels;  // whether the platform rounds what it keeps to whole pixels
    int work_height;    // pixels; the work area starts at the screen's origin and is as wide as the screen
    int drive1_height;  // pixels
    int frame_height;   // pixels
};

struct Expected {
    float label2_height, label2_width;
    float g;
    std::array<float, 4> lefts;  // Picture1 to Picture4
    float drive1_top, dir1_top;
    float text1_left, text1_top;
    float window_width, window_height;
};

struct Case {
    Screen screen;
    Expected expected;
};

double PixelOf(const Screen& s) {
    return static_cast<double>(kTwipsPerInch) / s.dpi;
}

Layout LayOutOn(const Screen& s) {
    const double pixel = PixelOf(s);
    // Without rounding by the platform the reported values are taken as twips at 15 a pixel.
    const double reported = s.whole_pixels ? pixel : 15.0;
    const Place work{0, 0, static_cast<float>(s.width * pixel), static_cast<float>(s.work_height * pixel)};
    return LayOut(ScreenTwips(s.height, s.dpi), ScreenTwips(s.width, s.dpi), s.whole_pixels ? pixel : 0, work,
                  Reported{static_cast<float>(s.drive1_height * reported),
                           static_cast<float>(s.frame_height * reported)});
}

// Expected figures worked out by hand from the steps (at 96 dpi a pixel is 15 twips, at 144 dpi 10).
const Case kCases[] = {
    {{"Design640x480Exact", 640, 480, 96, false, 480, 24, 0},
     {500, 1932, 76, {2760, 4432, 6104, 7776}, 730, 1110, 2094, 6200, 9600, 7200}},
    {{"Screen800x600Exact", 800, 600, 96, false, 600, 24, 0},
     {625, 2415, 95, {3450, 5540, 7630, 9720}, 885, 1265, 2617.5f, 7750, 12000, 9000}},
    {{"Design640x480", 640, 480, 96, true, 480, 24, 0},
     {495, 1935, 85, {2760, 4440, 6120, 7800}, 720, 1095, 2100, 6195, 9600, 7200}},
    {{"Screen800x600", 800, 600, 96, true, 600, 24, 0},
     {630, 2415, 95, {3450, 5535, 7620, 9705}, 885, 1260, 2625, 7755, 12000, 9000}},
    {{"Screen1024x768", 1024, 768, 96, true, 768, 24, 0},
     {795, 3090, 125, {4410, 7080, 9750, 12420}, 1095, 1470, 3360, 9915, 15360, 11520}},
    {{"Screen1920x1080", 1920, 1080, 96, true, 1080, 24, 0},
     {1125, 5790, 230, {8280, 13290, 18300, 23310}, 1500, 1875, 6285, 13950, 28800, 16200}},
    // 38,400 twips wide: past what a 16-bit field holds.
    {{"Screen2560x1440", 2560, 1440, 96, true, 1440, 24, 0},
     {1500, 7725, 295, {11040, 17730, 24420, 31110}, 1965, 2340, 8385, 18600, 38400, 21600}},
    {{"Screen3840x2160At150Percent", 3840, 2160, 144, true, 2160, 24, 0},
     {1500, 7730, 310, {11040, 17730, 24420, 31110}, 1970, 2230, 8380, 18600, 38400, 21600}},
    // A 40-pixel taskbar and a 50-pixel frame: the window stops at the taskbar, Text1 rises into the client.
    {{"Screen1024x768WithTaskbar", 1024, 768, 96, true, 728, 24, 50},
     {795, 3090, 125, {4410, 7080, 9750, 12420}, 1095, 1470, 3360, 9705, 15360, 10920}},
};

class LayoutScreens : public testing::TestWithParam<Case> {};

TEST_P(LayoutScreens, WorkedFigures) {
    const Layout l = LayOutOn(GetParam().screen);
    const Expected& e = GetParam().expected;
    EXPECT_FLOAT_EQ(l.label2.height, e.label2_height);
    EXPECT_FLOAT_EQ(l.label2.width, e.label2_width);
    EXPECT_FLOAT_EQ(l.g, e.g);
    const Place* columns[] = {&l.picture1, &l.picture2, &l.picture3, &l.picture4};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(columns[k]->left, e.lefts[k]) << "Picture" << k + 1;
    EXPECT_FLOAT_EQ(l.drive1.top, e.drive1_top);
    EXPECT_FLOAT_EQ(l.dir1.top, e.dir1_top);
    EXPECT_FLOAT_EQ(l.text1.left, e.text1_left);
    EXPECT_FLOAT_EQ(l.text1.top, e.text1_top);
    EXPECT_FLOAT_EQ(l.window.left, 0);
    EXPECT_FLOAT_EQ(l.window.top, 0);
    EXPECT_FLOAT_EQ(l.window.width, e.window_width);
    EXPECT_FLOAT_EQ(l.window.height, e.window_height);
}

// Each scaled value is its design value times the screen's ratio, up to what the platform rounds away.
TEST_P(LayoutScreens, ScaledValuesFollowTheScreen) {
    const Screen& s = GetParam().screen;
    const Layout l = LayOutOn(s);
    enum Axis { kVertical, kHorizontal };
    struct Scaled {
        const char* name;
        float value;
        double design;
        Axis axis;
    };
    const Scaled scaled[] = {
        {"Text1 height", l.text1.height, 288, kVertical},
        {"Text1 width", l.text1.width, 5412, kHorizontal},
        {"Drive1 width", l.drive1.width, 1932, kHorizontal},
        {"Dir1 height", l.dir1.height, 5470, kVertical},
        {"Dir1 width", l.dir1.width, 1932, kHorizontal},
        {"Label1 height", l.label1.height, 1096, kVertical},
        {"Label1 width", l.label1.width, 5292, kHorizontal},
        {"Label2 height", l.label2.height, 500, kVertical},
        {"Label2 width", l.label2.width, 1932, kHorizontal},
        {"Command1 height", l.command1.height, 372, kVertical},
        {"Command1 width", l.command1.width, 1092, kHorizontal},
        {"Text2 width", l.text2.width, 1092, kHorizontal},
        {"Text2 height", l.text2.height, 612, kVertical},
        {"Picture1 height", l.picture1.height, 5172, kVertical},
        {"Picture1 width", l.picture1.width, 1596, kHorizontal},
        {"Picture4 height", l.picture4.height, 5172, kVertical},
        {"Picture4 width", l.picture4.width, 1596, kHorizontal},
        {"Label2 top", l.label2.top, 120, kVertical},
        {"Label2 left", l.label2.left, 240, kHorizontal},
        {"Label1 top", l.label1.top, 120, kVertical},
        {"Label1 left", l.label1.left, 2760, kHorizontal},
        {"Command1 top", l.command1.top, 120, kVertical},
        {"Command1 left", l.command1.left, 8280, kHorizontal},
        {"Text2 top", l.text2.top, 600, kVertical},
        {"Text2 left", l.text2.left, 8280, kHorizontal},
        {"Picture1 left", l.picture1.left, 2760, kHorizontal},
        {"Picture1 top", l.picture1.top, 1320, kVertical},
        {"Picture4 top", l.picture4.top, 1320, kVertical},
        {"Drive1 left", l.drive1.left, 240, kHorizontal},
        {"Dir1 left", l.dir1.left, 240, kHorizontal},
    };
    const double ratio_v = ScreenTwips(s.height, s.dpi) / 7200.0;
    const double ratio_h = ScreenTwips(s.width, s.dpi) / 9600.0;
    const double tolerance = s.whole_pixels ? PixelOf(s) / 2 + 1e-3 : 1e-3;
    for (const Scaled& v : scaled) {
        const double exact = v.design * (v.axis == kVertical ? ratio_v : ratio_h);
        EXPECT_NEAR(v.value, exact, tolerance) << v.name;
        if (s.whole_pixels) {
            const double pixels = v.value / PixelOf(s);
            EXPECT_NEAR(pixels, std::round(pixels), 1e-3) << v.name << " is not on a whole pixel";
        }
    }
}

TEST_P(LayoutScreens, ColumnsReachTheConfirmationBoxWithEqualGaps) {
    const Screen& s = GetParam().screen;
    const Layout l = LayOutOn(s);
    const double pixel = s.whole_pixels ? PixelOf(s) : 0;
    // Each column's left edge is rounded on its own: the error grows by at most half a pixel a column.
    EXPECT_NEAR(l.picture4.left + l.picture4.width, l.text2.left + l.text2.width, 1.5 * pixel + 1e-3);
    const Place* columns[] = {&l.picture1, &l.picture2, &l.picture3, &l.picture4};
    for (int k = 1; k < 4; ++k) {
        const double gap = columns[k]->left - (columns[k - 1]->left + columns[k - 1]->width);
        EXPECT_NEAR(gap, l.g, pixel + 1e-3) << "gap before Picture" << k + 1;
        EXPECT_EQ(columns[k]->top, l.picture1.top);
    }
}

TEST_P(LayoutScreens, WindowOnTheWorkAreaAndText1InsideItsClientArea) {
    const Screen& s = GetParam().screen;
    const Layout l = LayOutOn(s);
    const double reported = s.whole_pixels ? PixelOf(s) : 15.0;
    EXPECT_LE(l.window.left + l.window.width, s.width * reported + 1e-3);
    EXPECT_LE(l.window.top + l.window.height, s.work_height * reported + 1e-3);
    const double client_height = l.window.height - s.frame_height * reported;
    EXPECT_GE(l.text1.top, 0);
    EXPECT_LE(l.text1.top + l.text1.height, client_height + 1e-3);
    // Centred on the window's width.
    EXPECT_NEAR(l.text1.left * 2 + l.text1.width, l.window.width, s.whole_pixels ? PixelOf(s) : 1e-3);
    // Drive1 keeps its own height; the distances under Label2 and under Drive1 are not scaled.
    EXPECT_FLOAT_EQ(l.drive1.height, static_cast<float>(s.drive1_height * reported));
    EXPECT_NEAR(l.drive1.top, l.label2.top + l.label2.height + 110, s.whole_pixels ? PixelOf(s) / 2 : 1e-3);
    EXPECT_NEAR(l.dir1.top, l.drive1.top + l.drive1.height + 20, s.whole_pixels ? PixelOf(s) / 2 : 1e-3);
}

INSTANTIATE_TEST_SUITE_P(OrvaneLayout, LayoutScreens, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.screen.name);
                         });

// On the design screen, with nothing rounded, every size and place is the design value of its step.
TEST(OrvaneLayout, DesignScreenKeepsEveryDesignValue) {
    const Layout l = LayOut(7200, 9600, 0, Place{0, 0, 9600, 7200}, Reported{360, 765});
    struct Design {
        Control control;
        Place place;
    };
    const Design designs[] = {
        {Control::Label2, {240, 120, 1932, 500}},
        {Control::Label1, {2760, 120, 5292, 1096}},
        {Control::Command1, {8280, 120, 1092, 372}},
        {Control::Text2, {8280, 600, 1092, 612}},
        {Control::Picture1, {2760, 1320, 1596, 5172}},
        {Control::Picture2, {4432, 1320, 1596, 5172}},
        {Control::Picture3, {6104, 1320, 1596, 5172}},
        {Control::Picture4, {7776, 1320, 1596, 5172}},
        {Control::Drive1, {240, 730, 1932, 360}},
        {Control::Dir1, {240, 1110, 1932, 5470}},
        // The frame leaves 6435 twips of client area: Text1 rises from 6200 to end there.
        {Control::Text1, {2094, 6147, 5412, 288}},
    };
    for (const Design& d : designs) {
        const Place& p = l.Of(d.control);
        SCOPED_TRACE(static_cast<int>(d.control));
        EXPECT_FLOAT_EQ(p.left, d.place.left);
        EXPECT_FLOAT_EQ(p.top, d.place.top);
        EXPECT_FLOAT_EQ(p.width, d.place.width);
        EXPECT_FLOAT_EQ(p.height, d.place.height);
    }
}

// Values read back are what the platform kept: stored again, they do not move.
TEST(OrvaneLayout, StoredValuesAreWholePixelsThatStay) {
    struct Grid {
        int dpi;
        double value;
        float stored;
    };
    const Grid grids[] = {
        {96, 730, 735}, {96, 722, 720}, {144, 1234.5, 1230}, {120, 1000, 996}, {192, 11, 7.5f}};
    for (const Grid& c : grids) {
        Layout l;
        l.pixel = static_cast<double>(kTwipsPerInch) / c.dpi;
        EXPECT_FLOAT_EQ(l.Stored(c.value), c.stored) << c.value << " @ " << c.dpi;
        EXPECT_FLOAT_EQ(l.Stored(l.Stored(c.value)), l.Stored(c.value));
        EXPECT_EQ(l.Twips(l.Pixels(c.stored)), c.stored);
    }
    Layout exact;
    EXPECT_FLOAT_EQ(exact.Stored(2617.5), 2617.5f);
    EXPECT_EQ(exact.Stored(0.1), 0.1f);  // single precision, not double
}

}  // namespace
}  // namespace orvane

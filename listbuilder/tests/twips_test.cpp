// Twips to pixels and back at the DPIs a screen may have.
#include <gtest/gtest.h>

#include "core/window/twips.hpp"

namespace orvane {
namespace {

TEST(Twips, ToPixels) {
    struct Case {
        int twips;
        int dpi;
        int pixels;
    };
    const Case cases[] = {
        {870, 96, 58},    {1620, 96, 108},  {9180, 96, 612}, {6690, 96, 446}, {7, 96, 0},       {8, 96, 1},
        {1440, 144, 144}, {5172, 120, 431}, {0, 96, 0},      {-15, 96, -1},   {1440, 192, 192}, {550, 96, 37},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " @ " << c.dpi;
}

TEST(Twips, ScreenSizeRoundsHalfToEven) {
    struct Case {
        int pixels;
        int dpi;
        std::int32_t twips;
    };
    const Case cases[] = {
        {768, 96, 11520},  {1024, 96, 15360}, {480, 96, 7200}, {1, 2880, 0},  // 0.5 goes to 0
        {3, 2880, 2},                                                         // 1.5 goes to 2
        {5, 2880, 2},                                                         // 2.5 goes to 2
        {3840, 96, 57600},  // past what a 16-bit field holds: 32-bit fields keep it
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenTwips(c.pixels, c.dpi), c.twips) << c.pixels << " @ " << c.dpi;
}

TEST(Twips, FontHeightFromPoints) {
    struct Case {
        int centipoints;
        int dpi;
        int height;
    };
    const Case cases[] = {{975, 96, -13}, {675, 96, -9}, {1200, 96, -16}, {975, 144, -20}, {1200, 120, -20}};
    for (const Case& c : cases) EXPECT_EQ(FontHeight(c.centipoints, c.dpi), c.height) << c.centipoints;
}

}  // namespace
}  // namespace orvane

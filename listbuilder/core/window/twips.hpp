// Twips (1/1440 inch), the unit of every stored size and place, turned into pixels at a given DPI and back.
#pragma once

#include <cmath>
#include <cstdint>

namespace orvane {

inline constexpr int kTwipsPerInch = 1440;

// Pixels for a length in twips, to the nearest pixel.
constexpr int TwipsToPixels(int twips, int dpi) {
    const std::int64_t scaled = static_cast<std::int64_t>(twips) * dpi;
    return static_cast<int>((scaled >= 0 ? scaled + kTwipsPerInch / 2 : scaled - kTwipsPerInch / 2) /
                            kTwipsPerInch);
}

// A screen length in twips, as a single-precision number rounded to an integer, a half to the even neighbour.
inline std::int32_t ScreenTwips(int pixels, int dpi) {
    const float twips = static_cast<float>(static_cast<double>(pixels) * kTwipsPerInch / dpi);
    return static_cast<std::int32_t>(std::nearbyint(twips));
}

// Font height for CreateFont (negative: character height) for a size in hundredths of a point.
constexpr int FontHeight(int centipoints, int dpi) {
    const std::int64_t scaled = static_cast<std::int64_t>(centipoints) * dpi;
    return -static_cast<int>((scaled + 3600) / 7200);
}

}  // namespace orvane

// A file's size in words for the preview pane.
#include "core/pictures/preview_text.hpp"

#include "res/resource.h"

namespace orvane {

SizeText FileSizeText(std::uint64_t bytes) {
    if (bytes < 1024) return {IDS_APERCU_BYTES, std::to_wstring(bytes)};
    constexpr unsigned kUnits[] = {IDS_APERCU_KILOBYTES, IDS_APERCU_MEGABYTES, IDS_APERCU_GIGABYTES};
    std::uint64_t unit = 1024;
    std::size_t i = 0;
    while (i + 1 < std::size(kUnits) && bytes >= unit * 1024) {
        unit *= 1024;
        ++i;
    }
    // In tenths, rounded to the nearest; 9.96 of a unit reads 10, not 10,0.
    const std::uint64_t tenths = (bytes * 10 + unit / 2) / unit;
    if (tenths >= 100) return {kUnits[i], std::to_wstring((bytes + unit / 2) / unit)};
    return {kUnits[i], std::to_wstring(tenths / 10) + L"," + std::to_wstring(tenths % 10)};
}

}  // namespace orvane

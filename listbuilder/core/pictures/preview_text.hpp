// What the list window's preview says of a file in words: its size in the unit a reader takes in at a glance.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// A file's size as the pane shows it: the IDS_ text of its unit (octets, Ko, Mo, Go; %1 the number) and the
// number, with one decimal (a French comma) below 10 of the unit, whole above. Units of 1,024.
struct SizeText {
    unsigned text_id = 0;
    std::wstring number;
    bool operator==(const SizeText&) const = default;
};
SizeText FileSizeText(std::uint64_t bytes);

}  // namespace orvane

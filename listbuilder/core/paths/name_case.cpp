// The upper-case table of names.
#include "core/paths/name_case.hpp"

#include <algorithm>

namespace orvane {

wchar_t FoldedLetter(wchar_t c) {
    if (c < 0x80) return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 0x20) : c;
    // U+00F7 is the division sign, not a letter: its neighbour U+00D7 is the multiplication sign.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<wchar_t>(c - 0x20);
    switch (c) {
        case 0xFF:
            return 0x178;
        case 0x131:  // dotless i
            return L'I';
        case 0x17F:  // long s
            return L'S';
        default:
            break;
    }
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs its letters, the capital first, at even code points from U+0100 and at odd
        // ones from U+0139 to U+0148 and from U+0179 to U+017E.
        const bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x138 || c == 0x149) return c;
        if (odd_pairs) return (c & 1) == 0 ? static_cast<wchar_t>(c - 1) : c;
        return (c & 1) != 0 ? static_cast<wchar_t>(c - 1) : c;
    }
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return static_cast<wchar_t>(c - 0x20);
    if (c == 0x3C2) return 0x3A3;  // final sigma
    if (c >= 0x430 && c <= 0x44F) return static_cast<wchar_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return static_cast<wchar_t>(c - 0x50);
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<wchar_t>(c - 0x20);
    return c;
}

std::wstring FoldedName(std::wstring_view name) {
    std::wstring folded(name);
    for (wchar_t& c : folded) c = FoldedLetter(c);
    return folded;
}

bool FoldedEqual(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return FoldedLetter(x) == FoldedLetter(y);
           });
}

}  // namespace orvane

// The serif fonts of the controls: "MS Serif" where the system has it, another serif face otherwise.
#pragma once

#include <windows.h>

#include "win/base/gdi.hpp"

namespace orvane {

inline constexpr wchar_t kSerifFace[] = L"MS Serif";

// A size in hundredths of a point, at the given DPI. The family makes the font mapper fall back to a serif
// face of the same size and weight where the named face is missing.
UniqueFont SerifFont(int centipoints, bool bold, int dpi);

// The platform's default font for a window and its text boxes, the system's message font, at the given DPI.
UniqueFont DefaultFont(int dpi);

}  // namespace orvane

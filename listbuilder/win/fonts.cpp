// SerifFont: CreateFont with the family hint that keeps a fallback serif.
#include "win/fonts.hpp"

#include "core/twips.hpp"

namespace orvane {

UniqueFont SerifFont(int centipoints, bool bold, int dpi) {
    return UniqueFont(CreateFontW(FontHeight(centipoints, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                                  FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, FF_ROMAN | VARIABLE_PITCH, kSerifFace));
}

}  // namespace orvane

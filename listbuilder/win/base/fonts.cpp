// SerifFont: CreateFont with the family hint that keeps a fallback serif.
#include "win/base/fonts.hpp"

#include "core/window/twips.hpp"

namespace orvane {

UniqueFont SerifFont(int centipoints, bool bold, int dpi) {
    return UniqueFont(CreateFontW(FontHeight(centipoints, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                                  FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, FF_ROMAN | VARIABLE_PITCH, kSerifFace));
}

UniqueFont DefaultFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // SystemParametersInfoForDpi came with Windows 10 (1607); before it, the system's DPI is the only one.
    using ForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    // Looked up once, on the first call, and kept for the later ones; null where user32.dll does
    // not export it.
    static const auto for_dpi = reinterpret_cast<ForDpi>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
    if (for_dpi != nullptr &&
        for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
        return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
    }
    // The font is empty when the metrics cannot be read, so a caller has to allow for a null
    // handle.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return UniqueFont();
    WindowDc screen(nullptr);
    const int system_dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    // These metrics are for the system's DPI, so the height is scaled to the one asked for: -12 at
    // 96 becomes -18 at 144. MulDiv rounds and keeps the sign, and with no screen DC the height
    // stays unscaled.
    if (system_dpi > 0)
        metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, system_dpi);
    return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

}  // namespace orvane

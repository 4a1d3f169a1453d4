// The drive list: a drop-down list of the system's drives, owner-drawn so its colours show under visual
// styles. The parent forwards WM_MEASUREITEM, WM_DRAWITEM and WM_CTLCOLORLISTBOX for it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "win/failure.hpp"
#include "win/gdi.hpp"

namespace orvane {

class DriveList {
public:
    // Fills the list with the drives and selects the current drive.
    std::optional<Failure> Create(HWND parent, int id, RECT place, const Look& look);
    HWND hwnd() const { return hwnd_; }
    // The entry at the current selection, such as "c:"; empty when nothing is selected.
    std::wstring Drive() const;

    void Measure(MEASUREITEMSTRUCT& item) const;
    void Draw(const DRAWITEMSTRUCT& item) const;
    HBRUSH Colour(HDC dc) const;
    // A font for another DPI; the caller keeps the old one until this returns. The field and the entries take
    // the height the new font gives them.
    void SetFont(HFONT font);

private:
    HWND hwnd_ = nullptr;
    Look look_{};
    UniqueBrush back_brush_;
};

}  // namespace orvane

// The drive list: a drop-down list of the system's drives (letter, and the volume name where there is one),
// owner-drawn so its colours show under visual styles. The parent forwards WM_MEASUREITEM, WM_DRAWITEM and
// WM_CTLCOLORLISTBOX for it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "win/base/failure.hpp"
#include "win/base/gdi.hpp"

namespace orvane {

class DriveList {
public:
    // Fills the list with the drives and selects the current drive.
    [[nodiscard]] std::optional<Failure> Create(HWND parent, int id, RECT place, const Look& look);
    HWND hwnd() const { return hwnd_; }
    // The drive at the current selection, such as "c:"; empty when nothing is selected.
    std::wstring Drive() const;
    // Selects the drive of a path ("c:\images" selects "c:") without reporting a change.
    void Select(const std::wstring& path);
    // After a drive picked could not be opened: selects the drive of path again, as Select does, and the next
    // arrow key that goes on in the same direction starts from the drive refused, so that the arrows reach
    // the drives past it.
    void Refuse(const std::wstring& path);
    // Handles a notification of the list; true when it means the user has picked another drive: a new
    // selection once the list is closed (arrowing through the open list picks nothing yet).
    bool Notify(UINT code);
    // Adds the volume names to the entries, once; opening the list does it.
    void ReadVolumeNames();

    void Measure(MEASUREITEMSTRUCT& item) const;
    void Draw(const DRAWITEMSTRUCT& item) const;
    HBRUSH Colour(HDC dc) const;
    // A font for another DPI; the caller keeps the old one until this returns. The field and the entries take
    // the height the new font gives them.
    void SetFont(HFONT font);

private:
    static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                     DWORD_PTR data);
    std::wstring Entry(LRESULT index) const;

    HWND hwnd_ = nullptr;
    Look look_{};
    UniqueBrush back_brush_;
    std::wstring settled_;  // the drive last picked or selected
    bool named_ = false;
    LRESULT refused_ = CB_ERR;  // the entry of the drive last refused, until the next key
};

}  // namespace orvane

// Files dropped on a window through OLE drag and drop, as Explorer drags them (CF_HDROP): the pointer shows
// the copy cursor over the window while it takes them, and the dropped paths are handed on in the drag's
// order once the drag has ended.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <ole2.h>
#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/base/apartment.hpp"

namespace orvane {

// The paths of a CF_HDROP in their order, or none when data holds no such format.
std::vector<std::wstring> DroppedPaths(IDataObject* data);
// The paths of an HDROP (CF_HDROP's memory, or WM_DROPFILES' from a program that drops the older way).
std::vector<std::wstring> DroppedPaths(HDROP drop);
// Where a WM_DROPFILES drop was let go, in the client area of the window it came to.
POINT DroppedPoint(HDROP drop);
// Lets a WM_DROPFILES drop's memory go, once its paths and point are read.
void FinishDrop(HDROP drop);

// What a drop hands on: the paths, and the screen point where the source let them go (the drag's own, which
// the pointer may have left by the time the target reads it).
using DroppedFiles = std::function<void(std::vector<std::wstring> paths, POINT screen)>;

// The drop target that Register gives the system, with one reference for the caller. accepts and dropped as
// for Register.
IDropTarget* NewDropTarget(std::function<bool()> accepts, DroppedFiles dropped);

// Registers window as a drop target until Revoke or the end of the object. accepts says whether a drop may
// come now (a modal box or dialog open says not); dropped gets the paths, and must not show anything modal
// itself: the source's DoDragDrop waits until it returns.
class DropTarget {
public:
    DropTarget() = default;
    ~DropTarget() { Revoke(); }
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;

    // Enters OLE on the calling thread for as long as the window is registered. False when OLE or the system
    // refuses: the window then takes no drop.
    [[nodiscard]] bool Register(HWND window, std::function<bool()> accepts, DroppedFiles dropped);
    void Revoke();

private:
    // OLE only from here on: an Orvane that hands its paths over and ends never pays for it.
    std::optional<Apartment> ole_;
    HWND window_ = nullptr;
};

}  // namespace orvane

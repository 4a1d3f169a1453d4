// A real OLE drag of files, as Explorer makes one: a data object holding CF_HDROP, DoDragDrop on the calling
// thread, and the pointer moved and the button released by real input from a second thread.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include <string>
#include <vector>

namespace e2e {

struct DragOutcome {
    HRESULT result = E_FAIL;         // DoDragDrop's
    DWORD effect = DROPEFFECT_NONE;  // the effect it reported at the end
    bool copy_shown = false;         // the target answered "copy" over the window, so the copy cursor showed
    bool none_at_start = false;      // over the starting point, it showed that nothing could be dropped there
    bool ended_early = false;        // DoDragDrop returned before the button was released
    std::string log;                 // what was sent and seen, for a failure message
};

// A CF_HDROP of the paths, wide: DROPFILES, then each path ended by a NUL, and a NUL after the last.
HGLOBAL NewHdrop(const std::vector<std::wstring>& paths);

// A data object offering the paths as CF_HDROP, as Explorer's does; one reference for the caller.
IDataObject* NewFileData(const std::vector<std::wstring>& paths);

// What the drag waits for over the target before it releases the button.
enum class DragEnd {
    kCopy,     // the copy cursor (or patience runs out)
    kRefused,  // the target asked on many moves, each answered with no effect (or the copy cursor)
};

// Presses the left button at from (a window of this thread that does not take drops), then drags paths to
// to, waits there as end says, and releases the button. The calling thread must be in OLE.
DragOutcome DragFiles(const std::vector<std::wstring>& paths, POINT from, POINT to,
                      DragEnd end = DragEnd::kCopy);

// A small top-most window of the calling thread to start drags from; destroyed with the object.
class DragStart {
public:
    DragStart();
    ~DragStart();
    DragStart(const DragStart&) = delete;
    DragStart& operator=(const DragStart&) = delete;
    HWND hwnd() const { return window_; }
    POINT Centre() const;

private:
    HWND window_ = nullptr;
};

}  // namespace e2e

// The one loop that takes a thread's messages while work runs on it: the windows stay painted and can stop
// the work, and nothing that could change what the work walks (a close, a drop, a command) is dispatched
// under it. Each caller gives the policy of what may pass.
#pragma once

#include <windows.h>

#include <climits>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

enum class WhileBusy {
    kDispatch,  // handled as usual: painting, timers, a worker's results, other windows' work
    kDrop,      // thrown away: input that would start something, and is not typed ahead
    kHold,      // kept, for the caller to post again once the work is over
    kStop,      // thrown away; the work is to stop
    kClose,     // thrown away; the work is to stop if it may, and the window to close
};

struct BusyPolicy {
    // The messages taken; the others stay in the queue, in their order, for the loop after the work.
    UINT first = 0;
    UINT last = 0;
    // Asked of each message taken; none dispatches them all.
    std::function<WhileBusy(const MSG&)> decide;
};

// Paint only: what every wait on the window's thread may take.
inline BusyPolicy PaintOnly() {
    return {WM_PAINT, WM_PAINT, {}};
}

class BusyLoop {
public:
    explicit BusyLoop(BusyPolicy policy) : policy_(std::move(policy)) {}
    BusyLoop(const BusyLoop&) = delete;
    BusyLoop& operator=(const BusyLoop&) = delete;
    // A WM_QUIT taken is posted again, for the loop after the work.
    ~BusyLoop();

    // Takes what waits, up to `most` messages, and does with each what the policy says. A WM_QUIT ends the
    // round.
    void Take(int most = INT_MAX);
    // Takes what waits for ms milliseconds, waking whenever messages of the policy's range come.
    void Wait(DWORD ms, DWORD wake_mask, int most_per_round);

    bool StopAsked() const { return stop_; }
    bool CloseAsked() const { return close_; }
    bool QuitTaken() const { return quit_.has_value(); }
    // The messages held so far; the loop holds none after.
    std::vector<MSG> TakeHeld() { return std::exchange(held_, {}); }

private:
    BusyPolicy policy_;
    std::vector<MSG> held_;
    std::optional<int> quit_;
    bool stop_ = false;
    bool close_ = false;
};

// Whether the message goes to the window or one of its children.
inline bool IsFor(const MSG& message, HWND window) {
    return message.hwnd != nullptr && (message.hwnd == window || IsChild(window, message.hwnd) != FALSE);
}

}  // namespace orvane

// The wait that keeps painting: WM_PAINT taken from the queue alone, between waits on the queue itself.
#include "win/base/painting_wait.hpp"

namespace orvane {
namespace {

// A window whose paint leaves it invalid gets WM_PAINT again at once: a bound per round keeps the wait from
// becoming a spin that never ends.
constexpr int kPaintsPerRound = 64;

}  // namespace

void WaitPainting(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        MSG message;
        for (int paints = 0;
             paints < kPaintsPerRound && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
             ++paints)
            DispatchMessageW(&message);
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return;
        // Woken by a window made invalid, or by the end of the wait.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_PAINT, 0);
    }
}

}  // namespace orvane

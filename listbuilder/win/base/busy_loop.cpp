/*
 * Takes the thread's messages in bounded rounds and sorts each by the policy's verdict, leaving
 * the outcome in members that the caller reads afterwards. Wait repeats such rounds until its
 * deadline, sleeping in between. The destructor gives back a quit taken on the way.
 */
#include "win/base/busy_loop.hpp"

namespace orvane {

BusyLoop::~BusyLoop() {
    if (quit_) PostQuitMessage(*quit_);
}

void BusyLoop::Take(int most) {
    MSG message;
    for (int taken = 0;
         taken < most && PeekMessageW(&message, nullptr, policy_.first, policy_.last, PM_REMOVE); ++taken) {
        // Tested before the policy is asked: PeekMessageW returns WM_QUIT whatever the filter
        // range, so even a paint-only loop can take one.
        if (message.message == WM_QUIT) {
            quit_ = static_cast<int>(message.wParam);
            return;
        }
        switch (policy_.decide ? policy_.decide(message) : WhileBusy::kDispatch) {
            case WhileBusy::kDispatch:
                TranslateMessage(&message);
                DispatchMessageW(&message);
                break;
            case WhileBusy::kDrop:
                break;
            case WhileBusy::kHold:
                held_.push_back(message);
                break;
            case WhileBusy::kStop:
                stop_ = true;
                break;
            case WhileBusy::kClose:
                close_ = true;
                break;
        }
    }
}

void BusyLoop::Wait(DWORD ms, DWORD wake_mask, int most_per_round) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        Take(most_per_round);
        const ULONGLONG now = GetTickCount64();
        // Leaving here keeps the unsigned end - now above zero below.
        if (now >= end) return;
        // Woken by what the policy takes, or by the end of the wait.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), wake_mask, 0);
    }
}

}  // namespace orvane

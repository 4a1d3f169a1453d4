// The busy loop on a window of the test's own thread: what each decision of a policy does with the message,
// and what the paint-only policy leaves in the queue.
#include "win/base/busy_loop.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

std::vector<UINT> g_received;

LRESULT CALLBACK Recording(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
    }
    if (message == WM_PAINT || message >= WM_APP) g_received.push_back(message);
    return DefWindowProcW(window, message, wparam, lparam);
}

class BusyLoopOnAWindow : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW type{};
        type.lpfnWndProc = Recording;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"BusyLoopTest";
        RegisterClassW(&type);
        window_ = CreateWindowW(L"BusyLoopTest", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                type.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        Drain();
        g_received.clear();
    }
    void TearDown() override {
        DestroyWindow(window_);
        Drain();
    }
    static void Drain() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    // The messages posted still waiting, in their order, taken out.
    static std::vector<UINT> Left() {
        std::vector<UINT> left;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (message.message >= WM_APP || message.message == WM_QUIT) left.push_back(message.message);
        return left;
    }

    HWND window_ = nullptr;
};

TEST_F(BusyLoopOnAWindow, EachDecisionDoesWhatItSays) {
    struct Case {
        UINT message;
        WhileBusy decision;
    };
    const Case cases[] = {
        {WM_APP + 1, WhileBusy::kDispatch}, {WM_APP + 2, WhileBusy::kDrop}, {WM_APP + 3, WhileBusy::kHold},
        {WM_APP + 4, WhileBusy::kDispatch}, {WM_APP + 5, WhileBusy::kHold}, {WM_APP + 6, WhileBusy::kDrop},
    };
    for (const Case& c : cases) PostMessageW(window_, c.message, 0, 0);
    std::vector<UINT> held;
    {
        BusyLoop loop({0, 0, [&](const MSG& message) {
                           for (const Case& c : cases)
                               if (c.message == message.message) return c.decision;
                           return WhileBusy::kDispatch;
                       }});
        loop.Take();
        EXPECT_FALSE(loop.StopAsked());
        EXPECT_FALSE(loop.CloseAsked());
        EXPECT_FALSE(loop.QuitTaken());
        for (const MSG& message : loop.TakeHeld()) {
            EXPECT_EQ(message.hwnd, window_);
            held.push_back(message.message);
        }
        EXPECT_TRUE(loop.TakeHeld().empty()) << "held twice";
    }
    EXPECT_EQ(g_received, (std::vector<UINT>{WM_APP + 1, WM_APP + 4}));
    EXPECT_EQ(held, (std::vector<UINT>{WM_APP + 3, WM_APP + 5}));
    EXPECT_TRUE(Left().empty()) << "a dropped message is still there";
}

// A stop and a close are told, never dispatched; no more is taken than asked; a quit ends the round, and is
// posted again once the loop is over, for the loop after the work.
TEST_F(BusyLoopOnAWindow, AStopACloseAndAQuitAreToldAndTheQuitKept) {
    for (UINT message : {WM_APP + 1, WM_APP + 2, WM_APP + 3}) PostMessageW(window_, message, 0, 0);
    PostQuitMessage(7);
    {
        BusyLoop loop({0, 0, [](const MSG& message) {
                           return message.message == WM_APP + 1   ? WhileBusy::kStop
                                  : message.message == WM_APP + 2 ? WhileBusy::kClose
                                                                  : WhileBusy::kDispatch;
                       }});
        loop.Take(2);
        EXPECT_TRUE(loop.StopAsked());
        EXPECT_TRUE(loop.CloseAsked());
        EXPECT_FALSE(loop.QuitTaken()) << "more taken than asked";
        loop.Take();
        EXPECT_TRUE(loop.QuitTaken());
        EXPECT_EQ(Left(), std::vector<UINT>{}) << "the quit taken, nothing after it";
    }
    EXPECT_EQ(g_received, (std::vector<UINT>{WM_APP + 3}));
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
}

// Paint only: the window painted, and what was posted left in its order for the loop after.
TEST_F(BusyLoopOnAWindow, PaintOnlyLeavesEverythingElseInItsOrder) {
    ShowWindow(window_, SW_SHOWNA);
    Drain();
    g_received.clear();
    PostMessageW(window_, WM_APP + 2, 0, 0);
    InvalidateRect(window_, nullptr, FALSE);
    PostMessageW(window_, WM_APP + 1, 0, 0);
    {
        BusyLoop loop(PaintOnly());
        loop.Wait(50, QS_PAINT, 64);
    }
    EXPECT_EQ(g_received, std::vector<UINT>{static_cast<UINT>(WM_PAINT)});
    EXPECT_EQ(Left(), (std::vector<UINT>{WM_APP + 2, WM_APP + 1}));
}

}  // namespace
}  // namespace orvane

// The main window's batches: every state the window can be in, every operation, and what follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/window/batches.hpp"

namespace orvane {
namespace {

enum class Op {
    kDrop,            // paths dropped: not promised
    kStartPaths,      // paths given on the command line: promised
    kHandOver,        // paths another Orvane hands over
    kFreed,           // the window enabled again, or its controls made
    kWakeFree,        // the wake-up with nothing of the window open
    kWakeListOpen,    // the wake-up under the list window: batches run, the window may not go
    kWakeBoxOpen,     // the wake-up under a box or dialog of the window
    kWakeNoControls,  // the wake-up before the controls are made
    kEnded,           // the running batch is over
    kClose,
};

// What one operation gave; a hand-over's paths are "h", a start's "s", a drop's "d", numbered in order.
struct Result {
    BatchAction action;
    std::wstring ran;  // the first path of the batch kRun gave
};

struct Driver {
    BatchMachine machine;
    int made = 0;

    Result Do(Op op) {
        const std::wstring name = std::to_wstring(++made);
        switch (op) {
            case Op::kDrop:
                return {machine.OfferPaths({L"d" + name}, false), {}};
            case Op::kStartPaths:
                return {machine.OfferPaths({L"s" + name}, true), {}};
            case Op::kHandOver:
                return {machine.HandOver({L"h" + name}), {}};
            case Op::kFreed:
                return {machine.Freed(), {}};
            case Op::kWakeFree:
                return Woken({true, true});
            case Op::kWakeListOpen:
                return Woken({true, false});
            case Op::kWakeBoxOpen:
            case Op::kWakeNoControls:
                return Woken({false, op == Op::kWakeNoControls});
            case Op::kEnded:
                machine.Ended();
                return {BatchAction::kNone, {}};
            case Op::kClose:
                return {machine.CloseAsked(), {}};
        }
        return {};
    }

    Result Woken(BatchWindow window) {
        BatchStep step = machine.Wake(window);
        return {step.action, step.batch.paths.empty() ? std::wstring() : step.batch.paths.front()};
    }
};

const char* Name(BatchPhase phase) {
    switch (phase) {
        case BatchPhase::kIdle:
            return "idle";
        case BatchPhase::kRunning:
            return "running";
        case BatchPhase::kClosing:
            return "closing";
    }
    return "?";
}

// From a state reached by `before`, one operation: what the window is to do, the state after, whether a batch
// still runs, and how many wait.
TEST(Batches, EachOperationFromEachState) {
    using enum Op;
    using A = BatchAction;
    using P = BatchPhase;
    struct Case {
        const char* name;
        std::vector<Op> before;
        Op op;
        A action;
        std::wstring ran;
        P phase;
        bool running;
        std::size_t queued;
    };
    const Case cases[] = {
        // Idle: what comes in waits for a wake-up.
        {"idle, a drop", {}, kDrop, A::kWake, L"", P::kIdle, false, 1},
        {"idle, a start's paths", {}, kStartPaths, A::kWake, L"", P::kIdle, false, 1},
        {"idle, a hand-over", {}, kHandOver, A::kTake, L"", P::kIdle, false, 1},
        {"idle, freed with nothing queued", {}, kFreed, A::kNone, L"", P::kIdle, false, 0},
        {"idle, freed with a drop queued", {kDrop}, kFreed, A::kWake, L"", P::kIdle, false, 1},
        {"idle, woken with nothing queued", {}, kWakeFree, A::kNone, L"", P::kIdle, false, 0},
        {"idle, woken free", {kDrop, kHandOver}, kWakeFree, A::kRun, L"d1", P::kRunning, true, 1},
        {"idle, woken under the list window",
         {kHandOver},
         kWakeListOpen,
         A::kRun,
         L"h1",
         P::kRunning,
         true,
         0},
        {"idle, woken under a box", {kHandOver}, kWakeBoxOpen, A::kNone, L"", P::kIdle, false, 1},
        {"idle, woken before the controls", {kDrop}, kWakeNoControls, A::kNone, L"", P::kIdle, false, 1},
        {"idle, a close with nothing queued", {}, kClose, A::kDestroy, L"", P::kClosing, false, 0},
        {"idle, a close drops the drops", {kDrop, kDrop}, kClose, A::kDestroy, L"", P::kClosing, false, 0},
        {"idle, a close keeps what was promised",
         {kDrop, kHandOver, kDrop, kStartPaths},
         kClose,
         A::kRunQueue,
         L"",
         P::kClosing,
         false,
         2},
        // Running: one batch at a time, and nothing that starts a command.
        {"running, a drop", {kDrop, kWakeFree}, kDrop, A::kWake, L"", P::kRunning, true, 1},
        {"running, a hand-over", {kDrop, kWakeFree}, kHandOver, A::kTake, L"", P::kRunning, true, 1},
        {"running, woken", {kDrop, kDrop, kWakeFree}, kWakeFree, A::kNone, L"", P::kRunning, true, 1},
        {"running, freed", {kDrop, kDrop, kWakeFree}, kFreed, A::kWake, L"", P::kRunning, true, 1},
        {"running, ended", {kDrop, kDrop, kWakeFree}, kEnded, A::kNone, L"", P::kIdle, false, 1},
        {"running, ended, woken: the next",
         {kDrop, kHandOver, kWakeFree, kEnded},
         kWakeFree,
         A::kRun,
         L"h2",
         P::kRunning,
         true,
         0},
        {"running a drop, a close stops it", {kDrop, kWakeFree}, kClose, A::kStop, L"", P::kClosing, true, 0},
        {"running a hand-over, a close lets it end",
         {kHandOver, kWakeFree},
         kClose,
         A::kNone,
         L"",
         P::kClosing,
         true,
         0},
        {"running, a close keeps the promised behind",
         {kStartPaths, kWakeFree, kDrop, kHandOver},
         kClose,
         A::kNone,
         L"",
         P::kClosing,
         true,
         1},
        // Closing: no more hand-overs, the promised added, then the window goes.
        {"closing, a hand-over is refused",
         {kHandOver, kWakeFree, kClose},
         kHandOver,
         A::kRefuse,
         L"",
         P::kClosing,
         true,
         0},
        {"closing idle, a hand-over is refused",
         {kHandOver, kWakeBoxOpen, kClose},
         kHandOver,
         A::kRefuse,
         L"",
         P::kClosing,
         false,
         1},
        {"closing, the batch ended, woken: the window goes",
         {kHandOver, kWakeFree, kClose, kEnded},
         kWakeFree,
         A::kDestroy,
         L"",
         P::kClosing,
         false,
         0},
        {"closing, woken: the promised runs",
         {kHandOver, kStartPaths, kWakeBoxOpen, kClose},
         kWakeFree,
         A::kRun,
         L"h1",
         P::kClosing,
         true,
         1},
        {"closing, woken under a box: the window stays",
         {kHandOver, kWakeFree, kClose, kEnded},
         kWakeBoxOpen,
         A::kNone,
         L"",
         P::kClosing,
         false,
         0},
        {"closing, woken under the list window: runs, never goes",
         {kHandOver, kWakeBoxOpen, kClose},
         kWakeListOpen,
         A::kRun,
         L"h1",
         P::kClosing,
         true,
         0},
        {"closing, nothing left under the list window: stays",
         {kHandOver, kWakeFree, kClose, kEnded},
         kWakeListOpen,
         A::kNone,
         L"",
         P::kClosing,
         false,
         0},
        {"closing, freed with the promised queued",
         {kHandOver, kWakeBoxOpen, kClose},
         kFreed,
         A::kWake,
         L"",
         P::kClosing,
         false,
         1},
        {"closing, a second close while one runs",
         {kHandOver, kWakeFree, kClose},
         kClose,
         A::kNone,
         L"",
         P::kClosing,
         true,
         0},
        {"closing, a second close with nothing left",
         {kHandOver, kWakeBoxOpen, kClose, kWakeFree, kEnded},
         kClose,
         A::kDestroy,
         L"",
         P::kClosing,
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver driver;
        for (Op op : c.before) driver.Do(op);
        const Result result = driver.Do(c.op);
        EXPECT_EQ(result.action, c.action);
        EXPECT_EQ(result.ran, c.ran);
        EXPECT_STREQ(Name(driver.machine.Phase()), Name(c.phase));
        EXPECT_EQ(driver.machine.Running(), c.running);
        EXPECT_EQ(driver.machine.Queued(), c.queued);
    }
}

// Batches run in the order they came, each whole before the next, however they came.
TEST(Batches, RunInTheOrderTheyCame) {
    BatchMachine machine;
    machine.OfferPaths({L"a", L"b"}, false);
    machine.HandOver({L"c"});
    machine.OfferPaths({L"d"}, true);
    std::vector<std::vector<std::wstring>> ran;
    for (;;) {
        BatchStep step = machine.Wake({true, true});
        if (step.action != BatchAction::kRun) break;
        EXPECT_EQ(machine.Wake({true, true}).action, BatchAction::kNone) << "two batches at once";
        ran.push_back(step.batch.paths);
        machine.Ended();
    }
    EXPECT_EQ(ran, (std::vector<std::vector<std::wstring>>{{L"a", L"b"}, {L"c"}, {L"d"}}));
    EXPECT_EQ(machine.Phase(), BatchPhase::kIdle);
}

}  // namespace
}  // namespace orvane

// The main window's batches of paths from Explorer as one state machine: what comes in is queued, one batch
// runs at a time on the window's thread, and a close waits for the batches the giver was promised. The window
// does what each transition says; nothing here touches it.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace orvane {

// A close asked is kClosing whether a batch still runs or not: Running() tells that apart.
enum class BatchPhase { kIdle, kRunning, kClosing };

enum class BatchAction {
    kNone,
    kWake,      // post a wake-up: the queue is run once the window takes its messages again
    kRunQueue,  // run the queue now
    kRun,       // run the batch given; Ended() once it is over
    kStop,      // stop the batch that runs
    kDestroy,   // the window goes
    kTake,      // answer the hand-over taken, and post a wake-up
    kRefuse,    // answer the hand-over refused
};

struct PathBatch {
    std::vector<std::wstring> paths;
    // The giver was told they would be added, so a close does not drop them; a drop is the user's own, which
    // a close stops as Esc does.
    bool promised = true;
};

struct BatchStep {
    BatchAction action = BatchAction::kNone;
    PathBatch batch;  // with kRun
};

// What the window is as the queue is woken.
struct BatchWindow {
    bool may_run = false;    // no box or dialog of the window open (the list window aside), its controls made
    bool may_close = false;  // the window enabled: no box or dialog of it open at all
};

class BatchMachine {
public:
    BatchPhase Phase() const;
    bool Running() const { return running_; }
    std::size_t Queued() const { return queue_.size(); }

    // Paths dropped on the window or given on the command line: queued, run after a wake-up.
    BatchAction OfferPaths(std::vector<std::wstring> paths, bool promised);
    // Paths another Orvane hands over: taken and queued, unless a close has begun (the window might go before
    // they are added: the sender adds them itself).
    BatchAction HandOver(std::vector<std::wstring> paths);
    // The window enabled again (a box or dialog closed) or its controls just made.
    BatchAction Freed() const;
    // The wake-up: the next batch to run, the window's end once a close has added what it waited for, or
    // nothing (a batch runs, and its end runs the queue again; or the window is not free).
    BatchStep Wake(BatchWindow window);
    // The batch Wake gave is over.
    void Ended();
    // Every way the window closes: a close box, Alt+F4, "Quitter", a click on Text2.
    BatchAction CloseAsked();

private:
    std::deque<PathBatch> queue_;
    bool running_ = false;
    bool running_promised_ = false;
    bool closing_ = false;
};

}  // namespace orvane

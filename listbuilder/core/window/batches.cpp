#include "core/window/batches.hpp"

#include <algorithm>
#include <utility>

namespace orvane {

BatchPhase BatchMachine::Phase() const {
    if (closing_) return BatchPhase::kClosing;
    return running_ ? BatchPhase::kRunning : BatchPhase::kIdle;
}

BatchAction BatchMachine::OfferPaths(std::vector<std::wstring> paths, bool promised) {
    queue_.push_back({std::move(paths), promised});
    return BatchAction::kWake;
}

BatchAction BatchMachine::HandOver(std::vector<std::wstring> paths) {
    if (closing_) return BatchAction::kRefuse;
    queue_.push_back({std::move(paths), true});
    return BatchAction::kTake;
}

BatchAction BatchMachine::Freed() const {
    return queue_.empty() ? BatchAction::kNone : BatchAction::kWake;
}

BatchStep BatchMachine::Wake(BatchWindow window) {
    // The running batch's end runs the queue again.
    if (running_) return {};
    if (!queue_.empty() && window.may_run) {
        BatchStep step{BatchAction::kRun, std::move(queue_.front())};
        queue_.pop_front();
        running_ = true;
        running_promised_ = step.batch.promised;
        return step;
    }
    // A box a batch showed is closed by now; one still open keeps the window until WM_ENABLE.
    if (closing_ && queue_.empty() && window.may_close) return {BatchAction::kDestroy, {}};
    return {};
}

void BatchMachine::Ended() {
    running_ = false;
    running_promised_ = false;
}

BatchAction BatchMachine::CloseAsked() {
    closing_ = true;
    // The window stays until the promised paths are added, as the giver could not tell which were written.
    std::erase_if(queue_, [](const PathBatch& batch) { return !batch.promised; });
    if (running_) return running_promised_ ? BatchAction::kNone : BatchAction::kStop;
    return queue_.empty() ? BatchAction::kDestroy : BatchAction::kRunQueue;
}

}  // namespace orvane

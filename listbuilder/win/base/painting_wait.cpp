// The wait that keeps painting: the busy loop with paint alone, between waits on the queue itself.
#include "win/base/painting_wait.hpp"

#include "win/base/busy_loop.hpp"

namespace orvane {
namespace {

// A window whose paint leaves it invalid gets WM_PAINT again at once: a bound per round keeps the wait from
// becoming a spin that never ends.
constexpr int kPaintsPerRound = 64;

}  // namespace

void WaitPainting(DWORD ms) {
    BusyLoop loop(PaintOnly());
    loop.Wait(ms, QS_PAINT, kPaintsPerRound);
}

}  // namespace orvane

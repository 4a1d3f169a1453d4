// A short wait on the window's thread that keeps its windows painted, so that a window never looks hung.
#pragma once

#include <windows.h>

namespace orvane {

// Waits ms milliseconds while this thread's windows repaint: each WM_PAINT is handled as it comes, and every
// other posted message stays in the queue, untouched, for the message loop after the wait. Messages other
// threads send are delivered meanwhile, as any PeekMessage delivers them.
void WaitPainting(DWORD ms);

}  // namespace orvane

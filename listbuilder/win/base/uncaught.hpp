// The last resort for an exception that escaped a window's handler: it is kept, reported once, after the
// message that raised it has been handled, and the program then ends.
#pragma once

#include <windows.h>

#include <exception>

#include "win/base/failure.hpp"

namespace orvane {

// What the report says of an exception: the message whose handler raised it, and what the exception tells.
[[nodiscard]] Failure UncaughtFailure(const std::exception_ptr& exception, UINT message);

// For the catch of a window procedure, with the exception being handled. The first exception is kept and
// its report posted to the top-level window; later ones, until the program ends, go with it unreported.
void KeepUncaught(HWND window, UINT message) noexcept;

// Whether message is the posted report. If so, shows it and ends the message loop with exit code 1.
bool ReportUncaught(HWND window, UINT message) noexcept;

}  // namespace orvane

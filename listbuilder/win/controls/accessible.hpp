// Names and roles for screen readers, given by the control itself: it answers WM_GETOBJECT with the
// platform's own accessible object for it, whose name and role are replaced and whose every other answer
// (state, place, children, default action) is the platform's.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace orvane {

// The name is asked for each time a client reads it, so it follows what the control shows. The control
// keeps name until it is destroyed; an object a client still holds after that gives the platform's answers.
// The thread must have entered a COM apartment (win/base/apartment.hpp).
[[nodiscard]] bool GiveAccessibleName(HWND control, long role, std::function<std::wstring()> name);

}  // namespace orvane

// What a test reads of a program's windows from outside (its top-level windows of a class), and moving the
// focus by real Tab strokes.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace orvane_e2e {

// The visible top-level windows of process pid with this class ("#32768" a popup menu, "#32770" a box).
std::vector<HWND> WindowsOf(DWORD pid, const wchar_t* class_name);

// One Tab (Shift+Tab when back), seen to move the focus, and onto expected.
testing::AssertionResult TabMovesFocus(HWND window, HWND expected, bool back = false);
// Presses Tab, one stroke at a time and each seen to move the focus, until target has it.
testing::AssertionResult TabTo(HWND window, HWND target);

}  // namespace orvane_e2e

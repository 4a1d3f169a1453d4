// The system's open-file dialog as Orvane shows it, driven from outside with real key strokes: found by its
// owner and its file name box, a name typed into that box, Enter to pick and Escape to cancel.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "driver.hpp"

namespace orvane_e2e {

using namespace e2e;

// The common dialogs' control ids: the file name box and the file type list.
inline constexpr int kFileNameBox = 0x47C;
inline constexpr int kFileTypeList = 0x470;

// The visible open-file dialog of process pid owned by owner, or nullptr. A message box has no file name box.
HWND FindOpenDialog(DWORD pid, HWND owner);
HWND WaitForOpenDialog(DWORD pid, HWND owner, std::chrono::milliseconds limit = kPatience);
// A visible message box (a #32770 without a file name box) of process pid owned by owner, waiting for it.
HWND WaitForBoxOwnedBy(DWORD pid, HWND owner, std::chrono::milliseconds limit = kPatience);

// The edit control inside the dialog's file name box.
HWND FileNameEdit(HWND dialog);

// Types text into the file name box, one character at a time (KEYEVENTF_UNICODE), each seen in the box before
// the next is sent.
testing::AssertionResult TypeFileName(HWND dialog, const std::wstring& text);
// The same into an empty edit box of a dialog, once it has the focus.
testing::AssertionResult TypeInto(HWND dialog, HWND edit, const std::wstring& text);
// Presses a key in a dialog of ours once it is in front, then waits for the dialog to close. The key is sent
// once: a second Enter could pick a file twice.
testing::AssertionResult PressAndWaitClosed(HWND dialog, WORD key, const char* key_name,
                                            std::chrono::milliseconds limit = kPatience);
// Types a name and presses Enter; returns once this dialog has closed.
testing::AssertionResult PickFile(HWND dialog, const std::wstring& name);
// Escape; returns once the dialog has closed and its owner is the active window again.
testing::AssertionResult CancelDialog(HWND dialog);
// Waits until window is the active window of its thread: the foreground can move to a window before its
// thread has taken the activation, and keys sent in between are lost.
bool WaitForActive(HWND window, std::chrono::milliseconds limit = kPatience);

// Opens a top-level menu by Alt and its access key (OpenMenuByKey), as an assertion.
testing::AssertionResult OpenTopMenu(HWND window, WORD key);

// The texts of the items of the dialog's file view, read through the memory of the dialog's process.
std::vector<std::wstring> FileViewItems(HWND dialog);

}  // namespace orvane_e2e

// A Win32 failure as a value: what was being done, on which file, and the system's error code.
#pragma once

#include <windows.h>

#include <string>

namespace orvane {

struct Failure {
    std::wstring action;  // in French, from the string table
    std::wstring file;    // may be empty
    DWORD code = 0;       // GetLastError() at the failing call; 0 when the failure is our own
    std::wstring reason;  // used when code is 0
};

// The action, then the file and the cause as IDS_FAILURE_FILE and IDS_FAILURE_CAUSE frame them, then what the
// user can do about that cause, when there is something; the system's text of the code is in the user's
// language (FormatMessageW).
std::wstring FailureText(const Failure& failure);

// The program's own message box, titled IDS_TITLE.
void ReportFailure(HWND owner, const Failure& failure);

}  // namespace orvane

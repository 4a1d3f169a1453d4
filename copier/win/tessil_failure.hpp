// A failure of the run as a value: its kind (which is the exit status), what was being done, on which file,
// and why. Thrown out of the job and reported once, at the top.
#pragma once

#include <windows.h>

#include <string>

namespace tessil {

// Exit statuses of Tessil.exe; each kind of failure has its own.
enum class Exit : int {
    kCopied = 0,           // the copy stands at the target path (or the target is the source itself)
    kHandoffUnread = 1,    // the hand-off file could not be opened or read
    kHandoffBad = 2,       // the hand-off file holds no usable path
    kSourceUnread = 3,     // the source could not be opened or read, or is not a file
    kTargetUnwritten = 4,  // the copy could not be written at the target path
    kUnexpected = 5,       // anything else (out of memory)
};

struct Failure {
    Exit exit;
    std::wstring action;  // in French: what failed
    std::wstring file;
    DWORD code = 0;       // GetLastError() at the failing call, 0 when the reason is ours
    std::wstring reason;  // used when code is 0
};

// Throws a Failure carrying GetLastError().
[[noreturn]] void ThrowLastError(Exit exit, std::wstring action, std::wstring file);
[[noreturn]] void ThrowFailure(Exit exit, std::wstring action, std::wstring file, std::wstring reason);

// "action\n\nFichier : file\nCause : reason", the reason from FormatMessageW in the user's language.
std::wstring FailureText(const Failure& failure);

}  // namespace tessil

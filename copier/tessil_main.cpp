// Tessil.exe: no window, no arguments. Makes the short-named copy, or says in a message box why it could not.
#include <windows.h>

#include <new>

#include "win/job.hpp"
#include "win/tessil_failure.hpp"

namespace {

int Report(const tessil::Failure& failure) {
    MessageBoxW(nullptr, tessil::FailureText(failure).c_str(), L"Tessil",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return static_cast<int>(failure.exit);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // No "insert the disk" or critical-error boxes of the system: every failure comes back as a code.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    try {
#ifdef TESSIL_NO_FLUSH
        tessil::RunJob(tessil::kHandoffFile, tessil::kTargetStem, {.flush = false});
#else
        tessil::RunJob(tessil::kHandoffFile, tessil::kTargetStem);
#endif
        return static_cast<int>(tessil::Exit::kCopied);
    } catch (const tessil::Failure& failure) {
        return Report(failure);
    } catch (const std::bad_alloc&) {
        return Report(
            {tessil::Exit::kUnexpected, L"La copie n'a pas pu se faire.", L"", ERROR_NOT_ENOUGH_MEMORY, L""});
    }
}

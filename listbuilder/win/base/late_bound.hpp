// A function of a system DLL that only some paths need (the open-file dialog, screen readers, a drop the
// older way, paths given at start): its DLL is loaded on the first call, not with the program, so a start
// that needs none of them pays for none. The DLL stays loaded for the rest of the run.
#pragma once

#include <windows.h>

namespace orvane {

// The function named name in the system's dll, typed as Declared (the function's declaration from the SDK,
// so a call is checked as a direct one would be); nullptr when the DLL or the function cannot be had.
template <typename Declared>
Declared* LateBound(const wchar_t* dll, const char* name) {
    // Only from the system folder: a DLL of that name beside Orvane or in the current folder is never taken.
    HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Declared*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace orvane

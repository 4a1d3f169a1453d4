// Orvane's texts, every one of them in the string table of res/orvane.rc and named by its IDS_ id, so a
// change of wording is one edit there.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace orvane {

// The entry's text with %1, %2, … replaced by the inserts in one pass, so an insert that itself holds "%1" (a
// folder's name) stays as it is; empty when the entry is missing. module: the program's own, or another
// program loaded as data (LOAD_LIBRARY_AS_DATAFILE), as the end-to-end tests read Orvane.exe's.
std::wstring ResourceString(HMODULE module, UINT id, std::initializer_list<std::wstring_view> inserts = {});

// From the program's own string table.
inline std::wstring ResourceString(UINT id, std::initializer_list<std::wstring_view> inserts = {}) {
    return ResourceString(GetModuleHandleW(nullptr), id, inserts);
}

}  // namespace orvane

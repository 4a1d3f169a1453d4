// What Orvane says, as the tests expect it: the string table's text of an id, so a test checks a box by the
// id its code names, and a change of wording is one edit of res/orvane.rc. In-process tests link orvane.rc;
// the end-to-end tests (ORVANE_EXE) read the built Orvane.exe's own table.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "win/base/texts.hpp"
#ifdef ORVANE_EXE
#include "driver.hpp"
#endif

namespace orvane::test {

inline HMODULE TextsModule() {
#ifdef ORVANE_EXE
    static const HMODULE module =
        LoadLibraryExW(e2e::WinPath(ORVANE_EXE).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
#else
    return GetModuleHandleW(nullptr);
#endif
}

// Never empty: a missing text fails the test, so that no check compares against nothing.
inline std::wstring Said(UINT id, std::initializer_list<std::wstring_view> inserts = {}) {
    std::wstring text = ResourceString(TextsModule(), id, inserts);
    if (text.empty()) {
        ADD_FAILURE() << "the string table has no text " << id;
        text = L"<missing text " + std::to_wstring(id) + L">";
    }
    return text;
}

}  // namespace orvane::test

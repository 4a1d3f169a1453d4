// Letters in file names as Windows compares them: one table for every comparison of names.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The capital Windows' file systems take a letter for (the upper-case table of RtlUpcaseUnicodeString, which
// CompareStringOrdinal ignoring case uses too), for Latin (Basic, Latin-1, Extended-A), Greek, Cyrillic and
// the fullwidth Latin letters; any other character as it is. Never more than Windows counts as one: × and ÷
// stay apart, and so do K and the Kelvin sign.
wchar_t FoldedLetter(wchar_t c);

// A file name in the form in which names that Windows takes for one compare equal.
std::wstring FoldedName(std::wstring_view name);
bool FoldedEqual(std::wstring_view a, std::wstring_view b);

}  // namespace orvane

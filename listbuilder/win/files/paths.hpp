// The fixed paths of Orvane. Functions take paths as parameters, so tests point them elsewhere.
#pragma once

namespace orvane {

inline constexpr wchar_t kListFile[] = L"c:\\windows\\temp\\diaporama.ima";
// File-by-file mode names the same file with a capital D; the name is stored that way when it creates it.
inline constexpr wchar_t kListFileCapitalD[] = L"c:\\windows\\temp\\Diaporama.ima";
inline constexpr wchar_t kNotepad[] = L"c:\\windows\\notepad.exe";

}  // namespace orvane

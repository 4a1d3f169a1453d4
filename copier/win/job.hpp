// Tessil's one job: the first item of the hand-off file names a file, which is copied to stem + its last four
// characters. Paths are parameters so that tests can point them at a folder of their own.
#pragma once

#include <string>

#include "win/copy.hpp"

namespace tessil {

inline constexpr wchar_t kHandoffFile[] = L"c:\\windows\\temp\\tempo.txt";
inline constexpr wchar_t kTargetStem[] = L"c:\\windows\\temp\\tempo";

// Throws Failure.
CopyOutcome RunJob(const std::wstring& handoff_file, const std::wstring& target_stem,
                   CopyOptions options = {});

}  // namespace tessil

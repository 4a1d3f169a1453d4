// Copies a file whole to a new name so that nothing but a complete copy ever stands at the target path.
#pragma once

#include <string>

namespace tessil {

enum class CopyOutcome { kCopied, kSameFile };

struct CopyOptions {
    // Flush the copy to disk before it replaces the target, so that a crash cannot leave a torn file there.
    bool flush = true;
};

// Throws Failure (kSourceUnread, kTargetUnwritten). When target names source itself, by whatever spelling,
// nothing is written and the result is kSameFile.
CopyOutcome CopyWhole(const std::wstring& source, const std::wstring& target, CopyOptions options = {});

}  // namespace tessil

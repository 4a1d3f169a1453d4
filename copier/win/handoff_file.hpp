// The source path: the first item of the hand-off file, in the encoding its byte-order mark declares, or in
// the system's ANSI code page when it has none.
#pragma once

#include <string>

namespace tessil {

// The longest path Windows takes, in UTF-16 units; the item is read no further than the bytes that can make
// it.
inline constexpr std::size_t kMaxPathChars = 32767;

// Throws Failure (kHandoffUnread, kHandoffBad). Never holds more of the file than the item needs.
std::wstring ReadSourcePath(const std::wstring& handoff_path);

}  // namespace tessil

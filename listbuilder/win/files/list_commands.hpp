// The two commands that act on the whole list file: Notepad on it, and its deletion.
#pragma once

#include <optional>
#include <string>

#include "win/base/failure.hpp"

namespace orvane {

// Starts Notepad on the list file, maximised and with focus, without waiting for it.
[[nodiscard]] std::optional<Failure> OpenInNotepad(const std::wstring& notepad_path,
                                                   const std::wstring& list_path);

// Deletes the list file. Every failure is ignored: no such file, read-only, in use, missing folder.
void DeleteListFile(const std::wstring& list_path);

}  // namespace orvane

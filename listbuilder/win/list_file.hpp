// The slideshow list file: the append operation both modes use, and the two commands that act on the whole
// file.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/failure.hpp"

namespace orvane {

struct AppendResult {
    // Set when the operation failed; the file then holds exactly what it held before the operation.
    std::optional<Failure> failure;
    // Paths that the ANSI code page cannot hold and that have no short name standing for them exactly (and
    // paths holding a line break, which would not stay one line): nothing was written for them. The other
    // lines were.
    std::vector<std::wstring> refused;
};

// One append operation: one open, the lines (each a full path, written with CR LF), one close. Creates the
// file when it is missing, even for zero lines.
AppendResult AppendLines(const std::wstring& list_path, std::span<const std::wstring> lines);

// The write step of an append, in WriteFile's shape. Replaceable so that a test can make a write fail
// part-way.
using WriteStep = std::function<BOOL(HANDLE file, const char* data, DWORD size, DWORD* written)>;
AppendResult AppendLines(const std::wstring& list_path, std::span<const std::wstring> lines,
                         const WriteStep& write);

// The report of the paths an append refused (AppendResult::refused); code 0, the paths in the text.
Failure RefusedPathsFailure(const std::vector<std::wstring>& paths);

// Starts Notepad on the list file, maximised and with focus, without waiting for it.
std::optional<Failure> OpenInNotepad(const std::wstring& notepad_path, const std::wstring& list_path);

// Deletes the list file. Every failure is ignored: no such file, read-only, in use, missing folder.
void DeleteListFile(const std::wstring& list_path);

}  // namespace orvane

// The list window's file half: the slideshow list read whole from disk, and saved whole through a temporary
// file beside it, held against other writers from the check of what is on disk to the replacement.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/slideshow_list.hpp"
#include "win/failure.hpp"

namespace orvane {

// The code page's converters for ReadList and Serialize: exact, so no best-fit letter stands for another; a
// text the code page cannot hold is written as its short name only when that opens the same file.
AnsiDecoder AnsiDecoderFor(UINT code_page = CP_ACP);
AnsiEncoder AnsiEncoderFor(UINT code_page = CP_ACP);

// What the file system says of a line's path: whether a file is there, and its volume serial and index.
FileFacts FileFactsOf(const std::wstring& path);
FileOracle FileSystemOracle();

struct LoadResult {
    SlideshowList list;  // empty when the file is missing (a list the user can still drop on) or refused
    bool missing = false;
    // A folder at the path, read-only, locked by another program, larger than kMaxListBytes (its size in the
    // text), or unreadable: the window shows it and saves nothing over it.
    std::optional<Failure> failure;
    bool read_only = false;  // read, but a save will be refused: the window says so before any edit
};

// Reads the list at path.
[[nodiscard]] LoadResult LoadList(const std::wstring& path, UINT code_page = CP_ACP);

struct SaveSettings {
    UINT code_page = CP_ACP;
    // Lines the code page cannot hold are left out (after the user said yes to the box naming them).
    bool without_unwritable = false;
    // Write over a file that changed on disk in another way than by appends (after the user chose so).
    bool overwrite_changes = false;
    // How long a list held by another program is waited for.
    DWORD busy_wait_ms = 2000;
    // Called while the list is held, just before the replacement: a test's writer tries its append there.
    std::function<void()> before_replace;
    // Called where the list's old file has stepped aside and the new one has not yet taken its name (a system
    // that cannot rename over a held file): a test's writer makes a list of its own there.
    std::function<void()> between_steps;
};

struct SaveResult {
    enum class Outcome {
        kSaved,
        // Nothing written: lines the code page cannot hold, named in `unwritable` (indices into the list).
        kUnwritable,
        // Nothing written: the file on disk changed in another way than appends since it was read;
        // `lines_on_disk` lines would go if written over.
        kChangedOnDisk,
        // Nothing written, the list on disk as it was: `failure` says why (read-only, locked, disk full...).
        kFailed,
    };
    Outcome outcome = Outcome::kFailed;
    std::optional<Failure> failure;
    std::vector<std::size_t> unwritable;
    std::size_t lines_on_disk = 0;
    // kSaved: lines another writer appended meanwhile, kept at the end of the list (and in the model).
    std::size_t appended_kept = 0;
    // kSaved: lines left out as the user agreed.
    std::size_t left_out = 0;
};

// Writes the whole list in one step. On kSaved the model is the list written (list.Saved): lines appended
// meanwhile are in it, undo starts afresh. On any other outcome the model and the file are as they were,
// except that lines appended meanwhile may already be kept at the model's end.
[[nodiscard]] SaveResult SaveList(const std::wstring& path, SlideshowList& list, const SaveSettings& settings = {});

}  // namespace orvane

// The list window's file half: the slideshow list read whole from disk, and saved whole through a temporary
// file beside it that one rename puts in its place.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "win/base/failure.hpp"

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

// The named steps of a save, in their order; the last three are gone through again while the list cannot be
// replaced (another program holds it).
enum class SaveStep {
    kMark,     // take the list's mark: no other Orvane writes it; leftovers of saves cut short go
    kHold,     // open the list to readers only, or find it missing
    kCompare,  // the list on disk against the one read: the same, appended (kept in the model), changed
    kWriteTemporary,  // the new list into a temporary beside it, flushed (called once the temporary is made)
    kLetGo,           // close every handle of Orvane's on the list
    kCatchUp,         // add what others appended since to the temporary's end
    kReplace,         // one rename that puts the temporary in the list's place
};

struct SaveSettings {
    UINT code_page = CP_ACP;
    // Lines the code page cannot hold are left out (after the user said yes to the box naming them).
    bool without_unwritable = false;
    // Write over a file that changed on disk in another way than by appends (after the user chose so).
    bool overwrite_changes = false;
    // How long a list held by another program (or another Orvane's write) is waited for.
    DWORD busy_wait_ms = 2000;
    // Called before each step: a test's writer acts there, and an error other than ERROR_SUCCESS makes the
    // step fail with it (a refused kReplace is tried again, as the system's refusal).
    std::function<DWORD(SaveStep)> at_step;
};

struct SaveResult {
    enum class Outcome {
        kSaved,
        // Nothing written: lines the code page cannot hold, named in `unwritable` (indices into the list).
        kUnwritable,
        // Nothing written: the file on disk changed in another way than appends since it was read;
        // `lines_on_disk` of its lines, that the list does not hold, would go if written over.
        kChangedOnDisk,
        // Nothing written: the list on disk is as this save found it, with what other programs wrote to it
        // meanwhile; `failure` says why (read-only, locked, disk full...).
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

// Writes the whole list through a temporary beside it and one rename that replaces it: at every moment the
// list's name holds its old bytes or the new ones, and no file is left beside it. On kSaved the model is the
// list written (list.Saved): lines appended meanwhile are in it, undo starts afresh. On any other outcome the
// file is as other programs left it and the model as it was, except that lines appended meanwhile may already
// be kept at the model's end.
[[nodiscard]] SaveResult SaveList(const std::wstring& path, SlideshowList& list,
                                  const SaveSettings& settings = {});

}  // namespace orvane

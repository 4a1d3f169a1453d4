// The slideshow list file: the append operation both modes use, and the two commands that act on the whole
// file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "win/base/failure.hpp"
#include "win/base/unique_handle.hpp"

namespace orvane {

// The mark every Orvane writer of one list holds for the whole of its write (the one append, the list
// window's save): a named mutex of the list's full path, folded as Windows compares names, so that no two
// write at once and a save knows that no other Orvane's files stand beside the list. Waited for as a held
// list is, the window painting; a mark whose holder was killed is taken as it is.
class ListMark {
public:
    // Nothing, with the error in error, when another writer kept it for wait_ms.
    [[nodiscard]] static std::optional<ListMark> Take(const std::wstring& list_path, DWORD wait_ms,
                                                      DWORD& error);
    ListMark(ListMark&& other) noexcept = default;
    ListMark& operator=(ListMark&& other) noexcept;
    ~ListMark();

private:
    explicit ListMark(UniqueHandle mutex) : mutex_(std::move(mutex)) {}
    UniqueHandle mutex_;
};

// The name of a list's mark: the same for every name of one list (a short alias, another case, a relative
// path), another for another list.
[[nodiscard]] std::wstring ListMarkName(const std::wstring& list_path);

// A path an append did not write, and why.
struct RefusedPath {
    enum class Why {
        // The code page cannot hold it, and it has no short name that the code page holds and that opens the
        // same file.
        kCodePage,
        // A name holds a character that no Windows name can hold (control characters, < > : " / \ | ? *).
        kCharacter,
        // A name ends in a dot or a space: Windows, and so the player, would read it as its namesake.
        kTrailingDotOrSpace,
        // The file's name is one Windows reads as a device in every folder (CON.jpg, com1.gif): the player
        // would open the device.
        kDevice,
    };
    std::wstring path;
    Why why;
    bool operator==(const RefusedPath&) const = default;
};

// How many of the paths an append checks against the file system are checked, of how many; false stops the
// append before anything is written.
using CheckProgress = std::function<bool(std::size_t checked, std::size_t of)>;

struct AppendResult {
    // Set when the operation failed; the file then holds what it held before the operation, unless the
    // failure says that it may hold a partial line.
    std::optional<Failure> failure;
    // Paths that were not written; the other lines were.
    std::vector<RefusedPath> refused;
    // The code page the lines were written in (GetACP() for CP_ACP), which a refusal for it names.
    UINT code_page = 0;
    // Stopped by AppendSettings::progress before the list was opened: nothing was written.
    bool stopped = false;
};

// The write step of an append, in WriteFile's shape, its flush, and the cut-back after a failed write or
// flush (to size bytes). Replaceable so that a test can make any of them fail.
using WriteStep = std::function<BOOL(HANDLE file, const char* data, DWORD size, DWORD* written)>;
using FlushStep = std::function<BOOL(HANDLE file)>;
using CutBackStep = std::function<BOOL(HANDLE file, LONGLONG size)>;

struct AppendSettings {
    WriteStep write;       // WriteFile when empty
    FlushStep flush;       // FlushFileBuffers when empty
    CutBackStep cut_back;  // a move and SetEndOfFile when empty
    UINT code_page = CP_ACP;
    // How long a list file that another program holds is waited for before the append reports it.
    DWORD busy_wait_ms = 2000;
    // Told as the paths are checked and encoded (none counted until those that need their folder are known),
    // and once more just before the list is opened, the last moment at which a stop leaves it untouched.
    CheckProgress progress;
    // When given, receives the bytes written (a CR LF first where they completed the file's last line): the
    // list window open meanwhile shows them even when the file changed in another way.
    std::string* written = nullptr;
};

// One append operation: one open, the lines (each a full path, written with CR LF), one close. Creates the
// file when it is missing, even for zero lines. Every check of what may stand on a line is made here, so each
// caller gets the same refusals.
[[nodiscard]] AppendResult AppendLines(const std::wstring& list_path, std::span<const std::wstring> paths,
                                       const AppendSettings& settings = {});
[[nodiscard]] AppendResult AppendLines(const std::wstring& list_path, std::span<const std::wstring> paths,
                                       const WriteStep& write);
// The same for names in one folder: a name is checked as a name, so one holding a backslash is refused
// rather than read as a folder and a name.
[[nodiscard]] AppendResult AppendNamesIn(const std::wstring& list_path, const std::wstring& folder,
                                         std::span<const std::wstring> names,
                                         const AppendSettings& settings = {});

// One line of a mixed append: a name in a folder, checked as a name, or a full path when folder is empty.
// The entries are taken: each is let go as its line is encoded, so a large drop holds no second copy of them.
// The folder is the caller's, for as long as the call: the lines of one folder share it.
struct ListEntry {
    std::wstring_view folder;
    std::wstring name;
};
[[nodiscard]] AppendResult AppendEntries(const std::wstring& list_path, std::vector<ListEntry> entries,
                                         const AppendSettings& settings = {});

// Why an append would refuse the full path for its names alone, whatever the code page; nothing when it would
// not. For a caller that must not ask the file system about such a path: the namesake would answer.
[[nodiscard]] std::optional<RefusedPath::Why> RefusalOfNames(std::wstring_view path);

// text in the code page, only when it comes back from it unchanged: no best-fit letter, no default character.
[[nodiscard]] std::optional<std::string> InCodePageExact(std::wstring_view text, UINT code_page);

// A path as an append writes it: as it is when the code page holds it exactly, else its short name when the
// code page holds that and it opens the same file; nothing otherwise.
[[nodiscard]] std::optional<std::string> ListLineBytes(const std::wstring& path, UINT code_page);

// What the file system tells of a file or folder without opening it for any access: its attributes, and the
// volume serial and file index that tell a short name and its long name for one file.
struct ListFileInfo {
    DWORD attributes = 0;
    DWORD volume_serial = 0;
    std::uint64_t file_index = 0;
};
[[nodiscard]] std::optional<ListFileInfo> ListFileInfoOf(const std::wstring& path);

// The report of the paths an append refused (AppendResult::refused): code 0, each path under its reason;
// code_page is the one the append wrote in (AppendResult::code_page).
[[nodiscard]] Failure RefusedPathsFailure(const std::vector<RefusedPath>& paths, UINT code_page);

// Starts Notepad on the list file, maximised and with focus, without waiting for it.
[[nodiscard]] std::optional<Failure> OpenInNotepad(const std::wstring& notepad_path,
                                                   const std::wstring& list_path);

// Deletes the list file. Every failure is ignored: no such file, read-only, in use, missing folder.
void DeleteListFile(const std::wstring& list_path);

}  // namespace orvane

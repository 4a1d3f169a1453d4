// The small file operations the list file and the folder listings share: the wait for a file another program
// holds, a whole read, a deletion at the last close, and what tells one file from another.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "win/base/painting_wait.hpp"
#include "win/base/unique_handle.hpp"
#include "win/base/wait_cursor.hpp"

namespace orvane {

// How often a file, or a list's mark, that another program holds is tried again while it is waited for.
inline constexpr DWORD kBusyRetryMs = 15;

// attempt() again while held(its result) says another program holds what it asked for, up to wait_ms from
// the first, under the wait cursor, the window painting meanwhile and taking no other input. Another Orvane
// appending or a scanner usually lets go within milliseconds.
template <typename Attempt, typename Held>
auto WhileHeld(Attempt attempt, Held held, DWORD wait_ms) {
    const ULONGLONG start = GetTickCount64();
    auto result = attempt();
    if (!held(result)) return result;
    WaitCursor wait;
    do {
        WaitPainting(kBusyRetryMs);
        result = attempt();
    } while (held(result) && GetTickCount64() - start < wait_ms);
    return result;
}

// open() (a CreateFileW) again while another program holds the file (a sharing violation), up to wait_ms;
// error is the last open's.
template <typename Open>
UniqueHandle OpenWaiting(Open open, DWORD wait_ms, DWORD& error) {
    struct Opened {
        UniqueHandle file;
        DWORD error;
    };
    Opened opened = WhileHeld(
        [&] {
            UniqueHandle file(open());
            return Opened{std::move(file), GetLastError()};
        },
        [](const Opened& o) { return !o.file && o.error == ERROR_SHARING_VIOLATION; }, wait_ms);
    error = opened.error;
    return std::move(opened.file);
}

// Reads into data up to size bytes from the file's position, in pieces whose counts a DWORD holds; fewer when
// the file ends first (another writer cut it meanwhile). How many came, or nothing with ReadFile's error.
[[nodiscard]] std::optional<std::size_t> ReadUpTo(HANDLE file, void* data, std::size_t size, DWORD& error);

// size bytes from the file's position, or fewer where it ends first; nothing with the error.
[[nodiscard]] std::optional<std::string> ReadWhole(HANDLE file, ULONGLONG size, DWORD& error);

// The file goes when its last handle, this one (opened with DELETE), is closed; until then its share mode
// keeps other writers out. False when it stays.
bool DeleteAtClose(HANDLE file);

// What tells two names of one file from two files: its volume and its index there.
struct FileId {
    DWORD volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileId&) const = default;
};

// What the file system tells of a file or folder without opening it for any access: its attributes and id.
struct FileInfo {
    DWORD attributes = 0;
    FileId id;
};
[[nodiscard]] std::optional<FileInfo> FileInfoOf(const std::wstring& path);
[[nodiscard]] std::optional<FileId> FileIdOf(const std::wstring& path);

}  // namespace orvane

// The floor of an append of a folder whose names the code page cannot hold, shared by the benchmarks that
// measure a route to it: one listing of the folder with every entry's short name and id, each short name that
// several entries bear opened once to tell whose it is, the lines written and flushed.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

inline void WriteFlushed(const std::wstring& list, const std::string& bytes) {
    HANDLE file =
        CreateFileW(list.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    FlushFileBuffers(file);
    CloseHandle(file);
}

inline void AddLine(std::string& bytes, const std::wstring& path) {
    char line[MAX_PATH * 2];
    const int size = WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), line,
                                         sizeof line, nullptr, nullptr);
    bytes.append(line, static_cast<std::size_t>(std::max(size, 0)));
    bytes += "\r\n";
}

inline std::uint64_t IdOf(const std::wstring& path, DWORD* volume) {
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    if (file == INVALID_HANDLE_VALUE) return 0;
    GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (volume != nullptr) *volume = info.dwVolumeSerialNumber;
    return (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

inline std::wstring Upper(std::wstring text) {
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Seconds to write into list the lines of folder's files by their short names; only: the names whose lines
// are written (folder mode's listing), all of the folder's when null.
inline double BareGreek(const std::wstring& folder, const std::wstring& list,
                        const std::set<std::wstring>* only = nullptr) {
    struct Entry {
        std::wstring name;
        std::wstring alias;
        std::uint64_t id;
    };
    const auto start = std::chrono::steady_clock::now();
    wchar_t short_folder[MAX_PATH];
    const DWORD length = GetShortPathNameW(folder.c_str(), short_folder, MAX_PATH);
    const std::wstring prefix = std::wstring(short_folder, length) + L"\\";
    HANDLE handle = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    std::vector<Entry> entries;
    std::vector<std::uint64_t> buffer(64 * 1024 / 8);
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(handle, kind, buffer.data(), static_cast<DWORD>(buffer.size() * 8))) {
        kind = FileIdBothDirectoryInfo;
        for (auto* at = reinterpret_cast<const unsigned char*>(buffer.data());;) {
            const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            if ((info->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                entries.push_back(
                    {std::wstring(info->FileName, info->FileNameLength / 2),
                     std::wstring(info->ShortName, static_cast<std::size_t>(info->ShortNameLength) / 2),
                     static_cast<std::uint64_t>(info->FileId.QuadPart)});
            if (info->NextEntryOffset == 0) break;
            at += info->NextEntryOffset;
        }
    }
    BY_HANDLE_FILE_INFORMATION folder_info{};
    GetFileInformationByHandle(handle, &folder_info);
    CloseHandle(handle);
    std::map<std::wstring, int> bearers;
    for (const Entry& entry : entries) {
        ++bearers[Upper(entry.name)];
        if (!entry.alias.empty()) ++bearers[Upper(entry.alias)];
    }
    std::map<std::wstring, std::uint64_t> opened;
    std::string bytes;
    for (const Entry& entry : entries) {
        if (entry.alias.empty() || (only != nullptr && only->count(entry.name) == 0)) continue;
        const std::wstring key = Upper(entry.alias);
        if (bearers[key] > 1) {
            auto it = opened.find(key);
            if (it == opened.end()) {
                DWORD volume = 0;
                const std::uint64_t id = IdOf(prefix + entry.alias, &volume);
                it = opened.emplace(key, volume == folder_info.dwVolumeSerialNumber ? id : 0).first;
            }
            if (it->second != entry.id) continue;
        }
        AddLine(bytes, prefix + entry.alias);
    }
    WriteFlushed(list, bytes);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The lines of a list file, sorted: two appends of the same lines in another order compare equal.
inline std::vector<std::string> SortedLines(const std::wstring& path) {
    std::vector<std::string> lines;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lines;
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(bytes.substr(at, end - at));
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace bench

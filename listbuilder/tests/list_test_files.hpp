// Test helpers for the list file: a unique temporary folder removed afterwards, and whole-file reads and
// writes.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

// Removes a folder and everything in it, read-only files included.
inline void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + L"\\" + name;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// A fresh folder under base (GetTempPathW by default), named after the process and a counter.
class TempFolder {
public:
    explicit TempFolder(std::wstring base = {}) {
        if (base.empty()) {
            wchar_t temp[MAX_PATH + 1];
            DWORD length = GetTempPathW(MAX_PATH + 1, temp);
            base.assign(temp, length);
        }
        if (!base.empty() && base.back() == L'\\') base.pop_back();
        static std::atomic<int> counter{0};
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::wstring candidate = base + L"\\listfile-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                     std::to_wstring(counter++);
            if (CreateDirectoryW(candidate.c_str(), nullptr)) path_ = candidate;
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        if (!path_.empty()) RemoveTree(path_);
    }

    bool ok() const { return !path_.empty(); }
    const std::wstring& path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

// The whole content of a file, or nothing when it cannot be opened.
inline std::optional<std::string> ReadBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

inline bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    return CloseHandle(file) && ok;
}

inline bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The name as stored in the folder, with its case.
inline std::wstring StoredName(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    FindClose(search);
    return found.cFileName;
}

// Lines ended by CR LF; a last line without its CR LF is marked "<no CR LF>", so a torn end shows.
inline std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The long name of the file path opens, as the file system knows it from the open itself: which of the files
// that share a short name that name opens.
inline std::wstring NameOpened(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return L"(opens nothing)";
    std::vector<std::uint64_t> buffer(4096);
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    const bool named = GetFileInformationByHandleEx(
        file, FileNameInfo, info, static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t)));
    CloseHandle(file);
    if (!named) return L"(no name)";
    const std::wstring full(info->FileName, info->FileNameLength / sizeof(WCHAR));
    return full.substr(full.rfind(L'\\') + 1);
}

}  // namespace orvane::test

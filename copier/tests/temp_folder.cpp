/*
 * Gives each test a private folder on disk and the small file helpers used in it. The constructor
 * creates the folder and the destructor hands it to RemoveTree, which empties it from the bottom
 * up. Failing to create the folder or to write a file throws; other Win32 failures show only in
 * the result or are ignored.
 */
#include "temp_folder.hpp"

#include <windows.h>

#include <stdexcept>

namespace tessil::test {

TempFolder::TempFolder() {
    wchar_t base[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, base);
    if (length == 0) throw std::runtime_error("GetTempPathW failed");
    // Shared by every TempFolder in the process, so a second folder goes straight to the next
    // number. A name left by an earlier process with the same id gives ERROR_ALREADY_EXISTS and
    // the loop moves on; other errors throw, since retrying them could go on forever.
    static unsigned counter = 0;
    for (;;) {
        path_ = std::wstring(base) + L"tessil-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        if (CreateDirectoryW(path_.c_str(), nullptr)) break;
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("CreateDirectoryW failed");
    }
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create a test file");
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD put = 0;
        // WriteFile takes a DWORD count, so the size is capped before the cast: 2.5 MiB goes out
        // as 1 MiB, 1 MiB and 0.5 MiB.
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        if (!WriteFile(file, bytes.data() + done, want, &put, nullptr) || put == 0) break;
        done += put;
    }
    CloseHandle(file);
    if (done != bytes.size()) throw std::runtime_error("cannot write a test file");
}

std::string ReadBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char block[65536];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
    CloseHandle(file);
    return bytes;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Replaces the whole attribute set rather than one bit, so a hidden or system flag is dropped
// either way.
void SetReadOnly(const std::wstring& path, bool read_only) {
    SetFileAttributesW(path.c_str(), read_only ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

std::wstring ListNames(const std::wstring& folder) {
    std::wstring names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = entry.cFileName;
        // In a do-while, continue goes to the condition, so FindNextFileW still advances.
        if (name == L"." || name == L"..") continue;
        if (!names.empty()) names += L" ";
        names += name;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring child = path + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // DeleteFileW refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find, &entry));
        // An open search handle would keep the folder from being removed below.
        FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace tessil::test

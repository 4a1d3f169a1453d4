// The file operations the list file and the folder listings share.
#include "win/files/file_access.hpp"

#include <algorithm>

namespace orvane {
namespace {

// Reads in pieces of this size at most, ReadFile taking a DWORD count.
constexpr std::size_t kReadChunk = 1 << 24;

}  // namespace

std::optional<std::size_t> ReadUpTo(HANDLE file, void* data, std::size_t size, DWORD& error) {
    char* const into = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        DWORD read = 0;
        const DWORD want = static_cast<DWORD>(std::min(kReadChunk, size - done));
        if (!ReadFile(file, into + done, want, &read, nullptr)) {
            error = GetLastError();
            return std::nullopt;
        }
        if (read == 0) break;
        done += read;
    }
    return done;
}

std::optional<std::string> ReadWhole(HANDLE file, ULONGLONG size, DWORD& error) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const std::optional<std::size_t> read = ReadUpTo(file, bytes.data(), bytes.size(), error);
    if (!read) return std::nullopt;
    bytes.resize(*read);
    return bytes;
}

bool DeleteAtClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

std::optional<FileInfo> FileInfoOf(const std::wstring& path) {
    // No access asked and every sharing allowed: a file that others hold open can still be told apart.
    UniqueHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    return FileInfo{info.dwFileAttributes,
                    {info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow}};
}

std::optional<FileId> FileIdOf(const std::wstring& path) {
    const std::optional<FileInfo> info = FileInfoOf(path);
    if (!info) return std::nullopt;
    return info->id;
}

}  // namespace orvane

// The copy of the rows under another name, and names told apart as the file system tells them.
#include "win/files/list_copy.hpp"

#include <algorithm>
#include <atomic>

#include "core/paths/name_case.hpp"
#include "res/resource.h"
#include "win/base/texts.hpp"
#include "win/base/unique_handle.hpp"
#include "win/files/file_access.hpp"

namespace orvane {
namespace {

Failure CopyFailure(const std::wstring& path, DWORD code) {
    return {ResourceString(IDS_LISTE_COPY_FAILED), path, code, {}};
}

[[nodiscard]] DWORD WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 24));
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return GetLastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        bytes.remove_prefix(written);
    }
    return FlushFileBuffers(file) ? ERROR_SUCCESS : GetLastError();
}

std::wstring FullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

std::wstring LongPath(const std::wstring& path) {
    const DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring spelt(size, L'\0');
    const DWORD length = GetLongPathNameW(path.c_str(), spelt.data(), size);
    if (length == 0 || length >= size) return {};
    spelt.resize(length);
    return spelt;
}

// The full path with every part that is there in its long form: a file not made yet keeps its name, in the
// long form of its folder.
std::wstring Spelt(const std::wstring& path) {
    const std::wstring full = FullPath(path);
    if (std::wstring spelt = LongPath(full); !spelt.empty()) return spelt;
    const std::size_t slash = full.find_last_of(L'\\');
    if (slash == std::wstring::npos) return full;
    const std::wstring folder = LongPath(full.substr(0, slash + 1));
    if (folder.empty()) return full;
    return folder + (folder.ends_with(L'\\') ? L"" : L"\\") + full.substr(slash + 1);
}

}  // namespace

std::optional<Failure> WriteListCopy(const std::wstring& path, std::string_view bytes) {
    // Checked here rather than left to the rename: Wine replaces a read-only file where Windows refuses to.
    if (const DWORD attributes = GetFileAttributesW(path.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return Failure{ResourceString(IDS_LISTE_COPY_FAILED), path, 0,
                       ResourceString(IDS_LIST_READ_ONLY_WHY)};
    static std::atomic<unsigned> counter{0};
    std::wstring temporary;
    UniqueHandle file;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) +
                    L".tmp";
        file.reset(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        error = GetLastError();
        if (!file && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    if (!file) return CopyFailure(path, error);
    error = WriteAll(file.get(), bytes);
    file.reset();
    if (error == ERROR_SUCCESS &&
        !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error == ERROR_SUCCESS) return std::nullopt;
    DeleteFileW(temporary.c_str());
    return CopyFailure(path, error);
}

bool SameFileName(const std::wstring& a, const std::wstring& b) {
    const std::optional<FileId> first = FileIdOf(a);
    const std::optional<FileId> second = FileIdOf(b);
    if (first && second) return *first == *second;
    return FoldedEqual(Spelt(a), Spelt(b));
}

}  // namespace orvane

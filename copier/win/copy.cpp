#include "win/copy.hpp"

#include <windows.h>

#include <vector>

#include "win/file_handle.hpp"
#include "win/tessil_failure.hpp"

namespace tessil {

namespace {

constexpr DWORD kBlock = 1024 * 1024;
constexpr ULONGLONG kReplacePatienceMs = 2000;
constexpr DWORD kReplaceRetryMs = 25;

const wchar_t kSourceAction[] = L"Impossible de lire le fichier à copier.";
const wchar_t kTargetAction[] = L"Impossible d'écrire la copie.";

// A file in the target's folder that is deleted unless it was moved into place.
class TempFile {
public:
    explicit TempFile(const std::wstring& target) {
        std::size_t slash = target.find_last_of(L"\\/");
        std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
        for (unsigned attempt = 0; attempt < 1000; ++attempt) {
            path_ = folder + L"~tessil-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(attempt) + L".tmp";
            handle_.reset(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
            if (handle_ || GetLastError() != ERROR_FILE_EXISTS) break;
        }
        if (!handle_) {
            path_.clear();
            ThrowLastError(Exit::kTargetUnwritten, kTargetAction, target);
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        handle_.reset();
        if (!path_.empty()) DeleteFileW(path_.c_str());
    }

    HANDLE handle() const { return handle_.get(); }
    void Close() { handle_.reset(); }
    // Another program may hold the target for a moment (a virus scanner or the indexer reading a new file,
    // another run checking it): such a hold is waited out, for a bounded time, before the replace fails.
    void MoveOver(const std::wstring& target, const std::wstring& shown) {
        Close();
        const ULONGLONG deadline = GetTickCount64() + kReplacePatienceMs;
        while (
            !MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD code = GetLastError();
            const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED;
            if (!held || GetTickCount64() >= deadline) {
                SetLastError(code);
                ThrowLastError(Exit::kTargetUnwritten, kTargetAction, shown);
            }
            Sleep(kReplaceRetryMs);
        }
        path_.clear();
    }

private:
    std::wstring path_;
    UniqueHandle handle_;
};

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

UniqueHandle OpenSource(const std::wstring& path, const std::wstring& shown,
                        BY_HANDLE_FILE_INFORMATION& info) {
    // Backup semantics let a folder open too, so that it is named as such rather than as "access denied".
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) ThrowLastError(Exit::kSourceUnread, kSourceAction, shown);
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        ThrowFailure(Exit::kSourceUnread, kSourceAction, shown,
                     L"Ce nom désigne un périphérique, pas un fichier.");
    }
    if (!GetFileInformationByHandle(file.get(), &info))
        ThrowLastError(Exit::kSourceUnread, kSourceAction, shown);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        ThrowFailure(Exit::kSourceUnread, kSourceAction, shown,
                     L"Ce chemin désigne un dossier, pas un fichier.");
    }
    return file;
}

// Refuses a target that cannot be replaced, and tells whether it is the source itself.
bool TargetIsSource(const std::wstring& path, const std::wstring& shown,
                    const BY_HANDLE_FILE_INFORMATION& source) {
    BY_HANDLE_FILE_INFORMATION info;
    {
        // Held only while it is read: an open handle makes another run's replace of this file fail.
        UniqueHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!file) {
            DWORD code = GetLastError();
            if (code == ERROR_FILE_NOT_FOUND) return false;
            // A missing folder fails here with its own reason; anything else is left to the replacing step.
            if (code == ERROR_PATH_NOT_FOUND) ThrowLastError(Exit::kTargetUnwritten, kTargetAction, shown);
            return false;
        }
        if (!GetFileInformationByHandle(file.get(), &info)) return false;
    }
    if (SameFile(info, source)) return true;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        ThrowFailure(Exit::kTargetUnwritten, kTargetAction, shown, L"Un dossier porte déjà ce nom.");
    }
    // Checked here: a process with every right (root under Wine) could otherwise replace it.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        ThrowFailure(Exit::kTargetUnwritten, kTargetAction, shown,
                     L"Le fichier déjà présent est en lecture seule.");
    }
    return false;
}

// path as the wide file API takes it: a long one made absolute and given the \\?\ prefix.
std::wstring ForFileApi(const std::wstring& path) {
    // Below this length every API takes the path as it is, relative ones included.
    constexpr std::size_t kShortEnough = 240;
    if (path.size() < kShortEnough || path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\"))
        return path;
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) return full;
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace

CopyOutcome CopyWhole(const std::wstring& source, const std::wstring& target, CopyOptions options) {
    const std::wstring source_path = ForFileApi(source);
    const std::wstring target_path = ForFileApi(target);

    BY_HANDLE_FILE_INFORMATION info;
    UniqueHandle in = OpenSource(source_path, source, info);
    if (TargetIsSource(target_path, target, info)) return CopyOutcome::kSameFile;

    TempFile out(target_path);
    std::vector<char> block(kBlock);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in.get(), block.data(), kBlock, &got, nullptr)) {
            ThrowLastError(Exit::kSourceUnread, kSourceAction, source);
        }
        if (got == 0) break;
        DWORD put = 0;
        if (!WriteFile(out.handle(), block.data(), got, &put, nullptr)) {
            ThrowLastError(Exit::kTargetUnwritten, kTargetAction, target);
        }
        // A short count means the disk filled up (Wine reports it only on the next call).
        if (put != got) {
            SetLastError(ERROR_DISK_FULL);
            ThrowLastError(Exit::kTargetUnwritten, kTargetAction, target);
        }
    }
    // Keep the source's date, as a copy made by the system does.
    SetFileTime(out.handle(), nullptr, nullptr, &info.ftLastWriteTime);
    if (options.flush && !FlushFileBuffers(out.handle())) {
        ThrowLastError(Exit::kTargetUnwritten, kTargetAction, target);
    }
    in.reset();
    out.MoveOver(target_path, target);
    return CopyOutcome::kCopied;
}

}  // namespace tessil

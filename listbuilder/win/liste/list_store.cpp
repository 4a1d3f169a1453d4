// The list window's file half: the whole list read, and saved whole through a temporary file beside it while
// the list is held, so that no append slips in between the check of the file and its replacement.
#include "win/liste/list_store.hpp"

#include <atomic>
#include <cstring>
#include <future>
#include <span>

#include "res/resource.h"
#include "win/list_file.hpp"
#include "win/painting_wait.hpp"
#include "win/texts.hpp"
#include "win/unique_handle.hpp"
#include "win/wait_cursor.hpp"

#ifndef FILE_RENAME_FLAG_REPLACE_IF_EXISTS
#define FILE_RENAME_FLAG_REPLACE_IF_EXISTS 0x00000001
#endif
#ifndef FILE_RENAME_FLAG_POSIX_SEMANTICS
#define FILE_RENAME_FLAG_POSIX_SEMANTICS 0x00000002
#endif

namespace orvane {
namespace {

constexpr DWORD kBusyRetryMs = 15;
// Reads and writes in pieces of this size at most, their counts being DWORDs.
constexpr DWORD kChunk = 1 << 24;
// The file on disk is compared with the list read in pieces of this size, and read whole only when it differs.
constexpr DWORD kCompareChunk = 1 << 20;

UINT ActualCodePage(UINT code_page) {
    return code_page == CP_ACP ? GetACP() : code_page;
}

// Opens by open() again while another program holds the file, up to busy_wait_ms, the window painting.
template <typename Open>
UniqueHandle OpenWaiting(Open open, DWORD busy_wait_ms, DWORD& error) {
    const ULONGLONG start = GetTickCount64();
    UniqueHandle file(open());
    error = GetLastError();
    if (file || error != ERROR_SHARING_VIOLATION) return file;
    WaitCursor wait;
    do {
        WaitPainting(kBusyRetryMs);
        file.reset(open());
        error = GetLastError();
    } while (!file && error == ERROR_SHARING_VIOLATION && GetTickCount64() - start < busy_wait_ms);
    return file;
}

[[nodiscard]] std::optional<std::string> ReadWhole(HANDLE file, ULONGLONG size, DWORD& error) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kChunk, bytes.size() - done));
        if (!ReadFile(file, bytes.data() + done, want, &read, nullptr)) {
            error = GetLastError();
            return std::nullopt;
        }
        if (read == 0) break;  // shorter than its size said: another writer cut it meanwhile
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

// Whether the file, of size bytes, holds just what the list was read from: the usual case, told without a copy
// of it. Reads from the file's start; false at a read error too.
[[nodiscard]] bool SameAsRead(HANDLE file, ULONGLONG size, std::string_view read) {
    if (size != read.size()) return false;
    std::string piece(std::min<std::size_t>(kCompareChunk, read.size()), '\0');
    while (!read.empty()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(piece.size(), read.size()));
        if (!ReadFile(file, piece.data(), want, &got, nullptr) || got == 0) return false;
        if (read.substr(0, got) != std::string_view(piece.data(), got)) return false;
        read.remove_prefix(got);
    }
    return true;
}

[[nodiscard]] bool Rewind(HANDLE file) {
    LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != FALSE;
}

[[nodiscard]] std::optional<ULONGLONG> SizeOf(HANDLE file) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) return std::nullopt;
    return static_cast<ULONGLONG>(size.QuadPart);
}

struct Basics {
    DWORD attributes = 0;
    ULONGLONG size = 0;
};

// A file's attributes and size from its handle. GetFileInformationByHandle would also ask for the volume's
// serial, which under Wine costs a trip to its server and a file read, each time.
[[nodiscard]] std::optional<Basics> BasicsOf(HANDLE file) {
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) return std::nullopt;
    const std::optional<ULONGLONG> size = SizeOf(file);
    if (!size) return std::nullopt;
    return Basics{basic.FileAttributes, *size};
}

Failure TooBig(const std::wstring& path, ULONGLONG size) {
    return {ResourceString(IDS_LIST_READ_FAILED), path, 0,
            ResourceString(IDS_LIST_TOO_BIG_WHY, {std::to_wstring(size), std::to_wstring(kMaxListBytes)})};
}

Failure SaveFailure(const std::wstring& path, DWORD code, std::wstring reason = {}) {
    return {ResourceString(IDS_LIST_SAVE_FAILED), path, code, std::move(reason)};
}

// Writes the pieces in order, then flushes. Small pieces are gathered first: each write is a trip to the
// system.
[[nodiscard]] DWORD WriteWhole(HANDLE file, std::span<const std::string_view> pieces) {
    constexpr std::size_t kGather = 1 << 16;
    const auto write = [file](std::string_view bytes) -> DWORD {
        while (!bytes.empty()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(kChunk, bytes.size()));
            if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return GetLastError();
            if (written == 0) return ERROR_WRITE_FAULT;
            bytes.remove_prefix(written);
        }
        return ERROR_SUCCESS;
    };
    std::string gathered;
    for (const std::string_view piece : pieces) {
        if (!gathered.empty() && gathered.size() + piece.size() > kGather) {
            if (const DWORD error = write(gathered); error != ERROR_SUCCESS) return error;
            gathered.clear();
        }
        if (piece.size() < kGather) {
            gathered.append(piece);
        } else if (const DWORD error = write(piece); error != ERROR_SUCCESS) {
            return error;
        }
    }
    if (const DWORD error = write(gathered); error != ERROR_SUCCESS) return error;
    return FlushFileBuffers(file) ? ERROR_SUCCESS : GetLastError();
}

[[nodiscard]] DWORD WriteWhole(HANDLE file, std::string_view bytes) {
    return WriteWhole(file, std::span(&bytes, 1));
}

[[nodiscard]] bool RenameOver(HANDLE file, const std::wstring& target, DWORD flags) {
    const std::size_t name_bytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // Flags and ReplaceIfExists share the first field; the old class reads only its first byte.
    std::memcpy(info, &flags, sizeof(flags));
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(info->FileName, target.data(), name_bytes);
    // FileRenameInfoEx, which the headers declare only for a Windows 10 target.
    const auto kind = static_cast<FILE_INFO_BY_HANDLE_CLASS>((flags & FILE_RENAME_FLAG_POSIX_SEMANTICS) ? 22 : FileRenameInfo);
    return SetFileInformationByHandle(file, kind, info, static_cast<DWORD>(buffer.size())) != FALSE;
}

void DeleteAtClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition));
}

// Gives take(name) names beside the list that no other file bears, of this process and a count, until one is
// not taken already; the system's error of the last, or ERROR_SUCCESS.
template <typename Take>
[[nodiscard]] DWORD TakeNameBeside(const std::wstring& list_path, const wchar_t* extension, Take take) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::wstring name = list_path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(counter++) + extension;
        if (take(name)) return ERROR_SUCCESS;
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return error;
    }
    return ERROR_ALREADY_EXISTS;
}

// The held list renamed through its own handle to a name of its own beside it.
[[nodiscard]] DWORD StepAside(HANDLE held, const std::wstring& list_path) {
    return TakeNameBeside(list_path, L".orv",
                          [held](const std::wstring& aside) { return RenameOver(held, aside, FALSE); });
}

struct Replaced {
    DWORD error = ERROR_SUCCESS;
    std::string more;  // lines an append put in a list of its own while the list's name was free
};

// Puts the temporary file (written, flushed, open) in the list's place while the list stays held. Windows 10
// renames over a held list in one step (POSIX semantics). Elsewhere a file that is open cannot be renamed over:
// the held list steps aside to a name of its own, then the temporary takes its name, each through its own
// handle, so that every writer is kept out but in the instant between the two renames. A writer that makes a
// new list in that instant is waited for, its lines are added to the temporary, and the two steps are made
// again; the old lists go when their handles close.
[[nodiscard]] Replaced PutInPlace(HANDLE temporary, UniqueHandle held, const std::wstring& list_path,
                                  const SaveSettings& settings) {
    Replaced replaced;
    // Asked once a process: a system without that class says so at each try.
    static std::atomic<bool> posix_unknown{false};
    if (!posix_unknown) {
        if (RenameOver(temporary, list_path,
                       FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS))
            return replaced;
        const DWORD posix_error = GetLastError();
        if (posix_error == ERROR_INVALID_PARAMETER || posix_error == ERROR_NOT_SUPPORTED ||
            posix_error == ERROR_INVALID_FUNCTION || posix_error == ERROR_CALL_NOT_IMPLEMENTED) {
            posix_unknown = true;
        } else if (posix_error != ERROR_ACCESS_DENIED) {
            // A volume that knows the class but not over a held file (FAT) says access denied: the two steps.
            replaced.error = posix_error;
            return replaced;
        }
    }
    std::vector<UniqueHandle> old_lists;
    const auto put_back = [&] {
        // Nothing has taken the list's name yet when the first step is the one undone.
        if (!old_lists.empty()) (void)RenameOver(old_lists.front().get(), list_path, FALSE);
    };
    constexpr int kRounds = 64;
    for (int round = 0; round < kRounds; ++round) {
        if (const DWORD error = StepAside(held.get(), list_path); error != ERROR_SUCCESS) {
            replaced.error = error;
            put_back();
            return replaced;
        }
        old_lists.push_back(std::move(held));
        if (settings.between_steps) settings.between_steps();
        if (RenameOver(temporary, list_path, FALSE)) {
            for (const UniqueHandle& old : old_lists) DeleteAtClose(old.get());
            return replaced;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            replaced.error = error;
            put_back();
            return replaced;
        }
        // Another writer made a list in the instant between: held once its append is done, its lines taken.
        DWORD open_error = ERROR_SUCCESS;
        held = OpenWaiting(
            [&] {
                return CreateFileW(list_path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            },
            settings.busy_wait_ms, open_error);
        if (!held) {
            if (open_error == ERROR_FILE_NOT_FOUND) continue;  // its append failed and took its file away
            replaced.error = open_error;
            return replaced;
        }
        const std::optional<ULONGLONG> size = SizeOf(held.get());
        const std::optional<std::string> bytes = size ? ReadWhole(held.get(), *size, open_error) : std::nullopt;
        LARGE_INTEGER end{};
        if (!bytes || !SetFilePointerEx(temporary, end, nullptr, FILE_END)) {
            replaced.error = bytes ? GetLastError() : open_error;
            return replaced;
        }
        const DWORD write_error = WriteWhole(temporary, *bytes);
        if (write_error != ERROR_SUCCESS) {
            replaced.error = write_error;
            return replaced;
        }
        replaced.more += *bytes;
    }
    replaced.error = ERROR_SHARING_VIOLATION;
    put_back();
    return replaced;
}

}  // namespace

AnsiDecoder AnsiDecoderFor(UINT code_page) {
    const UINT actual = ActualCodePage(code_page);
    return [actual](std::string_view bytes) {
        std::wstring text;
        if (bytes.empty()) return text;
        const int size = static_cast<int>(bytes.size());
        const int length = MultiByteToWideChar(actual, 0, bytes.data(), size, nullptr, 0);
        if (length <= 0) return text;
        text.resize(static_cast<std::size_t>(length));
        MultiByteToWideChar(actual, 0, bytes.data(), size, text.data(), length);
        return text;
    };
}

AnsiEncoder AnsiEncoderFor(UINT code_page) {
    const UINT actual = ActualCodePage(code_page);
    return [actual](std::wstring_view text) { return ListLineBytes(std::wstring(text), actual); };
}

FileFacts FileFactsOf(const std::wstring& path) {
    const std::optional<ListFileInfo> info = ListFileInfoOf(path);
    if (!info || (info->attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return {true, FileIdentity{info->volume_serial, info->file_index}};
}

FileOracle FileSystemOracle() {
    return FileFactsOf;
}

LoadResult LoadList(const std::wstring& path, UINT code_page) {
    LoadResult result;
    result.list = SlideshowList(AnsiDecoderFor(code_page));
    DWORD error = ERROR_SUCCESS;
    // Sharing writes: an append that is under way may go on, it only adds whole lines a save then keeps. A
    // folder opens too (backup semantics), to be told apart by its attributes.
    const UniqueHandle file = OpenWaiting(
        [&] {
            return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        },
        2000, error);
    if (!file && error == ERROR_FILE_NOT_FOUND) {
        result.missing = true;
        return result;
    }
    const std::optional<Basics> info = file ? BasicsOf(file.get()) : std::nullopt;
    if (!info) {
        result.failure = Failure{ResourceString(IDS_LIST_READ_FAILED), path, file ? GetLastError() : error, {}};
        return result;
    }
    if (info->attributes & FILE_ATTRIBUTE_DIRECTORY) {
        result.failure =
            Failure{ResourceString(IDS_LIST_READ_FAILED), path, 0, ResourceString(IDS_LIST_IS_FOLDER_WHY)};
        return result;
    }
    result.read_only = (info->attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (info->size > kMaxListBytes) {
        result.failure = TooBig(path, info->size);
        return result;
    }
    std::optional<std::string> bytes = ReadWhole(file.get(), info->size, error);
    if (!bytes) {
        result.failure = Failure{ResourceString(IDS_LIST_READ_FAILED), path, error, {}};
        return result;
    }
    result.list = ReadListKeeping(std::move(*bytes), AnsiDecoderFor(code_page));
    return result;
}

SaveResult SaveList(const std::wstring& path, SlideshowList& list, const SaveSettings& settings) {
    SaveResult result;
    const AnsiEncoder encode = AnsiEncoderFor(settings.code_page);
    SerializedPieces pieces = SerializeInPieces(list, encode);
    if (!pieces.unwritable.empty() && !settings.without_unwritable) {
        result.outcome = SaveResult::Outcome::kUnwritable;
        result.unwritable = std::move(pieces.unwritable);
        return result;
    }
    // The bytes the list keeps once saved are joined on a thread of their own while this one checks the file
    // on disk and writes the pieces: the copy into new memory costs as much as the write.
    const auto join = [](const SerializedPieces& of) {
        return std::async(std::launch::async | std::launch::deferred, [&of] { return Joined(of); });
    };
    std::future<std::string> joined = join(pieces);

    // The hold: no other program may write the list, nor hold it for a save of its own, until it has been
    // replaced; an append waits for it as it waits for any writer. Sharing deletion lets the replacement in.
    DWORD error = ERROR_SUCCESS;
    bool created = false;
    UniqueHandle held = OpenWaiting(
        [&] {
            HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_DELETE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            created = file != INVALID_HANDLE_VALUE && GetLastError() != ERROR_ALREADY_EXISTS;
            if (file != INVALID_HANDLE_VALUE) SetLastError(ERROR_SUCCESS);
            return file;
        },
        settings.busy_wait_ms, error);
    if (!held) {
        result.failure = SaveFailure(path, error);
        return result;
    }
    // A save that fails leaves no list where there was none.
    struct Undo {
        HANDLE file;
        bool* armed;
        ~Undo() {
            if (*armed) DeleteAtClose(file);
        }
    };
    bool remove_created = created;
    const Undo undo_create{held.get(), &remove_created};

    const std::optional<Basics> info = BasicsOf(held.get());
    if (!info) {
        result.failure = SaveFailure(path, GetLastError());
        return result;
    }
    // Checked here rather than left to the rename: an administrator under Wine could replace it.
    if (info->attributes & FILE_ATTRIBUTE_READONLY) {
        result.failure = SaveFailure(path, 0, ResourceString(IDS_LIST_READ_ONLY_WHY));
        return result;
    }
    const ULONGLONG size = info->size;
    if (size > kMaxListBytes) {
        result.failure = TooBig(path, size);
        result.failure->action = ResourceString(IDS_LIST_SAVE_FAILED);
        return result;
    }
    // The temporary, made and opened in one step by a name of its own beside the list, goes again unless it
    // took the list's place.
    UniqueHandle temporary;
    struct Temporary {
        const UniqueHandle& file;
        bool keep = false;
        ~Temporary() {
            if (!keep && file) DeleteAtClose(file.get());
        }
    } drop_temporary{temporary};
    const auto write_temporary = [&]() -> DWORD {
        if (temporary) DeleteAtClose(temporary.get());
        temporary.reset();
        const DWORD made = TakeNameBeside(path, L".tmp", [&](const std::wstring& name) {
            temporary.reset(CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
            return static_cast<bool>(temporary);
        });
        return made != ERROR_SUCCESS ? made : WriteWhole(temporary.get(), pieces.pieces);
    };
    // The list on disk is compared with the list read on another thread while this one writes the temporary,
    // which is written again or thrown away if the list changed.
    std::future<bool> same = std::async(std::launch::async | std::launch::deferred,
                                        [&] { return SameAsRead(held.get(), size, list.file_bytes()); });
    error = write_temporary();
    if (!same.get()) {
        const std::optional<std::string> now =
            Rewind(held.get()) ? ReadWhole(held.get(), size, error) : std::nullopt;
        if (!now) {
            result.failure = SaveFailure(path, error ? error : GetLastError());
            return result;
        }
        const std::optional<std::string_view> appended =
            list.encoding() == ListEncoding::kAnsi ? AppendedSince(list.file_bytes(), *now) : std::nullopt;
        if (appended) {
            // The pieces being joined are views into the bytes the list is about to drop.
            joined.wait();
            result.appended_kept = list.KeepAppended(*now, *appended);
            pieces = SerializeInPieces(list, encode);
            joined = join(pieces);
            error = write_temporary();
        } else if (!settings.overwrite_changes) {
            result.outcome = SaveResult::Outcome::kChangedOnDisk;
            result.lines_on_disk = ReadList(*now, nullptr).size();
            return result;
        }
    }
    // Taken before the list is replaced, so that a join that ran out of memory leaves the list as it was.
    std::string bytes = joined.get();
    Replaced replaced;
    if (error == ERROR_SUCCESS) {
        if (settings.before_replace) settings.before_replace();
        remove_created = false;
        replaced = PutInPlace(temporary.get(), std::move(held), path, settings);
        error = replaced.error;
    }
    if (error != ERROR_SUCCESS) {
        result.failure = SaveFailure(path, error);
        return result;
    }
    // Writers waiting for the list get it once this handle, now the list's own, closes.
    drop_temporary.keep = true;
    temporary.reset();
    if (!replaced.more.empty()) {
        result.appended_kept += ReadList(replaced.more, nullptr).size();
        bytes += replaced.more;
    }
    result.outcome = SaveResult::Outcome::kSaved;
    result.left_out = pieces.unwritable.size();
    list.Saved({std::move(bytes), std::move(pieces.unwritable)});
    return result;
}

}  // namespace orvane

// The list window's file half: the whole list read, and saved whole through a temporary file beside it and
// one rename that replaces the list, under the mark every Orvane writer takes, keeping what others append
// meanwhile.
#include "win/files/list_store.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <span>

#include "core/list/appended_lines.hpp"
#include "res/resource.h"
#include "win/base/code_page.hpp"
#include "win/base/painting_wait.hpp"
#include "win/base/texts.hpp"
#include "win/base/unique_handle.hpp"
#include "win/base/wait_cursor.hpp"
#include "win/files/file_access.hpp"
#include "win/files/list_append.hpp"
#include "win/files/list_mark.hpp"

#ifndef FILE_RENAME_FLAG_REPLACE_IF_EXISTS
#define FILE_RENAME_FLAG_REPLACE_IF_EXISTS 0x00000001
#endif
#ifndef FILE_RENAME_FLAG_POSIX_SEMANTICS
#define FILE_RENAME_FLAG_POSIX_SEMANTICS 0x00000002
#endif

namespace orvane {
namespace {

// Writes in pieces of this size at most, their counts being DWORDs.
constexpr DWORD kChunk = 1 << 24;
// The file on disk is compared with the list read in pieces of this size, and read whole only when it
// differs.
constexpr DWORD kCompareChunk = 1 << 20;

// Whether the file, of size bytes, holds just what the list was read from: the usual case, told without a
// copy of it. Reads from the file's start; false at a read error too.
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
    const auto kind = static_cast<FILE_INFO_BY_HANDLE_CLASS>(
        (flags & FILE_RENAME_FLAG_POSIX_SEMANTICS) ? 22 : FileRenameInfo);
    return SetFileInformationByHandle(file, kind, info, static_cast<DWORD>(buffer.size())) != FALSE;
}

// The temporary, through its handle, in the list's place. Windows 10 replaces a list that others hold open
// sharing deletion (POSIX semantics); elsewhere, as under Wine, the plain replacement, which a list held open
// refuses.
[[nodiscard]] bool ReplaceByRename(HANDLE temporary, const std::wstring& list) {
    // Asked once a process: a system without that class says so at each try.
    static std::atomic<bool> posix_unknown{false};
    if (!posix_unknown) {
        if (RenameOver(temporary, list,
                       FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS))
            return true;
        const DWORD error = GetLastError();
        if (error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
            error == ERROR_INVALID_FUNCTION || error == ERROR_CALL_NOT_IMPLEMENTED)
            posix_unknown = true;
    }
    // Also where the volume knows the class but not over a held file (FAT says access denied).
    return RenameOver(temporary, list, FILE_RENAME_FLAG_REPLACE_IF_EXISTS);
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

// Bytes of the list's end kept to know it again at the catch-up: an appender leaves them as they were, a
// writer that rewrote the list most likely does not.
constexpr std::size_t kTailBytes = 1 << 16;

std::string TailOf(std::string_view bytes) {
    return std::string(bytes.substr(bytes.size() - std::min(bytes.size(), kTailBytes)));
}

// Whether bytes read in the code page with no character it lacks: lines of another encoding are no append.
bool InCodePage(std::string_view bytes, UINT code_page) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    return MultiByteToWideChar(ActualCodePage(code_page), MB_ERR_INVALID_CHARS, bytes.data(),
                               static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

// The lines others appended: whole ANSI lines after what was known of the list (its end), or nothing.
std::optional<std::string_view> AnsiAppended(std::string_view known_end, std::string_view now,
                                             UINT code_page) {
    std::optional<std::string_view> appended = AppendedSince(known_end, now);
    if (appended && !InCodePage(*appended, code_page)) return std::nullopt;
    return appended;
}

// The file open to every other reader and writer, waited for while one holds it closed.
UniqueHandle OpenSharing(const std::wstring& path, DWORD busy_wait_ms, DWORD& error) {
    return OpenWaiting(
        [&] {
            return CreateFileW(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        },
        busy_wait_ms, error);
}

// The bytes of the file from offset to its end.
std::optional<std::string> ReadFrom(HANDLE file, ULONGLONG offset, DWORD& error) {
    const std::optional<ULONGLONG> size = SizeOf(file);
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!size || *size < offset || !SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) {
        error = size && *size < offset ? static_cast<DWORD>(ERROR_HANDLE_EOF) : GetLastError();
        return std::nullopt;
    }
    return ReadWhole(file, *size - offset, error);
}

// Files that saves cut short left beside the list (a process killed): their temporaries and links, and the
// lists the two-step replacement once stepped aside, LIST.<pid>-<n>.tmp, .old or .orv.
bool IsLeftover(std::wstring_view name, std::wstring_view list_name) {
    const auto same = [](std::wstring_view a, std::wstring_view b) {
        return a.size() == b.size() && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                            static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
    };
    if (name.size() <= list_name.size() || !same(name.substr(0, list_name.size()), list_name)) return false;
    std::wstring_view rest = name.substr(list_name.size());
    const auto digits_after = [&rest](wchar_t separator) {
        if (!rest.starts_with(separator)) return false;
        rest.remove_prefix(1);
        std::size_t count = 0;
        while (count < rest.size() && rest[count] >= L'0' && rest[count] <= L'9') ++count;
        rest.remove_prefix(count);
        return count > 0;
    };
    return digits_after(L'.') && digits_after(L'-') &&
           (same(rest, L".tmp") || same(rest, L".old") || same(rest, L".orv"));
}

// Under the mark, so that none of them is a live save's.
void RemoveLeftovers(const std::wstring& list_path) {
    const std::size_t slash = list_path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return;
    const std::wstring folder = list_path.substr(0, slash + 1);
    const std::wstring_view list_name = std::wstring_view(list_path).substr(slash + 1);
    WIN32_FIND_DATAW found;
    // Every name, matched here by its long form: a pattern would also match short aliases.
    HANDLE search = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsLeftover(found.cFileName, list_name))
            DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// One save, step by step (SaveStep). The list is held to readers only from the check of what is on disk until
// the temporary is written; then let go, so that nothing of Orvane's holds it when it is replaced (a system
// that cannot rename over a held file, as Wine); what others appended meanwhile is caught up at the
// temporary's end, and one rename replaces the list. A refused rename (another program holds the list) is
// tried again from the catch-up, for as long as a held list is waited for. The destructor undoes what was not
// committed.
class ListSave {
public:
    ListSave(const std::wstring& path, SlideshowList& list, const SaveSettings& settings)
        : path_(path), list_(list), settings_(settings), encode_(AnsiEncoderFor(settings.code_page)) {}
    ListSave(const ListSave&) = delete;
    ListSave& operator=(const ListSave&) = delete;
    ~ListSave() {
        if (joined_.valid()) joined_.wait();
        if (temporary_ && !committed_) DeleteAtClose(temporary_.get());
        temporary_.reset();
        DropLink();
    }

    SaveResult Run() {
        pieces_ = SerializeInPieces(list_, encode_);
        if (!pieces_.unwritable.empty() && !settings_.without_unwritable) {
            result_.outcome = SaveResult::Outcome::kUnwritable;
            result_.unwritable = std::move(pieces_.unwritable);
            return result_;
        }
        joined_ = Join();
        if (!Mark() || !Hold() || !CompareAndWrite()) return result_;
        // Taken before the list is replaced, so that a join that ran out of memory leaves the list as it was.
        bytes_ = joined_.get();
        const ULONGLONG start = GetTickCount64();
        for (;;) {
            held_.reset();
            if (!Step(SaveStep::kLetGo) || !Step(SaveStep::kCatchUp) || !CatchUp()) return result_;
            const DWORD refused = Replace();
            if (refused == ERROR_SUCCESS) break;
            if (GetTickCount64() - start >= settings_.busy_wait_ms) {
                Fail(refused);
                return result_;
            }
            WaitPainting(kBusyRetryMs);
        }
        Commit();
        return result_;
    }

private:
    // The hook before a step: an error it gives makes the step fail.
    DWORD Hook(SaveStep step) const { return settings_.at_step ? settings_.at_step(step) : ERROR_SUCCESS; }
    bool Step(SaveStep step) {
        const DWORD error = Hook(step);
        return error == ERROR_SUCCESS || Fail(error);
    }
    bool Fail(DWORD code, std::wstring reason = {}) {
        result_.outcome = SaveResult::Outcome::kFailed;
        result_.failure = SaveFailure(path_, code, std::move(reason));
        return false;
    }

    std::future<std::string> Join() {
        // The bytes the list keeps once saved are joined on a thread of their own while this one checks the
        // file on disk and writes the pieces: the copy into new memory costs as much as the write.
        return std::async(std::launch::async | std::launch::deferred, [this] { return Joined(pieces_); });
    }

    bool Mark() {
        if (!Step(SaveStep::kMark)) return false;
        DWORD error = ERROR_SUCCESS;
        mark_ = ListMark::Take(path_, settings_.busy_wait_ms, error);
        if (!mark_) return Fail(error);
        RemoveLeftovers(path_);
        return true;
    }

    // No other program may write the list until the temporary is written; readers may.
    bool Hold() {
        if (!Step(SaveStep::kHold)) return false;
        DWORD error = ERROR_SUCCESS;
        held_ = OpenWaiting(
            [&] {
                return CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
            },
            settings_.busy_wait_ms, error);
        if (!held_) {
            missing_ = error == ERROR_FILE_NOT_FOUND;
            return missing_ || Fail(error);
        }
        const std::optional<Basics> info = BasicsOf(held_.get());
        if (!info) return Fail(GetLastError());
        // Checked here rather than left to the rename: an administrator under Wine could replace it.
        if (info->attributes & FILE_ATTRIBUTE_READONLY)
            return Fail(0, ResourceString(IDS_LIST_READ_ONLY_WHY));
        if (info->size > kMaxListBytes) {
            result_.failure = TooBig(path_, info->size);
            result_.failure->action = ResourceString(IDS_LIST_SAVE_FAILED);
            return false;
        }
        size_ = info->size;
        return true;
    }

    // The list on disk is compared with the list read on another thread while this one writes the temporary,
    // which is written again with the lines appended since, or thrown away if the list changed otherwise.
    bool CompareAndWrite() {
        if (!Step(SaveStep::kCompare)) return false;
        std::future<bool> same = std::async(std::launch::async | std::launch::deferred, [this] {
            return missing_ ? list_.file_bytes().empty() : SameAsRead(held_.get(), size_, list_.file_bytes());
        });
        DWORD error = WriteTemporary();
        if (same.get()) {
            tail_ = TailOf(list_.file_bytes());
            return error == ERROR_SUCCESS || Fail(error);
        }
        DWORD read_error = ERROR_SUCCESS;
        const std::optional<std::string> now =
            missing_ ? std::string() : ReadFrom(held_.get(), 0, read_error);
        if (!now) return Fail(read_error);
        const std::optional<std::string_view> appended =
            list_.encoding() == ListEncoding::kAnsi && !missing_
                ? AnsiAppended(list_.file_bytes(), *now, settings_.code_page)
                : std::nullopt;
        if (appended) {
            // The pieces being joined are views into the bytes the list is about to drop.
            joined_.wait();
            result_.appended_kept = list_.KeepAppended(*now, *appended);
            pieces_ = SerializeInPieces(list_, encode_);
            joined_ = Join();
            error = WriteTemporary();
        } else if (!settings_.overwrite_changes) {
            return ChangedOnDisk(*now);
        }
        size_ = now->size();
        tail_ = TailOf(*now);
        return error == ERROR_SUCCESS || Fail(error);
    }

    bool ChangedOnDisk(std::string_view now) {
        result_.outcome = SaveResult::Outcome::kChangedOnDisk;
        result_.lines_on_disk = LinesLostBy(ReadList(now, AnsiDecoderFor(settings_.code_page)), list_);
        return false;
    }

    // Made by a name of its own beside the list, open to no one else, and flushed.
    DWORD WriteTemporary() {
        if (temporary_) DeleteAtClose(temporary_.get());
        temporary_.reset();
        const DWORD made = TakeNameBeside(path_, L".tmp", [&](const std::wstring& name) {
            temporary_.reset(CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
            return static_cast<bool>(temporary_);
        });
        if (made != ERROR_SUCCESS) return made;
        if (const DWORD error = Hook(SaveStep::kWriteTemporary); error != ERROR_SUCCESS) return error;
        return WriteWhole(temporary_.get(), pieces_.pieces);
    }

    // The list's end read again with nothing of Orvane's holding it: what others appended since the last look
    // goes to the temporary's end. A list changed otherwise (rewritten, shrunk, removed) is the user's to
    // decide on, unless they chose to write over it.
    bool CatchUp() {
        DWORD error = ERROR_SUCCESS;
        UniqueHandle list = OpenSharing(path_, settings_.busy_wait_ms, error);
        if (!list && error != ERROR_FILE_NOT_FOUND) return Fail(error);
        if (!list && missing_) return true;
        const ULONGLONG from = missing_ ? 0 : size_ - tail_.size();
        std::optional<std::string> now = list ? ReadFrom(list.get(), from, error) : std::string();
        list.reset();
        if (!now && error != ERROR_HANDLE_EOF) return Fail(error);
        std::optional<std::string_view> appended;
        if (now && list_.encoding() == ListEncoding::kAnsi)
            appended = AnsiAppended(tail_, *now, settings_.code_page);
        if (now && list_.encoding() != ListEncoding::kAnsi && *now == tail_) appended = std::string_view();
        if (!appended) {
            std::optional<std::string> whole = std::string();
            if (UniqueHandle again = OpenSharing(path_, settings_.busy_wait_ms, error))
                whole = ReadFrom(again.get(), 0, error);
            else if (error != ERROR_FILE_NOT_FOUND)
                whole.reset();
            if (!whole) return Fail(error);
            if (!settings_.overwrite_changes) return ChangedOnDisk(*whole);
            missing_ = false;
            size_ = whole->size();
            tail_ = TailOf(*whole);
            return true;
        }
        if (!appended->empty()) {
            if (const DWORD write_error = WriteWhole(temporary_.get(), *appended);
                write_error != ERROR_SUCCESS)
                return Fail(write_error);
            more_ += *appended;
        }
        missing_ = false;
        size_ = from + now->size();
        tail_ = TailOf(*now);
        return true;
    }

    // The one rename that replaces the list, through the temporary's handle. A link to the old list, made
    // just before, keeps what a writer that ignores sharing adds after the catch-up; without one (a volume
    // that has none) only that instant is at stake. ERROR_SUCCESS, or why the rename was refused.
    DWORD Replace() {
        if (const DWORD error = Hook(SaveStep::kReplace); error != ERROR_SUCCESS) return error;
        // A list held closed to deletion refuses the rename, and would keep the link from going.
        {
            UniqueHandle probe(CreateFileW(path_.c_str(), DELETE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!probe && GetLastError() == ERROR_SHARING_VIOLATION) return ERROR_SHARING_VIOLATION;
        }
        const DWORD linked = TakeNameBeside(path_, L".old", [&](const std::wstring& name) {
            if (!CreateHardLinkW(name.c_str(), path_.c_str(), nullptr)) return false;
            link_ = name;
            return true;
        });
        if (linked == ERROR_SHARING_VIOLATION) return linked;
        if (ReplaceByRename(temporary_.get(), path_)) return ERROR_SUCCESS;
        const DWORD error = GetLastError();
        DropLink();
        return error;
    }

    void DropLink() {
        if (link_.empty()) return;
        DeleteFileW(link_.c_str());
        link_.clear();
    }

    void Commit() {
        committed_ = true;
        // Writers waiting for the list get it once this handle, now the list's own, closes.
        temporary_.reset();
        if (!more_.empty()) {
            result_.appended_kept += ReadList(more_, nullptr).size();
            bytes_ += more_;
        }
        KeepLastInstant();
        DropLink();
        result_.outcome = SaveResult::Outcome::kSaved;
        result_.left_out = pieces_.unwritable.size();
        list_.Saved({std::move(bytes_), std::move(pieces_.unwritable)});
    }

    // Lines appended to the old list after the catch-up, found through the link, go to the new list's end;
    // the model then takes the new list's whole lines after what was written, others' appends among them.
    void KeepLastInstant() {
        if (link_.empty()) return;
        DWORD error = ERROR_SUCCESS;
        const ULONGLONG from = size_ - tail_.size();
        std::optional<std::string> old_end;
        if (UniqueHandle old = OpenSharing(link_, settings_.busy_wait_ms, error))
            old_end = ReadFrom(old.get(), from, error);
        if (!old_end || *old_end == tail_) return;
        const std::optional<std::string_view> late = list_.encoding() == ListEncoding::kAnsi
                                                         ? AnsiAppended(tail_, *old_end, settings_.code_page)
                                                         : std::nullopt;
        if (!late || late->empty()) return;
        UniqueHandle list = OpenWaiting(
            [&] {
                return CreateFileW(path_.c_str(), FILE_APPEND_DATA | GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            },
            settings_.busy_wait_ms, error);
        // Kept in the link otherwise, for the user to find: the next save removes it.
        if (!list || WriteWhole(list.get(), *late) != ERROR_SUCCESS) {
            link_.clear();
            return;
        }
        result_.appended_kept += ReadList(*late, nullptr).size();
        if (std::optional<std::string> after = ReadFrom(list.get(), bytes_.size(), error)) {
            const std::size_t last_end = after->rfind(kLineEnd);
            after->resize(last_end == std::string::npos ? 0 : last_end + kLineEnd.size());
            bytes_ += *after;
        }
    }

    const std::wstring& path_;
    SlideshowList& list_;
    const SaveSettings& settings_;
    const AnsiEncoder encode_;
    SaveResult result_;
    SerializedPieces pieces_;
    std::future<std::string> joined_;
    std::string bytes_;  // what the temporary holds, once joined
    std::optional<ListMark> mark_;
    UniqueHandle held_;
    bool missing_ = false;  // no list at the last look
    ULONGLONG size_ = 0;    // the list's size at the last look
    std::string tail_;      // its end then
    UniqueHandle temporary_;
    std::string more_;  // lines the catch-up added to the temporary
    std::wstring link_;
    bool committed_ = false;
};

}  // namespace

AnsiDecoder AnsiDecoderFor(UINT code_page) {
    const UINT actual = ActualCodePage(code_page);
    return [actual](std::string_view bytes) {
        std::wstring text;
        if (bytes.empty()) return text;
        // Every ANSI code page reads ASCII as ASCII: most lines are, and the list counts them all as it
        // opens.
        if (std::all_of(bytes.begin(), bytes.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            text.assign(bytes.begin(), bytes.end());
            return text;
        }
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
    const std::optional<FileInfo> info = FileInfoOf(path);
    if (!info || (info->attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return {true, FileIdentity{info->id.volume, info->id.index}};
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
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS,
                               nullptr);
        },
        2000, error);
    if (!file && error == ERROR_FILE_NOT_FOUND) {
        result.missing = true;
        return result;
    }
    const std::optional<Basics> info = file ? BasicsOf(file.get()) : std::nullopt;
    if (!info) {
        result.failure =
            Failure{ResourceString(IDS_LIST_READ_FAILED), path, file ? GetLastError() : error, {}};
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
    return ListSave(path, list, settings).Run();
}

}  // namespace orvane

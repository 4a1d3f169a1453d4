// The append operation on the slideshow list file, and the two commands on the whole file: Notepad and
// deletion.
#include "win/files/list_file.hpp"

#include <algorithm>
#include <utility>

#include "core/list/list_lines.hpp"
#include "core/paths/folder_listing.hpp"
#include "res/resource.h"
#include "win/base/painting_wait.hpp"
#include "win/base/texts.hpp"
#include "win/base/unique_handle.hpp"
#include "win/base/wait_cursor.hpp"
#include "win/files/folder_aliases.hpp"

namespace orvane {
namespace {

// Whole operations are written in pieces of this size at most, WriteFile taking a DWORD count.
constexpr DWORD kWriteChunk = 1 << 20;
// How often a list file held by another program is tried again while it is waited for.
constexpr DWORD kBusyRetryMs = 15;

UINT ActualCodePage(UINT code_page) {
    return code_page == CP_ACP ? GetACP() : code_page;
}

struct EncodedLines {
    AppendedLines lines;
    std::vector<RefusedPath> refused;
    bool stopped = false;  // progress said to stop: the lines are not whole
};

// How many entries are encoded between two words to the caller's progress, which a window's thread may take
// to answer its messages.
constexpr std::size_t kEntriesPerProgress = 256;

RefusedPath::Why WhyOf(PathFault fault) {
    switch (fault) {
        case PathFault::kCharacter:
            return RefusedPath::Why::kCharacter;
        case PathFault::kDevice:
            return RefusedPath::Why::kDevice;
        default:
            return RefusedPath::Why::kTrailingDotOrSpace;
    }
}

std::wstring FullPath(const ListEntry& entry) {
    return entry.folder.empty() ? entry.name : PathIn(entry.folder, entry.name);
}

bool IsAscii(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
}

// A line's folder, with the backslash before its names, in the code page: made once for a run of lines that
// share it. An empty folder: the names are full paths.
class FolderBytes {
public:
    explicit FolderBytes(UINT code_page) : code_page_(code_page) {}
    const std::optional<std::string>& Of(std::wstring_view folder) {
        if (!made_ || folder != folder_) {
            folder_ = folder;
            bytes_ = folder.empty() ? std::string() : InCodePageExact(PathIn(folder, L""), code_page_);
            made_ = true;
        }
        return bytes_;
    }

private:
    const UINT code_page_;
    bool made_ = false;
    std::wstring_view folder_;
    std::optional<std::string> bytes_;
};

// Every ANSI code page of Windows, UTF-8 among them, holds ASCII as itself: most names need no conversion.
bool AsciiAsItself(UINT code_page) {
    return code_page == GetACP() || code_page == CP_UTF8;
}

// Whether the code page holds the line as it is.
bool HoldsAsIs(const ListEntry& entry, FolderBytes& folders, UINT code_page) {
    if (!folders.Of(entry.folder)) return false;
    return (AsciiAsItself(code_page) && IsAscii(entry.name)) || InCodePageExact(entry.name, code_page);
}

// A path is written as it is, or as its short name when that stands for the very same file; otherwise it is
// refused rather than written as a line that names another file, or none. The lines are encoded straight
// into the bytes that will be written, each entry let go once it is, and no full path is kept but a refused
// one's.
EncodedLines Encode(std::vector<ListEntry>& entries, std::span<const PathFault> faults, UINT code_page,
                    const CheckProgress& progress) {
    FolderBytes folders(code_page);
    std::vector<std::uint32_t> hard;  // the sound entries that the code page cannot hold as they are
    hard.reserve(entries.size());
    EncodedLines encoded;
    // Before the paths that need their folder's listing are known, none of them is counted.
    const auto going_on = [&](std::size_t i, std::size_t checked, std::size_t of) {
        if (progress && i % kEntriesPerProgress == 0 && !progress(checked, of)) encoded.stopped = true;
        return !encoded.stopped;
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!going_on(i, 0, 0)) return encoded;
        if (faults[i] == PathFault::kNone && !HoldsAsIs(entries[i], folders, code_page))
            hard.push_back(static_cast<std::uint32_t>(i));
    }
    const PathLines hard_lines = LinesFor(
        hard.size(),
        [&](std::size_t k) {
            return PathParts{entries[hard[k]].folder, entries[hard[k]].name};
        },
        code_page, progress);

    const bool ascii_as_itself = AsciiAsItself(code_page);
    std::size_t size = 0;
    for (std::size_t i = 0, k = 0; i < entries.size(); ++i) {
        if (faults[i] != PathFault::kNone) continue;
        if (k < hard.size() && hard[k] == i) {
            if (const std::optional<PathLines::Pieces> line = hard_lines.Of(k++))
                size += line->folder.size() + line->name.size() + kLineEnd.size();
            continue;
        }
        // Exact for a code page of one byte a character, as most are.
        size += folders.Of(entries[i].folder)->size() + entries[i].name.size() + kLineEnd.size();
    }
    encoded.lines.Reserve(size);
    for (std::size_t i = 0, k = 0; i < entries.size(); ++i) {
        if (!going_on(i, hard.size(), hard.size())) return encoded;
        ListEntry& entry = entries[i];
        if (faults[i] != PathFault::kNone) {
            encoded.refused.push_back({FullPath(entry), WhyOf(faults[i])});
        } else if (k < hard.size() && hard[k] == i) {
            if (const std::optional<PathLines::Pieces> line = hard_lines.Of(k++)) {
                encoded.lines.Add(line->folder);
                encoded.lines.Add(line->name);
                encoded.lines.EndLine();
            } else {
                encoded.refused.push_back({FullPath(entry), RefusedPath::Why::kCodePage});
            }
        } else {
            encoded.lines.Add(*folders.Of(entry.folder));
            if (ascii_as_itself && IsAscii(entry.name)) {
                encoded.lines.AddAscii(entry.name);
            } else {
                encoded.lines.Add(*InCodePageExact(entry.name, code_page));
            }
            encoded.lines.EndLine();
        }
        std::wstring().swap(entry.name);
    }
    return encoded;
}

// One path, as file-by-file mode appends, is told in the singular; none or several in the plural.
[[nodiscard]] Failure AppendFailure(const std::wstring& list_path, DWORD code, size_t path_count) {
    return {ResourceString(path_count == 1 ? IDS_APPEND_ONE_FAILED : IDS_APPEND_FAILED), list_path, code, {}};
}

[[nodiscard]] bool MoveTo(HANDLE file, LONGLONG offset) {
    LARGE_INTEGER position;
    position.QuadPart = offset;
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

// Up to size bytes at offset; fewer only at the end of the file.
[[nodiscard]] std::optional<std::string> ReadAt(HANDLE file, LONGLONG offset, DWORD size) {
    std::string bytes(size, '\0');
    DWORD read = 0;
    if (!MoveTo(file, offset) || !ReadFile(file, bytes.data(), size, &read, nullptr)) return std::nullopt;
    bytes.resize(read);
    return bytes;
}

// A byte-order mark: the file was saved as Unicode (UTF-8, UTF-16 LE or BE), which the player does not read.
bool StartsWithMark(std::string_view head) {
    return head.starts_with("\xEF\xBB\xBF") || head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF");
}

// Writes all of bytes or returns the error. A synchronous WriteFile should write all or fail, but Wine on a
// full disk returns TRUE with fewer bytes: the rest is tried again, which then fails with the real cause.
[[nodiscard]] DWORD WriteAll(HANDLE file, std::string_view bytes, const WriteStep& write) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kWriteChunk));
        DWORD written = 0;
        SetLastError(ERROR_SUCCESS);
        if (!write(file, bytes.data() + done, size, &written)) {
            DWORD code = GetLastError();
            return code != ERROR_SUCCESS ? code : ERROR_WRITE_FAULT;
        }
        if (written == 0 || written > size) return ERROR_WRITE_FAULT;
        done += written;
    }
    return ERROR_SUCCESS;
}

[[nodiscard]] BOOL WriteFileStep(HANDLE file, const char* data, DWORD size, DWORD* written) {
    return WriteFile(file, data, size, written, nullptr);
}

[[nodiscard]] BOOL CutBackFileStep(HANDLE file, LONGLONG size) {
    return MoveTo(file, size) && SetEndOfFile(file);
}

[[nodiscard]] BOOL FlushFileStep(HANDLE file) {
    return FlushFileBuffers(file);
}

// Write access, not append-only: cutting the file back after a failed write needs FILE_WRITE_DATA, and read
// access shows how the file starts and whether its last line has its end. Others may read meanwhile; no one
// else may write, so two appends never mix their lines. Another program holding the file (another Orvane
// appending, a scanner) usually lets go within milliseconds: that is waited for, a bounded time.
struct OpenedList {
    UniqueHandle file;
    DWORD error = ERROR_SUCCESS;  // why file is empty
    // Made by this open: then also open for deletion, so that a failed first append can take the file away
    // through this handle, and no other writer ever finds it in between.
    bool created = false;
};

// Windows answers an open of a file whose deletion is pending with ERROR_ACCESS_DENIED, and so it answers
// even a look at its attributes; a read-only file, the usual other reason for that error, still shows them.
// The deletion ends at the holder's close: waited for as a writer is.
bool BeingDeleted(const std::wstring& list_path, DWORD error) {
    return error == ERROR_ACCESS_DENIED && GetFileAttributesW(list_path.c_str()) == INVALID_FILE_ATTRIBUTES &&
           GetLastError() == ERROR_ACCESS_DENIED;
}

[[nodiscard]] OpenedList TryOpenList(const std::wstring& list_path) {
    OpenedList opened;
    opened.file.reset(CreateFileW(list_path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    opened.error = GetLastError();
    if (!opened.file && opened.error == ERROR_FILE_NOT_FOUND) {
        // DELETE only here: a list that another user made may let this one write but not delete.
        opened.file.reset(CreateFileW(list_path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                      FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        opened.error = GetLastError();
        opened.created = static_cast<bool>(opened.file);
    }
    return opened;
}

// ERROR_FILE_EXISTS: another writer made the file between the two opens, to be opened as it is at the next
// try; bounded as the rest, should a name that is not a file answer so each time.
bool Busy(const std::wstring& list_path, const OpenedList& opened) {
    return !opened.file && (opened.error == ERROR_SHARING_VIOLATION || opened.error == ERROR_FILE_EXISTS ||
                            BeingDeleted(list_path, opened.error));
}

[[nodiscard]] OpenedList OpenList(const std::wstring& list_path, DWORD busy_wait_ms) {
    const ULONGLONG start = GetTickCount64();
    OpenedList opened = TryOpenList(list_path);
    if (!Busy(list_path, opened)) return opened;
    WaitCursor wait;
    do {
        // On the window's thread: the window keeps painting while it waits, and takes no other input.
        WaitPainting(kBusyRetryMs);
        opened = TryOpenList(list_path);
    } while (Busy(list_path, opened) && GetTickCount64() - start < busy_wait_ms);
    return opened;
}

// The file goes when this, its last handle, is closed; until then the share mode keeps other writers out.
[[nodiscard]] bool DeleteAtClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

// The entries are taken, and let go as they are encoded; faults holds each one's.
[[nodiscard]] AppendResult Append(const std::wstring& list_path, std::vector<ListEntry> entries,
                                  std::vector<PathFault> faults, const AppendSettings& settings) {
    AppendResult result;
    result.code_page = ActualCodePage(settings.code_page);
    EncodedLines encoded = Encode(entries, faults, result.code_page, settings.progress);
    const size_t entry_count = entries.size();
    std::vector<ListEntry>().swap(entries);
    std::vector<PathFault>().swap(faults);
    if (encoded.stopped || (settings.progress && !settings.progress(entry_count, entry_count))) {
        result.stopped = true;
        return result;
    }
    result.refused = std::move(encoded.refused);
    // A failure is about the paths that were to be written; the refused ones have a report of their own.
    const size_t path_count = encoded.lines.Lines();

    DWORD mark_error = ERROR_SUCCESS;
    const std::optional<ListMark> mark = ListMark::Take(list_path, settings.busy_wait_ms, mark_error);
    if (!mark) {
        result.failure = AppendFailure(list_path, mark_error, path_count);
        return result;
    }
    OpenedList opened = OpenList(list_path, settings.busy_wait_ms);
    if (!opened.file) {
        result.failure = AppendFailure(list_path, opened.error, path_count);
        return result;
    }
    UniqueHandle file = std::move(opened.file);

    // Windows refuses to open a read-only file for writing, but an administrator under Wine gets it open:
    // check the attribute so the file is left alone in both.
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) {
        result.failure = AppendFailure(list_path, GetLastError(), path_count);
        return result;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        result.failure = AppendFailure(list_path, ERROR_ACCESS_DENIED, path_count);
        return result;
    }
    LONGLONG size = (static_cast<LONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;

    const std::optional<std::string> head = size > 0 ? ReadAt(file.get(), 0, 3) : std::string();
    const std::optional<std::string> tail = size > 0 ? ReadAt(file.get(), size - 1, 1) : std::string();
    if (!head || !tail) {
        result.failure = AppendFailure(list_path, GetLastError(), path_count);
        return result;
    }
    // ANSI lines after a Unicode text would make a file of neither encoding.
    if (StartsWithMark(*head)) {
        result.failure =
            Failure{ResourceString(IDS_LIST_UNICODE), list_path, 0, ResourceString(IDS_LIST_UNICODE_WHY)};
        return result;
    }
    const std::string_view bytes = encoded.lines.Completed(*tail);
    if (bytes.empty()) return result;

    const WriteStep& write = settings.write ? settings.write : WriteStep(WriteFileStep);
    DWORD error = MoveTo(file.get(), size) ? WriteAll(file.get(), bytes, write) : GetLastError();
    // The flush makes a deferred write error (a network drive, a compressed volume) show here, while the file
    // can still be cut back, rather than at the close or later.
    const FlushStep& flush = settings.flush ? settings.flush : FlushStep(FlushFileStep);
    if (error == ERROR_SUCCESS && !flush(file.get())) {
        error = GetLastError();
        if (error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
    }
    if (error == ERROR_SUCCESS) {
        if (settings.written) settings.written->assign(bytes);
        return result;
    }

    // A file this append made goes as a whole; any other is cut back to its size before this operation, so
    // that it holds only whole lines, those of earlier appends.
    const CutBackStep& cut_back = settings.cut_back ? settings.cut_back : CutBackStep(CutBackFileStep);
    const bool whole = (opened.created && DeleteAtClose(file.get())) || cut_back(file.get(), size) != FALSE;
    file.reset();
    result.failure = AppendFailure(list_path, error, path_count);
    // Said plainly, so that no one takes the list for whole when part of a line may have stayed at its end.
    if (!whole)
        result.failure->action =
            ResourceString(path_count == 1 ? IDS_CUT_BACK_ONE_FAILED : IDS_CUT_BACK_FAILED);
    return result;
}

// The texts of one reason for refusing, told in the number of its paths.
struct RefusalTexts {
    UINT one;
    UINT several;
    UINT one_why;
    UINT several_why;
};

void AddGroup(Failure& failure, const std::vector<RefusedPath>& paths, RefusedPath::Why why,
              const RefusalTexts& texts, UINT code_page) {
    std::wstring group;
    size_t count = 0;
    for (const RefusedPath& path : paths) {
        if (path.why != why) continue;
        group += L"\n" + path.path;
        ++count;
    }
    if (count == 0) return;
    // Each reason's paths, then the reason; a second group follows the first one's reason.
    if (!failure.action.empty())
        failure.action += L"\n\n" + ResourceString(IDS_FAILURE_CAUSE, {failure.reason}) + L"\n\n";
    failure.action += ResourceString(count == 1 ? texts.one : texts.several) + group;
    failure.reason =
        ResourceString(count == 1 ? texts.one_why : texts.several_why, {std::to_wstring(code_page)});
}

// The long form of a path whose file may not exist yet: its folder's.
std::wstring LongPath(const std::wstring& path) {
    const auto long_of = [](const std::wstring& of) -> std::optional<std::wstring> {
        const DWORD size = GetLongPathNameW(of.c_str(), nullptr, 0);
        if (size == 0) return std::nullopt;
        std::wstring result(size, L'\0');
        const DWORD length = GetLongPathNameW(of.c_str(), result.data(), size);
        if (length == 0 || length >= size) return std::nullopt;
        result.resize(length);
        return result;
    };
    if (const std::optional<std::wstring> whole = long_of(path)) return *whole;
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) return path;
    if (const std::optional<std::wstring> folder = long_of(path.substr(0, slash + 1)))
        return *folder + (folder->ends_with(L'\\') ? L"" : L"\\") + path.substr(slash + 1);
    return path;
}

}  // namespace

std::wstring ListMarkName(const std::wstring& list_path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(list_path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(list_path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    full.resize(length > 0 && length < full.size() ? length : 0);
    if (full.empty()) full = list_path;
    // Only a short alias needs its long form, which Wine finds by listing each folder on the way.
    std::wstring folded = full.find(L'~') == std::wstring::npos ? full : LongPath(full);
    if (!folded.empty())
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, folded.data(), static_cast<int>(folded.size()),
                      folded.data(), static_cast<int>(folded.size()), nullptr, nullptr, 0);
    // A mutex's name holds no backslash: the path goes in as its hash (FNV-1a, 64 bits).
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : folded) {
        hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    }
    wchar_t hex[17];
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = L"0123456789abcdef"[hash & 0xF];
    hex[16] = L'\0';
    return L"Local\\orvane-liste-" + std::wstring(hex);
}

std::optional<ListMark> ListMark::Take(const std::wstring& list_path, DWORD wait_ms, DWORD& error) {
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, ListMarkName(list_path).c_str()));
    if (!mutex) {
        error = GetLastError();
        return std::nullopt;
    }
    const ULONGLONG start = GetTickCount64();
    DWORD waited = WaitForSingleObject(mutex.get(), 0);
    if (waited == WAIT_TIMEOUT) {
        WaitCursor wait;
        do {
            WaitPainting(kBusyRetryMs);
            waited = WaitForSingleObject(mutex.get(), 0);
        } while (waited == WAIT_TIMEOUT && GetTickCount64() - start < wait_ms);
    }
    // Abandoned: its holder was killed mid-write, and what it left is the next writer's to mend.
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return ListMark(std::move(mutex));
    error = waited == WAIT_TIMEOUT ? static_cast<DWORD>(ERROR_SHARING_VIOLATION) : GetLastError();
    return std::nullopt;
}

ListMark& ListMark::operator=(ListMark&& other) noexcept {
    if (this != &other) {
        if (mutex_) ReleaseMutex(mutex_.get());
        mutex_ = std::move(other.mutex_);
    }
    return *this;
}

ListMark::~ListMark() {
    if (mutex_) ReleaseMutex(mutex_.get());
}

std::optional<ListFileInfo> ListFileInfoOf(const std::wstring& path) {
    // No access asked and every sharing allowed: a file that others hold open can still be told apart.
    UniqueHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    return ListFileInfo{info.dwFileAttributes, info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<std::string> ListLineBytes(const std::wstring& path, UINT code_page) {
    // The pieces are views of the lines: those are kept until the line is made.
    const PathLines lines = LinesFor(
        1,
        [&](std::size_t) {
            return PathParts{{}, path};
        },
        ActualCodePage(code_page));
    const std::optional<PathLines::Pieces> line = lines.Of(0);
    if (!line) return std::nullopt;
    return std::string(line->folder).append(line->name);
}

std::optional<std::string> InCodePageExact(std::wstring_view text, UINT code_page) {
    if (text.empty()) return std::string();
    if (AsciiAsItself(code_page) && IsAscii(text)) return std::string(text.begin(), text.end());
    const int wide_size = static_cast<int>(text.size());
    // For UTF-8 the best-fit flag and the default-character report are invalid (the call fails); there an
    // unpaired surrogate is what it cannot hold.
    const bool utf8 = code_page == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL used_default = FALSE;
    BOOL* const used = utf8 ? nullptr : &used_default;
    const int size = WideCharToMultiByte(code_page, flags, text.data(), wide_size, nullptr, 0, nullptr, used);
    if (size <= 0 || used_default) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(code_page, flags, text.data(), wide_size, bytes.data(), size, nullptr, used) !=
            size ||
        used_default) {
        return std::nullopt;
    }
    const int back_size =
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    std::wstring back(static_cast<std::size_t>(std::max(back_size, 0)), L'\0');
    if (back_size <= 0 ||
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, back.data(), back_size) !=
            back_size ||
        back != text) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<RefusedPath::Why> RefusalOfNames(std::wstring_view path) {
    const PathFault fault = PathFaultOf(path);
    if (fault == PathFault::kNone) return std::nullopt;
    return WhyOf(fault);
}

AppendResult AppendLines(const std::wstring& list_path, std::span<const std::wstring> paths,
                         const AppendSettings& settings) {
    std::vector<ListEntry> entries;
    std::vector<PathFault> faults;
    entries.reserve(paths.size());
    faults.reserve(paths.size());
    for (const std::wstring& path : paths) {
        entries.push_back({{}, path});
        faults.push_back(PathFaultOf(path));
    }
    return Append(list_path, std::move(entries), std::move(faults), settings);
}

AppendResult AppendLines(const std::wstring& list_path, std::span<const std::wstring> paths,
                         const WriteStep& write) {
    AppendSettings settings;
    settings.write = write;
    return AppendLines(list_path, paths, settings);
}

AppendResult AppendEntries(const std::wstring& list_path, std::vector<ListEntry> entries,
                           const AppendSettings& settings) {
    std::vector<PathFault> faults;
    faults.reserve(entries.size());
    std::wstring_view folder;
    PathFault folder_fault = PathFault::kNone;
    for (const ListEntry& entry : entries) {
        if (entry.folder.empty()) {
            faults.push_back(PathFaultOf(entry.name));
            continue;
        }
        if (folder.empty() || folder != entry.folder) {
            folder = entry.folder;
            folder_fault = FolderFaultOf(entry.folder);
        }
        const PathFault name_fault = FileNameFault(entry.name);
        // A character fault is the reason even when the folder's name ends in a dot.
        faults.push_back(name_fault == PathFault::kCharacter || folder_fault == PathFault::kNone
                             ? name_fault
                             : folder_fault);
    }
    return Append(list_path, std::move(entries), std::move(faults), settings);
}

AppendResult AppendNamesIn(const std::wstring& list_path, const std::wstring& folder,
                           std::span<const std::wstring> names, const AppendSettings& settings) {
    std::vector<ListEntry> entries;
    entries.reserve(names.size());
    for (const std::wstring& name : names) entries.push_back({folder, name});
    return AppendEntries(list_path, std::move(entries), settings);
}

Failure RefusedPathsFailure(const std::vector<RefusedPath>& paths, UINT code_page) {
    Failure failure;
    AddGroup(failure, paths, RefusedPath::Why::kCodePage,
             {IDS_REFUSED_CODE_PAGE_ONE, IDS_REFUSED_CODE_PAGE, IDS_REFUSED_CODE_PAGE_ONE_WHY,
              IDS_REFUSED_CODE_PAGE_WHY},
             code_page);
    AddGroup(failure, paths, RefusedPath::Why::kCharacter,
             {IDS_REFUSED_CHARACTER_ONE, IDS_REFUSED_CHARACTER, IDS_REFUSED_CHARACTER_WHY,
              IDS_REFUSED_CHARACTER_WHY},
             code_page);
    AddGroup(
        failure, paths, RefusedPath::Why::kTrailingDotOrSpace,
        {IDS_REFUSED_TRAILING_ONE, IDS_REFUSED_TRAILING, IDS_REFUSED_TRAILING_WHY, IDS_REFUSED_TRAILING_WHY},
        code_page);
    AddGroup(failure, paths, RefusedPath::Why::kDevice,
             {IDS_REFUSED_DEVICE_ONE, IDS_REFUSED_DEVICE, IDS_REFUSED_DEVICE_WHY, IDS_REFUSED_DEVICE_WHY},
             code_page);
    return failure;
}

std::optional<Failure> OpenInNotepad(const std::wstring& notepad_path, const std::wstring& list_path) {
    // The application name is the full path, so no search of PATH or the current folder picks another
    // notepad.exe; the list path is quoted when it has blanks, so Notepad gets it as one argument.
    std::wstring command_line = L"\"" + notepad_path + L"\" " + QuoteArgument(list_path);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(notepad_path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return Failure{ResourceString(IDS_NOTEPAD_FAILED), notepad_path, GetLastError(), {}};
    }
    // Orvane neither waits for Notepad nor follows it.
    UniqueHandle(process.hThread).reset();
    UniqueHandle(process.hProcess).reset();
    return std::nullopt;
}

void DeleteListFile(const std::wstring& list_path) {
    // Every failure is ignored by design: absent, read-only, in use, missing folder all leave things as they
    // are.
    DeleteFileW(list_path.c_str());
}

}  // namespace orvane

// The append operation on the slideshow list file, and the two commands on the whole file: Notepad and
// deletion.
#include "win/list_file.hpp"

#include <algorithm>

#include "core/list_lines.hpp"
#include "win/unique_handle.hpp"

namespace orvane {
namespace {

constexpr wchar_t kAppendAction[] = L"Impossible d'ajouter les chemins à la liste du diaporama.";
// File-by-file mode appends one path at a time.
constexpr wchar_t kAppendOneAction[] = L"Impossible d'ajouter le chemin à la liste du diaporama.";
constexpr wchar_t kNotepadAction[] = L"Impossible de lancer le Bloc-notes.";
// Whole operations are written in pieces of this size at most, WriteFile taking a DWORD count.
constexpr DWORD kWriteChunk = 1 << 20;

// text in the ANSI code page, only when it comes back from it unchanged: no best-fit letter, no '?' for a
// letter the code page lacks.
std::optional<std::string> ToAnsiExact(const std::wstring& text) {
    if (text.empty()) return std::string();
    int wide_size = static_cast<int>(text.size());
    BOOL used_default = FALSE;
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wide_size, nullptr, 0, nullptr,
                                   &used_default);
    if (size <= 0 || used_default) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wide_size, bytes.data(), size, nullptr,
                        &used_default);
    if (used_default) return std::nullopt;
    int back_size = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    std::wstring back(static_cast<std::size_t>(std::max(back_size, 0)), L'\0');
    if (back_size <= 0 ||
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, back.data(), back_size) !=
            back_size ||
        back != text) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::wstring> ShortPath(const std::wstring& path) {
    DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring short_path(size, L'\0');
    DWORD length = GetShortPathNameW(path.c_str(), short_path.data(), size);
    if (length == 0 || length >= size) return std::nullopt;
    short_path.resize(length);
    return short_path;
}

struct EncodedLines {
    std::vector<std::string> lines;
    std::vector<std::wstring> refused;
};

// The short name stands for the file exactly, so the player opens the same image; without one that the code
// page holds, the path is refused rather than written with a '?' that names no file.
EncodedLines Encode(std::span<const std::wstring> paths) {
    EncodedLines encoded;
    for (const std::wstring& path : paths) {
        std::optional<std::string> bytes;
        if (FitsOnOneLine(path)) {
            bytes = ToAnsiExact(path);
            if (!bytes) {
                if (std::optional<std::wstring> short_path = ShortPath(path))
                    bytes = ToAnsiExact(*short_path);
            }
        }
        if (bytes) {
            encoded.lines.push_back(std::move(*bytes));
        } else {
            encoded.refused.push_back(path);
        }
    }
    return encoded;
}

Failure AppendFailure(const std::wstring& list_path, DWORD code, size_t line_count) {
    return {line_count == 1 ? kAppendOneAction : kAppendAction, list_path, code, {}};
}

bool MoveTo(HANDLE file, LONGLONG offset) {
    LARGE_INTEGER position;
    position.QuadPart = offset;
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

// The last byte of a file of the given size, or "" when it is empty.
std::optional<std::string> LastByte(HANDLE file, LONGLONG size) {
    if (size == 0) return std::string();
    char byte = 0;
    DWORD read = 0;
    if (!MoveTo(file, size - 1) || !ReadFile(file, &byte, 1, &read, nullptr) || read != 1)
        return std::nullopt;
    return std::string(1, byte);
}

// Writes all of bytes or returns the error. A synchronous WriteFile should write all or fail, but Wine on a
// full disk returns TRUE with fewer bytes: the rest is tried again, which then fails with the real cause.
DWORD WriteAll(HANDLE file, const std::string& bytes, const WriteStep& write) {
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

BOOL WriteFileStep(HANDLE file, const char* data, DWORD size, DWORD* written) {
    return WriteFile(file, data, size, written, nullptr);
}

}  // namespace

AppendResult AppendLines(const std::wstring& list_path, std::span<const std::wstring> lines) {
    return AppendLines(list_path, lines, WriteFileStep);
}

AppendResult AppendLines(const std::wstring& list_path, std::span<const std::wstring> lines,
                         const WriteStep& write) {
    AppendResult result;
    EncodedLines encoded = Encode(lines);
    result.refused = std::move(encoded.refused);

    // Write access, not append-only: cutting the file back after a failed write needs FILE_WRITE_DATA, and
    // read access shows whether the last line has its end. Others may read meanwhile; no one else may write.
    UniqueHandle file(CreateFileW(list_path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        result.failure = AppendFailure(list_path, GetLastError(), lines.size());
        return result;
    }
    const bool created = GetLastError() != ERROR_ALREADY_EXISTS;

    // Windows refuses to open a read-only file for writing, but an administrator under Wine gets it open:
    // check the attribute so the file is left alone in both.
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) {
        result.failure = AppendFailure(list_path, GetLastError(), lines.size());
        return result;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        result.failure = AppendFailure(list_path, ERROR_ACCESS_DENIED, lines.size());
        return result;
    }
    LONGLONG size = (static_cast<LONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;

    std::optional<std::string> tail = LastByte(file.get(), size);
    if (!tail) {
        result.failure = AppendFailure(list_path, GetLastError(), lines.size());
        return result;
    }
    std::string bytes = BuildAppendBytes(encoded.lines, *tail);
    if (bytes.empty()) return result;

    DWORD error = MoveTo(file.get(), size) ? WriteAll(file.get(), bytes, write) : GetLastError();
    // The flush makes a deferred write error (a network drive, a compressed volume) show here, while the file
    // can still be cut back, rather than at the close or later.
    if (error == ERROR_SUCCESS && !FlushFileBuffers(file.get())) error = GetLastError();
    if (error == ERROR_SUCCESS) return result;

    // Back to the size before this operation: the file holds only whole lines, those of earlier appends.
    if (MoveTo(file.get(), size)) SetEndOfFile(file.get());
    file.reset();
    if (created) DeleteFileW(list_path.c_str());
    result.failure = AppendFailure(list_path, error, lines.size());
    return result;
}

Failure RefusedPathsFailure(const std::vector<std::wstring>& paths) {
    Failure failure;
    const bool one = paths.size() == 1;
    failure.action = one ? L"Ce chemin ne peut pas s'écrire dans la page de code du système ; il n'a pas été "
                           L"ajouté :"
                         : L"Ces chemins ne peuvent pas s'écrire dans la page de code du système ; ils n'ont "
                           L"pas été ajoutés :";
    for (const std::wstring& path : paths) failure.action += L"\n" + path;
    failure.reason = L"la page de code du système (" + std::to_wstring(GetACP()) + L") n'a pas tous " +
                     (one ? L"ses caractères, et il n'a pas" : L"leurs caractères, et ils n'ont pas") +
                     L" de nom court qu'elle puisse écrire.";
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
        return Failure{kNotepadAction, notepad_path, GetLastError(), {}};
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

// Notepad on the list file, and its deletion.
#include "win/files/list_commands.hpp"

#include <windows.h>

#include "core/paths/command_line.hpp"
#include "res/resource.h"
#include "win/base/texts.hpp"
#include "win/base/unique_handle.hpp"

namespace orvane {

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

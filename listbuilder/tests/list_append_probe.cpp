// Another process at the list file, for the tests of appends that meet it: "hold PATH read|all|reader READY
// RELEASE" keeps the file open (for writing, sharing reading or everything; or for reading, sharing writing)
// from READY until RELEASE is set, and ends with the file's size as it let go; "append PATH TAG RUNS LINES
// STARTED" sets STARTED, then makes RUNS appends of LINES lines each and ends with 0, or 1 at the first
// failure; "queue PATH TAG LINES BLOCKED" finds the file closed to writers (else ends with 3), sets BLOCKED,
// then makes one append of LINES lines, which waits for it.
#include <windows.h>

#include <string>
#include <vector>

#include "win/files/list_file.hpp"

namespace {

constexpr DWORD kFailed = 0xF0000000;

DWORD Hold(const std::wstring& path, const std::wstring& how, const std::wstring& ready,
           const std::wstring& release) {
    const bool reader = how == L"reader";
    const DWORD access = reader ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const DWORD share = how == L"read" ? FILE_SHARE_READ
                        : reader       ? FILE_SHARE_READ | FILE_SHARE_WRITE
                                       : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file =
        CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return kFailed | GetLastError();
    HANDLE ready_event = OpenEventW(EVENT_MODIFY_STATE, FALSE, ready.c_str());
    HANDLE release_event = OpenEventW(SYNCHRONIZE, FALSE, release.c_str());
    if (ready_event == nullptr || release_event == nullptr) return kFailed | GetLastError();
    SetEvent(ready_event);
    WaitForSingleObject(release_event, 60000);
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    CloseHandle(file);
    return static_cast<DWORD>(size.QuadPart);
}

DWORD Append(const std::wstring& path, const std::wstring& tag, int runs, int lines,
             const std::wstring& started) {
    HANDLE started_event = OpenEventW(EVENT_MODIFY_STATE, FALSE, started.c_str());
    if (started_event == nullptr) return kFailed | GetLastError();
    SetEvent(started_event);
    for (int run = 0; run < runs; ++run) {
        std::vector<std::wstring> paths;
        for (int line = 0; line < lines; ++line)
            paths.push_back(L"c:\\" + tag + L"\\" + std::to_wstring(run) + L"\\" + std::to_wstring(line) +
                            L".jpg");
        if (orvane::AppendLines(path, paths).failure) return 1;
    }
    return 0;
}

DWORD Queue(const std::wstring& path, const std::wstring& tag, int lines, const std::wstring& blocked) {
    HANDLE blocked_event = OpenEventW(EVENT_MODIFY_STATE, FALSE, blocked.c_str());
    if (blocked_event == nullptr) return kFailed | GetLastError();
    // A writer that shares everything: let in by any share mode that lets writers in.
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return 3;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION) return kFailed | GetLastError();
    SetEvent(blocked_event);
    std::vector<std::wstring> paths;
    for (int line = 0; line < lines; ++line)
        paths.push_back(L"c:\\" + tag + L"\\" + std::to_wstring(line) + L".jpg");
    orvane::AppendSettings settings;
    settings.busy_wait_ms = 20000;
    return orvane::AppendLines(path, paths, settings).failure ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 6 && std::wstring(argv[1]) == L"hold")
        return static_cast<int>(Hold(argv[2], argv[3], argv[4], argv[5]));
    if (argc == 7 && std::wstring(argv[1]) == L"append")
        return static_cast<int>(Append(argv[2], argv[3], _wtoi(argv[4]), _wtoi(argv[5]), argv[6]));
    if (argc == 6 && std::wstring(argv[1]) == L"queue")
        return static_cast<int>(Queue(argv[2], argv[3], _wtoi(argv[4]), argv[5]));
    return 2;
}

// Stands in for Notepad in a test: writes how it was started (argument count, first argument, show flags) to
// its first argument's path + ".args", as UTF-16.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

int main() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count < 2) return 2;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    std::wstring report = std::to_wstring(count) + L"\n" + args[1] + L"\n" +
                          std::to_wstring(startup.dwFlags) + L"\n" + std::to_wstring(startup.wShowWindow);
    HANDLE file = CreateFileW((std::wstring(args[1]) + L".args").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 3;
    DWORD written = 0;
    WriteFile(file, report.data(), static_cast<DWORD>(report.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    LocalFree(args);
    return 0;
}

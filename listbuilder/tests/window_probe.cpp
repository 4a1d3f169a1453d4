// For scripts outside Wine: "window_probe wait SECONDS" ends 0 once Orvane's window is visible, and
// "window_probe close" closes it as its title bar would and waits for the program to end.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "win/principale_class.hpp"

namespace {

HWND VisibleWindow() {
    HWND window = FindWindowW(orvane::kPrincipaleClass, nullptr);
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "wait") == 0) {
        const int seconds = argc >= 3 ? std::atoi(argv[2]) : 20;
        for (int waited = 0; waited < seconds * 20; ++waited) {
            if (VisibleWindow() != nullptr) return 0;
            Sleep(50);
        }
        std::fprintf(stderr, "Orvane's window did not appear within %d s\n", seconds);
        return 1;
    }
    if (argc >= 2 && std::strcmp(argv[1], "close") == 0) {
        HWND window = VisibleWindow();
        if (window == nullptr) return 0;
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        PostMessageW(window, WM_CLOSE, 0, 0);
        const bool ended = process == nullptr || WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
        if (process != nullptr) CloseHandle(process);
        return ended ? 0 : 1;
    }
    std::fprintf(stderr, "usage: window_probe wait SECONDS | close\n");
    return 2;
}

// For scripts outside Wine: "window_probe wait SECONDS" ends 0 once Orvane's window is visible, and
// "window_probe close" closes it as its title bar would and waits for the program to end.
// For the installer's tests, dialogs of another program (the uninstaller):
//   "window_probe box SECONDS" waits for a message box and prints its text, then "buttons:" and its buttons'
//   ids; "window_probe box-press ID" answers that box with button ID and waits until it is gone;
//   "window_probe dialog-press ID SECONDS" waits until a main dialog window has button ID enabled, and clicks
//   it; "window_probe dialog SECONDS" only waits for a dialog without an owner (a program's own message box);
//   "window_probe hold PATH READY RELEASE" keeps PATH open as a scanner or a preview would (reading, sharing
//   reading and writing but not deletion), makes the file READY once it holds it, and lets go once RELEASE
//   exists (or after a minute).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win/explorer/principale_class.hpp"

namespace {

HWND VisibleWindow() {
    HWND window = FindWindowW(orvane::kPrincipaleClass, nullptr);
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

bool IsDialog(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(window);
}

// A message box is a dialog with an owner; the uninstaller's own window has none.
struct Search {
    bool owned;
    int button;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (!IsDialog(window) || (GetWindow(window, GW_OWNER) != nullptr) != search->owned) return TRUE;
    if (search->button != 0) {
        HWND button = GetDlgItem(window, search->button);
        if (button == nullptr || !IsWindowVisible(button) || !IsWindowEnabled(button)) return TRUE;
    }
    search->found = window;
    return FALSE;
}

HWND WaitForDialog(bool owned, int button, int seconds) {
    for (int waited = 0; waited < seconds * 20; ++waited) {
        Search search{owned, button, nullptr};
        EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) return search.found;
        Sleep(50);
    }
    return nullptr;
}

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    auto* out = reinterpret_cast<std::wstring*>(param);
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    wchar_t text[1024] = {};
    GetWindowTextW(child, text, 1024);
    if (_wcsicmp(name, L"Static") == 0 && text[0] != L'\0') {
        out[0] += text;
        out[0] += L"\n";
    } else if (_wcsicmp(name, L"Button") == 0) {
        out[1] += L" " + std::to_wstring(GetDlgCtrlID(child));
    }
    return TRUE;
}

void Click(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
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
    if (argc >= 3 && std::strcmp(argv[1], "box") == 0) {
        HWND box = WaitForDialog(true, 0, std::atoi(argv[2]));
        if (box == nullptr) {
            std::fprintf(stderr, "no message box appeared within %s s\n", argv[2]);
            return 1;
        }
        std::wstring parts[2];
        EnumChildWindows(box, CollectChild, reinterpret_cast<LPARAM>(parts));
        std::printf("%sbuttons:%s\n", Utf8(parts[0]).c_str(), Utf8(parts[1]).c_str());
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "box-press") == 0) {
        const int id = std::atoi(argv[2]);
        HWND box = WaitForDialog(true, id, 1);
        if (box == nullptr) {
            std::fprintf(stderr, "no message box with button %d\n", id);
            return 1;
        }
        Click(box, id);
        for (int waited = 0; waited < 200 && IsWindow(box); ++waited) Sleep(50);
        return IsWindow(box) ? 1 : 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "dialog-press") == 0) {
        const int id = std::atoi(argv[2]);
        HWND dialog = WaitForDialog(false, id, std::atoi(argv[3]));
        if (dialog == nullptr) {
            std::fprintf(stderr, "no dialog with button %d enabled within %s s\n", id, argv[3]);
            return 1;
        }
        Click(dialog, id);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "dialog") == 0) {
        if (WaitForDialog(false, 0, std::atoi(argv[2])) != nullptr) return 0;
        std::fprintf(stderr, "no dialog appeared within %s s\n", argv[2]);
        return 1;
    }
    if (argc >= 5 && std::strcmp(argv[1], "hold") == 0) {
        HANDLE held = CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (held == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "cannot open %s: error %lu\n", argv[2], GetLastError());
            return 1;
        }
        HANDLE ready =
            CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
        for (int waited = 0; waited < 1200 && GetFileAttributesA(argv[4]) == INVALID_FILE_ATTRIBUTES;
             ++waited)
            Sleep(50);
        CloseHandle(held);
        return ready != INVALID_HANDLE_VALUE ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: window_probe wait SECONDS | close | box SECONDS | box-press ID | dialog-press ID "
                 "SECONDS | dialog SECONDS | hold PATH READY RELEASE\n");
    return 2;
}

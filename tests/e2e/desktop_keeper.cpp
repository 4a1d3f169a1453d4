// Holds the session's virtual desktop open between test programs. Wine closes a desktop a moment after its
// last program ends, and each program after that waits for a new one: about a second each. It shows nothing
// and takes no input; the session's end stops it.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = instance;
    window_class.lpszClassName = L"OrvaneTestsDesktopKeeper";
    // A top-level window that is never shown ties this program to the desktop.
    if (RegisterClassW(&window_class) == 0 ||
        CreateWindowExW(WS_EX_TOOLWINDOW, window_class.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                        nullptr, instance, nullptr) == nullptr) {
        return 1;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

// A window of Orvane's own kind whose handlers fail, for the end-to-end test of the last-resort catch: a
// click throws, and every paint after it throws too. Its loop retitles the window once the click's message
// has been handled, so a test can see whether the report came after it.
#include <windows.h>

#include <stdexcept>

#include "win/base/window.hpp"

namespace {

constexpr wchar_t kClass[] = L"OrvaneSonde";

class Sonde final : public orvane::Window {
public:
    bool Open() {
        WNDCLASSEXW window_class{};
        window_class.lpszClassName = kClass;
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        if (Register(window_class)) return false;
        return !Create(0, kClass, L"Sonde", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400},
                       nullptr, nullptr);
    }

private:
    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override {
        switch (message) {
            case WM_LBUTTONDOWN:
                broken_ = true;
                InvalidateRect(hwnd(), nullptr, TRUE);
                throw std::runtime_error("clic refuse par la sonde");
            case WM_PAINT:
                // Thrown before BeginPaint: the window stays invalid, and asks to be painted again.
                if (broken_) throw std::runtime_error("peinture refusee par la sonde");
                break;
            case WM_DESTROY:
                PostQuitMessage(0);
                return 0;
            default:
                break;
        }
        return Default(message, wparam, lparam);
    }

    bool broken_ = false;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    Sonde sonde;
    if (!sonde.Open()) return 2;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (message.message == WM_LBUTTONDOWN) SetWindowTextW(sonde.hwnd(), L"clic traité");
    }
    return static_cast<int>(message.wParam);
}

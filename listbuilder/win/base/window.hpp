// The base of our own window classes: ties the C++ object to its HWND from WM_NCCREATE to WM_NCDESTROY.
#pragma once

#include <windows.h>

#include <optional>

#include "win/base/failure.hpp"
#include "win/base/texts.hpp"

namespace orvane {

class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    HWND hwnd() const { return hwnd_; }

protected:
    Window() = default;
    virtual ~Window();

    // Registers the class with our window procedure; registering it again in the same process is not a
    // failure.
    [[nodiscard]] static std::optional<Failure> Register(WNDCLASSEXW window_class);
    [[nodiscard]] std::optional<Failure> Create(DWORD ex_style, const wchar_t* class_name,
                                                const wchar_t* caption, DWORD style, RECT place, HWND parent,
                                                HMENU menu_or_id);

    // One message; runs inside a try block, so a thrown exception never leaves the procedure: it is reported
    // once the message has been handled, and the program ends (win/base/uncaught.hpp).
    virtual LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) = 0;
    LRESULT Default(UINT message, WPARAM wparam, LPARAM lparam) {
        return DefWindowProcW(hwnd_, message, wparam, lparam);
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    HWND hwnd_ = nullptr;
};

}  // namespace orvane

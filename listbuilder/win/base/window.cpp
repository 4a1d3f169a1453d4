// Window: attaching the object at WM_NCCREATE, dispatching, and the exception boundary.
#include "win/base/window.hpp"

#include <string>

#include "res/resource.h"
#include "win/base/child_control.hpp"
#include "win/base/uncaught.hpp"

namespace orvane {

Window::~Window() {
    // A window outliving its object would call into freed memory: detach and destroy it.
    if (hwnd_ != nullptr) {
        // Cleared first because DestroyWindow sends messages before it returns. The derived part
        // of the object is already destroyed here, so they must go to DefWindowProcW and not to
        // Handle.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

std::optional<Failure> Window::Register(WNDCLASSEXW window_class) {
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = Procedure;
    if (window_class.hInstance == nullptr) window_class.hInstance = GetModuleHandleW(nullptr);
    // An existing class counts as success, and keeps the settings it was first registered with.
    if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return Failure{ResourceString(IDS_START_FAILED), window_class.lpszClassName, GetLastError(), L""};
    }
    return std::nullopt;
}

std::optional<Failure> Window::Create(DWORD ex_style, const wchar_t* class_name, const wchar_t* caption,
                                      DWORD style, RECT place, HWND parent, HMENU menu_or_id) {
    // The procedure sets hwnd_ at WM_NCCREATE.
    HWND window = nullptr;
    return CreateWindowOrFail(window,
                              {ex_style, class_name, caption, style, place, parent, menu_or_id, this});
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* self = nullptr;
    if (message == WM_NCCREATE) {
        // Create passes this as the creation parameter. Messages that come before WM_NCCREATE find
        // no object and get the default handling.
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    // Comes before Handle, so a derived class does not see the report message.
    if (ReportUncaught(window, message)) return 0;

    LRESULT result = 0;
    try {
        result = self->Handle(message, wparam, lparam);
    } catch (...) {
        KeepUncaught(window, message);
        // The message still gets its default handling: a WM_PAINT left unvalidated would come
        // again at once.
        result = DefWindowProcW(window, message, wparam, lparam);
    }
    // Handle must not delete the object during WM_NCDESTROY, as self is still used here. A null
    // hwnd_ tells the destructor that no window is left to destroy.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

}  // namespace orvane

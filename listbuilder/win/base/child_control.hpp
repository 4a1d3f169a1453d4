// Creating a window, or the failure that says the program's window could not be made: the one check of every
// child control and of the checked window base.
#pragma once

#include <windows.h>

#include <optional>

#include "win/base/failure.hpp"

namespace orvane {

// What CreateWindowExW is given for one window.
struct NewWindow {
    DWORD ex_style = 0;
    const wchar_t* class_name = L"";
    const wchar_t* caption = L"";
    DWORD style = 0;
    RECT place{};
    HWND parent = nullptr;
    HMENU menu_or_id = nullptr;
    void* create_param = nullptr;
};

// Sets created to the new window, or returns IDS_START_FAILED naming the class, with the system's reason.
[[nodiscard]] std::optional<Failure> CreateWindowOrFail(HWND& created, const NewWindow& window);

// A child control of parent with the control id id.
[[nodiscard]] std::optional<Failure> CreateControl(HWND& control, HWND parent, int id, DWORD ex_style,
                                                   const wchar_t* class_name, const wchar_t* caption,
                                                   DWORD style, RECT place);

}  // namespace orvane

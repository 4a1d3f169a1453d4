// Creating a window with its failure as a value.
#include "win/base/child_control.hpp"

#include "res/resource.h"
#include "win/base/texts.hpp"

namespace orvane {

std::optional<Failure> CreateWindowOrFail(HWND& created, const NewWindow& window) {
    // CreateWindowExW wants a width and a height where place holds edges: left 10 and right 110
    // give a width of 100. On failure created is null, whatever it held before.
    created = CreateWindowExW(window.ex_style, window.class_name, window.caption, window.style,
                              window.place.left, window.place.top, window.place.right - window.place.left,
                              window.place.bottom - window.place.top, window.parent, window.menu_or_id,
                              GetModuleHandleW(nullptr), window.create_param);
    if (created == nullptr)
        return Failure{ResourceString(IDS_START_FAILED), window.class_name, GetLastError(), L""};
    return std::nullopt;
}

std::optional<Failure> CreateControl(HWND& control, HWND parent, int id, DWORD ex_style,
                                     const wchar_t* class_name, const wchar_t* caption, DWORD style,
                                     RECT place) {
    // For a child window the menu argument carries the control id, so style must include WS_CHILD.
    // INT_PTR widens the int to pointer size before the cast.
    return CreateWindowOrFail(control, {ex_style, class_name, caption, style, place, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr});
}

}  // namespace orvane

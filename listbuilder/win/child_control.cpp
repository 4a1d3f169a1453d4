// Creating a window with its failure as a value.
#include "win/child_control.hpp"

#include "res/resource.h"
#include "win/texts.hpp"

namespace orvane {

// Creates a window and hands a failed creation back as a value, where nullopt means that created
// holds the new window. CreateControl builds its spec and goes through the same path. The place
// holds edges, while Windows takes a size, so left 10 and right 110 become a width of 100.
std::optional<Failure> CreateWindowOrFail(HWND& created, const WindowSpec& spec) {
    created = CreateWindowExW(spec.ex_style, spec.class_name, spec.caption, spec.style, spec.place.left,
                              spec.place.top, spec.place.right - spec.place.left,
                              spec.place.bottom - spec.place.top, spec.parent, spec.menu_or_id,
                              GetModuleHandleW(nullptr), spec.create_param);
    if (created == nullptr)
        return Failure{ResourceString(IDS_START_FAILED), spec.class_name, GetLastError(), L""};
    return std::nullopt;
}

std::optional<Failure> CreateControl(HWND& control, HWND parent, int id, DWORD ex_style,
                                     const wchar_t* class_name, const wchar_t* caption, DWORD style,
                                     RECT place) {
    // CreateWindowExW reads the menu argument as the control's id when style has WS_CHILD, so the
    // caller must include that bit.
    return CreateWindowOrFail(control, {ex_style, class_name, caption, style, place, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr});
}

}  // namespace orvane

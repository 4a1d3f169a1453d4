// Reading another process's windows: GetGUIThreadInfo for the focus and capture, EnumWindows for the rest.
#include "orvane_watch.hpp"

#include "driver.hpp"

namespace orvane_e2e {

using namespace e2e;

namespace {

// Carries the filter into the EnumWindows callback and the matches out of it. The class name is
// only borrowed, which is enough because EnumWindows returns after its last callback.
struct ClassQuery {
    DWORD pid;
    const wchar_t* class_name;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOfClass(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<ClassQuery*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t name[64] = L"";
    // The class must match exactly, letter case included. A window that vanishes during the walk
    // gives no class name and is passed over.
    if (pid == query->pid && IsWindowVisible(window) && GetClassNameW(window, name, 64) != 0 &&
        wcscmp(name, query->class_name) == 0) {
        query->found.push_back(window);
    }
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

}  // namespace

std::vector<HWND> WindowsOf(DWORD pid, const wchar_t* class_name) {
    ClassQuery query{pid, class_name, {}};
    EnumWindows(CollectOfClass, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

// Unlike TabTo, this does not bring the window to the front: the caller must have done so, or the
// stroke goes elsewhere. The two failures tell a focus that never moved from one that landed on
// the wrong control.
testing::AssertionResult TabMovesFocus(HWND window, HWND expected, bool back) {
    // Read before the stroke, or a quick move would go unnoticed.
    const HWND before = FocusOf(window);
    const char* const sent = back ? "Shift+Tab" : "Tab";
    if (back) {
        PressShiftKey(VK_TAB);
    } else {
        PressKey(VK_TAB);
    }
    if (!WaitUntil([&] { return FocusOf(window) != before; })) {
        return testing::AssertionFailure()
               << "sent " << sent << "; the focus stayed on id " << GetDlgCtrlID(before) << " (expected id "
               << GetDlgCtrlID(expected) << "): " << InputState(window);
    }
    if (FocusOf(window) == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "sent " << sent << " from id " << GetDlgCtrlID(before) << "; focus moved to id "
           << GetDlgCtrlID(FocusOf(window)) << ", expected id " << GetDlgCtrlID(expected);
}

testing::AssertionResult TabTo(HWND window, HWND target) {
    if (!BringToFront(window)) {
        return testing::AssertionFailure() << "the window did not come to the front: " << InputState(window);
    }
    // Twelve controls at most take the focus in turn; a Tab that moves nothing stops the walk. A Tab is never
    // sent again: arriving late, it would move the focus twice.
    for (int i = 0; i < 13 && FocusOf(window) != target; ++i) {
        // Read afresh for each stroke, so the wait below sees this Tab's move and not an earlier
        // one's.
        const HWND before = FocusOf(window);
        PressKey(VK_TAB);
        if (!WaitUntil([&] { return FocusOf(window) != before; })) {
            return testing::AssertionFailure() << "sent Tab; the focus stayed on id " << GetDlgCtrlID(before)
                                               << ": " << InputState(window);
        }
    }
    // The loop ends on the target or after 13 strokes, one more than a full round of twelve
    // controls, so the focus is checked once more. If target had the focus from the start, no Tab
    // was sent.
    if (FocusOf(window) == target) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "focus on id " << GetDlgCtrlID(FocusOf(window)) << ", never on id " << GetDlgCtrlID(target);
}

}  // namespace orvane_e2e

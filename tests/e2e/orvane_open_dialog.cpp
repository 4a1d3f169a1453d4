// Finding and driving the open-file dialog of Orvane from another process.
#include "orvane_open_dialog.hpp"

#include <commctrl.h>

#include <thread>

namespace orvane_e2e {
namespace {

// The query travels through EnumWindows as its LPARAM. FindDialog fills in the first three fields,
// MatchDialog writes the last, and found stays null when no window passes every test.
struct DialogQuery {
    DWORD pid;
    HWND owner;
    bool open_dialog;
    HWND found = nullptr;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<DialogQuery*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t name[64] = L"";
    // A null owner in the query matches only windows without an owner. #32770 is the system's
    // class for dialogs, message boxes among them, so the class alone can't tell the two kinds
    // apart.
    if (pid != query->pid || !IsWindowVisible(window) || GetWindow(window, GW_OWNER) != query->owner ||
        GetClassNameW(window, name, 64) == 0 || wcscmp(name, L"#32770") != 0) {
        return TRUE;
    }
    // One comparison serves both searches. A message box has no such control: false differs from
    // true when an open dialog is sought, so it is passed over, and equals false when a box is
    // sought, so it is kept.
    if ((GetDlgItem(window, kFileNameBox) != nullptr) != query->open_dialog) return TRUE;
    query->found = window;
    // FALSE ends the enumeration, so the first match stands.
    return FALSE;
}

HWND FindDialog(DWORD pid, HWND owner, bool open_dialog) {
    DialogQuery query{pid, owner, open_dialog};
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

// Sends one UTF-16 unit as a key down and a key up, 10 ms apart. wVk stays zero, as
// KEYEVENTF_UNICODE requires, and wScan carries the character.
void SendUnicode(wchar_t c) {
    INPUT input[2]{};
    for (int i = 0; i < 2; ++i) {
        input[i].type = INPUT_KEYBOARD;
        input[i].ki.wScan = c;
        input[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(1, &input[0], sizeof(INPUT));
    std::this_thread::sleep_for(10ms);
    SendInput(1, &input[1], sizeof(INPUT));
}

BOOL CALLBACK FindListView(HWND window, LPARAM param) {
    wchar_t name[64] = L"";
    if (GetClassNameW(window, name, 64) != 0 && wcscmp(name, WC_LISTVIEWW) == 0) {
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindOpenDialog(DWORD pid, HWND owner) {
    return FindDialog(pid, owner, true);
}

HWND WaitForOpenDialog(DWORD pid, HWND owner, std::chrono::milliseconds limit) {
    HWND found = nullptr;
    // The predicate stores each attempt in found, so a wait that runs out leaves it null.
    WaitUntil([&] { return (found = FindDialog(pid, owner, true)) != nullptr; }, limit);
    return found;
}

HWND WaitForBoxOwnedBy(DWORD pid, HWND owner, std::chrono::milliseconds limit) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindDialog(pid, owner, false)) != nullptr; }, limit);
    return found;
}

HWND FileNameEdit(HWND dialog) {
    // A ComboBoxEx holding a combo box holding the edit, or a plain combo box or edit, depending on the
    // system.
    HWND box = GetDlgItem(dialog, kFileNameBox);
    // With a ComboBoxEx, depth 0 steps to the combo box, depth 1 to its edit, and depth 2 returns
    // it. A plain edit returns at depth 0.
    for (int depth = 0; box != nullptr && depth < 3; ++depth) {
        wchar_t name[64] = L"";
        GetClassNameW(box, name, 64);
        if (_wcsicmp(name, L"Edit") == 0) return box;
        HWND inner = FindWindowExW(box, nullptr, L"ComboBox", nullptr);
        box = inner != nullptr ? inner : FindWindowExW(box, nullptr, L"Edit", nullptr);
    }
    return nullptr;
}

testing::AssertionResult TypeFileName(HWND dialog, const std::wstring& text) {
    return TypeInto(dialog, FileNameEdit(dialog), text);
}

testing::AssertionResult TypeInto(HWND dialog, HWND edit, const std::wstring& text) {
    if (edit == nullptr) return testing::AssertionFailure() << "the dialog has no such box";
    if (!BringToFront(dialog)) return testing::AssertionFailure() << "the dialog did not come to the front";
    // SendInput names no target window: the keys go wherever the focus is, so it must be on this
    // box first.
    if (!WaitUntil([&] { return FocusOf(dialog) == edit; }))
        return testing::AssertionFailure() << "the box did not take the focus";
    // The loop below compares the whole text of the box with what was typed, so text already there
    // would fail the first comparison.
    const std::wstring before = TextOf(edit);
    if (!before.empty())
        return testing::AssertionFailure() << "the box is not empty: \"" << Utf8(before) << "\"";
    std::wstring typed;
    for (wchar_t c : text) {
        SendUnicode(c);
        typed += c;
        // For "ab" the box must read "a", then "ab". A lost character, or one added by the box,
        // stops the typing there.
        if (!WaitUntil([&] { return TextOf(edit) == typed; })) {
            return testing::AssertionFailure()
                   << "typed \"" << Utf8(typed) << "\", the box shows \"" << Utf8(TextOf(edit)) << "\"";
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult PressAndWaitClosed(HWND dialog, WORD key, const char* key_name,
                                            std::chrono::milliseconds limit) {
    if (!BringToFront(dialog)) return testing::AssertionFailure() << "the dialog did not come to the front";
    PressKey(key);
    // A dialog that is hidden but not yet destroyed counts as closed.
    if (WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, limit))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "sent " << key_name << " once; the dialog \"" << Utf8(TextOf(dialog)) << "\" is still open";
}

testing::AssertionResult PickFile(HWND dialog, const std::wstring& name) {
    // A name that was not fully typed returns here, before Enter could confirm part of it.
    if (auto typed = TypeFileName(dialog, name); !typed) return typed;
    return PressAndWaitClosed(dialog, VK_RETURN, "Enter");
}

testing::AssertionResult CancelDialog(HWND dialog) {
    // Read before Escape, since a destroyed dialog can no longer be asked for its owner.
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (auto closed = PressAndWaitClosed(dialog, VK_ESCAPE, "Escape"); !closed) return closed;
    if (owner == nullptr || WaitForActive(owner)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the dialog closed; its owner did not become active again";
}

bool WaitForActive(HWND window, std::chrono::milliseconds limit) {
    return WaitUntil([&] { return IsFront(window); }, limit);
}

testing::AssertionResult OpenTopMenu(HWND window, WORD key) {
    // An empty string means the menu opened; otherwise the text becomes the failure message.
    const std::string lost = OpenMenuByKey(window, key);
    if (lost.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << lost;
}

std::vector<std::wstring> FileViewItems(HWND dialog) {
    HWND view = nullptr;
    // EnumChildWindows also visits the children of children, so the list view is found however
    // deep it is nested.
    EnumChildWindows(dialog, FindListView, reinterpret_cast<LPARAM>(&view));
    if (view == nullptr) return {};
    return ListViewTexts(view, 0);
}

}  // namespace orvane_e2e

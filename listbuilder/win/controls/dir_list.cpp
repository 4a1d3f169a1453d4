// DirList: reading a folder's ancestors and subfolders into an indented list box, and opening its entries.
#include "win/controls/dir_list.hpp"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>

#include "core/list/list_lines.hpp"
#include "core/paths/folder_listing.hpp"
#include "res/resource.h"
#include "win/base/child_control.hpp"
#include "win/base/texts.hpp"
#include "win/base/wait_cursor.hpp"

namespace orvane {

namespace {

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

// The full path of a folder without a trailing backslash, except for a drive's root ("c:\").
[[nodiscard]] std::optional<std::wstring> FullFolderPath(const std::wstring& path, DWORD& error) {
    // "c:" alone names that drive's current folder, which GetFullPathName resolves.
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) {
        error = GetLastError();
        return std::nullopt;
    }
    full.resize(length);
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == kNoAttributes || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error = attributes == kNoAttributes ? GetLastError() : ERROR_DIRECTORY;
        return std::nullopt;
    }
    // Only a path with a drive letter has a place in the tree.
    if (full.size() < 3 || full[1] != L':' || full[2] != L'\\') {
        error = ERROR_BAD_PATHNAME;
        return std::nullopt;
    }
    full[0] = static_cast<wchar_t>(std::towlower(full[0]));
    return full;
}

bool IsDriveAlone(const std::wstring& path) {
    return path.size() == 2 && path[1] == L':';
}

// The current folder, then each of its parents, then its drive's root, then the Windows folder.
std::vector<std::wstring> StartCandidates() {
    std::vector<std::wstring> candidates;
    wchar_t current[MAX_PATH] = L"";
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
    if (length > 0 && length < MAX_PATH) {
        std::wstring folder = current;
        while (!folder.empty()) {
            candidates.push_back(folder);
            while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
            const size_t slash = folder.find_last_of(L'\\');
            if (slash == std::wstring::npos || folder.size() <= 3) break;
            folder.resize(slash == 2 ? 3 : slash);
        }
        if (length >= 2 && current[1] == L':') candidates.push_back(std::wstring(current, 2) + L"\\");
    }
    wchar_t windows[MAX_PATH] = L"";
    const UINT windows_length = GetWindowsDirectoryW(windows, MAX_PATH);
    if (windows_length > 0 && windows_length < MAX_PATH) candidates.emplace_back(windows);
    return candidates;
}

}  // namespace

std::optional<Failure> DirList::Create(HWND parent, int id, RECT place, const Look& look) {
    look_ = look;
    back_brush_.reset(CreateSolidBrush(look.back));
    if (auto failure =
            CreateControl(hwnd_, parent, id, WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                          WS_CHILD | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, place))
        return failure;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(look.font), FALSE);
    SetWindowSubclass(hwnd_, Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
    // A folder that cannot be read must not keep the window from starting: blank mode needs no folder.
    const std::vector<std::wstring> candidates = StartCandidates();
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (Open(candidates[i], false)) continue;
        if (i > 0) SetCurrentDirectoryW(path_.c_str());
        break;
    }
    return std::nullopt;
}

std::optional<Failure> DirList::SetPath(const std::wstring& path) {
    return Open(path, true);
}

std::optional<Failure> DirList::OpenSelected() {
    const LRESULT index = SendMessageW(hwnd_, LB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return std::nullopt;
    // A big or slow folder takes a while to read and list.
    WaitCursor wait;
    auto failure = Open(entries_[static_cast<size_t>(index)], true);
    // The list goes back to showing the folder still open.
    if (failure) SendMessageW(hwnd_, LB_SETCURSEL, open_index_, 0);
    return failure;
}

std::optional<Failure> DirList::Open(const std::wstring& path, bool run_change) {
    const auto failure = [&](DWORD error) {
        const UINT action = IsDriveAlone(path) ? IDS_DRIVE_UNREADABLE : IDS_FOLDER_UNREADABLE;
        return Failure{ResourceString(action, {path}), L"", error, L""};
    };
    // GetFullPathName would drop a final dot or space and open the namesake, whose files are not this one's.
    if (const PathFault fault = PathFaultOf(path); fault != PathFault::kNone) {
        const UINT why = fault == PathFault::kCharacter ? IDS_FOLDER_CHARACTER : IDS_FOLDER_TRAILING;
        return Failure{ResourceString(IDS_FOLDER_UNREADABLE, {path}), L"", 0, ResourceString(why)};
    }
    DWORD error = 0;
    const std::optional<std::wstring> full = FullFolderPath(path, error);
    if (!full) return failure(error);

    std::vector<std::wstring> subfolders;
    FolderFiles files;
    if (pattern_list_ != nullptr) {
        files.folder = *full;
        files.pattern = *pattern_list_;
    }
    error = ReadFolder(*full, &subfolders, pattern_list_ != nullptr ? &files : nullptr);
    if (error != 0) return failure(error);

    // The ancestors, from the root down to the open folder itself.
    std::vector<std::wstring> entries;
    std::vector<std::wstring> captions;
    entries.push_back(full->substr(0, 3));
    captions.push_back(full->substr(0, 3));
    for (size_t start = 3; start < full->size();) {
        size_t end = full->find(L'\\', start);
        if (end == std::wstring::npos) end = full->size();
        entries.push_back(full->substr(0, end));
        captions.push_back(std::wstring(2 * (entries.size() - 1), L' ') + full->substr(start, end - start));
        start = end + 1;
    }
    const size_t open_index = entries.size() - 1;
    std::sort(subfolders.begin(), subfolders.end(), ExplorerLess);
    const std::wstring indent(2 * (open_index + 1), L' ');
    for (const std::wstring& name : subfolders) {
        entries.push_back(PathIn(*full, name));
        captions.push_back(indent + name);
    }

    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& caption : captions) {
        SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    }
    SendMessageW(hwnd_, LB_SETCURSEL, open_index, 0);
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
    path_ = *full;
    open_index_ = open_index;
    entries_ = std::move(entries);
    files_ = std::move(files);
    if (run_change && change_) change_();
    return std::nullopt;
}

LRESULT CALLBACK DirList::Subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                   DWORD_PTR data) {
    switch (message) {
        case WM_GETDLGCODE: {
            // Enter belongs to the list, not to the dialog manager's default button.
            const auto* key = reinterpret_cast<const MSG*>(lparam);
            if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
                return DefSubclassProc(window, message, wparam, lparam) | DLGC_WANTMESSAGE;
            break;
        }
        case WM_KEYDOWN:
            if (wparam == VK_RETURN) {
                // Told to the parent as a double-click, which opens the entry and reports a failure.
                SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), LBN_DBLCLK),
                             reinterpret_cast<LPARAM>(window));
                return 0;
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, Subclass, id);
            reinterpret_cast<DirList*>(data)->hwnd_ = nullptr;
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

HBRUSH DirList::Colour(HDC dc) const {
    SetTextColor(dc, look_.text);
    SetBkColor(dc, look_.back);
    return back_brush_.get();
}

}  // namespace orvane

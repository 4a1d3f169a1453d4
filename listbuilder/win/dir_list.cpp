// DirList: reading a folder's ancestors and subfolders into an indented list box.
#include "win/dir_list.hpp"

#include <algorithm>
#include <cwctype>

#include "res/resource.h"
#include "win/window.hpp"

namespace orvane {

namespace {

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

// The full path of a folder without a trailing backslash, except for a drive's root ("c:\").
std::optional<std::wstring> FullFolderPath(const std::wstring& path, DWORD& error) {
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
    if (full.size() >= 2 && full[1] == L':') full[0] = static_cast<wchar_t>(std::towlower(full[0]));
    return full;
}

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
    return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

}  // namespace

std::optional<Failure> DirList::Create(HWND parent, int id, RECT place, const Look& look) {
    look_ = look;
    back_brush_.reset(CreateSolidBrush(look.back));
    hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                            WS_CHILD | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                            place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                            nullptr);
    if (hwnd_ == nullptr) return Failure{ResourceString(IDS_START_FAILED), L"LISTBOX", GetLastError(), L""};
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(look.font), FALSE);
    return SetPath(L".");
}

std::optional<Failure> DirList::SetPath(const std::wstring& path) {
    DWORD error = 0;
    const std::optional<std::wstring> full = FullFolderPath(path, error);
    if (!full) return Failure{L"", path, error, L""};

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

    std::vector<std::wstring> subfolders;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(Joined(*full, L"*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchLimitToDirectories, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." && name != L"..") {
                subfolders.push_back(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(subfolders.begin(), subfolders.end(), [](const std::wstring& a, const std::wstring& b) {
        return lstrcmpiW(a.c_str(), b.c_str()) < 0;
    });
    const std::wstring indent(2 * (open_index + 1), L' ');
    for (const std::wstring& name : subfolders) {
        entries.push_back(Joined(*full, name));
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
    entries_ = std::move(entries);
    return std::nullopt;
}

HBRUSH DirList::Colour(HDC dc) const {
    SetTextColor(dc, look_.text);
    SetBkColor(dc, look_.back);
    return back_brush_.get();
}

}  // namespace orvane

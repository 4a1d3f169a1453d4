// FileList: enumerating every name of a folder and matching the long names ourselves, since FindFirstFile's
// own patterns also match 8.3 aliases ("*.htm" would find "x.html").
#include "win/file_list.hpp"

#include "core/patterns.hpp"
#include "res/resource.h"
#include "win/window.hpp"

namespace orvane {

std::optional<Failure> FileList::Create(HWND parent, int id, RECT place) {
    hwnd_ = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | LBS_NOINTEGRALHEIGHT, place.left, place.top,
                            place.right - place.left, place.bottom - place.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                            nullptr);
    if (hwnd_ == nullptr) return Failure{ResourceString(IDS_START_FAILED), L"LISTBOX", GetLastError(), L""};
    wchar_t current[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, current);
    folder_ = current;
    return Refresh();
}

std::optional<Failure> FileList::SetPattern(std::wstring pattern) {
    pattern_ = std::move(pattern);
    return Refresh();
}

std::optional<Failure> FileList::SetPath(std::wstring folder) {
    folder_ = std::move(folder);
    return Refresh();
}

std::optional<Failure> FileList::Refresh() {
    std::vector<std::wstring> names;
    const std::wstring search_path =
        folder_.empty() || folder_.back() == L'\\' ? folder_ + L"*" : folder_ + L"\\*";
    WIN32_FIND_DATAW found;
    HANDLE search =
        FindFirstFileExW(search_path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return Failure{L"", folder_, error, L""};
    } else {
        constexpr DWORD kLeftOut = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        do {
            if ((found.dwFileAttributes & kLeftOut) == 0 && MatchesPatternList(found.cFileName, pattern_)) {
                names.emplace_back(found.cFileName);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : names)
        SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    names_ = std::move(names);
    return std::nullopt;
}

}  // namespace orvane

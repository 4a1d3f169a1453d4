// ReadFolder: one FindFirstFileExW pass, each long name matched by ourselves (the system's own patterns also
// match 8.3 aliases: "*.jpg" would find "a.jpgx").
#include "win/files/folder_read.hpp"

#include "core/paths/folder_listing.hpp"
#include "core/paths/patterns.hpp"
#include "win/base/window.hpp"

namespace orvane {

std::wstring AllEntriesOf(const std::wstring& folder) {
    return folder.empty() ? std::wstring(L"*") : PathIn(folder, L"*");
}

DWORD ReadFolder(const std::wstring& folder, std::vector<std::wstring>* subfolders, FolderFiles* files) {
    const PatternList patterns(files != nullptr ? files->pattern : std::wstring());
    WIN32_FIND_DATAW found;
    // Large fetches cut the round trips to the file system on big folders.
    HANDLE search = FindFirstFileExW(AllEntriesOf(folder).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A drive's empty root has not even "." and "..".
        return error == ERROR_FILE_NOT_FOUND ? 0 : error;
    }
    constexpr DWORD kLeftOut = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // How many entries are read between two questions to going_on.
    constexpr unsigned kEntriesPerAsk = 64;
    unsigned entries = 0;
    do {
        if (files != nullptr && files->going_on && ++entries % kEntriesPerAsk == 0 && !files->going_on()) {
            FindClose(search);
            return ERROR_CANCELLED;
        }
        const wchar_t* name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            const bool dots = name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
            if (subfolders != nullptr && !dots) subfolders->emplace_back(name);
        } else if (files != nullptr && (found.dwFileAttributes & kLeftOut) == 0 && patterns.Matches(name)) {
            files->names.Offer(name);
        }
    } while (FindNextFileW(search, &found));
    const DWORD error = GetLastError();
    FindClose(search);
    return error == ERROR_NO_MORE_FILES ? 0 : error;
}

}  // namespace orvane

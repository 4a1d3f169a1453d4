// FileList: a folder's matching files, read by ReadFolder or taken from the folder list's own reading.
#include "win/controls/file_list.hpp"

#include "res/resource.h"
#include "win/base/child_control.hpp"
#include "win/base/texts.hpp"

namespace orvane {

std::optional<Failure> FileList::Create(HWND parent, int id, RECT place) {
    // It reads nothing until it is given a folder: the window starts whatever the current folder is.
    return CreateControl(hwnd_, parent, id, 0, L"LISTBOX", L"", WS_CHILD | LBS_NOINTEGRALHEIGHT, place);
}

std::optional<Failure> FileList::SetPath(std::wstring folder, FolderFiles gathered) {
    folder_ = std::move(folder);
    if (gathered.pattern != pattern_ ||
        CompareStringOrdinal(gathered.folder.c_str(), -1, folder_.c_str(), -1, TRUE) != CSTR_EQUAL) {
        gathered = FolderFiles{folder_, pattern_, BestNames()};
        if (const DWORD error = ReadFolder(folder_, nullptr, &gathered); error != 0) {
            Show(FolderFiles{});
            return Failure{ResourceString(IDS_FILES_UNREADABLE, {folder_}), L"", error, L""};
        }
    }
    Show(gathered);
    return std::nullopt;
}

void FileList::Show(const FolderFiles& files) {
    count_ = files.names.Offered();
    names_ = files.names.Sorted();
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : names_)
        SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

}  // namespace orvane

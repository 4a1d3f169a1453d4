// Orvane as orvane_start_deleted.sh leaves it: started by a shell whose current folder had been deleted. Only
// that script can start it so, so this check is a program of its own, run by the script alone.
#include <gtest/gtest.h>

#include <string>

#include "orvane_app.hpp"

namespace orvane_e2e {
namespace {

// The window starts without a word, and Dir1 opens the Windows folder, the only one left to fall back on.
TEST(OrvaneFolderStart, FromACurrentFolderThatWasDeleted) {
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = FindWindowW(kClass, Caption().c_str())) != nullptr; }, 15s))
        << "no window appeared";
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, pid);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return GetDlgItem(window, IDC_DIR1) != nullptr; }, 10s));
    // No box comes up, and the program is still there a while later.
    HWND box = WaitForWindow(pid, L"#32770", nullptr, 3s);
    EXPECT_EQ(box, nullptr) << (box != nullptr ? Utf8(ChildTexts(box, L"Static")) : "");
    EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "Orvane ended";
    HWND dir1 = GetDlgItem(window, IDC_DIR1);
    const LRESULT open = SendMessageW(dir1, LB_GETCURSEL, 0, 0);
    wchar_t entry[MAX_PATH] = L"";
    if (open >= 0 && SendMessageW(dir1, LB_GETTEXTLEN, static_cast<WPARAM>(open), 0) < MAX_PATH)
        SendMessageW(dir1, LB_GETTEXT, static_cast<WPARAM>(open), reinterpret_cast<LPARAM>(entry));
    wchar_t windows[MAX_PATH] = L"";
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring last = std::wstring(windows).substr(std::wstring(windows).find_last_of(L'\\') + 1);
    const std::wstring opened(entry);
    EXPECT_EQ(lstrcmpiW(opened.substr(std::min(opened.find_first_not_of(L' '), opened.size())).c_str(),
                        last.c_str()),
              0)
        << Utf8(opened);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
    CloseHandle(process);
}

}  // namespace
}  // namespace orvane_e2e

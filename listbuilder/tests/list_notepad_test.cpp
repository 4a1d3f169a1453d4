// Notepad started on the list file: maximised, on the right file, and the start failure reported.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driver.hpp"
#include "res/resource.h"
#include "said.hpp"
#include "tests/list_test_files.hpp"
#include "win/files/list_file.hpp"
#include "win/files/paths.hpp"

namespace orvane {
namespace {

using e2e::TextOf;
using e2e::WaitUntil;
using test::Exists;
using test::TempFolder;
using test::WriteBytes;

std::set<DWORD> NotepadProcesses() {
    std::set<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, L"notepad.exe") == 0) ids.insert(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return ids;
}

// The one Notepad the call under test started: a process that was not there before.
DWORD NewNotepad(const std::set<DWORD>& before) {
    DWORD id = 0;
    WaitUntil(
        [&] {
            for (DWORD pid : NotepadProcesses()) {
                if (!before.count(pid)) id = pid;
            }
            return id != 0;
        },
        std::chrono::seconds(15));
    return id;
}

class Notepad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }
    void TearDown() override {
        // Whatever a failed check left running.
        if (pid_ == 0) return;
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid_)) {
            if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 1);
            CloseHandle(process);
        }
    }

    TempFolder folder_;
    DWORD pid_ = 0;
};

TEST_F(Notepad, OpensListWithBlanksInItsPathMaximised) {
    std::wstring list = folder_ / L"ma liste du diaporama.ima";
    ASSERT_TRUE(WriteBytes(list, "c:\\mes images\\a.jpg\r\n"));
    std::set<DWORD> before = NotepadProcesses();
    ASSERT_FALSE(OpenInNotepad(kNotepad, list));
    pid_ = NewNotepad(before);
    ASSERT_NE(pid_, 0u);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid_);
    ASSERT_NE(process, nullptr);

    HWND window = nullptr;
    // Its caption names the file once it is loaded: the path reached Notepad as one argument.
    ASSERT_TRUE(WaitUntil(
        [&] {
            window = e2e::WaitForWindow(pid_, L"Notepad", nullptr, std::chrono::milliseconds(0));
            return window != nullptr && TextOf(window).find(L"ma liste du diaporama") != std::wstring::npos;
        },
        std::chrono::seconds(15)))
        << "caption: " << (window ? testing::PrintToString(TextOf(window)) : "no window");
    EXPECT_TRUE(IsZoomed(window));
    HWND edit = FindWindowExW(window, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TextOf(edit), L"c:\\mes images\\a.jpg\r\n");

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process, 15000), WAIT_OBJECT_0);
    CloseHandle(process);
}

TEST_F(Notepad, MissingListFileStillStartsNotepad) {
    std::wstring list = folder_ / L"diaporama.ima";
    std::set<DWORD> before = NotepadProcesses();
    EXPECT_FALSE(OpenInNotepad(kNotepad, list));
    pid_ = NewNotepad(before);
    EXPECT_NE(pid_, 0u);
    EXPECT_FALSE(Exists(list));  // Orvane creates nothing; what Notepad offers is Notepad's business
}

// Notepad takes the whole rest of its command line as the file name, so it cannot show the quoting; a probe
// that parses its command line the usual way can.
TEST_F(Notepad, ListPathArrivesAsOneArgumentWithShowMaximised) {
    wchar_t self[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::wstring probe(self, length);
    probe = probe.substr(0, probe.rfind(L'\\') + 1) + L"list_args_probe.exe";
    ASSERT_TRUE(Exists(probe));

    for (const wchar_t* name : {L"diaporama.ima", L"ma  liste du diaporama.ima"}) {
        std::wstring list = folder_ / name;
        ASSERT_FALSE(OpenInNotepad(probe, list));
        std::optional<std::string> report;
        ASSERT_TRUE(WaitUntil([&] { return (report = test::ReadBytes(list + L".args")).has_value(); },
                              std::chrono::seconds(15)));
        std::wstring text(reinterpret_cast<const wchar_t*>(report->data()), report->size() / sizeof(wchar_t));
        EXPECT_EQ(text, L"2\n" + list + L"\n" + std::to_wstring(STARTF_USESHOWWINDOW) + L"\n" +
                            std::to_wstring(SW_SHOWMAXIMIZED));
    }
}

TEST_F(Notepad, MissingProgramIsAFailure) {
    std::wstring notepad = folder_ / L"notepad.exe";
    std::optional<Failure> failure = OpenInNotepad(notepad, folder_ / L"diaporama.ima");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(failure->file, notepad);
    EXPECT_EQ(failure->action, test::Said(IDS_NOTEPAD_FAILED));
}

}  // namespace
}  // namespace orvane

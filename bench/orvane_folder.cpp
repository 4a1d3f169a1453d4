// Folder-mode benchmark: Orvane opening a folder of 100,000 files of which 5,000 match, from the folder
// change to the drawn listing, against a bare FindFirstFileExW enumeration of the same folder in this
// process, alternating; then Orvane's private bytes after listing that folder against after listing one of
// 100 files.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "driver.hpp"
#include "median.hpp"
#include "win/explorer/principale_class.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRounds = 15;
constexpr int kFiles = 100000;
constexpr int kMatching = 5000;
constexpr int kSmallFiles = 100;
// Resource ids of Orvane's window (res/resource.h).
constexpr int kDir1 = 1008;
constexpr int kPicture1 = 1007;

const std::wstring kBase = L"c:\\windows\\temp\\orvane-folder-bench";
const std::wstring kBig = kBase + L"\\grand";
const std::wstring kSmall = kBase + L"\\petit";

bool MakeFiles(const std::wstring& folder, int count, int matching) {
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 1; i <= count; ++i) {
        // Every twentieth file is an image; the others have a type no image list holds.
        const bool image = matching == count || i % (count / matching) == 0;
        const std::wstring path =
            folder + (image ? L"\\img" : L"\\doc") + std::to_wstring(i) + (image ? L".jpg" : L".txt");
        HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    return true;
}

void RemoveFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// The peer: the one enumeration any listing of the folder needs, with the flags Orvane's reading uses.
double BareEnumeration(const std::wstring& folder, int& entries) {
    const auto start = Clock::now();
    WIN32_FIND_DATAW found;
    entries = 0;
    HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            ++entries;
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::wstring EntryText(HWND list, LRESULT index) {
    return e2e::ListBoxEntry(list, index);
}

LRESULT IndexOf(HWND list, const std::wstring& name) {
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (EntryText(list, i) == name) return i;
    }
    return LB_ERR;
}

// Opens a Dir1 entry as Enter does; returns when Orvane has listed and drawn the folder (it draws before its
// handler returns), in seconds.
double Open(HWND dir1, const std::wstring& name) {
    const LRESULT index = IndexOf(dir1, name);
    if (index == LB_ERR) return -1;
    SendMessageW(dir1, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    const auto start = Clock::now();
    SendMessageW(dir1, WM_KEYDOWN, VK_RETURN, 0);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

SIZE_T PrivateBytes(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters))
        return 0;
    // PagefileUsage is the process's private commit too, and the one that every system fills in.
    return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace

int main() {
    std::printf("making %d files (%d matching) and %d files...\n", kFiles, kMatching, kSmallFiles);
    CreateDirectoryW(kBase.c_str(), nullptr);
    if (!MakeFiles(kBig, kFiles, kMatching) || !MakeFiles(kSmall, kSmallFiles, kSmallFiles)) {
        std::fprintf(stderr, "cannot make the benchmark's files in %ls\n", kBase.c_str());
        return 1;
    }
    SetCurrentDirectoryW(kBase.c_str());
    e2e::Process orvane = e2e::Process::Start(e2e::WinPath(ORVANE_EXE), L"Orvane.exe");
    HWND window = e2e::WaitForWindow(orvane.id(), orvane::kPrincipaleClass, nullptr, 20s);
    HWND dir1 = nullptr;
    if (window == nullptr ||
        !e2e::WaitUntil([&] { return (dir1 = e2e::Control(window, kDir1)) != nullptr; })) {
        std::fprintf(stderr, "Orvane's window did not come up\n");
        return 1;
    }
    // Folder mode with "Jpeg": Saisie, Dossier, Choix d'images, its fourth entry. A first Alt+S right after
    // the start is now and then lost: sent again while no menu is open.
    const auto menus = [&](int count) {
        return e2e::WaitUntil([&] { return e2e::VisibleMenuCount(orvane.id()) == count; }, 5s);
    };
    bool open = false;
    for (int attempt = 0; attempt < 3 && !open; ++attempt) {
        e2e::BringToFront(window);
        e2e::PressAltKey('S');
        open = menus(1);
    }
    e2e::PressKey('D');
    open = open && menus(2);
    e2e::PressKey(VK_RIGHT, true);
    open = open && menus(3);
    for (int i = 0; i < 3; ++i) e2e::PressKey(VK_DOWN, true);
    e2e::PressKey(VK_RETURN);
    HWND picture1 = e2e::Control(window, kPicture1);
    if (!e2e::WaitUntil(
            [&] { return IsWindowVisible(picture1) && e2e::VisibleMenuCount(orvane.id()) == 0; })) {
        std::fprintf(stderr, "Orvane did not enter folder mode\n");
        return 1;
    }
    const std::wstring parent = EntryText(dir1, SendMessageW(dir1, LB_GETCURSEL, 0, 0));

    // One untimed round of each, so neither pays alone for a cold cache.
    int entries = 0;
    BareEnumeration(kBig, entries);
    Open(dir1, L"grand");
    const std::wstring first = e2e::TextOf(picture1);
    if (first.rfind(L" img20.jpg\r\n img40.jpg", 0) != 0) {
        std::fprintf(stderr, "unexpected listing: %ls\n", first.substr(0, 40).c_str());
        return 1;
    }
    Open(dir1, parent);

    std::vector<double> orvane_times, bare_times, ratios, small_times;
    for (int round = 0; round < kRounds; ++round) {
        double o = 0, b = 0;
        // Alternate which goes first, so a drift in the machine's speed weighs on both alike.
        if (round % 2 == 0) {
            o = Open(dir1, L"grand");
            b = BareEnumeration(kBig, entries);
        } else {
            b = BareEnumeration(kBig, entries);
            o = Open(dir1, L"grand");
        }
        if (o < 0 || e2e::TextOf(picture1) != first) {
            std::fprintf(stderr, "round %d: the folder was not listed\n", round + 1);
            return 1;
        }
        Open(dir1, parent);
        // What any listing costs besides reading the folder: the same steps on the folder of 100 files.
        small_times.push_back(Open(dir1, L"petit"));
        Open(dir1, parent);
        orvane_times.push_back(o);
        bare_times.push_back(b);
        ratios.push_back(o / b);
    }
    std::printf("folder of %d entries (%d matching), %d rounds, alternating:\n", entries, kMatching, kRounds);
    std::printf("  bare FindFirstFileExW enumeration     median %7.1f ms\n", Median(bare_times) * 1000);
    std::printf("  Orvane, folder change to drawn list   median %7.1f ms\n", Median(orvane_times) * 1000);
    std::printf("  median ratio Orvane/bare: %.3f (target <= 1.10)\n", Median(ratios));
    std::printf(
        "  Orvane on the folder of %d files       median %7.1f ms (the cost of listing besides reading)\n",
        kSmallFiles, Median(small_times) * 1000);

    // Private bytes after listing the small folder and after the big one, twice each, the last pair counted.
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, orvane.id());
    if (process == nullptr) {
        std::fprintf(stderr, "cannot open Orvane's process (%lu)\n", GetLastError());
        return 1;
    }
    SIZE_T small = 0, big = 0;
    for (int i = 0; i < 2; ++i) {
        Open(dir1, L"petit");
        small = PrivateBytes(process);
        Open(dir1, parent);
        Open(dir1, L"grand");
        big = PrivateBytes(process);
        Open(dir1, parent);
    }
    CloseHandle(process);
    // The same two readings made here, by a bare enumeration: what the system itself keeps after each.
    SIZE_T peer_small = 0, peer_big = 0;
    for (int i = 0; i < 2; ++i) {
        BareEnumeration(kSmall, entries);
        peer_small = PrivateBytes(GetCurrentProcess());
        BareEnumeration(kBig, entries);
        peer_big = PrivateBytes(GetCurrentProcess());
    }
    std::printf(
        "bare enumeration here: private bytes after the small folder %.2f MB, after the big one %.2f MB, "
        "apart %.3f MB\n",
        peer_small / 1048576.0, peer_big / 1048576.0,
        (static_cast<double>(peer_big) - static_cast<double>(peer_small)) / 1048576.0);
    const double apart = (static_cast<double>(big) - static_cast<double>(small)) / 1048576.0;
    std::printf(
        "private bytes after listing %d files: %.2f MB; after %d files: %.2f MB; apart %.3f MB (target < "
        "1)\n",
        kSmallFiles, small / 1048576.0, kFiles, big / 1048576.0, apart);

    PostMessageW(window, WM_CLOSE, 0, 0);
    orvane.WaitExit(10s);
    SetCurrentDirectoryW(L"c:\\");
    RemoveFolder(kBig);
    RemoveFolder(kSmall);
    RemoveDirectoryW(kBase.c_str());
    return 0;
}

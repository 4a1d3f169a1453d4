// Drop benchmark: Orvane's window in this process given a drop of 10,000 image files of one folder, from the
// drop to the lines written and the confirmation shown, against one bare FindFirstFileExW enumeration of the
// same folder, alternating; and the private bytes the drop takes at its peak against the size of its lines.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "median.hpp"
#include "private_bytes.hpp"
#include "res/resource.h"
#include "win/apartment.hpp"
#include "win/drop_target.hpp"
#include "win/principale.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 11;
constexpr int kFiles = 10000;
constexpr int kSmallFiles = 100;
const std::wstring kBase = L"c:\\windows\\temp\\orvane-drop-bench";
const std::wstring kFolder = kBase + L"\\photos";
const std::wstring kList = kBase + L"\\diaporama.ima";

double BareEnumeration(const std::wstring& folder) {
    const auto start = Clock::now();
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search != INVALID_HANDLE_VALUE) {
        while (FindNextFileW(search, &found)) {
        }
        FindClose(search);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Drops the paths and returns when the window has handled the drop, in seconds.
double Drop(orvane::Principale& principale, const std::vector<std::wstring>& paths) {
    DeleteFileW(kList.c_str());
    ShowWindow(GetDlgItem(principale.hwnd(), IDC_TEXT2), SW_HIDE);
    const auto start = Clock::now();
    principale.AjouteChemins(paths);
    Pump();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The drop's peak private bytes above what the process held just before it, sampled from a second thread
// that is already running then (its own stack is not the drop's).
SIZE_T PeakGrowth(orvane::Principale& principale, const std::vector<std::wstring>& paths) {
    std::atomic<bool> done{false};
    std::atomic<SIZE_T> before{0};
    std::atomic<SIZE_T> peak{0};
    std::thread sampler([&] {
        before = PrivateBytes();
        peak = before.load();
        while (!done) {
            peak = std::max<SIZE_T>(peak, PrivateBytes());
            Sleep(1);
        }
    });
    while (before == 0) Sleep(1);
    Drop(principale, paths);
    done = true;
    sampler.join();
    return peak - before;
}

}  // namespace

int main() {
    std::printf("making %d files...\n", kFiles);
    CreateDirectoryW(kBase.c_str(), nullptr);
    CreateDirectoryW(kFolder.c_str(), nullptr);
    std::vector<std::wstring> paths;
    for (int i = 1; i <= kFiles; ++i) {
        paths.push_back(kFolder + L"\\photo" + std::to_wstring(i) + L".jpg");
        HANDLE file = CreateFileW(paths.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            std::fprintf(stderr, "cannot make %ls\n", paths.back().c_str());
            return 1;
        }
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    // A selection comes in the order the user made it, not Explorer's: the drop sorts them.
    std::shuffle(paths.begin(), paths.end(), std::mt19937(20261220));
    const std::vector<std::wstring> few(paths.begin(), paths.begin() + kSmallFiles);
    size_t line_bytes = 0;
    for (const std::wstring& path : paths) line_bytes += path.size() + 2;

    orvane::Apartment ole(orvane::Apartment::Kind::kOle);
    orvane::Principale principale({kList, L"c:\\windows\\notepad.exe", kList});
    if (principale.Create()) {
        std::fprintf(stderr, "the window could not be made\n");
        return 1;
    }
    principale.Load();
    Pump();
    // One untimed round of each, so neither pays alone for a cold cache; the memory of a first drop of each
    // size, the small one first.
    const SIZE_T small_growth = PeakGrowth(principale, few);
    const SIZE_T growth = PeakGrowth(principale, paths);
    BareEnumeration(kFolder);
    WIN32_FILE_ATTRIBUTE_DATA list{};
    if (!GetFileAttributesExW(kList.c_str(), GetFileExInfoStandard, &list) ||
        list.nFileSizeLow != line_bytes || !IsWindowVisible(GetDlgItem(principale.hwnd(), IDC_TEXT2))) {
        std::fprintf(stderr, "the drop did not write its %d lines\n", kFiles);
        return 1;
    }

    std::vector<double> drop_times, bare_times, ratios;
    for (int round = 0; round < kRounds; ++round) {
        double d = 0, b = 0;
        // Alternate which goes first, so a drift in the machine's speed weighs on both alike.
        if (round % 2 == 0) {
            d = Drop(principale, paths);
            b = BareEnumeration(kFolder);
        } else {
            b = BareEnumeration(kFolder);
            d = Drop(principale, paths);
        }
        drop_times.push_back(d);
        bare_times.push_back(b);
        ratios.push_back(d / b);
    }
    std::printf("drop of %d files of one folder, %d rounds, alternating:\n", kFiles, kRounds);
    std::printf("  bare FindFirstFileExW enumeration of the folder  median %7.1f ms\n",
                Median(bare_times) * 1000);
    std::printf("  Orvane, drop to lines written and shown          median %7.1f ms\n",
                Median(drop_times) * 1000);
    std::printf("  median ratio drop/bare: %.2f\n", Median(ratios));
    std::printf(
        "  peak private bytes of the drop: %zu KiB for %d files, %zu KiB for %d; the lines: %zu KiB\n",
        static_cast<size_t>(growth / 1024), kFiles, static_cast<size_t>(small_growth / 1024), kSmallFiles,
        line_bytes / 1024);
    std::printf("  peak per byte of the lines: %.1f\n",
                static_cast<double>(growth) / static_cast<double>(line_bytes));
    DeleteFileW(kList.c_str());
    return 0;
}

// Start-up benchmark: Orvane.exe against the bare ready window (ready_window.cpp) and c:\windows\notepad.exe,
// in turn, each from CreateProcess until its main window is shown and ready. Prints the medians and the
// median of the per-round ratios against each.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "driver.hpp"
#include "median.hpp"
#include "win/principale_class.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 21;

struct Program {
    const char* name;
    std::wstring exe;
    const wchar_t* window_class;
};

// Ready, the same test for every program: the window is visible, has nothing left to paint, and then answers
// a message, so its thread is back in its loop after the first paint. Each registers its drop target before
// it shows the window, so a window that is ready takes drags too.
bool Ready(HWND window) {
    if (!IsWindowVisible(window) || GetUpdateRect(window, nullptr, FALSE)) return false;
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0;
}

// Seconds from the start until the window is ready; negative when it never was.
double TimeToReady(const Program& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring line = L"\"" + program.exe + L"\"";
    const auto start = Clock::now();
    if (!CreateProcessW(program.exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return -1;
    }
    HWND found = nullptr;
    double seconds = -1;
    // Polled far more often than e2e::WaitForWindow does: the figure is a few tens of milliseconds.
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (found == nullptr) found = e2e::FindWindowOf(info.dwProcessId, program.window_class);
        if (found != nullptr && Ready(found)) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (found != nullptr) PostMessageW(found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return seconds;
}

}  // namespace

int main() {
    const Program programs[] = {
        {"Orvane", e2e::WinPath(ORVANE_EXE), orvane::kPrincipaleClass},
        {"bare ready window", e2e::WinPath(READY_WINDOW_EXE), L"OrvaneBenchReadyWindow"},
        {"Notepad", L"c:\\windows\\notepad.exe", L"Notepad"},
    };
    constexpr size_t kCount = std::size(programs);
    // One untimed start of each, so none pays alone for what the first start of any program loads.
    for (const Program& program : programs) TimeToReady(program);

    std::vector<double> times[kCount], ratios[kCount];
    for (int round = 0; round < kRounds; ++round) {
        // Each round starts from another of them, so a drift in the machine's speed weighs on all alike.
        double seconds[kCount];
        for (size_t k = 0; k < kCount; ++k) {
            const size_t which = (round + k) % kCount;
            seconds[which] = TimeToReady(programs[which]);
            if (seconds[which] < 0) {
                std::fprintf(stderr, "round %d: %s's window was not ready\n", round + 1,
                             programs[which].name);
                return 1;
            }
        }
        for (size_t k = 0; k < kCount; ++k) {
            times[k].push_back(seconds[k]);
            ratios[k].push_back(seconds[0] / seconds[k]);
        }
    }
    for (size_t k = 0; k < kCount; ++k)
        std::printf("%-18s start to ready window: median %.1f ms (%d rounds)\n", programs[k].name,
                    Median(times[k]) * 1000, kRounds);
    std::printf("median ratio Orvane/bare ready window: %.3f (target <= 1.05)\n", Median(ratios[1]));
    std::printf("median ratio Orvane/Notepad: %.3f\n", Median(ratios[2]));
    return 0;
}

// Start-up benchmark: Orvane.exe against c:\windows\notepad.exe, alternating, each from CreateProcess until
// its main window is visible. Prints the medians and the median of the per-round ratios Orvane/Notepad.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "driver.hpp"
#include "median.hpp"
#include "win/principale_class.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 15;

struct Program {
    const char* name;
    std::wstring exe;
    const wchar_t* window_class;
};

// Seconds from the start until the window is visible; negative when it never appeared.
double TimeToWindow(const Program& program) {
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
        found = e2e::FindWindowOf(info.dwProcessId, program.window_class);
        if (found != nullptr) {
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
    const Program orvane{"Orvane", e2e::WinPath(ORVANE_EXE), orvane::kPrincipaleClass};
    const Program notepad{"Notepad", L"c:\\windows\\notepad.exe", L"Notepad"};
    // One untimed start of each, so neither pays alone for what the first start of any program loads.
    TimeToWindow(orvane);
    TimeToWindow(notepad);

    std::vector<double> orvane_times, notepad_times, ratios;
    for (int round = 0; round < kRounds; ++round) {
        // Alternate which goes first, so a drift in the machine's speed weighs on both alike.
        const bool orvane_first = round % 2 == 0;
        const double first = TimeToWindow(orvane_first ? orvane : notepad);
        const double second = TimeToWindow(orvane_first ? notepad : orvane);
        const double o = orvane_first ? first : second;
        const double n = orvane_first ? second : first;
        if (o < 0 || n < 0) {
            std::fprintf(stderr, "round %d: a window did not appear\n", round + 1);
            return 1;
        }
        orvane_times.push_back(o);
        notepad_times.push_back(n);
        ratios.push_back(o / n);
    }
    std::printf("Orvane start to visible window:  median %.1f ms (%d rounds)\n", Median(orvane_times) * 1000,
                kRounds);
    std::printf("Notepad start to visible window: median %.1f ms\n", Median(notepad_times) * 1000);
    std::printf("median ratio Orvane/Notepad: %.2f (target <= 1.0)\n", Median(ratios));
    return 0;
}

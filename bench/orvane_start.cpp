// Start-up benchmark: Orvane.exe against the bare ready window (ready_window.cpp) and c:\windows\notepad.exe,
// in turn, each from CreateProcess until its main window is shown and ready. The bare window is started twice
// a round, as two programs, so the run shows how far one program differs from itself: a ratio of Orvane's is
// read against that noise. Prints each program's median and spread, and the per-round ratios'.
// Usage: orvane_start_bench [rounds] [another Orvane.exe, timed beside this build's]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "driver.hpp"
#include "median.hpp"
#include "win/explorer/principale_class.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDefaultRounds = 61;

struct Program {
    std::string name;
    std::wstring exe;
    const wchar_t* window_class;
};

// Ready, the same test for every program: the window is visible and has nothing left to paint, its thread
// answers a message, and the process waits for input with none pending. The answer alone is not enough: a
// thread handles a sent message before the messages posted to it, so a window that posts itself the rest of
// its start would answer before doing it. Each registers its drop target before it shows the window, so a
// window that is ready takes drags too.
bool Ready(HWND window, HANDLE process) {
    if (!IsWindowVisible(window) || GetUpdateRect(window, nullptr, FALSE)) return false;
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) == 0) return false;
    return WaitForInputIdle(process, 0) == 0;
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
        if (found != nullptr && Ready(found, info.hProcess)) {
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

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const size_t low = static_cast<size_t>(at);
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

// Median, the middle half and the whole range, scaled (1000 for milliseconds).
void PrintSpread(const char* what, const std::vector<double>& values, double scale, const char* format) {
    std::printf("%-44s median ", what);
    std::printf(format, Median(values) * scale);
    std::printf("  middle half ");
    std::printf(format, Quantile(values, 0.25) * scale);
    std::printf("-");
    std::printf(format, Quantile(values, 0.75) * scale);
    std::printf("  range ");
    std::printf(format, Quantile(values, 0) * scale);
    std::printf("-");
    std::printf(format, Quantile(values, 1) * scale);
    std::printf("\n");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds =
        argc > 1 ? std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10))) : kDefaultRounds;
    std::vector<Program> programs = {
        {"Orvane", e2e::WinPath(ORVANE_EXE), orvane::kPrincipaleClass},
        {"bare ready window", e2e::WinPath(READY_WINDOW_EXE), L"OrvaneBenchReadyWindow"},
        {"bare ready window, again", e2e::WinPath(READY_WINDOW_EXE), L"OrvaneBenchReadyWindow"},
        {"Notepad", L"c:\\windows\\notepad.exe", L"Notepad"},
    };
    if (argc > 2) programs.push_back({"other Orvane", argv[2], orvane::kPrincipaleClass});
    const size_t count = programs.size();
    // One untimed start of each, so none pays alone for what the first start of any program loads.
    for (const Program& program : programs) TimeToReady(program);

    std::vector<std::vector<double>> times(count);
    std::vector<double> against_bare, bare_against_itself, against_notepad, other_against_bare;
    for (int round = 0; round < rounds; ++round) {
        // Each round starts from another of them, so a drift in the machine's speed weighs on all alike.
        std::vector<double> seconds(count);
        for (size_t k = 0; k < count; ++k) {
            const size_t which = (static_cast<size_t>(round) + k) % count;
            seconds[which] = TimeToReady(programs[which]);
            if (seconds[which] < 0) {
                std::fprintf(stderr, "round %d: %s's window was not ready\n", round + 1,
                             programs[which].name.c_str());
                return 1;
            }
        }
        for (size_t k = 0; k < count; ++k) times[k].push_back(seconds[k]);
        against_bare.push_back(seconds[0] / seconds[1]);
        bare_against_itself.push_back(seconds[2] / seconds[1]);
        against_notepad.push_back(seconds[0] / seconds[3]);
        if (count > 4) other_against_bare.push_back(seconds[4] / seconds[1]);
    }
    std::printf("%d rounds, alternating\n", rounds);
    for (size_t k = 0; k < count; ++k)
        PrintSpread((programs[k].name + ", start to ready window (ms)").c_str(), times[k], 1000, "%.1f");
    PrintSpread("ratio Orvane/bare ready window", against_bare, 1, "%.3f");
    PrintSpread("ratio bare ready window/itself (noise)", bare_against_itself, 1, "%.3f");
    PrintSpread("ratio Orvane/Notepad", against_notepad, 1, "%.3f");
    if (count > 4) PrintSpread("ratio other Orvane/bare ready window", other_against_bare, 1, "%.3f");
    std::printf("target: median ratio Orvane/bare ready window <= 1.05\n");
    return 0;
}

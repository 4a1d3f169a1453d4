// Start-up benchmark: Orvane.exe against the bare ready window (ready_window.cpp) and c:\windows\notepad.exe,
// in turn, each from CreateProcess until its main window is shown and ready. The bare window is started twice
// a round, as two programs, so the run shows how far one program differs from itself: a ratio of Orvane's is
// read against that noise. Prints each program's median and spread, and the per-round ratios'.
// Then the routes by which a folder of 5,000 pictures with Greek names comes from Explorer, each from the
// moment it leaves Explorer's side until the list holds its lines, against the floor of the same lines
// (greek_floor.hpp) in the same round: Orvane started with the folder as its argument ("Envoyer vers",
// timed from its window shown), the same handed over to an Orvane already running (timed from the second
// Orvane's start), and an OLE drag of the folder from this process onto the running window (timed from the
// drop). The folders, one of names that differ only in their numbers and one of random names, are made from
// the Unix side by scripts/bench.
// Usage: orvane_start_bench [rounds] [another Orvane.exe, timed beside this build's]
//        orvane_start_bench routes [rounds] [another Orvane.exe]: the routes alone, of this build or another
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drag_files.hpp"
#include "driver.hpp"
#include "greek_floor.hpp"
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

const std::wstring kRoutesBase = L"c:\\windows\\temp\\orvane-start-bench";
const std::wstring kListFile = L"c:\\windows\\temp\\diaporama.ima";
const std::wstring kBareList = kRoutesBase + L"\\bare.ima";
constexpr int kDefaultRouteRounds = 5;

DWORD SizeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

// The boxes of process pid closed: the report of the names refused is the user's time, and a box open
// keeps what is handed over next waiting.
void CloseBoxes(DWORD pid) {
    while (HWND box = e2e::FindWindowOf(pid, L"#32770")) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        const auto asked = Clock::now();
        while (IsWindow(box) && Clock::now() - asked < std::chrono::seconds(5)) Sleep(1);
    }
}

// After a route: the report of the refused names, which comes once the lines are written, closed, and the
// window taking input again, so that the next round finds it as a user would.
void Settle(DWORD pid, HWND window) {
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(5)) {
        if (e2e::FindWindowOf(pid, L"#32770") != nullptr) {
            CloseBoxes(pid);
            if (IsWindowEnabled(window)) return;
        }
        Sleep(5);
    }
}

// Until the list holds expected bytes (one append writes them at once), closing pid's boxes meanwhile (a box
// left from the round before keeps what is handed over waiting); the moment it did, or nothing after two
// minutes.
std::optional<Clock::time_point> WaitForList(DWORD expected, DWORD pid) {
    const auto start = Clock::now();
    auto looked = start;
    while (Clock::now() - start < std::chrono::seconds(120)) {
        if (SizeOf(kListFile) == expected) return Clock::now();
        if (Clock::now() - looked > std::chrono::milliseconds(100)) {
            if (HWND box = e2e::FindWindowOf(pid, L"#32770")) PostMessageW(box, WM_COMMAND, IDOK, 0);
            looked = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::fprintf(stderr, "the list holds %lu bytes, not %lu\n", SizeOf(kListFile), expected);
    CloseBoxes(pid);
    return std::nullopt;
}

PROCESS_INFORMATION StartOrvane(const std::wstring& exe, const std::wstring& argument) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring line = L"\"" + exe + L"\"";
    if (!argument.empty()) line += L" \"" + argument + L"\"";
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        info.hProcess = nullptr;
    return info;
}

void EndOrvane(PROCESS_INFORMATION& info, HWND window) {
    if (info.hProcess == nullptr) return;
    const auto asked = Clock::now();
    while (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT &&
           Clock::now() - asked < std::chrono::seconds(10)) {
        CloseBoxes(info.dwProcessId);
        if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
        WaitForSingleObject(info.hProcess, 100);
    }
    if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    info = {};
}

// Orvane started with the folder, from its window shown until the list holds expected bytes; expected 0:
// until it holds any, for the first, untimed start. Negative when it never got there.
double StartWithFolder(const std::wstring& exe, const std::wstring& folder, DWORD expected) {
    DeleteFileW(kListFile.c_str());
    PROCESS_INFORMATION info = StartOrvane(exe, folder);
    if (info.hProcess == nullptr) return -1;
    HWND window = nullptr;
    const auto start = Clock::now();
    while (window == nullptr && Clock::now() - start < std::chrono::seconds(20)) {
        window = e2e::FindWindowOf(info.dwProcessId, orvane::kPrincipaleClass);
        if (window == nullptr) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const auto shown = Clock::now();
    double seconds = -1;
    if (window != nullptr && expected != 0) {
        if (const auto done = WaitForList(expected, info.dwProcessId))
            seconds = std::chrono::duration<double>(*done - shown).count();
    } else if (window != nullptr) {
        // The append opens the list and writes all its bytes at once: the first it holds are all of them.
        while (Clock::now() - shown < std::chrono::seconds(60) && SizeOf(kListFile) == 0) Sleep(10);
        seconds = std::chrono::duration<double>(Clock::now() - shown).count();
    }
    EndOrvane(info, window);
    return seconds;
}

// The folder handed over by a second Orvane to the one running, from the second's start.
double HandOver(const std::wstring& exe, const std::wstring& folder, DWORD expected, HWND window,
                DWORD running) {
    CloseBoxes(running);
    DeleteFileW(kListFile.c_str());
    const auto start = Clock::now();
    PROCESS_INFORMATION info = StartOrvane(exe, folder);
    if (info.hProcess == nullptr) return -1;
    const std::optional<Clock::time_point> done = WaitForList(expected, running);
    EndOrvane(info, nullptr);
    if (done) Settle(running, window);
    return done ? std::chrono::duration<double>(*done - start).count() : -1;
}

// The folder dragged from this process onto the running window, from the drop.
double Dragged(const std::wstring& folder, DWORD expected, HWND window, DWORD running) {
    CloseBoxes(running);
    DeleteFileW(kListFile.c_str());
    e2e::BringToFront(window);
    e2e::DragOutcome outcome;
    {
        e2e::DragStart from;
        outcome = e2e::DragFiles({folder}, from.Centre(), e2e::CentreOf(window));
    }
    const auto dropped = Clock::now();
    if (outcome.effect != DROPEFFECT_COPY) {
        std::fprintf(stderr, "the drag was not taken: %s\n", outcome.log.c_str());
        return -1;
    }
    const std::optional<Clock::time_point> done = WaitForList(expected, running);
    if (done) Settle(running, window);
    return done ? std::chrono::duration<double>(*done - dropped).count() : -1;
}

// Each route against the floor for each folder, alternating which goes first; false when one could not
// run or wrote other lines than the floor's.
bool Routes(const std::wstring& exe, int rounds) {
    if (FAILED(OleInitialize(nullptr))) return false;
    struct Folder {
        const char* what;
        std::wstring path;
    };
    const std::vector<Folder> folders = {
        {"5,000 numbered Greek names", kRoutesBase + L"\\grec-5000"},
        {"5,000 random Greek names", kRoutesBase + L"\\hasard-5000"},
    };
    std::printf("routes from Explorer to the list against the floor of the same lines, %d rounds:\n", rounds);
    std::printf("  %-27s %-44s %6s %9s %9s %6s\n", "folder", "route", "lines", "route ms", "floor ms",
                "ratio");
    bool fine = true;
    for (const Folder& folder : folders) {
        if (GetFileAttributesW(folder.path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            std::fprintf(stderr, "no folder %ls: scripts/bench makes it\n", folder.path.c_str());
            return false;
        }
        // One untimed start, which also tells the bytes to wait for, checked against the floor's lines.
        StartWithFolder(exe, folder.path, 0);
        const DWORD expected = SizeOf(kListFile);
        const std::vector<std::string> lines = bench::SortedLines(kListFile);
        bench::BareGreek(folder.path, kBareList);
        if (lines.empty() || lines != bench::SortedLines(kBareList)) {
            std::fprintf(stderr,
                         "Orvane started with %ls did not write the floor's %zu lines (it wrote %zu)\n",
                         folder.path.c_str(), bench::SortedLines(kBareList).size(), lines.size());
            fine = false;
            continue;
        }
        // The Orvane that the hand-overs and the drags reach, idle between them, started once the starts
        // are timed: a start while it runs is a hand-over.
        PROCESS_INFORMATION running{};
        HWND window = nullptr;
        const auto start_running = [&] {
            running = StartOrvane(exe, L"");
            const auto started = Clock::now();
            while (window == nullptr && Clock::now() - started < std::chrono::seconds(20)) {
                window = e2e::FindWindowOf(running.dwProcessId, orvane::kPrincipaleClass);
                Sleep(10);
            }
            DWORD_PTR answer = 0;
            if (window == nullptr ||
                !SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer)) {
                std::fprintf(stderr, "no Orvane window to hand over to\n");
                EndOrvane(running, window);
                return false;
            }
            return true;
        };
        using Route = std::function<double()>;
        const std::vector<std::pair<const char*, Route>> routes = {
            {"started with it, from the window shown",
             [&] { return StartWithFolder(exe, folder.path, expected); }},
            {"handed over, from the second's start",
             [&] { return HandOver(exe, folder.path, expected, window, running.dwProcessId); }},
            {"dragged from another process, from the drop",
             [&] { return Dragged(folder.path, expected, window, running.dwProcessId); }},
        };
        for (std::size_t k = 0; k < routes.size(); ++k) {
            const auto& [what, route] = routes[k];
            if (k > 0 && running.hProcess == nullptr && !start_running()) return false;
            std::vector<double> times, floors, ratios;
            for (int round = 0; round < rounds; ++round) {
                double r = 0, f = 0;
                // Alternate which goes first, so a drift in the machine's speed weighs on both alike.
                if (round % 2 == 0) {
                    r = route();
                    f = bench::BareGreek(folder.path, kBareList);
                } else {
                    f = bench::BareGreek(folder.path, kBareList);
                    r = route();
                }
                if (r < 0) {
                    std::fprintf(stderr, "%s: round %d did not write the lines\n", what, round + 1);
                    fine = false;
                    break;
                }
                times.push_back(r);
                floors.push_back(f);
                ratios.push_back(r / f);
            }
            if (times.empty()) continue;
            std::printf("  %-27s %-44s %6zu %9.1f %9.1f %6.2f\n", folder.what, what, lines.size(),
                        Median(times) * 1000, Median(floors) * 1000, Median(ratios));
            std::fflush(stdout);
        }
        EndOrvane(running, window);
    }
    std::printf("target: median ratio of each route/floor <= 1.5\n");
    DeleteFileW(kListFile.c_str());
    DeleteFileW(kBareList.c_str());
    OleUninitialize();
    return fine;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring exe = e2e::WinPath(ORVANE_EXE);
    if (argc > 1 && std::wstring(argv[1]) == L"routes") {
        const int rounds =
            argc > 2 ? std::max(1, static_cast<int>(std::wcstol(argv[2], nullptr, 10))) : kDefaultRouteRounds;
        return Routes(argc > 3 ? std::wstring(argv[3]) : exe, rounds) ? 0 : 1;
    }
    const int rounds =
        argc > 1 ? std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10))) : kDefaultRounds;
    std::vector<Program> programs = {
        {"Orvane", exe, orvane::kPrincipaleClass},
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
    return Routes(exe, kDefaultRouteRounds) ? 0 : 1;
}

// Drop benchmark: Orvane's window in this process given a drop of one folder of pictures, from the drop to
// the lines written and the confirmation shown, against a bare program's floor for the same lines, timed in
// this process and alternating; and the private bytes the drop takes at its peak above the idle window's,
// against the bound of three times the UTF-16 of the names read plus 1 MiB, each drop on a fresh window.
// Folders of 1,000 and 10,000 pictures (and any sizes given as arguments), with ASCII names and with Greek
// ones, which the code page cannot hold and which are written as their short names:
// - ASCII floor: one FindFirstFileExW enumeration of the folder, names kept, the lines written and flushed;
// - Greek floor: one listing of the folder with every entry's short name and id, each short name that
//   several entries bear opened once to tell whose it is, the lines written and flushed.
// The folders are made from the Unix side by scripts/bench (Wine makes each new file only after looking
// through its whole folder).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "driver.hpp"
#include "greek_floor.hpp"
#include "median.hpp"
#include "private_bytes.hpp"
#include "res/resource.h"
#include "win/base/apartment.hpp"
#include "win/explorer/drop_target.hpp"
#include "win/principale/principale.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using bench::SortedLines;

const std::wstring kBase = L"c:\\windows\\temp\\orvane-drop-bench";
const std::wstring kList = kBase + L"\\diaporama.ima";
const std::wstring kBareList = kBase + L"\\bare.ima";

int RoundsFor(int files) {
    return files <= 1000 ? 21 : (files <= 10000 ? 5 : 1);
}

double BareAscii(const std::wstring& folder) {
    const auto start = Clock::now();
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::string bytes;
    for (const std::wstring& name : names) bench::AddLine(bytes, folder + L"\\" + name);
    bench::WriteFlushed(kBareList, bytes);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double BareGreek(const std::wstring& folder, const std::set<std::wstring>* only = nullptr) {
    return bench::BareGreek(folder, kBareList, only);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// A wait the bench cannot get past: it says what it waited for and ends the run, rather than hang it.
class Stuck : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes the window's messages until done() or the bound, whichever comes first: what the window still has to
// do may come as a posted message or a timer (its controls are made on one).
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds bound) {
    const auto until = Clock::now() + bound;
    while (!done()) {
        if (Clock::now() >= until) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        Pump();
    }
    return true;
}

// The longest the bench waits for a drop's lines once the drop's own handling has returned, or for a box
// to close: far past any round's time, and still an end when the window never gets there.
constexpr std::chrono::seconds kBound{60};

// Watches a drop from a second thread: its end is the moment the list holds all its bytes and the window
// shows the confirmation, before the box that lists the paths refused for the code page (Greek names whose
// short name opens another file), which it closes, since its answer is the user's time.
class Watcher {
public:
    // Text2 is looked up at each look: the window makes its controls only once it is idle.
    explicit Watcher(HWND window) : window_(window), thread_([this] { Run(); }) {}
    ~Watcher() {
        stop_ = true;
        thread_.join();
    }
    // confirmation: the end waits for the window's confirmation too, which folder mode shows only after its
    // box of refused paths; without it the end is the moment the list holds all its bytes.
    void Arm(DWORD expected_bytes, bool confirmation = true) {
        confirmation_ = confirmation;
        expected_ = expected_bytes;
        done_ = false;
    }
    std::optional<Clock::time_point> Done() const {
        return done_ ? std::optional<Clock::time_point>(done_at_.load()) : std::nullopt;
    }
    // Whether the list holds its bytes and, if asked, the window shows its confirmation; from either thread.
    bool Reached() const {
        WIN32_FILE_ATTRIBUTE_DATA list{};
        return expected_ != 0 && (!confirmation_ || IsWindowVisible(GetDlgItem(window_, IDC_TEXT2))) &&
               GetFileAttributesExW(kList.c_str(), GetFileExInfoStandard, &list) &&
               list.nFileSizeLow == expected_;
    }
    // What the drop shows, for a wait that ran out.
    std::string Seen() const {
        WIN32_FILE_ATTRIBUTE_DATA list{};
        const bool listed = GetFileAttributesExW(kList.c_str(), GetFileExInfoStandard, &list) != FALSE;
        return "the list holds " + (listed ? std::to_string(list.nFileSizeLow) : std::string("no")) +
               " bytes of " + std::to_string(expected_.load()) + ", the confirmation is " +
               (IsWindowVisible(GetDlgItem(window_, IDC_TEXT2)) ? "shown" : "hidden");
    }

private:
    static BOOL CALLBACK Find(HWND window, LPARAM found) {
        wchar_t name[16];
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != GetCurrentProcessId() || !GetClassNameW(window, name, 16) ||
            std::wstring(name) != L"#32770" || !IsWindowVisible(window))
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    void Run() {
        while (!stop_) {
            if (!done_ && Reached()) {
                done_at_ = Clock::now();
                done_ = true;
            }
            HWND box = nullptr;
            EnumWindows(Find, reinterpret_cast<LPARAM>(&box));
            if (box != nullptr) {
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                // A box that takes no IDOK is asked again at the next look.
                const auto until = Clock::now() + std::chrono::seconds(5);
                while (IsWindow(box) && IsWindowVisible(box) && !stop_ && Clock::now() < until) Sleep(1);
            }
            Sleep(1);
        }
    }
    const HWND window_;
    std::atomic<bool> stop_{false};
    std::atomic<DWORD> expected_{0};
    std::atomic<bool> confirmation_{true};
    std::atomic<bool> done_{false};
    std::atomic<Clock::time_point> done_at_{};
    std::thread thread_;
};

Watcher* watcher = nullptr;

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// The end of a drop or a press whose handling returned at `returned`: when the lines were all there by
// then, the moment the watcher saw them (it looks every millisecond or so, and may see them late); else the
// moment they came, the window's messages taken meanwhile.
Clock::time_point EndOf(Clock::time_point returned, const std::string& what) {
    if (!watcher->Done() && !watcher->Reached()) {
        if (!PumpUntil([] { return watcher->Done().has_value(); }, kBound))
            throw Stuck(what + " never ended: " + watcher->Seen());
        return *watcher->Done();
    }
    if (!PumpUntil([] { return watcher->Done().has_value(); }, kBound))
        throw Stuck(what + " was seen ended but never by the watcher: " + watcher->Seen());
    return std::min(returned, *watcher->Done());
}

// Drops the folder and returns the time until the window had written its lines and shown the confirmation,
// in seconds; expected_bytes 0: until the window has handled the drop.
double Drop(orvane::Principale& principale, const std::wstring& folder, DWORD expected_bytes = 0) {
    DeleteFileW(kList.c_str());
    ShowWindow(GetDlgItem(principale.hwnd(), IDC_TEXT2), SW_HIDE);
    watcher->Arm(expected_bytes);
    const auto start = Clock::now();
    principale.OfferPaths({folder});
    Pump();
    Clock::time_point end = Clock::now();
    if (expected_bytes != 0) end = EndOf(end, "the drop of " + Narrow(folder));
    return std::chrono::duration<double>(end - start).count();
}

// The drop's peak private bytes above what the process held just before it, sampled from a second thread
// that is already running then (its own stack is not the drop's).
SIZE_T PeakGrowth(orvane::Principale& principale, const std::wstring& folder) {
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
    Drop(principale, folder);
    done = true;
    sampler.join();
    return peak - before;
}

// The UTF-16 bytes of the names a reading of the folder gives: each file's long name and its short one.
std::size_t NamesBytes(const std::wstring& folder) {
    std::size_t bytes = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoStandard, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            bytes += (wcslen(found.cFileName) + wcslen(found.cAlternateFileName)) * sizeof(wchar_t);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return bytes;
}

// Folder mode's "&Confirmer" on a folder of 100,000 Greek names, as the user gets there: the folder opened
// from Dir1 with "Jpeg", then the button pressed.
const std::wstring kConfirmFolder = L"grec-confirmer";

// Opens the Dir1 entry as Enter does; the window lists the folder before the call returns.
bool OpenInDir1(HWND dir1, const std::wstring& name) {
    const LRESULT count = SendMessageW(dir1, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (e2e::ListBoxEntry(dir1, i) != name) continue;
        SendMessageW(dir1, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        SendMessageW(dir1, WM_KEYDOWN, VK_RETURN, 0);
        return true;
    }
    return false;
}

// The names the four columns show, as folder mode listed them.
std::set<std::wstring> ListedNames(HWND window) {
    std::set<std::wstring> names;
    for (int id : {IDC_PICTURE1, IDC_PICTURE2, IDC_PICTURE3, IDC_PICTURE4}) {
        HWND column = GetDlgItem(window, id);
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(column)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(column, text.data(), static_cast<int>(text.size()))));
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find(L"\r\n", at);
            if (end == std::wstring::npos) end = text.size();
            std::wstring line = text.substr(at, end - at);
            line.erase(0, std::min(line.find_first_not_of(L' '), line.size()));
            if (!line.empty()) names.insert(line);
            at = end + 2;
        }
    }
    return names;
}

// From the press of "&Confirmer" until the list holds its lines, in seconds (expected_bytes 0: until the
// handler returns). The box of refused paths that follows is the user's time, and is closed.
double Confirm(HWND window, DWORD expected_bytes = 0) {
    DeleteFileW(kList.c_str());
    watcher->Arm(expected_bytes, false);
    HWND command1 = GetDlgItem(window, IDC_COMMAND1);
    const auto start = Clock::now();
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_COMMAND1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(command1));
    Clock::time_point end = Clock::now();
    if (expected_bytes != 0) end = EndOf(end, "\"&Confirmer\"");
    Pump();
    return std::chrono::duration<double>(end - start).count();
}

// Folder mode's "&Confirmer" against its floor: the folder listed with its aliases, each shared alias among
// the listed names opened once, their lines written and flushed. Prints the figures; false when it could
// not run or wrote other lines.
bool ConfirmBench(HWND window) {
    HWND dir1 = GetDlgItem(window, IDC_DIR1);
    SendMessageW(window, WM_COMMAND, IDM_JPEGIM, 0);
    Pump();
    const std::wstring base = e2e::ListBoxEntry(dir1, SendMessageW(dir1, LB_GETCURSEL, 0, 0));
    const std::wstring folder = kBase + L"\\" + kConfirmFolder;
    // Opened afresh before each press: a confirmed listing is not confirmed twice.
    const auto open = [&] { return OpenInDir1(dir1, base) && OpenInDir1(dir1, kConfirmFolder); };
    if (!open()) {
        std::fprintf(stderr, "no folder %ls in Dir1\n", folder.c_str());
        return false;
    }
    Pump();
    const std::set<std::wstring> names = ListedNames(window);
    Confirm(window);
    BareGreek(folder, &names);
    const std::vector<std::string> lines = SortedLines(kList);
    if (names.size() != 100 || lines.empty() || lines != SortedLines(kBareList)) {
        std::fprintf(stderr,
                     "\"&Confirmer\" of %zu names did not write the floor's %zu lines (it wrote %zu)\n",
                     names.size(), SortedLines(kBareList).size(), lines.size());
        return false;
    }
    WIN32_FILE_ATTRIBUTE_DATA list{};
    GetFileAttributesExW(kList.c_str(), GetFileExInfoStandard, &list);
    std::vector<double> confirm_times, bare_times, ratios;
    constexpr int kConfirmRounds = 5;
    for (int round = 0; round < kConfirmRounds; ++round) {
        if (!open()) return false;
        Pump();
        double c = 0, b = 0;
        // Alternate which goes first, so a drift in the machine's speed weighs on both alike.
        if (round % 2 == 0) {
            c = Confirm(window, list.nFileSizeLow);
            b = BareGreek(folder, &names);
        } else {
            b = BareGreek(folder, &names);
            c = Confirm(window, list.nFileSizeLow);
        }
        confirm_times.push_back(c);
        bare_times.push_back(b);
        ratios.push_back(c / b);
    }
    std::printf(
        "  \"&Confirmer\" of %zu Greek names in a folder of 100,000: %zu lines, %8.1f ms, floor %8.1f ms, "
        "ratio %.2f (target <= 1.2, %d rounds)\n",
        names.size(), lines.size(), Median(confirm_times) * 1000, Median(bare_times) * 1000, Median(ratios),
        kConfirmRounds);
    return true;
}

struct Row {
    const char* kind;
    int files;
    double drop_ms;
    double bare_ms;
    double ratio;
    std::size_t lines;
};

int Run(int argc, wchar_t** argv) {
    std::vector<int> sizes = {1000, 10000};
    // A size followed by "a" (50000a) is dropped with ASCII names only: the Greek drop of a big folder takes
    // many minutes under Wine.
    std::set<int> ascii_only;
    for (int i = 1; i < argc; ++i) {
        const int size = _wtoi(argv[i]);
        if (size <= 0) continue;
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
        if (argv[i][wcslen(argv[i]) - 1] == L'a') ascii_only.insert(size);
    }
    // Dir1 starts in the benchmark's folder, where folder mode finds the folder it confirms.
    SetCurrentDirectoryW(kBase.c_str());
    orvane::Apartment ole(orvane::Apartment::Kind::kOle);
    orvane::Principale principale({kList, L"c:\\windows\\notepad.exe", kList});
    if (principale.Create()) {
        std::fprintf(stderr, "the window could not be made\n");
        return 1;
    }
    principale.Load();
    // Its controls are made on a timer once it is idle: every round starts with them there.
    if (!PumpUntil([&] { return GetDlgItem(principale.hwnd(), IDC_TEXT2) != nullptr; }, kBound)) {
        std::fprintf(stderr, "the window never made its controls\n");
        return 1;
    }
    Watcher watching(principale.hwnd());
    watcher = &watching;
    // "memory ascii" or "memory greek": the memory of one drop on a window that has done nothing else, in a
    // process of its own, so that no earlier drop has left the heap room that hides the growth.
    if (argc == 3 && std::wstring(argv[1]) == L"memory") {
        const bool greek = std::wstring(argv[2]) == L"greek";
        const std::wstring folder = kBase + (greek ? L"\\grec-10000" : L"\\ascii-10000");
        const std::size_t names = NamesBytes(folder);
        // The window has once added a picture: what its first drop makes for good (its code's first run, the
        // system's) is no part of a drop's memory.
        const std::wstring one = kBase + L"\\une";
        CreateDirectoryW(one.c_str(), nullptr);
        CloseHandle(CreateFileW((one + L"\\une.jpg").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        Drop(principale, one);
        const SIZE_T growth = PeakGrowth(principale, folder);
        WIN32_FILE_ATTRIBUTE_DATA list{};
        GetFileAttributesExW(kList.c_str(), GetFileExInfoStandard, &list);
        const double bound = 3.0 * static_cast<double>(names) + 1024 * 1024;
        std::printf(
            "  %-5s 10,000 files: growth %zu KiB; names %zu KiB, bound %.0f KiB (growth/bound %.2f); lines "
            "%lu KiB (%.1f per byte)\n",
            greek ? "Greek" : "ASCII", static_cast<size_t>(growth / 1024), names / 1024, bound / 1024,
            static_cast<double>(growth) / bound, list.nFileSizeLow / 1024,
            static_cast<double>(growth) / static_cast<double>(std::max<DWORD>(list.nFileSizeLow, 1)));
        DeleteFileW(kList.c_str());
        return 0;
    }

    std::vector<Row> rows;
    for (const bool greek : {false, true}) {
        for (const int files : sizes) {
            if (greek && ascii_only.count(files) != 0) continue;
            const std::wstring folder = kBase + (greek ? L"\\grec-" : L"\\ascii-") + std::to_wstring(files);
            // One untimed round of each, so neither pays alone for a cold cache; it also checks that the
            // drop wrote the floor's lines.
            Drop(principale, folder);
            greek ? BareGreek(folder) : BareAscii(folder);
            const std::vector<std::string> lines = SortedLines(kList);
            if (lines.empty() || lines != SortedLines(kBareList) ||
                !IsWindowVisible(GetDlgItem(principale.hwnd(), IDC_TEXT2))) {
                std::fprintf(stderr, "the drop of %ls did not write the floor's %zu lines (it wrote %zu)\n",
                             folder.c_str(), SortedLines(kBareList).size(), lines.size());
                return 1;
            }
            WIN32_FILE_ATTRIBUTE_DATA list{};
            GetFileAttributesExW(kList.c_str(), GetFileExInfoStandard, &list);
            const DWORD bytes = list.nFileSizeLow;
            std::vector<double> drop_times, bare_times, ratios;
            for (int round = 0; round < RoundsFor(files); ++round) {
                double d = 0, b = 0;
                // Alternate which goes first, so a drift in the machine's speed weighs on both alike.
                if (round % 2 == 0) {
                    d = Drop(principale, folder, bytes);
                    b = greek ? BareGreek(folder) : BareAscii(folder);
                } else {
                    b = greek ? BareGreek(folder) : BareAscii(folder);
                    d = Drop(principale, folder, bytes);
                }
                drop_times.push_back(d);
                bare_times.push_back(b);
                ratios.push_back(d / b);
            }
            rows.push_back({greek ? "Greek" : "ASCII", files, Median(drop_times) * 1000,
                            Median(bare_times) * 1000, Median(ratios), lines.size()});
            std::printf(
                "  %-5s %6d files: %zu lines, drop %8.1f ms, floor %8.1f ms, ratio %.2f (%d rounds)\n",
                rows.back().kind, files, lines.size(), rows.back().drop_ms, rows.back().bare_ms,
                rows.back().ratio, RoundsFor(files));
            std::fflush(stdout);
        }
    }
    std::printf("drop of one folder against its floor, medians of alternating rounds:\n");
    std::printf("  names  files  lines    drop ms   floor ms  drop/floor  floor ms per 1,000 files\n");
    for (const Row& row : rows)
        std::printf("  %-5s %6d %6zu %10.1f %10.1f %11.2f %10.2f\n", row.kind, row.files, row.lines,
                    row.drop_ms, row.bare_ms, row.ratio, row.bare_ms * 1000 / row.files);

    // The bound: the growth of private bytes during a drop, above what the idle window held just before it,
    // at most three times the UTF-16 bytes of the names read from the folder, plus 1 MiB.
    std::printf(
        "  peak private bytes of a drop above the idle window's, against 3 x the names' UTF-16 + 1 MiB:\n");
    std::fflush(stdout);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    for (const wchar_t* kind : {L"ascii", L"greek"}) {
        std::wstring command = L"\"" + std::wstring(self) + L"\" memory " + kind;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                            &process)) {
            std::fprintf(stderr, "the memory of a drop could not be measured: error %lu\n", GetLastError());
            return 1;
        }
        // Far past a drop of 10,000 Greek names under Wine: one that has not ended by then is stuck.
        const DWORD waited = WaitForSingleObject(process.hProcess, 10 * 60 * 1000);
        if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        if (waited != WAIT_OBJECT_0) {
            std::fprintf(stderr, "the memory of a drop (%ls) was not measured in ten minutes\n", kind);
            return 1;
        }
    }
    const bool confirmed = ConfirmBench(principale.hwnd());
    DeleteFileW(kList.c_str());
    DeleteFileW(kBareList.c_str());
    return confirmed ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        return Run(argc, argv);
    } catch (const Stuck& stuck) {
        std::fprintf(stderr, "%s\n", stuck.what());
        return 1;
    }
}

// List window benchmark: a list of 100,000 lines opened to its first screen (read, lines split, the states of
// the rows shown, the file system asked about them) against a bare read of the same file split into lines;
// the private bytes the open list holds against the file's size; and a save of it after one change against a
// bare write, flush and replace of the same bytes. Alternating rounds, medians.
//
// Then from outside, as the user meets it: Orvane.exe started on that list as its list file, "&Voir et ranger
// la liste…" chosen by its key in the open menu, timed from the key until the list-view reports every row
// (LVM_GETITEMCOUNT from this process) and until the window has nothing left to paint, against the bare list
// window of ready_window.cpp doing the same from the same key; the first open of each process and a second
// one.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "driver.hpp"
#include "median.hpp"
#include "private_bytes.hpp"
#include "win/explorer/principale_class.hpp"
#include "win/files/list_store.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 11;
constexpr int kLines = 100000;
constexpr std::size_t kFirstScreen = 40;
const std::wstring kBase = L"c:\\windows\\temp\\orvane-list-bench";
const std::wstring kList = kBase + L"\\diaporama.ima";
const std::wstring kBare = kBase + L"\\nu.ima";

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The first screen's files, real, with names that Wine gives a short alias: the list names every other one by
// it, as a save writes a name the code page cannot hold, so the window looks up their long names.
constexpr int kShortNamed = 60;
const std::wstring kPictures = kBase + L"\\Vacances au bord de la mer";

// short_named: the first screen's lines name real files, every other one by its short name.
std::string MakeList(bool short_named) {
    std::string bytes;
    CreateDirectoryW(kPictures.c_str(), nullptr);
    for (int i = 0; short_named && i < kShortNamed; ++i) {
        const std::wstring path = kPictures + L"\\photo de vacances " + std::to_wstring(i) + L".jpg";
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        std::wstring line = path;
        wchar_t short_path[MAX_PATH] = L"";
        const DWORD length = GetShortPathNameW(path.c_str(), short_path, MAX_PATH);
        if (i % 2 == 0 && length > 0 && length < MAX_PATH) line = short_path;
        bytes += e2e::InCodePage(line, CP_ACP) + "\r\n";
    }
    for (int i = short_named ? kShortNamed : 0; i < kLines; ++i) {
        bytes += "c:\\Users\\Public\\Pictures\\Vacances " + std::to_string(2000 + i % 25) + "\\dossier " +
                 std::to_string(i / 1000) + "\\photo " + std::to_string(i) + (i % 7 == 0 ? ".gif" : ".jpg") +
                 "\r\n";
    }
    return bytes;
}

bool Write(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

// The floor of an open: the file read whole and split at its line ends.
double BareRead(std::size_t& lines) {
    const auto start = Clock::now();
    HANDLE file = CreateFileW(kList.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    std::vector<std::string_view> split;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            split.emplace_back(bytes.data() + begin, i - begin);
            begin = i + 1;
        }
    }
    lines = split.size();
    return Seconds(start);
}

// What the window does to show its first screen: the list loaded, each row's text, columns and state.
std::size_t FirstScreen(orvane::SlideshowList& list, const orvane::FileOracle& oracle) {
    list.CheckFiles(0, kFirstScreen, oracle);
    std::size_t shown = 0;
    for (std::size_t i = 0; i < kFirstScreen && i < list.size(); ++i) {
        const std::wstring text = list.Text(i);
        shown += orvane::FileNameOf(text).size() + orvane::FolderOf(text).size();
        shown += static_cast<std::size_t>(list.StateOf(i).state);
    }
    return shown;
}

double Open(std::size_t& lines) {
    const orvane::FileOracle oracle = orvane::FileSystemOracle();
    const auto start = Clock::now();
    orvane::LoadResult loaded = orvane::LoadList(kList);
    FirstScreen(loaded.list, oracle);
    lines = loaded.list.size();
    return Seconds(start);
}

// The floor of a save: the same bytes written to a temporary beside the list, flushed, put in its place.
double BareSave(const std::string& bytes) {
    const auto start = Clock::now();
    const std::wstring temporary = kBase + L"\\nu.tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    FlushFileBuffers(file);
    CloseHandle(file);
    MoveFileExW(temporary.c_str(), kBare.c_str(), MOVEFILE_REPLACE_EXISTING);
    return Seconds(start);
}

// --- From outside.

using e2e::Process;

struct Program {
    const char* name;
    std::wstring exe;
    std::wstring command_line;
    const wchar_t* main_class;
    const wchar_t* list_class;
};

void SendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

bool NothingToPaint(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) return false;
    return true;
}

struct Opened {
    double rows = -1;     // seconds from the key until the view reports every row
    double painted = -1;  // until the window and its controls have nothing left to paint, and it answers
};

// One open of the list window from the main window's menu by its key; the window is closed again after.
bool OpenOnce(const Program& program, DWORD pid, HWND main, Opened& opened) {
    if (const std::string failed = e2e::OpenMenuByKey(main, 'R'); !failed.empty()) {
        std::printf("%s: %s\n", program.name, failed.c_str());
        return false;
    }
    // The menu's popup shows before it takes keys: a moment for it to settle, as a user's eye would.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    opened = {};
    SendKey('V', false);
    const auto start = Clock::now();
    bool up = false;
    HWND list = nullptr, view = nullptr;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (!up && Clock::now() - start > std::chrono::milliseconds(20)) {
            SendKey('V', true);
            up = true;
        }
        if (list == nullptr) list = e2e::FindWindowOf(pid, program.list_class);
        if (list != nullptr && view == nullptr) view = FindWindowExW(list, nullptr, WC_LISTVIEWW, nullptr);
        if (view != nullptr && opened.rows < 0) {
            DWORD_PTR count = 0;
            if (SendMessageTimeoutW(view, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count) != 0 &&
                count == static_cast<DWORD_PTR>(kLines))
                opened.rows = Seconds(start);
        }
        if (opened.rows >= 0 && NothingToPaint(list)) {
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(list, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0 &&
                NothingToPaint(list)) {
                opened.painted = Seconds(start);
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (!up) SendKey('V', true);
    if (list != nullptr) PostMessageW(list, WM_CLOSE, 0, 0);
    const bool closed = e2e::WaitUntil([&] { return list == nullptr || !IsWindow(list); }) &&
                        e2e::WaitUntil([&] { return IsWindowEnabled(main) != FALSE; });
    if (opened.painted < 0 || !closed) {
        std::printf("%s: the list window %s\n", program.name,
                    opened.rows < 0      ? "never reported every row"
                    : opened.painted < 0 ? "never finished painting"
                                         : "did not close");
        return false;
    }
    return true;
}

struct Figures {
    std::vector<double> rows, painted, rows_again, painted_again;
};

// A fresh process: its first open of the list window, then a second.
bool Round(const Program& program, Figures& figures) {
    Process process = Process::Start(program.exe, program.command_line);
    HWND main = e2e::WaitForWindow(process.id(), program.main_class);
    if (main == nullptr) {
        std::printf("%s: no main window\n", program.name);
        return false;
    }
    e2e::WaitUntil([&] {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0 &&
               NothingToPaint(main);
    });
    Opened first, again;
    const bool opened =
        OpenOnce(program, process.id(), main, first) && OpenOnce(program, process.id(), main, again);
    PostMessageW(main, WM_CLOSE, 0, 0);
    process.WaitExit();
    if (!opened) return false;
    figures.rows.push_back(first.rows);
    figures.painted.push_back(first.painted);
    figures.rows_again.push_back(again.rows);
    figures.painted_again.push_back(again.painted);
    return true;
}

std::vector<double> Ratios(const std::vector<double>& above, const std::vector<double>& below) {
    std::vector<double> ratios;
    for (size_t i = 0; i < above.size() && i < below.size(); ++i) ratios.push_back(above[i] / below[i]);
    return ratios;
}

void PrintFigure(const char* what, const std::vector<double>& orvane, const std::vector<double>& bare) {
    std::vector<double> sorted = orvane;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> bare_sorted = bare;
    std::sort(bare_sorted.begin(), bare_sorted.end());
    std::printf("  %-38s Orvane %.1f ms (%.1f-%.1f), bare %.1f ms (%.1f-%.1f): %.2fx, per round %.2fx\n",
                what, Median(orvane) * 1e3, sorted.front() * 1e3, sorted.back() * 1e3, Median(bare) * 1e3,
                bare_sorted.front() * 1e3, bare_sorted.back() * 1e3, Median(orvane) / Median(bare),
                Median(Ratios(orvane, bare)));
}

// Orvane reads its fixed list file: the user's is put back after.
bool FromOutside(const std::string& bytes) {
    const std::wstring list_file = L"c:\\windows\\temp\\diaporama.ima";
    const std::wstring kept = list_file + L".orvane-list-bench";
    const bool had = MoveFileExW(list_file.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
    bool ok = Write(list_file, bytes);
    const Program programs[] = {
        {"Orvane", e2e::WinPath(ORVANE_EXE), L"Orvane.exe", orvane::kPrincipaleClass, L"OrvaneListe"},
        {"bare list window", e2e::WinPath(READY_WINDOW_EXE), L"ready_window.exe liste " + list_file,
         L"OrvaneBenchReadyWindow", L"OrvaneBenchListWindow"},
    };
    Figures figures[2];
    constexpr int kOutsideRounds = 11;
    // One untimed round each: the first start of a program in the session loads what later ones find loaded.
    Figures warm;
    for (const Program& program : programs) ok = ok && Round(program, warm);
    for (int round = 0; ok && round < kOutsideRounds; ++round)
        for (int k = 0; ok && k < 2; ++k) {
            const int which = (round + k) % 2;
            ok = Round(programs[which], figures[which]);
        }
    DeleteFileW(list_file.c_str());
    if (had) MoveFileExW(kept.c_str(), list_file.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) return false;
    std::printf(
        "from outside, the key in the main window's menu to the list window (%d rounds, median, range):\n",
        kOutsideRounds);
    PrintFigure("every row reported, first open", figures[0].rows, figures[1].rows);
    PrintFigure("nothing left to paint, first open", figures[0].painted, figures[1].painted);
    PrintFigure("every row reported, second open", figures[0].rows_again, figures[1].rows_again);
    PrintFigure("nothing left to paint, second open", figures[0].painted_again, figures[1].painted_again);
    std::printf("  (at most 1.5x: every row reported, first open)\n");
    return true;
}

}  // namespace

int wmain() {
    CreateDirectoryW(kBase.c_str(), nullptr);
    const std::string bytes = MakeList(false);
    if (!Write(kList, bytes) || !Write(kBare, bytes)) {
        std::printf("cannot write the list in %ls\n", kBase.c_str());
        return 1;
    }
    std::vector<double> bare_reads, opens, bare_saves, saves;
    std::size_t bare_lines = 0, lines = 0;
    for (int round = 0; round < kRounds; ++round) {
        bare_reads.push_back(BareRead(bare_lines));
        opens.push_back(Open(lines));
    }
    if (bare_lines != kLines || lines != kLines) {
        std::printf("lines read: %zu bare, %zu opened, of %d\n", bare_lines, lines, kLines);
        return 1;
    }

    // Memory: the list opened and its first screen shown, against the file's size.
    const SIZE_T before = PrivateBytes();
    SIZE_T open_growth = 0, scrolled_growth = 0;
    {
        orvane::LoadResult loaded = orvane::LoadList(kList);
        FirstScreen(loaded.list, orvane::FileSystemOracle());
        open_growth = PrivateBytes() - before;
        // Scrolled to the end: every row's state worked out (the file system still asked only for rows
        // shown).
        (void)loaded.list.StateOf(loaded.list.size() - 1);
        scrolled_growth = PrivateBytes() - before;
    }

    for (int round = 0; round < kRounds; ++round) {
        orvane::LoadResult loaded = orvane::LoadList(kList);
        (void)loaded.list.MoveDown({static_cast<std::size_t>(round)});
        const std::string written = orvane::Serialize(loaded.list, orvane::AnsiEncoderFor()).bytes;
        bare_saves.push_back(BareSave(written));
        const auto start = Clock::now();
        const orvane::SaveResult saved = orvane::SaveList(kList, loaded.list);
        saves.push_back(Seconds(start));
        if (saved.outcome != orvane::SaveResult::Outcome::kSaved) {
            std::printf("the save failed (outcome %d)\n", static_cast<int>(saved.outcome));
            return 1;
        }
    }

    const double bare_read = Median(bare_reads), open = Median(opens);
    const double bare_save = Median(bare_saves), save = Median(saves);
    const double mb = 1024.0 * 1024.0;
    std::printf("list of %d lines, %.1f MB\n", kLines, bytes.size() / mb);
    std::printf(
        "open to the first screen: %.1f ms, bare read split into lines %.1f ms: %.2fx (at most 1.5x)\n",
        open * 1e3, bare_read * 1e3, open / bare_read);
    std::printf(
        "private bytes with the list open: %.1f MB, %.2fx the file (at most 3x the file plus 2 MB: %.1f "
        "MB)\n",
        open_growth / mb, open_growth / static_cast<double>(bytes.size()), (3.0 * bytes.size()) / mb + 2);
    std::printf("  scrolled to its end, every state known: %.1f MB\n", scrolled_growth / mb);
    std::printf("save: %.1f ms, bare write, flush and replace %.1f ms: %.2fx (at most 1.5x)\n", save * 1e3,
                bare_save * 1e3, save / bare_save);
    const bool outside = FromOutside(MakeList(true));
    DeleteFileW(kList.c_str());
    DeleteFileW(kBare.c_str());
    for (int i = 0; i < kShortNamed; ++i)
        DeleteFileW((kPictures + L"\\photo de vacances " + std::to_wstring(i) + L".jpg").c_str());
    RemoveDirectoryW(kPictures.c_str());
    RemoveDirectoryW(kBase.c_str());
    return outside ? 0 : 1;
}

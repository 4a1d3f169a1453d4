// Tessil against the system's own copy (cmd /c copy) on a 512 MiB file, alternating, and Tessil's peak memory
// on 1 GB hand-off files. Prints medians and ratios; run by scripts/bench.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "driver.hpp"
#include "median.hpp"

namespace {

const std::wstring kTemp = L"c:\\windows\\temp";
const std::wstring kFolder = kTemp + L"\\tessil-bench";
const std::wstring kSource = kFolder + L"\\source.bin";
const std::wstring kHandoff = kTemp + L"\\tempo.txt";
const std::wstring kTarget = kTemp + L"\\tempo.bin";
const std::wstring kCmdTarget = kFolder + L"\\copy.bin";

bool WriteFileOf(const std::wstring& path, const std::string& head, char fill,
                 unsigned long long fill_bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    bool ok = WriteFile(file, head.data(), static_cast<DWORD>(head.size()), &put, nullptr);
    std::string block(1 << 20, fill);
    for (unsigned long long done = 0; ok && done < fill_bytes; done += block.size()) {
        for (std::size_t i = 0; i < block.size(); i += 4096)
            block[i] = static_cast<char>(fill + (done >> 20) % 7);
        ok = WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &put, nullptr) &&
             put == block.size();
    }
    CloseHandle(file);
    return ok;
}

struct RunResult {
    double seconds = 0;
    DWORD exit_code = 0;
    SIZE_T peak_private = 0;
    SIZE_T peak_working_set = 0;
};

// Runs a command to its end; a message box it shows is dismissed so that the run can end.
constexpr DWORD kNoSampling = 20;

RunResult Run(const std::wstring& exe, const std::wstring& command_line, DWORD sample_ms = kNoSampling) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::vector<wchar_t> line(command_line.begin(), command_line.end());
    line.push_back(L'\0');
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    RunResult result;
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::fwprintf(stderr, L"cannot start %ls (%lu)\n", exe.c_str(), GetLastError());
        result.exit_code = 255;
        return result;
    }
    // The peaks are sampled while the process runs: not every system keeps them after the end.
    auto sample = [&] {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (GetProcessMemoryInfo(pi.hProcess, &counters, sizeof counters)) {
            result.peak_private = std::max(result.peak_private, counters.PeakPagefileUsage);
            result.peak_working_set = std::max(result.peak_working_set, counters.PeakWorkingSetSize);
        }
    };
    while (WaitForSingleObject(pi.hProcess, sample_ms) == WAIT_TIMEOUT) {
        if (sample_ms != kNoSampling) sample();
        HWND box = FindWindowW(L"#32770", L"Tessil");
        if (box != nullptr) {
            sample();
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
    QueryPerformanceCounter(&end);
    result.seconds =
        static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    GetExitCodeProcess(pi.hProcess, &result.exit_code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return result;
}

std::string Ansi(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) bytes += static_cast<char>(c);  // these paths are plain ASCII
    return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? _wtoi(argv[1]) : 9;
    const unsigned long long size = 512ull << 20;
    const std::wstring tessil = e2e::WinPath(TESSIL_EXE);
    const std::wstring tessil_noflush = e2e::WinPath(TESSIL_NOFLUSH_EXE);
    wchar_t cmd[MAX_PATH];
    GetSystemDirectoryW(cmd, MAX_PATH);
    const std::wstring cmd_exe = std::wstring(cmd) + L"\\cmd.exe";

    CreateDirectoryW(kFolder.c_str(), nullptr);
    if (!WriteFileOf(kSource, "", 'a', size) || !WriteFileOf(kHandoff, Ansi(kSource) + "\r\n", ' ', 0)) {
        std::fwprintf(stderr, L"cannot write the benchmark files in %ls\n", kFolder.c_str());
        return 1;
    }

    std::vector<double> with_flush, without_flush, system_copy;
    // Round 0 warms the cache and lets the source's own write-back settle; it is not counted.
    for (int i = 0; i <= rounds; ++i) {
        // Each copy leaves dirty pages that the next one competes with: the order turns every round, so
        // that each contender follows each other as often.
        RunResult a, b, c;
        for (int k = 0; k < 3; ++k) {
            switch ((i + k) % 3) {
                case 0:
                    a = Run(tessil, L"Tessil.exe");
                    break;
                case 1:
                    b = Run(cmd_exe, L"cmd.exe /c copy /y " + kSource + L" " + kCmdTarget + L" >nul");
                    break;
                default:
                    c = Run(tessil_noflush, L"Tessil.exe");
                    break;
            }
        }
        if (a.exit_code != 0 || b.exit_code != 0 || c.exit_code != 0) {
            std::fwprintf(stderr, L"a run failed: %lu %lu %lu\n", a.exit_code, b.exit_code, c.exit_code);
            return 1;
        }
        if (i == 0) continue;
        with_flush.push_back(a.seconds);
        system_copy.push_back(b.seconds);
        without_flush.push_back(c.seconds);
    }
    const double sys = Median(system_copy);
    std::wprintf(L"copy of a 512 MiB file, median of %d rounds, alternating:\n", rounds);
    std::wprintf(L"  cmd /c copy              %7.3f s\n", sys);
    std::wprintf(L"  Tessil                   %7.3f s   ratio %.2f (target <= 1.10)\n", Median(with_flush),
                 Median(with_flush) / sys);
    std::wprintf(L"  Tessil without the flush %7.3f s   ratio %.2f\n", Median(without_flush),
                 Median(without_flush) / sys);
    DeleteFileW(kSource.c_str());
    DeleteFileW(kCmdTarget.c_str());
    DeleteFileW(kTarget.c_str());

    // Peak memory: a small run as the baseline, then 1 GB one-line hand-off files, in the ANSI code page and
    // behind a byte-order mark: one whose first item ends early (a path, a comma, then 1 GB), one whose
    // single item is 1 GB long.
    const std::wstring small = kFolder + L"\\small.jpg";
    WriteFileOf(small, "x", 'x', 0);
    WriteFileOf(kHandoff, Ansi(small) + "\r\n", ' ', 0);
    RunResult baseline = Run(tessil, L"Tessil.exe", 1);
    std::wprintf(L"peak memory (private bytes / working set), target < 16 MB:\n");
    std::wprintf(L"  hand-off of one short line              %6.1f MB / %6.1f MB  exit %lu\n",
                 baseline.peak_private / 1048576.0, baseline.peak_working_set / 1048576.0,
                 baseline.exit_code);
    const auto utf16 = [](const std::wstring& text) {
        std::string bytes = "\xFF\xFE";
        for (wchar_t c : text) bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        return bytes;
    };
    struct {
        const wchar_t* name;
        std::string head;
        char fill;
    } huge[] = {
        {L"ANSI, path then a comma", Ansi(small) + ",", 'y'},
        {L"ANSI, one item (too long)", "c:\\", 'z'},
        {L"UTF-8, path then a comma", "\xEF\xBB\xBF" + Ansi(small) + ",", 'y'},
        {L"UTF-8, one item (too long)",
         "\xEF\xBB\xBF"
         "c:\\",
         'z'},
        // 'y' and 'z' pairs are UTF-16 units too (U+7979, U+7A7A): the item goes on.
        {L"UTF-16, path then a comma", utf16(small + L","), 'y'},
        {L"UTF-16, one item (too long)", utf16(L"c:\\"), 'z'},
    };
    for (const auto& h : huge) {
        WriteFileOf(kHandoff, h.head, h.fill, 1ull << 30);
        RunResult r = Run(tessil, L"Tessil.exe", 1);
        std::wprintf(L"  1 GB line, %-28ls %6.1f MB / %6.1f MB  exit %lu  %.2f s\n", h.name,
                     r.peak_private / 1048576.0, r.peak_working_set / 1048576.0, r.exit_code, r.seconds);
    }
    DeleteFileW(kHandoff.c_str());
    DeleteFileW(small.c_str());
    DeleteFileW((kTemp + L"\\tempo.jpg").c_str());
    RemoveDirectoryW(kFolder.c_str());
    return 0;
}

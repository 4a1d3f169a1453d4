// List window benchmark: a list of 100,000 lines opened to its first screen (read, lines split, the states of
// the rows shown, the file system asked about them) against a bare read of the same file split into lines;
// the private bytes the open list holds against the file's size; and a save of it after one change against a
// bare write, flush and replace of the same bytes. Alternating rounds, medians.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "median.hpp"
#include "private_bytes.hpp"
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

std::string MakeList() {
    std::string bytes;
    for (int i = 0; i < kLines; ++i) {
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

}  // namespace

int wmain() {
    CreateDirectoryW(kBase.c_str(), nullptr);
    const std::string bytes = MakeList();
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
    DeleteFileW(kList.c_str());
    DeleteFileW(kBare.c_str());
    RemoveDirectoryW(kBase.c_str());
    return 0;
}

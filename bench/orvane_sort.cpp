// Sort benchmark: the list window's sort of 10,000 JPEGs by the date each was taken, on the first read after
// the files were written, against a bare program that reads the same Exif dates from the same files and sorts
// them; each in a process of its own (this program started again), timed inside it from the list read to the
// rows in order, the files written afresh before each, alternating. Then the sort by name of the same rows
// against a bare sort of their names in Explorer's order (StrCmpLogicalW), in this process, alternating.
// Orvane's side is the window's own code: the list read as it opens, the dates read on a thread of their own
// (sort_dates), the stable order (core/list/sort_order) and the rows put in it (SlideshowList::Reorder).
#include <shlwapi.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "core/list/sort_order.hpp"
#include "median.hpp"
#include "win/files/list_store.hpp"
#include "win/liste/sort_dates.hpp"

namespace {

using Clock = std::chrono::steady_clock;

const std::wstring kBase = L"c:\\windows\\temp\\orvane-sort-bench";
const std::wstring kList = kBase + L"\\diaporama.ima";
const std::wstring kResult = kBase + L"\\result.txt";
constexpr int kFolders = 50;
constexpr int kPerFolder = 200;
constexpr int kRounds = 5;

std::wstring PathOf(int i) {
    return kBase + L"\\d" + std::to_wstring(i / kPerFolder) + L"\\photo " + std::to_wstring(i) + L".jpg";
}

void Put(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// A camera's JPEG as far as a sort reads it: its Exif with IFD0's DateTime and the Exif IFD's
// DateTimeOriginal, then 4 KiB standing for the picture. Every tenth has no Exif: its file's date.
std::string Jpeg(int i, std::mt19937& random) {
    std::string jpeg = {'\xFF', '\xD8'};
    if (i % 10 != 0) {
        char original[20];
        std::snprintf(original, sizeof original, "20%02u:%02u:%02u %02u:%02u:%02u", unsigned(random() % 30),
                      unsigned(1 + random() % 12), unsigned(1 + random() % 28), unsigned(random() % 24),
                      unsigned(random() % 60), unsigned(random() % 60));
        std::string tiff = {'I', 'I', 42, 0};
        Put(tiff, 8, 4);
        Put(tiff, 2, 2);
        Put(tiff, 0x0132, 2), Put(tiff, 2, 2), Put(tiff, 20, 4), Put(tiff, 8 + 2 + 24 + 4 + 18, 4);
        Put(tiff, 0x8769, 2), Put(tiff, 4, 2), Put(tiff, 1, 4), Put(tiff, 8 + 2 + 24 + 4, 4);
        Put(tiff, 0, 4);
        Put(tiff, 1, 2);
        Put(tiff, 0x9003, 2), Put(tiff, 2, 2), Put(tiff, 20, 4), Put(tiff, 8 + 2 + 24 + 4 + 18 + 20, 4);
        Put(tiff, 0, 4);
        tiff += std::string("2024:01:01 00:00:00") + '\0';
        tiff += std::string(original) + '\0';
        const std::string body = std::string("Exif\0\0", 6) + tiff;
        jpeg +=
            {'\xFF', '\xE1', static_cast<char>((body.size() + 2) >> 8), static_cast<char>(body.size() + 2)};
        jpeg += body;
    }
    jpeg += {'\xFF', '\xDA', 0, 8, 1, 1, 0, 0, 0x3F, 0};
    jpeg += std::string(4096, '\x55');
    return jpeg + std::string{'\xFF', '\xD9'};
}

// With a file time of its own when given: the same each time the files are written, so both sides see it.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes, const FILETIME* time = nullptr) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && (time == nullptr || SetFileTime(file, nullptr, nullptr, time));
    CloseHandle(file);
    return ok;
}

// The files written afresh, and the list of them in a shuffled order.
bool WriteFiles(unsigned seed) {
    CreateDirectoryW(kBase.c_str(), nullptr);
    std::mt19937 random(seed);
    std::vector<int> order(kFolders * kPerFolder);
    std::iota(order.begin(), order.end(), 0);
    for (int f = 0; f < kFolders; ++f)
        CreateDirectoryW((kBase + L"\\d" + std::to_wstring(f)).c_str(), nullptr);
    for (int i : order) {
        // The files without Exif: a time of 2015, a minute apart.
        const ULONGLONG minutes =
            130645440000000000ull + static_cast<ULONGLONG>(random() % 500000) * 600000000ull;
        const FILETIME time{static_cast<DWORD>(minutes), static_cast<DWORD>(minutes >> 32)};
        if (!WriteFileBytes(PathOf(i), Jpeg(i, random), i % 10 == 0 ? &time : nullptr)) return false;
    }
    std::shuffle(order.begin(), order.end(), random);
    std::string list;
    for (int i : order) {
        const std::wstring path = PathOf(i);
        list += std::string(path.begin(), path.end()) + "\r\n";
    }
    return WriteFileBytes(kList, list);
}

// Orvane's sort by date taken: what the window does from the list read to the rows in order.
double OrvaneByTaken(std::vector<std::wstring>& sorted) {
    const auto start = Clock::now();
    orvane::LoadResult loaded = orvane::LoadList(kList);
    orvane::SlideshowList& list = loaded.list;
    const orvane::Selection places = orvane::SortPlaces({}, list.size());
    std::vector<std::wstring> paths;
    for (std::size_t row : places) paths.push_back(list.Text(row));
    std::vector<orvane::FileDate> dates(paths.size());
    std::thread reader([&] {
        for (std::size_t i = 0; i < paths.size(); ++i) dates[i] = orvane::TakenDateOf(paths[i]);
    });
    reader.join();
    std::vector<orvane::SortItem> items;
    for (std::size_t i = 0; i < paths.size(); ++i)
        items.push_back({paths[i], dates[i].date, dates[i].readable});
    const std::vector<std::size_t> order = orvane::SortedOrder(places, items, orvane::SortKey::kTaken);
    list.Reorder(places, order);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (std::size_t i = 0; i < list.size(); ++i) sorted.push_back(list.Text(i));
    return seconds;
}

// The bare program: the list's lines, each file's first 64 KiB, its Exif walked for the two dates (the
// text's order is the dates'), else the file's time, then a stable sort.
std::optional<std::string> BareExifDate(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 2;
    while (at + 4 <= size && bytes[at] == 0xFF) {
        const std::uint8_t marker = bytes[at + 1];
        const std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (marker == 0xDA || length < 2 || at + 2 + length > size) return std::nullopt;
        if (marker == 0xE1 && length > 8 && std::memcmp(bytes + at + 4, "Exif\0\0", 6) == 0) {
            const std::uint8_t* tiff = bytes + at + 10;
            const std::size_t tiff_size = length - 8;
            if (tiff_size < 8 || tiff[0] != 'I') return std::nullopt;  // the files written here are II
            const auto u16 = [&](std::size_t p) -> std::uint32_t {
                return p + 2 <= tiff_size ? tiff[p] | tiff[p + 1] << 8 : 0;
            };
            const auto u32 = [&](std::size_t p) -> std::uint32_t {
                return p + 4 <= tiff_size ? u16(p) | u16(p + 2) << 16 : 0;
            };
            const auto find = [&](std::uint32_t ifd, std::uint32_t tag) -> std::uint32_t {
                const std::uint32_t n = u16(ifd);
                for (std::uint32_t k = 0; k < n; ++k)
                    if (u16(ifd + 2 + 12 * k) == tag) return ifd + 2 + 12 * k;
                return 0;
            };
            const auto text = [&](std::uint32_t entry) -> std::optional<std::string> {
                const std::uint32_t offset = u32(entry + 8);
                if (entry == 0 || offset + 19 > tiff_size) return std::nullopt;
                return std::string(reinterpret_cast<const char*>(tiff) + offset, 19);
            };
            const std::uint32_t ifd0 = u32(4);
            if (const std::uint32_t pointer = find(ifd0, 0x8769))
                if (auto original = text(find(u32(pointer + 8), 0x9003))) return original;
            return text(find(ifd0, 0x0132));
        }
        at += 2 + length;
    }
    return std::nullopt;
}

double BareByTaken(std::vector<std::wstring>& sorted) {
    const auto start = Clock::now();
    HANDLE file =
        CreateFileW(kList.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    std::vector<std::wstring> paths;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        const std::string line = bytes.substr(at, end - at);
        std::wstring path(line.size(), L'\0');
        path.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, line.data(),
                                                                 static_cast<int>(line.size()), path.data(),
                                                                 static_cast<int>(path.size()))));
        paths.push_back(std::move(path));
        at = end == std::string::npos ? bytes.size() : end + 2;
    }
    std::vector<std::string> keys(paths.size());
    std::vector<std::uint8_t> head(64 * 1024);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        HANDLE picture =
            CreateFileW(paths[i].c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (picture == INVALID_HANDLE_VALUE) continue;
        DWORD got = 0;
        ReadFile(picture, head.data(), static_cast<DWORD>(head.size()), &got, nullptr);
        if (auto date = BareExifDate(head.data(), got)) {
            keys[i] = *date;
        } else {
            FILETIME written{};
            SYSTEMTIME utc{}, local{};
            GetFileTime(picture, nullptr, nullptr, &written);
            FileTimeToSystemTime(&written, &utc);
            SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
            char text[20];
            std::snprintf(text, sizeof text, "%04u:%02u:%02u %02u:%02u:%02u", local.wYear, local.wMonth,
                          local.wDay, local.wHour, local.wMinute, local.wSecond);
            keys[i] = text;
        }
        CloseHandle(picture);
    }
    std::vector<std::size_t> order(paths.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (std::size_t i : order) sorted.push_back(paths[i]);
    return seconds;
}

// One side in a process of its own: its time, and a digest of the order it gave, in the result file.
int RunSide(const std::wstring& side) {
    std::vector<std::wstring> sorted;
    const double seconds = side == L"orvane" ? OrvaneByTaken(sorted) : BareByTaken(sorted);
    std::uint64_t digest = 1469598103934665603ull;
    for (const std::wstring& path : sorted)
        for (wchar_t c : path) digest = (digest ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
    FILE* out = _wfopen(kResult.c_str(), L"w");
    if (out == nullptr) return 1;
    std::fprintf(out, "%.6f %llu %zu\n", seconds, static_cast<unsigned long long>(digest), sorted.size());
    std::fclose(out);
    return 0;
}

struct SideResult {
    double seconds = 0;
    unsigned long long digest = 0;
    std::size_t rows = 0;
};

std::optional<SideResult> Side(const wchar_t* side) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + side;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    DeleteFileW(kResult.c_str());
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return std::nullopt;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    FILE* in = _wfopen(kResult.c_str(), L"r");
    if (in == nullptr) return std::nullopt;
    SideResult result;
    const bool read = std::fscanf(in, "%lf %llu %zu", &result.seconds, &result.digest, &result.rows) == 3;
    std::fclose(in);
    return read ? std::optional<SideResult>(result) : std::nullopt;
}

int ByTaken() {
    std::vector<double> orvane_times, bare_times, ratios;
    for (int round = 0; round < kRounds; ++round) {
        double o = 0, b = 0;
        for (int k = 0; k < 2; ++k) {
            const bool orvane_now = (round + k) % 2 == 0;
            // Written afresh: each side's read is the first after the files were written.
            if (!WriteFiles(20270104u + round)) {
                std::fprintf(stderr, "the files could not be written\n");
                return 1;
            }
            const std::optional<SideResult> result = Side(orvane_now ? L"orvane" : L"bare");
            if (!result || result->rows != kFolders * kPerFolder) {
                std::fprintf(stderr, "the %s side gave no result\n", orvane_now ? "Orvane" : "bare");
                return 1;
            }
            (orvane_now ? o : b) = result->seconds;
            static unsigned long long digests[2];
            digests[orvane_now ? 0 : 1] = result->digest;
            if (k == 1 && digests[0] != digests[1]) {
                std::fprintf(stderr, "the two sides sorted the rows differently\n");
                return 1;
            }
        }
        orvane_times.push_back(o);
        bare_times.push_back(b);
        ratios.push_back(o / b);
    }
    std::printf(
        "  by date taken, 10,000 JPEGs: %8.1f ms, bare %8.1f ms, ratio %.2f (target <= 1.5, %d rounds)\n",
        Median(orvane_times) * 1000, Median(bare_times) * 1000, Median(ratios), kRounds);
    return 0;
}

int ByName() {
    orvane::LoadResult loaded = orvane::LoadList(kList);
    std::vector<double> orvane_times, bare_times, ratios;
    constexpr int kNameRounds = 21;
    for (int round = 0; round < kNameRounds; ++round) {
        double o = 0, b = 0;
        std::vector<std::wstring> by_orvane, by_bare;
        for (int k = 0; k < 2; ++k) {
            if ((round + k) % 2 == 0) {
                orvane::SlideshowList list = loaded.list;
                const auto start = Clock::now();
                const orvane::Selection places = orvane::SortPlaces({}, list.size());
                std::vector<std::wstring> paths;
                for (std::size_t row : places) paths.push_back(list.Text(row));
                std::vector<orvane::SortItem> items;
                for (const std::wstring& path : paths) items.push_back({path, std::nullopt, true});
                list.Reorder(places, orvane::SortedOrder(places, items, orvane::SortKey::kName));
                o = std::chrono::duration<double>(Clock::now() - start).count();
                for (std::size_t i = 0; i < list.size(); ++i) by_orvane.push_back(list.Text(i));
            } else {
                std::vector<std::wstring> names;
                for (std::size_t i = 0; i < loaded.list.size(); ++i) names.push_back(loaded.list.Text(i));
                const auto start = Clock::now();
                std::vector<const wchar_t*> parts;
                for (const std::wstring& name : names) parts.push_back(name.c_str() + name.rfind(L'\\') + 1);
                std::vector<std::size_t> order(names.size());
                std::iota(order.begin(), order.end(), 0);
                std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
                    return StrCmpLogicalW(parts[x], parts[y]) < 0;
                });
                b = std::chrono::duration<double>(Clock::now() - start).count();
                for (std::size_t i : order) by_bare.push_back(names[i]);
            }
        }
        if (by_orvane != by_bare) {
            std::fprintf(stderr, "the two sorts by name gave other orders\n");
            return 1;
        }
        orvane_times.push_back(o);
        bare_times.push_back(b);
        ratios.push_back(o / b);
    }
    std::printf(
        "  by name, 10,000 rows:        %8.1f ms, bare %8.1f ms, ratio %.2f (target <= 1.5, %d rounds)\n",
        Median(orvane_times) * 1000, Median(bare_times) * 1000, Median(ratios), kNameRounds);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2) return RunSide(argv[1]);
    if (const int failed = ByTaken()) return failed;
    return ByName();
}

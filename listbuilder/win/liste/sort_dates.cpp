// Reading a row's date off its file.
#include "win/liste/sort_dates.hpp"

#include <cstdint>
#include <vector>

#include "win/files/file_access.hpp"

namespace orvane {

std::optional<LocalStamp> LocalStampOfFileTime(const FILETIME& utc) {
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    // The zone's rule for that day, not today's bias: a summer photo sorted in winter keeps its hour.
    if (!FileTimeToSystemTime(&utc, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return std::nullopt;
    return LocalStampOf(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond);
}

FileDate TakenDateOf(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    FileDate found;
    thread_local std::vector<std::uint8_t> head(kExifHeadBytes);
    DWORD error = ERROR_SUCCESS;
    const std::optional<std::size_t> read = ReadUpTo(file, head.data(), head.size(), error);
    FILETIME written{};
    if (read) {
        found.readable = true;
        found.date = ExifDateTaken(std::span<const std::uint8_t>(head.data(), *read));
        if (!found.date && GetFileTime(file, nullptr, nullptr, &written))
            found.date = LocalStampOfFileTime(written);
    }
    CloseHandle(file);
    return found;
}

FileDate WrittenDateOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {};
    return {LocalStampOfFileTime(data.ftLastWriteTime), true};
}

}  // namespace orvane

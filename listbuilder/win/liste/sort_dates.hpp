// The dates the list window sorts by, read from a row's file: what a sort by date takes in, off the window's
// thread. Dates are as the local clock shows them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "core/pictures/exif.hpp"

namespace orvane {

// A file's date, or readable false when the file could not be read for it.
struct FileDate {
    std::optional<LocalStamp> date;
    bool readable = false;
};

// A time of the file system (UTC) as the local clock showed it then, its summer time or not.
std::optional<LocalStamp> LocalStampOfFileTime(const FILETIME& utc);
// When the photo was taken: its Exif's date, read from the file's first kExifHeadBytes only, else the file's
// last write time.
FileDate TakenDateOf(const std::wstring& path);
// The file's last write time, from its attributes (the file is not opened).
FileDate WrittenDateOf(const std::wstring& path);

}  // namespace orvane

// Why a path cannot stand on a line of the slideshow list as it is, whatever the code page. Pure: no file or
// system call.
#pragma once

#include <string_view>

namespace orvane {

// False for a path holding NUL, CR or LF: written as it is, it would not stay one line of the file.
bool FitsOnOneLine(std::wstring_view path);

// Why a path cannot stand on a line of the list as it is, whatever the code page.
enum class PathFault {
    kNone,
    // A control character or one of < > : " / \ | ? * in a name: Windows would read another path, or none.
    kCharacter,
    // A name that ends in a dot or a space: Windows drops them, so the line would name the namesake.
    kTrailingDotOrSpace,
    // A file's name that Windows reads as a device in every folder (CON.jpg, com1.gif): the line would open
    // the device, not the file.
    kDevice,
};

// True for CON, PRN, AUX, NUL, COM1-9, LPT1-9 (with the superscript digits too), CONIN$ and CONOUT$, in any
// case, whatever extension follows and with any spaces before it.
bool IsDeviceName(std::wstring_view name);

// The fault of one name of a path, a folder's ("." and ".." are no fault), never kDevice.
[[nodiscard]] PathFault NameFault(std::wstring_view name);
// The same for the last name of a path, a file's: a device's name is a fault there.
[[nodiscard]] PathFault FileNameFault(std::wstring_view name);

// The first fault among the names of a full path, after its root ("c:\", "\\server\share\", "\\?\c:\"); a
// character fault before any other.
[[nodiscard]] PathFault PathFaultOf(std::wstring_view path);
// The same for a folder's full path, whose last name is a folder's.
[[nodiscard]] PathFault FolderFaultOf(std::wstring_view folder);

}  // namespace orvane

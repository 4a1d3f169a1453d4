// The bytes of one append to the slideshow list file, built whole from lines already in the ANSI code page,
// and the quoting of a path on a command line. Pure: no file or system call.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view kLineEnd = "\r\n";

// What must come before new lines so that the first starts a line of its own, given the existing file's last
// bytes (empty for an empty file). A hand edit can leave the last line without its end: "\r\n" then, or just
// "\n" after a lone CR, which completes the CR LF rather than adding a blank line.
std::string_view LineEndToComplete(std::string_view file_tail);

// The whole operation: the completion above, then each line followed by CR LF. Zero lines give nothing, so an
// append of nothing leaves the file as it was, even one whose last line has no end.
std::string BuildAppendBytes(std::span<const std::string> encoded_lines, std::string_view file_tail);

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

// ASCII letters in lower case, every other character as it is: Windows' names compare so, whatever the
// locale.
wchar_t FoldAscii(wchar_t c);
bool EqualsAscii(std::wstring_view a, std::wstring_view b);

// True for CON, PRN, AUX, NUL, COM1-9, LPT1-9 (with the superscript digits too), CONIN$ and CONOUT$, in any
// case, whatever extension follows and with any spaces before it.
bool IsDeviceName(std::wstring_view name);

// The fault of one name of a path, a folder's ("." and ".." are no fault), never kDevice.
PathFault NameFault(std::wstring_view name);
// The same for the last name of a path, a file's: a device's name is a fault there.
[[nodiscard]] PathFault FileNameFault(std::wstring_view name);

// The first fault among the names of a full path, after its root ("c:\", "\\server\share\", "\\?\c:\"); a
// character fault before any other.
PathFault PathFaultOf(std::wstring_view path);
// The same for a folder's full path, whose last name is a folder's.
[[nodiscard]] PathFault FolderFaultOf(std::wstring_view folder);

// argument quoted so that a program parsing its command line the usual way (CommandLineToArgvW) gets it back
// as one argument: unchanged when it holds no blank or quote, else in quotes with backslashes doubled where
// they precede a quote.
std::wstring QuoteArgument(std::wstring_view argument);

}  // namespace orvane

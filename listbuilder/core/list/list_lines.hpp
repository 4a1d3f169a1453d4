// The bytes of one append to the slideshow list file, built whole from lines already in the ANSI code page,
// and the quoting of a path on a command line. Pure: no file or system call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view kLineEnd = "\r\n";

// What must come before new lines so that the first starts a line of its own, given the existing file's last
// bytes (empty for an empty file). A hand edit can leave the last line without its end: "\r\n" then, or just
// "\n" after a lone CR, which completes the CR LF rather than adding a blank line.
std::string_view LineEndToComplete(std::string_view file_tail);

// The bytes of one append, made line by line straight in the buffer that is written, with room kept in front
// for the completion above, which is known only once the file is open.
class AppendedLines {
public:
    AppendedLines() : bytes_(kLineEnd.size(), '\0') {}
    void Reserve(std::size_t line_bytes) { bytes_.reserve(kLineEnd.size() + line_bytes); }
    // A line's bytes, given in one piece or several, then its end.
    void Add(std::string_view piece) { bytes_.append(piece); }
    // ASCII text, each character its own byte, as in every ANSI code page.
    void AddAscii(std::wstring_view ascii) {
        for (const wchar_t c : ascii) bytes_.push_back(static_cast<char>(c));
    }
    void EndLine() {
        bytes_.append(kLineEnd);
        ++lines_;
    }
    std::size_t Lines() const { return lines_; }
    // The whole operation: the completion, then each line followed by CR LF. Zero lines give nothing, so an
    // append of nothing leaves the file as it was, even one whose last line has no end.
    std::string_view Completed(std::string_view file_tail);

private:
    std::string bytes_;
    std::size_t lines_ = 0;
};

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
[[nodiscard]] PathFault NameFault(std::wstring_view name);
// The same for the last name of a path, a file's: a device's name is a fault there.
[[nodiscard]] PathFault FileNameFault(std::wstring_view name);

// The first fault among the names of a full path, after its root ("c:\", "\\server\share\", "\\?\c:\"); a
// character fault before any other.
[[nodiscard]] PathFault PathFaultOf(std::wstring_view path);
// The same for a folder's full path, whose last name is a folder's.
[[nodiscard]] PathFault FolderFaultOf(std::wstring_view folder);

// argument quoted so that a program parsing its command line the usual way (CommandLineToArgvW) gets it back
// as one argument: unchanged when it holds no blank or quote, else in quotes with backslashes doubled where
// they precede a quote.
std::wstring QuoteArgument(std::wstring_view argument);

}  // namespace orvane

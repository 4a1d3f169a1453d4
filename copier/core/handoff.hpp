// The first item of the hand-off file, read by the list-input rule, and the short name it is copied to.
// Pure computation on bytes and text, so it is tested natively and fuzzed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessil {

// Reads the first item from text fed in chunks of any size, holding no more than the item itself.
//  - Leading blanks (spaces, tabs) are skipped.
//  - A double quote opens a quoted item that runs to the next double quote; commas and blanks in it are kept.
//    Without a closing quote it runs to the end of the line.
//  - Otherwise the item runs to the first comma or line end; blanks at its end are dropped.
//  - CR LF, a lone CR and a lone LF all end a line. A blank first line, or a file of blanks, gives "".
class FirstItemReader {
public:
    enum class Error { None, TooLong, HasNul };

    explicit FirstItemReader(std::size_t max_bytes) : max_bytes_(max_bytes) {}

    // Takes the next chunk. Returns true once the item is complete: no further input is needed.
    bool Feed(std::string_view chunk);

    bool Done() const { return state_ == State::Done; }
    Error error() const { return error_; }
    // The item's bytes, in the file's code page. Meaningful once input has ended or Done() is true.
    const std::string& item() const { return item_; }

private:
    enum class State { Leading, Quoted, Unquoted, Done };
    void Append(char c);
    void Finish(Error error = Error::None);

    std::size_t max_bytes_;
    State state_ = State::Leading;
    Error error_ = Error::None;
    // Blanks inside an unquoted item, held back until a non-blank shows they are not its end. Bounded by
    // max_bytes_: past it, any non-blank makes the item too long anyway.
    std::string pending_blanks_;
    bool blanks_overflowed_ = false;
    std::string item_;
};

// The whole item from one buffer: a convenience over FirstItemReader.
struct ParsedItem {
    std::string bytes;
    FirstItemReader::Error error;
};
ParsedItem ReadFirstItem(std::string_view text, std::size_t max_bytes);

// stem followed by the last four characters of source (all of it when shorter). Returns nothing when those
// characters hold a colon: "tempo" + "c:ab" would name an alternate stream of a file, not a file.
std::optional<std::wstring> TargetPath(std::wstring_view stem, std::wstring_view source);

}  // namespace tessil

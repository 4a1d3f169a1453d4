// The first item of the hand-off file, read by the list-input rule, and the short name it is copied to.
// Pure computation on bytes and text, so it is tested natively and fuzzed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessil {

enum class ItemError { None, TooLong, HasNul, BadText };

// Reads the first item from text fed in chunks of any size, holding no more than the item itself. Unit is a
// byte (ANSI, UTF-8) or a UTF-16 code unit: every character the rule looks at is ASCII, which no multi-unit
// sequence of those encodings contains.
//  - Leading blanks (spaces, tabs) are skipped.
//  - A double quote opens a quoted item that runs to the next double quote; commas and blanks in it are kept.
//    Without a closing quote it runs to the end of the line.
//  - Otherwise the item runs to the first comma or line end; blanks at its end are dropped.
//  - CR LF, a lone CR and a lone LF all end a line. A blank first line, or a file of blanks, gives "".
template <class Unit>
class BasicFirstItemReader {
public:
    using Error = ItemError;
    using Text = std::basic_string<Unit>;

    // max_units: the longest item taken, in Units.
    explicit BasicFirstItemReader(std::size_t max_units) : max_units_(max_units) {}

    // Takes the next chunk. Returns true once the item is complete: no further input is needed.
    bool Feed(std::basic_string_view<Unit> chunk);

    bool Done() const { return state_ == State::Done; }
    Error error() const { return error_; }
    // The item's units, as the file holds them. Meaningful once input has ended or Done() is true.
    const Text& item() const { return item_; }

    // Ends the reading with an error found outside the rule (the item is then empty).
    void Fail(Error error) { Finish(error); }

private:
    enum class State { Leading, Quoted, Unquoted, Done };
    void Append(Unit c);
    void Finish(Error error = Error::None);

    std::size_t max_units_;
    State state_ = State::Leading;
    Error error_ = Error::None;
    // Blanks inside an unquoted item, held back until a non-blank shows they are not its end. Bounded by
    // max_units_: past it, any non-blank makes the item too long anyway.
    Text pending_blanks_;
    bool blanks_overflowed_ = false;
    Text item_;
};

extern template class BasicFirstItemReader<char>;
extern template class BasicFirstItemReader<char16_t>;
using FirstItemReader = BasicFirstItemReader<char>;

// The whole item from one buffer: a convenience over FirstItemReader.
struct ParsedItem {
    std::string bytes;
    ItemError error;
};
ParsedItem ReadFirstItem(std::string_view text, std::size_t max_bytes);

enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

// The hand-off file's bytes as they come. A byte-order mark at the very start (EF BB BF, FF FE, FE FF) says
// the text is UTF-8, UTF-16 LE or UTF-16 BE, and is not part of the item; without one the bytes are in the
// ANSI code page, which only the caller can decode. Holds no more than the item and a few bytes.
class HandoffReader {
public:
    // max_chars: the longest item taken, in UTF-16 units once decoded. An ANSI item is taken up to twice as
    // many bytes (a double-byte code page), its caller checks the decoded length.
    explicit HandoffReader(std::size_t max_chars);

    // Takes the next chunk. Returns true once the item is complete: no further input is needed.
    bool Feed(std::string_view chunk);
    // Input is over: settles what the end of the file decides (a short file, half a UTF-16 unit).
    void End();

    bool Done() const;
    Encoding encoding() const { return encoding_; }
    ItemError error() const;
    // Encoding::Ansi: the item's bytes in the ANSI code page; empty for any other encoding.
    const std::string& ansi_item() const;
    // Any other encoding: the item decoded to UTF-16, checked to be valid text; empty for Encoding::Ansi.
    const std::u16string& unicode_item() const { return unicode_; }

private:
    void Start(Encoding encoding, std::string_view held);
    void FeedBody(std::string_view chunk);
    void Settle();

    std::size_t max_chars_;
    bool started_ = false;
    bool settled_ = false;
    Encoding encoding_ = Encoding::Ansi;
    std::string mark_;   // the first bytes, until they show whether a byte-order mark is there
    int odd_byte_ = -1;  // UTF-16: the first byte of a unit split between chunks
    BasicFirstItemReader<char> bytes_;
    BasicFirstItemReader<char16_t> units_;
    std::u16string unicode_;
    ItemError settled_error_ = ItemError::None;
};

// UTF-8 to UTF-16; nothing for an invalid sequence (overlong, a surrogate, past U+10FFFF, cut short).
[[nodiscard]] std::optional<std::u16string> DecodeUtf8(std::string_view bytes);
// Whether every surrogate in text is one half of a pair.
bool IsValidUtf16(std::u16string_view text);

// stem followed by the last four characters of source (all of it when shorter). Returns nothing when those
// characters hold a colon: "tempo" + "c:ab" would name an alternate stream of a file, not a file.
[[nodiscard]] std::optional<std::wstring> TargetPath(std::wstring_view stem, std::wstring_view source);

}  // namespace tessil

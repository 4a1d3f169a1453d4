/*
 * Reads the first item of a list file that arrives in chunks, and builds a short target path from
 * a source path. HandoffReader::Feed holds back up to three bytes until they settle the encoding,
 * then Start sets the byte limit and FeedBody passes bytes, or UTF-16 units put together from
 * them, to a BasicFirstItemReader. That reader is a state machine that stops where the item ends.
 * Settle acts once, on completion or from End, and turns the raw item into checked UTF-16 or an
 * error. When input runs out before Feed has returned true, End must be called to settle the
 * result.
 */
#include "handoff.hpp"

namespace tessil {

namespace {
template <class Unit>
bool IsBlank(Unit c) {
    return c == ' ' || c == '\t';
}
template <class Unit>
bool IsLineEnd(Unit c) {
    return c == '\r' || c == '\n';
}
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
}  // namespace

template <class Unit>
bool BasicFirstItemReader<Unit>::Feed(std::basic_string_view<Unit> chunk) {
    for (Unit c : chunk) {
        if (state_ == State::Done) break;
        switch (state_) {
            case State::Leading:
                if (IsBlank(c)) break;
                if (c == '"') {
                    state_ = State::Quoted;
                } else if (c == ',' || IsLineEnd(c)) {
                    Finish();
                } else {
                    // The state changes before Append, because Append may end the reading on a NUL
                    // or on the limit, and setting Unquoted afterwards would undo Done.
                    state_ = State::Unquoted;
                    Append(c);
                }
                break;
            case State::Quoted:
                if (c == '"' || IsLineEnd(c)) {
                    Finish();
                } else {
                    Append(c);
                }
                break;
            case State::Unquoted:
                if (c == ',' || IsLineEnd(c)) {
                    Finish();
                } else if (IsBlank(c)) {
                    // With max_units_ 5, "ab" + three blanks + "c" fails at c, as 2 + 3 + 1 is
                    // over 5. "ab" + ten blanks + a comma still gives "ab": blanks past the limit
                    // are noted but not stored, so a long run takes no more memory.
                    if (item_.size() + pending_blanks_.size() < max_units_) {
                        pending_blanks_.push_back(c);
                    } else {
                        blanks_overflowed_ = true;
                    }
                } else {
                    Append(c);
                }
                break;
            case State::Done:
                break;
        }
    }
    return state_ == State::Done;
}

template <class Unit>
void BasicFirstItemReader<Unit>::Append(Unit c) {
    if (c == 0) return Finish(Error::HasNul);
    // The blanks held back count too, since this unit proves them part of the item. Checking
    // before the item grows keeps it within max_units_.
    if (blanks_overflowed_ || item_.size() + pending_blanks_.size() + 1 > max_units_) {
        return Finish(Error::TooLong);
    }
    item_ += pending_blanks_;
    pending_blanks_.clear();
    item_.push_back(c);
}

template <class Unit>
void BasicFirstItemReader<Unit>::Finish(Error error) {
    // Blanks still held back never reach the item, which is how trailing blanks are dropped. On an
    // error the part read so far is cleared, so a cut name cannot pass for a whole one.
    state_ = State::Done;
    error_ = error;
    if (error != Error::None) item_.clear();
}

template class BasicFirstItemReader<char>;
template class BasicFirstItemReader<char16_t>;

ParsedItem ReadFirstItem(std::string_view text, std::size_t max_bytes) {
    FirstItemReader reader(max_bytes);
    reader.Feed(text);
    return {reader.item(), reader.error()};
}

// A double-byte code page spends up to two bytes on a UTF-16 unit, UTF-8 up to three.
HandoffReader::HandoffReader(std::size_t max_chars)
    : max_chars_(max_chars), bytes_(2 * max_chars), units_(max_chars) {}

bool HandoffReader::Feed(std::string_view chunk) {
    while (!started_ && !chunk.empty()) {
        mark_.push_back(chunk.front());
        chunk.remove_prefix(1);
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(mark_[i]); };
        if (byte(0) == 0xEF) {
            if (mark_.size() >= 2 && byte(1) != 0xBB) {
                Start(Encoding::Ansi, mark_);
            } else if (mark_.size() == 3) {
                if (byte(2) == 0xBF) {
                    Start(Encoding::Utf8, "");
                } else {
                    Start(Encoding::Ansi, mark_);
                }
            }
        } else if (byte(0) == 0xFF || byte(0) == 0xFE) {
            if (mark_.size() == 2) {
                if (byte(0) == 0xFF && byte(1) == 0xFE) {
                    Start(Encoding::Utf16Le, "");
                } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
                    Start(Encoding::Utf16Be, "");
                } else {
                    Start(Encoding::Ansi, mark_);
                }
            }
        } else {
            Start(Encoding::Ansi, mark_);
        }
    }
    if (started_ && !Done()) FeedBody(chunk);
    return Done();
}

void HandoffReader::End() {
    // A file that ends inside a possible mark, such as EF BB alone, is taken as ANSI text made of
    // those bytes. An empty file gives an empty ANSI item.
    if (!started_) Start(Encoding::Ansi, mark_);
    Settle();
}

bool HandoffReader::Done() const {
    if (!started_) return false;
    if (encoding_ == Encoding::Ansi || encoding_ == Encoding::Utf8) return bytes_.Done();
    return units_.Done();
}

const std::string& HandoffReader::ansi_item() const {
    static const std::string kNone;
    return encoding_ == Encoding::Ansi ? bytes_.item() : kNone;
}

ItemError HandoffReader::error() const {
    if (settled_) return settled_error_;
    return encoding_ == Encoding::Ansi || encoding_ == Encoding::Utf8 ? bytes_.error() : units_.error();
}

void HandoffReader::Start(Encoding encoding, std::string_view held) {
    started_ = true;
    encoding_ = encoding;
    // The limit in bytes depends on the encoding, so a fresh reader replaces bytes_ before any
    // byte reaches it. units_ counts UTF-16 units and stays as constructed.
    if (encoding == Encoding::Ansi) bytes_ = BasicFirstItemReader<char>(2 * max_chars_);
    if (encoding == Encoding::Utf8) bytes_ = BasicFirstItemReader<char>(3 * max_chars_);
    // held may be a view of mark_, which is cleared next, so its bytes are copied first.
    const std::string copy(held);
    mark_.clear();
    mark_.shrink_to_fit();
    FeedBody(copy);
}

void HandoffReader::FeedBody(std::string_view chunk) {
    if (encoding_ == Encoding::Ansi || encoding_ == Encoding::Utf8) {
        if (bytes_.Feed(chunk)) Settle();
        return;
    }
    const bool little = encoding_ == Encoding::Utf16Le;
    char16_t units[256];
    std::size_t count = 0;
    for (char c : chunk) {
        const auto byte = static_cast<unsigned char>(c);
        if (odd_byte_ < 0) {
            odd_byte_ = byte;
            continue;
        }
        const unsigned first = static_cast<unsigned>(odd_byte_);
        odd_byte_ = -1;
        // The shift binds tighter than the or: little-endian 41 00 gives 0x41 | 0x00 << 8 =
        // 0x0041, and so does big-endian 00 41.
        units[count++] = static_cast<char16_t>(little ? first | byte << 8 : first << 8 | byte);
        if (count == std::size(units)) {
            if (units_.Feed({units, count})) break;
            count = 0;
        }
    }
    // After the break above, count is still 256; the Done check keeps that block from being fed
    // twice.
    if (!units_.Done() && count > 0) units_.Feed({units, count});
    if (units_.Done()) Settle();
}

void HandoffReader::Settle() {
    // FeedBody and End both come here. The first call decides, so End after a complete item
    // changes nothing.
    if (settled_) return;
    settled_ = true;
    switch (encoding_) {
        case Encoding::Ansi:
            settled_error_ = bytes_.error();
            break;
        case Encoding::Utf8: {
            settled_error_ = bytes_.error();
            if (settled_error_ != ItemError::None) break;
            // The byte limit alone is too loose for ASCII: with max_chars_ 4, twelve ASCII bytes
            // pass it but decode to twelve units, which the size check below refuses.
            std::optional<std::u16string> text = DecodeUtf8(bytes_.item());
            if (!text) {
                settled_error_ = ItemError::BadText;
            } else if (text->size() > max_chars_) {
                settled_error_ = ItemError::TooLong;
            } else {
                unicode_ = std::move(*text);
            }
            break;
        }
        case Encoding::Utf16Le:
        case Encoding::Utf16Be:
            settled_error_ = units_.error();
            if (settled_error_ != ItemError::None) break;
            // The file ended inside a unit that the item would have held.
            if (!units_.Done() && odd_byte_ >= 0) {
                settled_error_ = ItemError::BadText;
            } else if (!IsValidUtf16(units_.item())) {
                settled_error_ = ItemError::BadText;
            } else {
                unicode_ = units_.item();
            }
            break;
    }
}

std::optional<std::u16string> DecodeUtf8(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        char32_t code;
        char32_t least;
        // C0 and C1 could start only overlong forms, F5 and up only codes past U+10FFFF, and 80 to
        // BF only continue a sequence, so all of these end in the last branch.
        if (lead < 0x80) {
            text.push_back(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (bytes.size() - i < length) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            code = code << 6 | (next & 0x3F);
        }
        // Some bad sequences have a valid lead byte: E0 80 80 gives 0, which is below least, ED A0
        // 80 gives the surrogate D800, and F4 90 80 80 gives 0x110000.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600: its upper bits, 0x3D, give D83D and its low ten bits, 0x200,
            // give DE00.
            code -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return text;
}

bool IsValidUtf16(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i])) {
            if (i + 1 == text.size() || !IsLowSurrogate(text[i + 1])) return false;
            ++i;
        } else if (IsLowSurrogate(text[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::wstring> TargetPath(std::wstring_view stem, std::wstring_view source) {
    // "photo.jpg" has 9 units, so from is 5 and the tail is ".jpg"; "photo.jpeg" gives "jpeg",
    // without the dot. A tail that would begin on a low surrogate takes five units.
    std::size_t take = source.size() < 4 ? source.size() : 4;
    std::size_t from = source.size() - take;
    // Never split a surrogate pair: a character is what the user sees, not half of one.
    if (from > 0 && source[from] >= 0xDC00 && source[from] <= 0xDFFF) --from;
    std::wstring_view tail = source.substr(from);
    if (tail.find(L':') != std::wstring_view::npos) return std::nullopt;
    std::wstring target(stem);
    target += tail;
    return target;
}

}  // namespace tessil

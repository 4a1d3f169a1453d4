#include "handoff.hpp"

namespace tessil {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}
}  // namespace

bool FirstItemReader::Feed(std::string_view chunk) {
    for (char c : chunk) {
        if (state_ == State::Done) break;
        switch (state_) {
            case State::Leading:
                if (IsBlank(c)) break;
                if (c == '"') {
                    state_ = State::Quoted;
                } else if (c == ',' || IsLineEnd(c)) {
                    Finish();
                } else {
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
                    if (item_.size() + pending_blanks_.size() < max_bytes_) {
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

void FirstItemReader::Append(char c) {
    if (c == '\0') return Finish(Error::HasNul);
    if (blanks_overflowed_ || item_.size() + pending_blanks_.size() + 1 > max_bytes_) {
        return Finish(Error::TooLong);
    }
    item_ += pending_blanks_;
    pending_blanks_.clear();
    item_.push_back(c);
}

void FirstItemReader::Finish(Error error) {
    state_ = State::Done;
    error_ = error;
    if (error != Error::None) item_.clear();
}

ParsedItem ReadFirstItem(std::string_view text, std::size_t max_bytes) {
    FirstItemReader reader(max_bytes);
    reader.Feed(text);
    return {reader.item(), reader.error()};
}

std::optional<std::wstring> TargetPath(std::wstring_view stem, std::wstring_view source) {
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

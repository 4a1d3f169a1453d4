// The slideshow list as the list window holds it. The file's bytes are kept whole and an untouched line is a
// place in them, so a big list costs little more than its file; a line's state is worked out only as far down
// the list as it is asked for.
#include "core/list/slideshow_list.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "core/list/appended_lines.hpp"
#include "core/paths/name_case.hpp"
#include "core/paths/path_faults.hpp"
#include "core/paths/path_names.hpp"
#include "core/paths/patterns.hpp"
#include "res/resource.h"

namespace orvane {
namespace {

bool IsSeparator(wchar_t c) {
    // Both separators count, since the root tests and name splitting here have to read "c:/a.jpg"
    // and "c:\a.jpg" alike.
    return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// The length of a full path's root ("c:\", "\\server\share\"), 0 for a path that has none.
std::size_t RootLength(std::wstring_view path) {
    // The separator is part of the test: "c:a.jpg" has a drive but no root, as it would depend on
    // that drive's current folder.
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) return 3;
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return 0;
    // For "\\server\share\a.jpg" the search from 2 stops at 8, the next from 9 stops at 14, and
    // the root is 15 characters long, its last separator included.
    const std::size_t server_end = path.find_first_of(L"\\/", 2);
    if (server_end == std::wstring_view::npos || server_end == 2) return 0;
    // A share with nothing after it, as in "\\server\share", gives npos here; min turns that into
    // the end of the path, so the whole path is the root.
    const std::size_t share_end = std::min(path.find_first_of(L"\\/", server_end + 1), path.size());
    if (share_end == server_end + 1) return 0;
    return std::min(share_end + 1, path.size());
}

bool IsBlank(std::wstring_view text) {
    // An empty text has no other character either, so it is blank too.
    return text.find_first_not_of(L" \t") == std::wstring_view::npos;
}

bool IsFullPath(std::wstring_view text) {
    return RootLength(text) != 0;
}

const PatternList& SlideshowTypes() {
    // Built on first use and then shared. The language makes the initialisation of a local static
    // happen once even when several threads arrive together, as they can when Counts splits its
    // work.
    static const PatternList types(kTouimPatterns);
    return types;
}

// The pure state before duplicates: kOk when the line may be a duplicate or fine.
LineState OwnState(std::wstring_view text) {
    // The first test that fails names the state, so the order is what the user sees: a blank line
    // is called empty rather than not a full path, and the type is judged only for a path whose
    // names are in order.
    if (IsBlank(text)) return LineState::kEmpty;
    if (text.size() > kMaxLineChars) return LineState::kTooLong;
    if (!IsFullPath(text)) return LineState::kNotFullPath;
    if (PathFaultOf(text) != PathFault::kNone) return LineState::kBadName;
    if (!SlideshowTypes().Matches(FileNameOf(text))) return LineState::kNotSlideshowType;
    return LineState::kOk;
}

// What the player can show, by the text alone: not blank, a full path, one of the 24 types.
bool Showable(std::wstring_view text) {
    return !IsBlank(text) && IsFullPath(text) && SlideshowTypes().Matches(FileNameOf(text));
}

// Lines of text split at CR LF, lone CR and lone LF; calls line(start, length) for each. Returns whether an
// end other than CR LF was met, or a last line without one.
template <typename Char, typename Line>
bool SplitLines(std::basic_string_view<Char> text, Line line) {
    bool repaired = false;
    std::size_t start = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const Char c = text[i];
        // Decoded Unicode text goes through this wide version; a call with bytes picks the
        // string_view overload further down, which is the more specialised template and keeps to
        // the same rules.
        if (c != Char('\r') && c != Char('\n')) continue;
        line(start, i - start);
        // CR LF is one end, so its LF is stepped over. Without this each CR LF would give an extra
        // empty line.
        if (c == Char('\r') && i + 1 < size && text[i + 1] == Char('\n')) {
            ++i;
        } else {
            repaired = true;
        }
        start = i + 1;
    }
    // Text that ends with a line end has start equal to size here and gets no empty line after it;
    // empty text gives no lines at all.
    if (start < size) {
        line(start, size - start);
        repaired = true;
    }
    return repaired;
}

// Bytes are scanned a machine word at a time: the C library's memchr under Wine goes byte by byte, which made
// the split of a big list cost more than reading it.
using Word = std::uintptr_t;
// All ones divided by 0xFF leaves 0x01 in each byte, whatever the word size. Multiplying by a byte
// then copies it into every byte of the word.
constexpr Word kOnes = ~Word{0} / 0xFF;
constexpr Word kLow7 = kOnes * 0x7F;

// A byte 0x80 where the word's byte is `byte`, 0 elsewhere.
constexpr Word BytesEqual(Word word, unsigned char byte) {
    // Bytes equal to the one sought become 0 in x, so the question left is which bytes of x are 0.
    const Word x = word ^ (kOnes * byte);
    // Adding 0x7F to a byte's low seven bits sets its top bit unless they are all 0, and gives at
    // most 0xFE, so nothing carries into the next byte. For '\n', 0x0A gives x = 0x00, then 0x7F,
    // then 0x80 after the inversion; 0x0B gives x = 0x01, then 0xFF, then 0. With no false hits,
    // CountLineFeeds can simply count the bits.
    return ~((((x & kLow7) + kLow7) | x) | kLow7);
}

Word WordAt(const char* at) {
    Word word;
    // Copied rather than read through a cast pointer, because the address may have any alignment
    // and the bytes are not Word objects.
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The first CR or LF in [from, end), or end.
const char* NextLineEnd(const char* from, const char* end) {
    // Whole words are loaded only while that many bytes remain, so nothing past end is read.
    while (static_cast<std::size_t>(end - from) >= sizeof(Word)) {
        const Word word = WordAt(from);
        // The word only tells that a line end is somewhere in it. The byte loop below finds the
        // place, which keeps the result independent of the machine's byte order.
        if ((BytesEqual(word, '\r') | BytesEqual(word, '\n')) != 0) break;
        from += sizeof(Word);
    }
    while (from < end && *from != '\r' && *from != '\n') ++from;
    return from;
}

// The same for bytes.
template <typename Line>
bool SplitLines(std::string_view text, Line line) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    bool repaired = false;
    const char* start = begin;
    while (start < end) {
        const char* const stop = NextLineEnd(start, end);
        line(static_cast<std::size_t>(start - begin), static_cast<std::size_t>(stop - start));
        // The bytes ran out before a line end, so the last line has none, which counts as
        // repaired. For "a\r\nb" the calls are (0, 1) and (3, 1) and the answer is true.
        if (stop == end) return true;
        // A CR that is the very last byte fails the bounds test and is taken as a lone CR.
        if (*stop == '\r' && stop + 1 < end && stop[1] == '\n') {
            start = stop + 2;
        } else {
            repaired = true;
            start = stop + 1;
        }
    }
    return repaired;
}

std::size_t CountLineFeeds(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    // Each matching byte leaves exactly one bit set, so the population count of the word is its
    // number of line feeds. The loop below takes the bytes left over.
    for (; i + sizeof(Word) <= text.size(); i += sizeof(Word))
        count += static_cast<std::size_t>(std::popcount(BytesEqual(WordAt(text.data() + i), '\n')));
    for (; i < text.size(); ++i) count += text[i] == '\n';
    return count;
}

// Malformed sequences become U+FFFD, one for each byte that starts none.
std::wstring DecodeUtf8(std::string_view bytes) {
    std::wstring text;
    // Enough for any input: one to three bytes give one UTF-16 unit, four bytes give two, and a
    // malformed byte gives one.
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        std::size_t count = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            text.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // least is the smallest code that needs this many bytes. A smaller one is an overlong
            // form: C0 AF would decode to 0x2F and is refused below.
            count = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            count = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            count = 3, code = lead & 0x07, least = 0x10000;
        } else {
            text.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::size_t k = 1;
        // E2 82 AC starts with code 2, becomes 0x82 and then 0x20AC. The loop ends with k at count
        // + 1 only when all continuation bytes were there, so k <= count means a cut or broken
        // sequence.
        for (; k <= count && i + k < bytes.size(); ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) break;
            code = (code << 6) | (next & 0x3F);
        }
        // Surrogate values and codes above 0x10FFFF are not characters in UTF-8, even when their
        // bytes are well formed.
        if (k <= count || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            text.push_back(0xFFFD);
            // Only the lead byte is given up. What follows is looked at afresh, so a good
            // character right after a broken sequence survives.
            ++i;
            continue;
        }
        // Above the first 64K a character takes two units: 0x1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            text.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
            text.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
        } else {
            text.push_back(static_cast<wchar_t>(code));
        }
        i += count + 1;
    }
    return text;
}

// An odd last byte, which no code unit holds, becomes U+FFFD.
std::wstring DecodeUtf16(std::string_view bytes, bool big_endian) {
    std::wstring text;
    // One place more than the pairs, for the replacement of an odd last byte.
    text.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned first = static_cast<unsigned char>(bytes[i]);
        const unsigned second = static_cast<unsigned char>(bytes[i + 1]);
        // Units are copied as they are; a surrogate pair needs no work, because the wide text
        // holds UTF-16 as well.
        text.push_back(static_cast<wchar_t>(big_endian ? (first << 8) | second : (second << 8) | first));
    }
    if (bytes.size() % 2 != 0) text.push_back(0xFFFD);
    return text;
}

std::size_t HashOf(std::wstring_view key) {
    // Different keys may share a hash. Lookups by it therefore compare the keys themselves before
    // they call two lines the same.
    return std::hash<std::wstring_view>{}(key);
}

// Gives the rows in ascending order, each once and all inside the list. The moves, Remove and
// Reorder depend on that order, and Splice depends on it in turn.
Selection Clean(const Selection& selection, std::size_t size) {
    Selection clean;
    clean.reserve(selection.size());
    for (std::size_t index : selection) {
        if (index < size) clean.push_back(index);
    }
    std::sort(clean.begin(), clean.end());
    clean.erase(std::unique(clean.begin(), clean.end()), clean.end());
    return clean;
}

}  // namespace

bool IsImage(LineState pure) {
    // A duplicate still names a picture. This agrees with Counts, which leaves duplicates out of
    // account and counts such lines as images.
    return pure == LineState::kOk || pure == LineState::kDuplicateOf;
}

unsigned LineStateTextId(LineState state) {
    // 0 stands for no text to show. The switch has no default, so compilers that warn about
    // unhandled enumerators can point out a new state here.
    switch (state) {
        case LineState::kOk:
            return 0;
        case LineState::kEmpty:
            return IDS_STATE_EMPTY;
        case LineState::kTooLong:
            return IDS_STATE_TOO_LONG;
        case LineState::kNotFullPath:
            return IDS_STATE_NOT_FULL_PATH;
        case LineState::kBadName:
            return IDS_STATE_BAD_NAME;
        case LineState::kNotSlideshowType:
            return IDS_STATE_NOT_SLIDESHOW_TYPE;
        case LineState::kDuplicateOf:
            return IDS_STATE_DUPLICATE_OF;
        case LineState::kMissing:
            return IDS_STATE_MISSING;
        case LineState::kHandedOver:
            return IDS_STATE_HANDED_OVER;
    }
    return 0;
}

// Two lines with the same key are taken as the same file by the duplicate checks. Only the text is
// used, so the file need not exist.
std::wstring PathKey(std::wstring_view path) {
    const std::size_t root = RootLength(path);
    std::wstring key;
    key.reserve(path.size());
    for (wchar_t c : path.substr(0, root)) key.push_back(IsSeparator(c) ? L'\\' : FoldedLetter(c));
    // Only a bare share lacks the last separator; with it added, "\\server\share" and
    // "\\server\share\" begin with the same root.
    if (root != 0 && key.back() != L'\\') key.push_back(L'\\');
    const std::size_t base = key.size();
    for (const std::wstring_view name : ResolveNames(path.substr(root), true).names) {
        // Separators go between names only, as the root already ends with one.
        if (key.size() > base) key.push_back(L'\\');
        for (wchar_t c : name) key.push_back(FoldedLetter(c));
    }
    return key;
}

// The result is a view into the text given and must not outlive it. A text that ends with a
// separator gives an empty name.
std::wstring_view FileNameOf(std::wstring_view text) {
    const std::size_t last = text.find_last_of(L"\\/");
    return last == std::wstring_view::npos ? text : text.substr(last + 1);
}

std::wstring_view FolderOf(std::wstring_view text) {
    const std::size_t last = text.find_last_of(L"\\/");
    if (last == std::wstring_view::npos) return {};
    // "c:\" and "\\server\share\" keep their separator: without it they would name something else.
    if (last + 1 <= RootLength(text)) return text.substr(0, last + 1);
    return text.substr(0, last);
}

SlideshowList::SlideshowList() : SlideshowList(AnsiDecoder()) {}

SlideshowList::SlideshowList(AnsiDecoder decode) : decode_(std::move(decode)) {
    // From here on decode_ can be called without a test, which Text and Count rely on.
    if (!decode_) {
        // Without a code page, bytes stand for the Latin-1 letters of the same value.
        decode_ = [](std::string_view bytes) {
            std::wstring text(bytes.size(), L'\0');
            // The step through unsigned char matters: a plain char may be signed, and 0xE9 would
            // otherwise widen to 0xFFE9.
            std::transform(bytes.begin(), bytes.end(), text.begin(),
                           [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
            return text;
        };
    }
}

std::size_t SlideshowList::size() const {
    return lines_.size();
}

bool SlideshowList::modified() const {
    // Each change made through Do leaves a record, so undoing them all makes the list unmodified
    // again. Lines appended from the file or handed over leave none and do not count as a change.
    return !undo_.empty();
}

std::wstring SlideshowList::Text(std::size_t index) const {
    // An index past the end throws here, through at().
    const Line& line = lines_.at(index);
    if (line.text != kNoText) return texts_[line.text];
    // Decoded anew at each call and not kept, which is what holds the memory of a big list down.
    // Code that needs the text more than once should hold on to it.
    return decode_(std::string_view(file_bytes_).substr(line.offset, line.length));
}

bool SlideshowList::Touched(std::size_t index) const {
    // Says where the text lives, not whether the user edited it: lines of a Unicode file are held
    // in texts_ from the start and count as touched.
    return lines_.at(index).text != kNoText;
}

std::wstring SlideshowList::KeyOf(std::size_t index) const {
    return PathKey(Text(index));
}

void SlideshowList::Invalidate() {
    // Called whenever lines change place. What is known of the files stays in the lines themselves
    // and moves with them; only what was worked out from their order is dropped.
    analysis_.clear();
    first_by_key_.clear();
    identities_current_ = false;
}

void SlideshowList::Analyse(std::size_t upto) {
    upto = std::min(upto, lines_.size());
    // analysis_ covers the lines from the top down to its own size. A line's state depends on
    // itself and the lines above it, so the work can stop at upto and go on from there later.
    while (analysis_.size() < upto) {
        const std::size_t index = analysis_.size();
        const std::wstring text = Text(index);
        Analysis analysis;
        analysis.pure = OwnState(text);
        if (analysis.pure == LineState::kOk) {
            const std::wstring key = PathKey(text);
            const std::size_t hash = HashOf(key);
            // The map holds hash and index rather than the key, to save memory; the key of a
            // candidate is worked out again from its line. Several candidates can share a hash.
            auto [first, last] = first_by_key_.equal_range(hash);
            for (; first != last; ++first) {
                if (KeyOf(first->second) == key) break;
            }
            if (first != last) {
                analysis.pure = LineState::kDuplicateOf;
                analysis.duplicate_of = first->second;
            } else {
                // Only the first line of a key is entered, so a third copy refers to the first one
                // and not to the second.
                first_by_key_.emplace(hash, index);
            }
        }
        analysis_.push_back(analysis);
    }
}

LineCheck SlideshowList::StateOf(std::size_t index) {
    if (index >= lines_.size()) return {};
    // The analysis is brought down to this row before it is read, which is why asking for a state
    // is not const.
    Analyse(index + 1);
    const Analysis& analysis = analysis_[index];
    const Line& line = lines_[index];
    LineCheck check{analysis.pure, analysis.duplicate_of, line.facts != kUnasked};
    // Set first, so that what the disk says may replace it below: a line handed over whose file is
    // missing shows as missing.
    if (analysis.pure == LineState::kOk && line.handed_over) check.state = LineState::kHandedOver;
    // A fault or duplicate found in the text goes before anything known of the file.
    if (analysis.pure != LineState::kOk || line.facts == kUnasked) return check;
    if (line.facts == kAbsent) {
        check.state = LineState::kMissing;
        return check;
    }
    const std::optional<FileIdentity> identity = IdentityOf(line);
    if (!identity) return check;
    // Built over the whole list at once, and only when a line with a known identity is asked
    // about. emplace keeps the entry already there, so each identity ends up with its lowest
    // index.
    if (!identities_current_) {
        first_by_identity_.clear();
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (const std::optional<FileIdentity> known = IdentityOf(lines_[i]))
                first_by_identity_.emplace(std::pair(known->volume_serial, known->file_index), i);
        }
        identities_current_ = true;
    }
    // The line asked about has an identity and the map is current, so at() finds an entry, if only
    // the line's own. Two paths that reach one file, such as hard links, are caught here although
    // their keys differ.
    const std::size_t first = first_by_identity_.at(std::pair(identity->volume_serial, identity->file_index));
    if (first < index) {
        check.state = LineState::kDuplicateOf;
        check.duplicate_of = first;
    }
    return check;
}

// Takes in what was found out about a line's file and returns whether that is news. Lines whose
// text is no usable path are refused, while text duplicates are accepted.
bool SlideshowList::Tell(std::size_t index, const FileFacts& facts) {
    if (index >= lines_.size()) return false;
    Analyse(index + 1);
    const LineState pure = analysis_[index].pure;
    if (pure != LineState::kOk && pure != LineState::kDuplicateOf) return false;
    Line& line = lines_[index];
    const std::optional<FileIdentity> before = IdentityOf(line);
    if (!facts.exists) {
        if (line.facts == kAbsent) return false;
        line.facts = kAbsent;
    } else if (!facts.identity) {
        if (line.facts == kPresent) return false;
        line.facts = kPresent;
    } else {
        if (before == facts.identity) return false;
        // facts holds either one of the fixed values or kIdentified plus a place in identities_.
        // Entries there are added and not removed or reused, because lines kept in undo records
        // still refer to them by number.
        line.facts = kIdentified + static_cast<std::uint32_t>(identities_.size());
        identities_.push_back(*facts.identity);
    }
    // Which line is the first of a file may have changed with it: found again when next asked.
    if (before || facts.identity) identities_current_ = false;
    return true;
}

void SlideshowList::CheckFiles(std::size_t first, std::size_t end, const FileOracle& oracle) {
    end = std::min(end, lines_.size());
    // Done once for the range, so that analysis_ can be indexed in the loop; Tell does not undo
    // it. The oracle is asked only about lines that can name a picture.
    Analyse(end);
    for (std::size_t i = first; i < end; ++i) {
        const LineState pure = analysis_[i].pure;
        if (pure != LineState::kOk && pure != LineState::kDuplicateOf) continue;
        Tell(i, oracle(Text(i)));
    }
}

bool SlideshowList::CheckAllFiles(const FileOracle& oracle,
                                  const std::function<bool(std::size_t, std::size_t)>& go_on) {
    // In slices, so that go_on is asked often enough for a stop to be felt at once.
    constexpr std::size_t kSlice = 64;
    const std::size_t total = lines_.size();
    // With 100 lines, go_on is asked at 0 and 64, and told of 100 at the end, where its answer no
    // longer matters. A stop keeps the facts gathered so far.
    for (std::size_t done = 0; done < total; done += kSlice) {
        if (go_on && !go_on(done, total)) return false;
        CheckFiles(done, done + kSlice, oracle);
    }
    if (go_on) go_on(total, total);
    return true;
}

void SlideshowList::Splice(const std::vector<std::pair<std::size_t, Line>>& out,
                           const std::vector<std::pair<std::size_t, Line>>& in) {
    // The counts are kept up by the difference. A line that merely moves is in both lists and
    // cancels out.
    if (counts_) {
        for (const auto& [index, line] : out) Count(*counts_, line, -1);
        for (const auto& [index, line] : in) Count(*counts_, line, 1);
    }
    std::vector<Line> kept;
    kept.reserve(lines_.size() - out.size() + in.size());
    std::size_t next_out = 0;
    // Indexes in out are places in the list before the change, those in in are places after it,
    // and both must be ascending. Moving C up in A B C D takes out (2, C) and puts in (1, C): kept
    // is A B D and the result A C B D.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (next_out < out.size() && out[next_out].first == i) {
            ++next_out;
            continue;
        }
        kept.push_back(std::move(lines_[i]));
    }
    std::vector<Line> result;
    result.reserve(kept.size() + in.size());
    std::size_t next_in = 0;
    std::size_t next_kept = 0;
    while (next_kept < kept.size() || next_in < in.size()) {
        // The size of result is the place about to be filled, so a line goes in exactly when its
        // final index comes up.
        if (next_in < in.size() && in[next_in].first == result.size()) {
            result.push_back(in[next_in++].second);
        } else if (next_kept < kept.size()) {
            result.push_back(std::move(kept[next_kept++]));
        } else {
            // An index past the end: put at the end, in order.
            result.push_back(in[next_in++].second);
        }
    }
    lines_ = std::move(result);
    Invalidate();
}

// The one way in for changes that can be undone. The record has to hold the lines as they were
// before the splice; an empty one is dropped, so that Undo does not get a step that changes
// nothing.
Selection SlideshowList::Do(Record record) {
    if (record.out.empty() && record.in.empty()) return {};
    Splice(record.out, record.in);
    Selection selection;
    for (const auto& [index, line] : record.in) selection.push_back(index);
    undo_.push_back(std::move(record));
    return selection;
}

Selection SlideshowList::MoveUp(const Selection& selection) {
    const Selection rows = Clean(selection, lines_.size());
    Record record;
    std::size_t limit = 0;
    bool moved = false;
    for (std::size_t index : rows) {
        // limit is the first place still free. With rows 0, 1 and 3 selected, 0 and 1 are stuck at
        // the top and stay, and 3 goes to 2. Rows ascend, so index is at least limit, and index -
        // 1 is reached only for an index above 0.
        const std::size_t to = index == limit ? index : index - 1;
        moved |= to != index;
        limit = to + 1;
        record.out.emplace_back(index, lines_[index]);
        record.in.emplace_back(to, lines_[index]);
    }
    // When nothing moved no record is made, so the list does not turn modified, and the rows stay
    // selected.
    return moved ? Do(std::move(record)) : rows;
}

Selection SlideshowList::MoveDown(const Selection& selection) {
    const Selection rows = Clean(selection, lines_.size());
    Record record;
    std::size_t limit = lines_.size();
    bool moved = false;
    // From the bottom up, so that a row knows whether the one below it has made room. In a list of
    // five with rows 2 and 4, row 4 stays and row 2 goes to 3.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const std::size_t index = *it;
        const std::size_t to = index + 1 == limit ? index : index + 1;
        moved |= to != index;
        limit = to;
        // Put in front, because the rows come in descending order here and Splice needs them
        // ascending.
        record.out.emplace(record.out.begin(), index, lines_[index]);
        record.in.emplace(record.in.begin(), to, lines_[index]);
    }
    return moved ? Do(std::move(record)) : rows;
}

Selection SlideshowList::Remove(const Selection& selection) {
    const Selection rows = Clean(selection, lines_.size());
    if (rows.empty()) return {};
    Record record;
    for (std::size_t index : rows) record.out.emplace_back(index, lines_[index]);
    Do(std::move(record));
    if (lines_.empty()) return {};
    // The row after the last removed one, so that Del again goes on down the list.
    return {std::min(rows.back() + 1 - rows.size(), lines_.size() - 1)};
}

Selection SlideshowList::MoveTo(const Selection& selection, std::size_t at) {
    const Selection rows = Clean(selection, lines_.size());
    at = std::min(at, lines_.size());
    // at is a gap in the list as it stands, before anything is taken out. Selected rows above it
    // leave and shift it up: rows 1 and 4 moved to 3 give before = 1 and first = 2, so A B C D E
    // becomes A C B E D.
    const std::size_t before = std::lower_bound(rows.begin(), rows.end(), at) - rows.begin();
    const std::size_t first = at - before;
    Record record;
    bool moved = false;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        moved |= rows[k] != first + k;
        record.out.emplace_back(rows[k], lines_[rows[k]]);
        record.in.emplace_back(first + k, lines_[rows[k]]);
    }
    return moved ? Do(std::move(record)) : rows;
}

Selection SlideshowList::Reorder(const Selection& places, std::span<const std::size_t> order) {
    const Selection rows = Clean(places, lines_.size());
    // Anything but a permutation of the places would lose or copy lines.
    std::vector<std::size_t> sorted(order.begin(), order.end());
    // order gives, for each place from the top, the index of the line that goes there. The list is
    // left alone if it holds other indexes than the places or repeats one.
    std::sort(sorted.begin(), sorted.end());
    if (sorted != rows) return rows;
    if (std::equal(rows.begin(), rows.end(), order.begin())) return rows;
    // Every place, moved or not: its undo then selects them all again, and a sort after it works among the
    // same places as the one taken back.
    Record record;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        record.out.emplace_back(rows[k], lines_[rows[k]]);
        record.in.emplace_back(rows[k], lines_[order[k]]);
    }
    return Do(std::move(record));
}

Selection SlideshowList::Insert(std::size_t at, std::span<const std::wstring> texts) {
    at = std::min(at, lines_.size());
    Record record;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        Line line;
        // The line is given its number before the text is added, so the number is the place the
        // text then takes. texts_ only grows in these changes, as lines in undo records refer to
        // it by number.
        line.text = static_cast<std::uint32_t>(texts_.size());
        texts_.push_back(texts[k]);
        record.in.emplace_back(at + k, line);
    }
    return Do(std::move(record));
}

Selection SlideshowList::ReplaceAll(std::span<const std::wstring> texts) {
    Record record;
    // All lines out and all new ones in make a single record, so one Undo brings the old list
    // back.
    for (std::size_t i = 0; i < lines_.size(); ++i) record.out.emplace_back(i, lines_[i]);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        Line line;
        line.text = static_cast<std::uint32_t>(texts_.size());
        texts_.push_back(texts[k]);
        record.in.emplace_back(k, line);
    }
    return Do(std::move(record));
}

std::size_t SlideshowList::RemoveWhere(bool duplicates, const FileOracle* missing, bool not_shown) {
    // What the disk says now, not what it said when the rows were drawn: a file made since stays.
    if (missing) CheckFiles(0, lines_.size(), *missing);
    // A copy of an earlier line is a duplicate whatever its state: the state shown is only the first found.
    std::unordered_multimap<std::size_t, std::size_t> first_by_key;
    const auto same_text_before = [&](std::size_t index) {
        const std::wstring text = Text(index);
        if (IsBlank(text)) return false;
        const std::wstring key = PathKey(text);
        const std::size_t hash = HashOf(key);
        auto [first, last] = first_by_key.equal_range(hash);
        for (; first != last; ++first) {
            if (KeyOf(first->second) == key) return true;
        }
        first_by_key.emplace(hash, index);
        return false;
    };
    Selection rows;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const bool duplicate =
            duplicates && (same_text_before(i) || StateOf(i).state == LineState::kDuplicateOf);
        // The rows are only collected in this loop and go out together afterwards. Indexes stay
        // valid meanwhile, and one Undo brings them all back.
        if (duplicate || (missing && lines_[i].facts == kAbsent) || (not_shown && !Showable(Text(i))))
            rows.push_back(i);
    }
    Remove(rows);
    return rows.size();
}

std::size_t SlideshowList::RemoveDuplicates() {
    return RemoveWhere(true, nullptr, false);
}

std::size_t SlideshowList::RemoveMissing(const FileOracle& oracle) {
    return RemoveWhere(false, &oracle, false);
}

std::size_t SlideshowList::RemoveDuplicatesAndMissing(const FileOracle& oracle) {
    return RemoveWhere(true, &oracle, false);
}

std::size_t SlideshowList::RemoveNotShown() {
    // Goes by Showable, not by the states: a line that is too long or has a bad name stays as long
    // as its type and root are right.
    return RemoveWhere(false, nullptr, true);
}

LineCounts SlideshowList::Counts() const {
    if (!counts_) {
        // Once for the list read; then each change counts only the lines it takes out and puts in. A big
        // list's first count is shared between threads: the list window waits for it before it shows.
        constexpr std::size_t kLinesPerPart = 16384;
        constexpr std::size_t kMostParts = 4;
        const std::size_t size = lines_.size();
        // hardware_concurrency may return 0 when the number is not known. At least 1 is needed,
        // since clamp is undefined when its upper bound lies below the lower one.
        const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t parts =
            std::clamp<std::size_t>(size / kLinesPerPart, 1, std::min(kMostParts, threads));
        std::vector<LineCounts> partial(parts);
        std::vector<std::exception_ptr> failed(parts);
        // Each part writes only to its own places in partial and failed, so no lock is needed.
        // decode_ may be called from several threads at once here, and a decoder has to allow
        // that.
        const auto count_part = [&](std::size_t part) {
            try {
                // 40,000 lines make two parts where two threads are to be had: 0 to 19,999 and
                // 20,000 to 39,999. The end of a part is computed like the start of the next, so
                // none is skipped or counted twice.
                for (std::size_t i = size * part / parts; i < size * (part + 1) / parts; ++i)
                    Count(partial[part], lines_[i], 1);
            } catch (...) {
                // An exception that leaves a thread's function ends the program, so it is carried
                // over to the calling thread.
                failed[part] = std::current_exception();
            }
        };
        std::vector<std::thread> helpers;
        std::size_t part = 1;
        try {
            for (; part < parts; ++part) helpers.emplace_back(count_part, part);
        } catch (const std::system_error&) {
            // No more threads to be had: the rest is counted here.
        }
        // part is the first one that got no thread, or equals parts when all did.
        for (std::size_t rest = part; rest < parts; ++rest) count_part(rest);
        count_part(0);
        // The helpers use locals of this call by reference and must be done before it goes on.
        // Errors are rethrown only after that, as destroying a thread not yet joined ends the
        // program.
        for (std::thread& helper : helpers) helper.join();
        LineCounts counts;
        for (std::size_t k = 0; k < parts; ++k) {
            if (failed[k]) std::rethrow_exception(failed[k]);
            counts.images += partial[k].images;
            counts.others += partial[k].others;
        }
        // Set only when all parts succeeded, so a failed count is tried again at the next call.
        counts_ = counts;
    }
    return *counts_;
}

void SlideshowList::Count(LineCounts& counts, const Line& line, int sign) const {
    LineState state = LineState::kOk;
    if (line.text != kNoText) {
        state = OwnState(texts_[line.text]);
    } else {
        // Every line is counted as the list opens. Every ANSI code page, as Latin-1, reads ASCII as ASCII: a
        // line of it is checked as it is, not decoded into a string of its own.
        const std::string_view bytes = std::string_view(file_bytes_).substr(line.offset, line.length);
        // One place more than the longest line allowed, so that a line just over the limit still
        // fits and OwnState can call it too long. Longer ones take the decoding branch.
        wchar_t ascii[kMaxLineChars + 1];
        if (bytes.size() <= std::size(ascii) && std::all_of(bytes.begin(), bytes.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            })) {
            std::copy(bytes.begin(), bytes.end(), ascii);
            state = OwnState(std::wstring_view(ascii, bytes.size()));
        } else {
            state = OwnState(decode_(bytes));
        }
    }
    // Judged by the line's own text alone, without duplicates or files. This is what lets Splice
    // count a line out again with the same result as when it was counted in.
    std::size_t& count = state == LineState::kOk ? counts.images : counts.others;
    count = sign > 0 ? count + 1 : count - 1;
}

bool SlideshowList::CanUndo() const {
    return !undo_.empty();
}

Selection SlideshowList::Undo() {
    if (undo_.empty()) return {};
    Record record = std::move(undo_.back());
    undo_.pop_back();
    // The same splice with the two sides exchanged: in holds places in the list as it is now, out
    // those in the list as it was.
    Splice(record.in, record.out);
    Selection selection;
    // Selects the rows the change had taken out, at their old places. Undoing an insertion
    // therefore selects nothing.
    for (const auto& [index, line] : record.out) selection.push_back(index);
    return selection;
}

std::size_t SlideshowList::KeepAppended(std::string_view whole_new_file, std::string_view appended) {
    // The new bytes must begin with those held so far, because the offsets of the lines already in
    // the list are kept as they are.
    file_bytes_.assign(whole_new_file);
    counts_.reset();
    // appended must be the tail of the new file. For 120 bytes with 18 appended, base is 102, and
    // the offsets found by the split are counted from there. Bytes that only completed the old
    // last line lie before it.
    const std::size_t base = file_bytes_.size() - std::min(appended.size(), file_bytes_.size());
    std::size_t count = 0;
    line_ends_repaired_ |= SplitLines(appended, [&](std::size_t start, std::size_t length) {
        Line line;
        line.offset = static_cast<std::uint32_t>(base + start);
        line.length = static_cast<std::uint32_t>(length);
        // Added at the end without Invalidate: a line's analysis depends on those above it, so
        // what is known of the older lines still holds. No undo record is made either, since the
        // lines are in the file already.
        lines_.push_back(std::move(line));
        ++count;
    });
    return count;
}

std::size_t SlideshowList::KeepHandedOver(std::string_view whole_new_file, std::string_view appended) {
    const std::size_t count = KeepAppended(whole_new_file, appended);
    // The lines just added are the last count ones.
    for (std::size_t i = lines_.size() - count; i < lines_.size(); ++i) lines_[i].handed_over = true;
    return count;
}

void SlideshowList::AddHandedOver(std::span<const std::wstring> texts) {
    for (const std::wstring& text : texts) {
        Line line;
        // These lines have no place in the file's bytes, so their text is held in texts_, and
        // SerializeInPieces encodes them when the list is written.
        line.text = static_cast<std::uint32_t>(texts_.size());
        line.handed_over = true;
        texts_.push_back(text);
        lines_.push_back(line);
    }
    // The lines did not go through Splice, which would have kept the counts up, so they are
    // counted afresh when next asked for.
    counts_.reset();
    Invalidate();
}

std::optional<FileIdentity> SlideshowList::IdentityOf(const Line& line) const {
    // The values below kIdentified are the ones that carry no identity.
    if (line.facts < kIdentified) return std::nullopt;
    return identities_[line.facts - kIdentified];
}

void SlideshowList::Saved(SerializedList written) {
    // The lines written are these, less those left out, each ended by CR LF: their places in the new bytes
    // follow from their lengths, so a big list saved is not split again. Whatever does not fit that is read
    // anew.
    const std::string_view bytes(written.bytes);
    const bool marked = Marked(bytes);
    std::vector<Line> lines = std::move(lines_);
    std::size_t at = 0;
    std::size_t kept = 0;
    std::size_t next_out = 0;
    bool placed = !marked;
    for (std::size_t i = 0; placed && i < lines.size(); ++i) {
        // unwritable must be ascending, as SerializeInPieces makes it. Those lines are not in the
        // new bytes, so they are passed over without moving at.
        if (next_out < written.unwritable.size() && written.unwritable[next_out] == i) {
            ++next_out;
            continue;
        }
        const Line& line = lines[i];
        // An untouched line was written byte for byte and keeps its length. The encoded length of
        // a changed text is not known here and is found by looking for its line end.
        const std::size_t length =
            line.text == kNoText
                ? line.length
                : static_cast<std::size_t>(NextLineEnd(bytes.data() + at, bytes.data() + bytes.size()) -
                                           (bytes.data() + at));
        // Both the room for the line and the CR LF at the expected place are tested. The first
        // line that does not fit ends the loop, and the bytes are then split again from the start.
        placed = at + length + kLineEnd.size() <= bytes.size() && bytes.substr(at + length, 2) == kLineEnd;
        // kept is not above i, so writing into the same vector overwrites no line still to be
        // read. It may be the very line just read, which is why length is taken before the reset.
        Line& now = lines[kept++];
        now = Line{};
        now.offset = static_cast<std::uint32_t>(at);
        now.length = static_cast<std::uint32_t>(length);
        at += length + kLineEnd.size();
    }
    AnsiDecoder decode = std::move(decode_);
    if (!placed) {
        *this = ReadListKeeping(std::move(written.bytes), std::move(decode));
        return;
    }
    lines.resize(kept);
    // The bytes and lines go into a new list that then replaces this one, for the same clean start
    // without a second split. The decoder was taken out first, so that it carries over.
    SlideshowList saved(std::move(decode));
    saved.file_bytes_ = std::move(written.bytes);
    saved.lines_ = std::move(lines);
    // Lines another writer added after those written.
    if (at < saved.file_bytes_.size()) {
        saved.line_ends_repaired_ = SplitLines(std::string_view(saved.file_bytes_).substr(at),
                                               [&](std::size_t start, std::size_t length) {
                                                   Line line;
                                                   line.offset = static_cast<std::uint32_t>(at + start);
                                                   line.length = static_cast<std::uint32_t>(length);
                                                   saved.lines_.push_back(line);
                                               });
    }
    *this = std::move(saved);
}

SlideshowList ReadList(std::string_view file, AnsiDecoder decode) {
    return ReadListKeeping(std::string(file), std::move(decode));
}

SlideshowList ReadListKeeping(std::string bytes, AnsiDecoder decode) {
    SlideshowList list(std::move(decode));
    list.file_bytes_ = std::move(bytes);
    const std::string_view file(list.file_bytes_);
    const auto unicode = [&](std::wstring text) {
        // The texts are copied out of the decoded string, which is gone once this returns. Lines
        // of a Unicode file thus have no place in file_bytes_.
        list.line_ends_repaired_ =
            SplitLines(std::wstring_view(text), [&](std::size_t start, std::size_t length) {
                SlideshowList::Line line;
                line.text = static_cast<std::uint32_t>(list.texts_.size());
                list.texts_.push_back(text.substr(start, length));
                list.lines_.push_back(line);
            });
    };
    list.encoding_ = EncodingMarked(file);
    const std::string_view body = file.substr(MarkSize(list.encoding_));
    if (list.encoding_ == ListEncoding::kUtf8) {
        unicode(DecodeUtf8(body));
    } else if (list.encoding_ == ListEncoding::kUtf16Le) {
        unicode(DecodeUtf16(body, false));
    } else if (list.encoding_ == ListEncoding::kUtf16Be) {
        unicode(DecodeUtf16(body, true));
    } else {
        // One line for each line feed, and one for a last line without an end. It is only a
        // reservation; lone CRs make the vector grow as usual.
        list.lines_.reserve(CountLineFeeds(file) + 1);
        list.line_ends_repaired_ = SplitLines(file, [&](std::size_t start, std::size_t length) {
            SlideshowList::Line line;
            line.offset = static_cast<std::uint32_t>(start);
            line.length = static_cast<std::uint32_t>(length);
            list.lines_.push_back(std::move(line));
        });
    }
    return list;
}

// The pieces from the file are views into the list's bytes, so the list must stay alive and
// unchanged while they are in use.
SerializedPieces SerializeInPieces(const SlideshowList& list, const AnsiEncoder& encode) {
    SerializedPieces serialized;
    std::string& own = *serialized.own;
    const std::string_view file(list.file_bytes_);
    // Where each piece is, in the file or in own, until own stops growing: then they become views.
    struct Place {
        bool in_own;
        std::size_t offset;
        std::size_t length;
    };
    std::vector<Place> places;
    const auto add = [&](bool in_own, std::size_t offset, std::size_t length) {
        Place* last = places.empty() ? nullptr : &places.back();
        // A place that begins where the last one ends, in the same source, extends it; changed
        // lines that follow each other thus become one piece.
        if (last != nullptr && last->in_own == in_own && last->offset + last->length == offset) {
            last->length += length;
        } else {
            places.push_back({in_own, offset, length});
        }
        serialized.size += length;
    };
    const auto add_own = [&](std::string_view bytes) {
        own.append(bytes);
        add(true, own.size() - bytes.size(), bytes.size());
    };
    // Untouched lines that follow each other in the file, CR LF between them, are one run, with its CR LF.
    std::size_t run_start = 0;
    std::size_t run_end = 0;
    bool in_run = false;
    const auto end_run = [&] {
        if (!in_run) return;
        // A run whose last line ended otherwise, or not at all, gets its CR LF from own. Each line
        // written so ends with CR LF, which Saved counts on when it works out the new places.
        if (file.substr(run_end, 2) == kLineEnd) {
            add(false, run_start, run_end + kLineEnd.size() - run_start);
        } else {
            add(false, run_start, run_end - run_start);
            add_own(kLineEnd);
        }
        in_run = false;
    };
    for (std::size_t i = 0; i < list.lines_.size(); ++i) {
        const SlideshowList::Line& line = list.lines_[i];
        if (line.text == SlideshowList::kNoText) {
            // For "a\r\nb\r\nc\r\n" with b removed, c is at 6 and not at 1 + 2 = 3, so the run is
            // closed and the pieces are bytes 0 to 2 and 6 to 8. The check of the CR LF keeps
            // lines with other ends out of a run.
            if (in_run && line.offset == run_end + kLineEnd.size() && file.substr(run_end, 2) == kLineEnd) {
                run_end = line.offset + line.length;
                continue;
            }
            end_run();
            run_start = line.offset;
            run_end = line.offset + line.length;
            in_run = true;
            continue;
        }
        // The run above has to be added before this line's bytes, or the pieces would be out of
        // order.
        end_run();
        // A text holding a line end would not stay one line.
        const std::wstring& text = list.texts_[line.text];
        const bool one_line = text.find_first_of(L"\r\n") == std::wstring::npos;
        std::optional<std::string> bytes = one_line ? encode(text) : std::nullopt;
        if (!bytes) {
            // The line is left out of the bytes and reported by its index. The indexes come in
            // ascending order.
            serialized.unwritable.push_back(i);
            continue;
        }
        bytes->append(kLineEnd);
        add_own(*bytes);
    }
    end_run();
    serialized.pieces.reserve(places.size());
    for (const Place& place : places) {
        const std::string_view from = place.in_own ? std::string_view(own) : file;
        serialized.pieces.push_back(from.substr(place.offset, place.length));
    }
    return serialized;
}

std::string Joined(const SerializedPieces& pieces) {
    std::string bytes;
    bytes.reserve(pieces.size);
    for (std::string_view piece : pieces.pieces) bytes.append(piece);
    return bytes;
}

SerializedList Serialize(const SlideshowList& list, const AnsiEncoder& encode) {
    SerializedPieces pieces = SerializeInPieces(list, encode);
    return {Joined(pieces), std::move(pieces.unwritable)};
}

std::size_t LinesLostBy(const SlideshowList& on_disk, const SlideshowList& kept) {
    std::unordered_map<std::wstring, std::size_t> held;
    // Counted rather than merely noted, so that copies matter: two lines "a" on disk against one
    // kept are one line lost. Order plays no part, and texts are compared exactly as they stand.
    for (std::size_t i = 0; i < kept.size(); ++i) ++held[kept.Text(i)];
    std::size_t lost = 0;
    for (std::size_t i = 0; i < on_disk.size(); ++i) {
        const auto found = held.find(on_disk.Text(i));
        if (found == held.end() || found->second == 0) {
            ++lost;
        } else {
            --found->second;
        }
    }
    return lost;
}

std::optional<std::string_view> AppendedSince(std::string_view read, std::string_view now) {
    // A file that was cut short or changed anywhere in the part already read is no append, and
    // nullopt says so. An empty view means that nothing was added.
    if (!now.starts_with(read)) return std::nullopt;
    std::string_view appended = now.substr(read.size());
    if (appended.empty()) return appended;
    // An append completes a last line without end first; anything else there changed that line.
    const std::string_view completion = LineEndToComplete(read.substr(read.empty() ? 0 : read.size() - 1));
    if (!appended.starts_with(completion)) return std::nullopt;
    // The view returned begins after the completion and points into now, so it is good only as
    // long as those bytes are.
    appended.remove_prefix(completion.size());
    // Another program's Unicode text is no append to an ANSI list, even to an empty one: spliced in, its mark
    // and the halves of its characters would become lines.
    if (Marked(appended) || appended.find('\0') != std::string_view::npos) return std::nullopt;
    return appended;
}

}  // namespace orvane

// The slideshow list as the list window holds it: the lines read from the file, what each line is worth to
// the player, the changes the user makes (each undoable), the bytes a save writes, and the check that the
// file on disk only grew meanwhile. Pure: the code page and the file system come in as functions given by
// win/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/list/list_encoding.hpp"

namespace orvane {

// A 32-bit process cannot hold a bigger list three times over (bytes, text, what is written).
inline constexpr std::uint64_t kMaxListBytes = 64ull * 1024 * 1024;
// The longest line that still names a file the player can open: MAX_PATH less its NUL.
inline constexpr std::size_t kMaxLineChars = 259;

// The ANSI code page at the edge (MultiByteToWideChar / WideCharToMultiByte in win/). The encoder gives
// nothing for a text that the code page cannot hold exactly and that has no short name it holds.
using AnsiDecoder = std::function<std::wstring(std::string_view bytes)>;
using AnsiEncoder = std::function<std::optional<std::string>(std::wstring_view text)>;

// What the file system says of one line's path, asked only for lines whose pure state is kOk.
struct FileIdentity {
    std::uint32_t volume_serial = 0;
    std::uint64_t file_index = 0;
    bool operator==(const FileIdentity&) const = default;
};
struct FileFacts {
    bool exists = false;                   // a file (not a folder) is at the path now
    std::optional<FileIdentity> identity;  // when the system gives one
    bool operator==(const FileFacts&) const = default;
};
using FileOracle = std::function<FileFacts(const std::wstring& path)>;

// A line's state, in the order they are tested: the first that applies is the one shown.
enum class LineState {
    kOk,           // shown as nothing
    kEmpty,        // "ligne vide": nothing but blanks
    kTooLong,      // longer than kMaxLineChars
    kNotFullPath,  // "pas un chemin complet": no drive or server root
    kBadName,      // a name Windows would read as another file or none (PathFaultOf: NUL, <, ..., CON.jpg)
    kNotSlideshowType,  // "pas une image du diaporama": not one of the 24 types of "Toutes les images"
    kDuplicateOf,       // "doublon de la ligne N": same path as Windows compares them, or the same file
    kMissing,           // "introuvable": known only once the file system was asked
    kHandedOver,        // "ajoutée": handed over while the window is open, until the next save
};

struct LineCheck {
    LineState state = LineState::kOk;
    std::size_t duplicate_of = 0;  // kDuplicateOf: the earlier line's index (0-based; the user sees it + 1)
    bool file_checked = false;     // whether the file system was asked (kMissing and same-file duplicates)
    bool operator==(const LineCheck&) const = default;
};

// Whether a line whose state by its text alone (up to kDuplicateOf) is this names a picture the player shows:
// kOk and kDuplicateOf. The others are "autres lignes" for the caption.
bool IsImage(LineState pure);

struct LineCounts {
    std::size_t images = 0;
    std::size_t others = 0;
    bool operator==(const LineCounts&) const = default;
};

// The IDS_ text of a state (kOk: 0); kDuplicateOf's takes the line number as %1.
unsigned LineStateTextId(LineState state);

// The key two paths compare equal by as Windows compares them: '/' read as '\', repeated separators and "."
// dropped, ".." resolved, letters folded to upper case (ASCII, Latin-1 and Latin Extended-A).
std::wstring PathKey(std::wstring_view path);

// The file name and the folder of a line, as the window's columns show them (the folder without its last
// '\', except a root's).
std::wstring_view FileNameOf(std::wstring_view text);
std::wstring_view FolderOf(std::wstring_view text);

struct SerializedList;
struct SerializedPieces;

// Row indices, ascending and distinct. Functions taking one ignore indices past the end.
using Selection = std::vector<std::size_t>;

class SlideshowList {
public:
    // An empty ANSI list: the window's for a missing file, which can still take drops.
    SlideshowList();
    explicit SlideshowList(AnsiDecoder decode);

    std::size_t size() const;
    ListEncoding encoding() const { return encoding_; }
    // Some line ended with a bare LF or CR, or the last line had no end: a save writes CR LF everywhere.
    bool line_ends_repaired() const { return line_ends_repaired_; }
    // A change since the list was read or saved that Undo has not taken back: a read or a save makes the
    // model anew, with no undo behind it.
    bool modified() const;
    // The file's bytes as read (or as last saved): what OnlyGrew compares the file on disk with.
    const std::string& file_bytes() const { return file_bytes_; }

    // The line's text, decoded.
    std::wstring Text(std::size_t index) const;
    // Written from its text rather than its bytes: inserted, or read from a Unicode list.
    bool Touched(std::size_t index) const;

    // The state from what is known: the file system's part as it was last told (Tell, CheckFiles).
    LineCheck StateOf(std::size_t index);
    // What the file system says of the line's path now, in place of what it said before; lines whose own text
    // rules the file system out keep nothing. Returns whether what is known of the line changed.
    bool Tell(std::size_t index, const FileFacts& facts);
    // Asks the oracle afresh about the lines in [first, end) that name a file, and keeps the answers.
    void CheckFiles(std::size_t first, std::size_t end, const FileOracle& oracle);
    // Asks afresh about every line; go_on(done, total) is called between lines and stops the check when
    // false. Returns whether every line was checked.
    bool CheckAllFiles(const FileOracle& oracle, const std::function<bool(std::size_t, std::size_t)>& go_on);

    // Each change pushes one undo record and returns the rows to select after it.
    Selection MoveUp(const Selection& selection);
    Selection MoveDown(const Selection& selection);
    Selection Remove(const Selection& selection);
    // Puts the rows before the row that is at `at` now (size() for the end), keeping their order: a drag.
    Selection MoveTo(const Selection& selection, std::size_t at);
    // Puts the rows of places (ascending) in the order given: order[k], one of places, goes into places[k]
    // (a sort). One undo record when any moves, whose Undo gives the places back; returns the places.
    Selection Reorder(const Selection& places, std::span<const std::size_t> order);
    // New lines (full paths, as a drop on the main window makes them) before row `at`.
    Selection Insert(std::size_t at, std::span<const std::wstring> texts);
    // These lines in place of every line there, in one undo record: another list read into the rows. Returns
    // the rows put in.
    Selection ReplaceAll(std::span<const std::wstring> texts);
    // Remove every duplicate (keeping the first), every line the file system says is missing (asking it
    // afresh about every line first), or both in one undo record. Return how many lines went. A duplicate is
    // any line, whatever its state, that compares equal (PathKey) to an earlier one, blank lines aside, and a
    // line shown as a same-file duplicate.
    std::size_t RemoveDuplicates();
    std::size_t RemoveMissing(const FileOracle& oracle);
    std::size_t RemoveDuplicatesAndMissing(const FileOracle& oracle);
    // Removes in one undo record the lines the player cannot show by their text: blank, not a full path, or
    // not one of the 24 types.
    std::size_t RemoveNotShown();
    // The images and the other lines, by IsImage of each line's state by its text.
    LineCounts Counts() const;

    bool CanUndo() const;
    // Takes back the last change; returns the rows it brings back or moves back (empty when nothing to undo).
    Selection Undo();

    // Lines another writer appended since the list was read (the bytes AppendedSince gives: the end of
    // whole_new_file), kept at the end as read. Returns how many; file_bytes() becomes the whole new file.
    std::size_t KeepAppended(std::string_view whole_new_file, std::string_view appended);
    // The same for lines handed over while the window is open: they say kHandedOver until the next save, and
    // are rows like any other, which Undo does not take out.
    std::size_t KeepHandedOver(std::string_view whole_new_file, std::string_view appended);
    // Lines handed over while the file on disk changed in another way, so that they cannot be told from its
    // bytes: put at the end as texts, saying kHandedOver, with no undo record. A save that writes over the
    // file then keeps them; one that reads it again finds them there.
    void AddHandedOver(std::span<const std::wstring> texts);

    // After a save: the bytes written become the list read, every line untouched, nothing to undo. `written`
    // is what Serialize gave for this list, with any whole lines another writer added after its bytes.
    void Saved(SerializedList written);

private:
    // Small and plain, so that 100,000 of them cost little to make, copy and drop.
    static constexpr std::uint32_t kNoText = 0xFFFFFFFF;
    enum : std::uint32_t { kUnasked = 0, kAbsent = 1, kPresent = 2, kIdentified = 3 };
    struct Line {
        std::uint32_t offset = 0;  // an untouched ANSI line: its bytes in file_bytes_, without the line end
        std::uint32_t length = 0;
        std::uint32_t text = kNoText;  // a touched line: its text in texts_
        // What the file system said: kUnasked, kAbsent, kPresent, or kIdentified + its identity in
        // identities_.
        std::uint32_t facts = kUnasked;
        bool handed_over = false;
    };
    // One change as done: lines taken out at their indices before it, then lines put in at their indices
    // after it (both ascending). Undo does the reverse.
    struct Record {
        std::vector<std::pair<std::size_t, Line>> out;
        std::vector<std::pair<std::size_t, Line>> in;
    };
    struct Analysis {
        LineState pure = LineState::kOk;  // up to kDuplicateOf by path
        std::size_t duplicate_of = 0;
    };
    Selection Do(Record record);
    // One removal of the duplicates, the lines missing (asking oracle first), those not shown, or several.
    std::size_t RemoveWhere(bool duplicates, const FileOracle* missing, bool not_shown);
    void Splice(const std::vector<std::pair<std::size_t, Line>>& out,
                const std::vector<std::pair<std::size_t, Line>>& in);
    void Analyse(std::size_t upto);
    // Adds the line to counts (sign 1) or takes it out (-1).
    void Count(LineCounts& counts, const Line& line, int sign) const;
    void Invalidate();
    std::wstring KeyOf(std::size_t index) const;
    std::optional<FileIdentity> IdentityOf(const Line& line) const;
    friend SlideshowList ReadListKeeping(std::string file, AnsiDecoder decode);
    friend SerializedPieces SerializeInPieces(const SlideshowList& list, const AnsiEncoder& encode);

    AnsiDecoder decode_;
    std::string file_bytes_;
    ListEncoding encoding_ = ListEncoding::kAnsi;
    bool line_ends_repaired_ = false;
    std::vector<Line> lines_;
    std::vector<std::wstring> texts_;       // only added to: undo records name them by index
    std::vector<FileIdentity> identities_;  // the same
    std::vector<Record> undo_;
    // Lines [0, analysis_.size()) have their pure state and path duplicates; keys by their hash, the first
    // line of each; same-file duplicates by identity, the first known line of each.
    std::vector<Analysis> analysis_;
    std::unordered_multimap<std::size_t, std::size_t> first_by_key_;
    std::map<std::pair<std::uint32_t, std::uint64_t>, std::size_t> first_by_identity_;
    bool identities_current_ = false;
    mutable std::optional<LineCounts> counts_;  // once asked for, kept up to date by each change
};

// Reads a list file: a byte-order mark gives UTF-8, UTF-16 LE or BE, else the ANSI code page; any bytes are
// read (NUL, bare CR or LF, a last line without end), none is lost. Untouched ANSI lines keep their bytes.
SlideshowList ReadList(std::string_view file, AnsiDecoder decode);
// The same, keeping the bytes given rather than a copy of them: for a big file read once.
SlideshowList ReadListKeeping(std::string file, AnsiDecoder decode);

// What a save writes: every line followed by CR LF, an untouched ANSI line with the bytes it was read with,
// any other line through encode. Lines encode cannot write are left out and named in `unwritable`.
struct SerializedList {
    std::string bytes;
    std::vector<std::size_t> unwritable;
};
SerializedList Serialize(const SlideshowList& list, const AnsiEncoder& encode);

// The same bytes in pieces, in order: runs of the list's file_bytes() (valid while the list is not changed)
// and the bytes of the other lines. A save writes them as they are and joins them meanwhile for the list to
// keep.
struct SerializedPieces {
    std::vector<std::string_view> pieces;
    std::vector<std::size_t> unwritable;
    std::size_t size = 0;
    // What is not in the file as read; on the heap, so that moving this leaves the views into it good.
    std::unique_ptr<std::string> own = std::make_unique<std::string>();
};
SerializedPieces SerializeInPieces(const SlideshowList& list, const AnsiEncoder& encode);
std::string Joined(const SerializedPieces& pieces);

// How many lines of `on_disk` writing `kept` over it would lose: those it has more of than kept, by their
// text.
std::size_t LinesLostBy(const SlideshowList& on_disk, const SlideshowList& kept);

// When the file on disk only grew since `read` (its old bytes start the new ones, allowing for the CR LF or
// LF an append adds first to a last line without end): the bytes appended, as whole lines; nothing when it
// changed in any other way, or when what came is not ANSI text (a byte-order mark, a NUL as UTF-16 has).
// Equal files give an empty view.
std::optional<std::string_view> AppendedSince(std::string_view read, std::string_view now);

}  // namespace orvane

// What a drop on the window, or Orvane started with paths ("Envoyer vers"), adds to the list: which items are
// taken, which are skipped and why, and in what order; and the paths as one Orvane hands them to another.
// Pure.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// What the file system says of a dropped path.
enum class PathKind { kFile, kFolder, kMissing };

struct DroppedItem {
    std::wstring path;
    PathKind kind = PathKind::kMissing;
};

enum class SkipReason {
    kNotImage,     // a file whose name matches none of the all-images patterns
    kMissing,      // no file or folder of that name
    kDevice,       // a device (NUL, COM1, \\.\...), not a file
    kNotFullPath,  // not a full path: no drive and root, no \\server\share
    kUnreadable,   // a folder that could not be listed
};

// The first few skipped items, and how many there were in all: a drop of thousands of files keeps only what
// its report names.
class SkipReport {
public:
    static constexpr std::size_t kNamed = 5;
    struct Entry {
        std::wstring path;
        SkipReason reason;
    };
    void Add(std::wstring_view path, SkipReason reason);
    std::size_t Count() const { return count_; }
    const std::vector<Entry>& Named() const { return named_; }

private:
    std::size_t count_ = 0;
    std::vector<Entry> named_;
};

// One step of a drop, in the order its lines are written: a file's own line, or a folder listed as folder
// mode lists it with the all-images patterns.
struct DropStep {
    enum Kind { kFile, kFolder } kind;
    std::wstring path;
};

struct DropPlan {
    std::vector<DropStep> steps;
    SkipReport skipped;
};

// Why path cannot stand for a file of the list, before the file system is asked: not a full path, or a
// device. Nothing for a path of the right shape.
[[nodiscard]] std::optional<SkipReason> ShapeProblem(std::wstring_view path);

// path, of the right shape (no ShapeProblem) and no fault in its names (PathFaultOf), in its plain full form,
// the one Windows itself reads it as, worked out from its letters alone: "." and ".." resolved (none past the
// root), doubled backslashes made one, no backslash at the end but a drive's root's, and a "\\?\" prefix
// dropped ("\\?\UNC\" made "\\") where all its names are plain. A "\\?\" path holding an empty name, "." or
// "..", which that form does not resolve, is given back as it is. Unlike GetFullPathNameW it never reads a
// name as a device, nor drops a dot: the checks on the path as it was given came first.
std::wstring PlainFullPath(std::wstring_view path);

// How a plan orders the files: those of one folder together, in Explorer's order of their names, where the
// first of them was (a drag, whose order is the source's whim); or each where it was given (a pick in a
// dialog, whose order is the user's).
enum class DropOrder { kByFolder, kAsGiven };

// The items in the drag's order, but for the files as order says. Folders keep their place; a file is taken
// when its name matches the all-images patterns. Moves the paths out of items.
DropPlan PlanDrop(std::vector<DroppedItem> items, DropOrder order = DropOrder::kByFolder);

// A folder and every folder under it, each before its subfolders and they in Explorer's order of their names,
// each with all of its own below it before the next: the order in which a folder added with its subfolders
// gives its pictures. subfolders_of names a folder's subfolders (none for one that cannot be read); going_on,
// asked before each folder with the count so far, stops the walk by answering false: nothing then.
using SubfoldersOf = std::function<std::vector<std::wstring>(const std::wstring& folder)>;
[[nodiscard]] std::optional<std::vector<std::wstring>> FolderTree(
    std::wstring root, const SubfoldersOf& subfolders_of,
    const std::function<bool(std::size_t folders)>& going_on = {});

// The paths one Orvane hands to another: each followed by a NUL.
std::wstring JoinHandOver(std::span<const std::wstring> paths);
// The paths back from what arrived, or nothing when it is not such a text: empty, not ended by a NUL, an
// empty path, or a path longer than Windows takes.
[[nodiscard]] std::optional<std::vector<std::wstring>> SplitHandOver(std::wstring_view text);

}  // namespace orvane

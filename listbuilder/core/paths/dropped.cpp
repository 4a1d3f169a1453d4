// The choice and order of a drop's items, and the text of a hand-over between two Orvanes.
#include "core/paths/dropped.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/paths/folder_listing.hpp"
#include "core/paths/name_case.hpp"
#include "core/paths/path_faults.hpp"
#include "core/paths/path_names.hpp"
#include "core/paths/patterns.hpp"

namespace orvane {

namespace {

// The longest path Windows takes, in UTF-16 units.
constexpr std::size_t kLongestPath = 32767;

// The backslash after the colon is required: "C:photo.jpg" depends on the drive's current folder,
// so it is no full path.
bool IsDriveRoot(std::wstring_view path) {
    return path.size() >= 3 &&
           ((path[0] >= L'a' && path[0] <= L'z') || (path[0] >= L'A' && path[0] <= L'Z')) &&
           path[1] == L':' && path[2] == L'\\';
}

// \\server\share\...: a server and a share, each named.
bool IsUncRoot(std::wstring_view rest) {
    // rest starts after the two leading backslashes: "server\share" passes, while "server",
    // "\share" and "server\\x" fail.
    const std::size_t server_end = rest.find(L'\\');
    if (server_end == 0 || server_end == std::wstring_view::npos) return false;
    const std::wstring_view share = rest.substr(server_end + 1);
    return !share.empty() && share[0] != L'\\';
}

// Backslashes at the end are dropped first, so "C:\pics\" gives "pics" rather than an empty name;
// "C:\" gives "C:".
std::wstring_view LastComponent(std::wstring_view path) {
    while (!path.empty() && path.back() == L'\\') path.remove_suffix(1);
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring_view FolderOf(std::wstring_view path) {
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? std::wstring_view() : path.substr(0, slash);
}

}  // namespace

void SkipReport::Add(std::wstring_view path, SkipReason reason) {
    // Counted even past kNamed, so Count() stays the true total while the stored paths stay few.
    ++count_;
    if (named_.size() < kNamed) named_.push_back({std::wstring(path), reason});
}

std::optional<SkipReason> ShapeProblem(std::wstring_view path) {
    std::wstring_view rest = path;
    // Tested before the general "\\" case, where the dot would pass for a server's name.
    if (rest.starts_with(L"\\\\.\\")) return SkipReason::kDevice;
    if (rest.starts_with(L"\\\\?\\")) {
        // The long-path form names a drive's path or a share; the rest of it (volumes, GLOBALROOT) devices.
        rest.remove_prefix(4);
        if (rest.size() >= 4 && FoldedEqual(rest.substr(0, 4), L"unc\\")) {
            if (!IsUncRoot(rest.substr(4))) return SkipReason::kNotFullPath;
        } else if (!IsDriveRoot(rest)) {
            return SkipReason::kDevice;
        }
    } else if (rest.starts_with(L"\\\\")) {
        if (!IsUncRoot(rest.substr(2))) return SkipReason::kNotFullPath;
    } else if (!IsDriveRoot(rest)) {
        return SkipReason::kNotFullPath;
    }
    // Only the last name is checked here, and on path as given, whatever its prefix.
    if (IsDeviceName(LastComponent(path))) return SkipReason::kDevice;
    return std::nullopt;
}

// Splits the path into a root and the names after it, then joins them again with single
// backslashes. "C:\a\\b.jpg" has the root "C:" and the names "a" and "b.jpg", which gives
// "C:\a\b.jpg".
std::wstring PlainFullPath(std::wstring_view path) {
    std::wstring root;
    std::wstring_view rest = path;
    const bool literal = rest.starts_with(L"\\\\?\\");
    if (literal) rest.remove_prefix(4);
    if (literal && rest.size() >= 4 && FoldedEqual(rest.substr(0, 4), L"unc\\")) {
        rest.remove_prefix(4);
        root = L"\\\\";
    } else if (!literal && rest.starts_with(L"\\\\")) {
        rest.remove_prefix(2);
        root = L"\\\\";
    }
    // The root: a drive's letter and colon, or a server and its share.
    for (std::size_t root_names = root.empty() ? 1 : 2; root_names > 0; --root_names) {
        // Without a further backslash find gives npos, which min turns into the end of the text;
        // the second min keeps remove_prefix from running past that end.
        const std::size_t end = std::min(rest.find(L'\\'), rest.size());
        root.append(rest.substr(0, end)).append(root_names > 1 ? L"\\" : L"");
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    // A literal path is opened as it is: a dot there is no step.
    const ResolvedNames resolved = ResolveNames(rest, false);
    if (literal && resolved.changed) return std::wstring(path);
    const std::vector<std::wstring_view>& names = resolved.names;
    // The root is kept without its last backslash, so adding it here leaves "C:\" when no name
    // follows.
    std::wstring plain = root + L"\\";
    for (std::size_t i = 0; i < names.size(); ++i) plain.append(i > 0 ? L"\\" : L"").append(names[i]);
    return plain;
}

// Works in two passes: the first sorts out the items and leaves one placeholder step for each
// folder's files, the second replaces each placeholder with its sorted group. The shape is judged
// before the kind, so a device is reported as one even when it is also marked missing.
DropPlan PlanDrop(std::vector<DroppedItem> items, DropOrder order) {
    DropPlan plan;
    const PatternList images(kTouimPatterns);
    // A folder step holds its path; a file step stands for the group of its folder's files, filled later.
    std::vector<std::vector<std::wstring>> groups;
    // Keyed by the folded folder path, so files from "C:\Pics" and "c:\pics" share a group.
    std::unordered_map<std::wstring, std::size_t> group_of_folder;
    std::vector<std::size_t> group_at_step;  // for each step, its group + 1, or 0 for a folder
    for (DroppedItem& item : items) {
        if (const std::optional<SkipReason> problem = ShapeProblem(item.path)) {
            plan.skipped.Add(item.path, *problem);
        } else if (item.kind == PathKind::kMissing) {
            plan.skipped.Add(item.path, SkipReason::kMissing);
        } else if (item.kind == PathKind::kFolder) {
            plan.steps.push_back({DropStep::kFolder, std::move(item.path)});
            group_at_step.push_back(0);
        } else if (!images.Matches(LastComponent(item.path))) {
            plan.skipped.Add(item.path, SkipReason::kNotImage);
        } else if (order == DropOrder::kAsGiven) {
            plan.steps.push_back({DropStep::kFile, std::move(item.path)});
            group_at_step.push_back(0);
        } else {
            // groups.size() is read before the group is added, so it is the new group's index;
            // after emplace_back the same call gives that index + 1, the form group_at_step holds.
            const auto [at, added] =
                group_of_folder.try_emplace(FoldedName(FolderOf(item.path)), groups.size());
            if (added) {
                groups.emplace_back();
                plan.steps.push_back({DropStep::kFile, std::wstring()});
                group_at_step.push_back(groups.size());
            }
            groups[at->second].push_back(std::move(item.path));
        }
    }
    items.clear();

    std::size_t files = 0;
    for (const auto& group : groups) files += group.size();
    std::vector<DropStep> steps;
    // Each group's placeholder gives way to its files: 3 steps with one group of 4 files make 3 -
    // 1 + 4 = 6. Every group has its own step, so the subtraction cannot wrap.
    steps.reserve(plan.steps.size() - groups.size() + files);
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        if (group_at_step[i] == 0) {
            steps.push_back(std::move(plan.steps[i]));
            continue;
        }
        std::vector<std::wstring>& group = groups[group_at_step[i] - 1];
        // Only the last names are compared, as the group shares its folder; files that compare
        // equal keep the order of the drop.
        std::stable_sort(group.begin(), group.end(), [](const std::wstring& a, const std::wstring& b) {
            return ExplorerLess(LastComponent(a), LastComponent(b));
        });
        for (std::wstring& path : group) steps.push_back({DropStep::kFile, std::move(path)});
        // The swap gives back the group's storage at once, which clear() would keep.
        std::vector<std::wstring>().swap(group);
    }
    plan.steps = std::move(steps);
    return plan;
}

// Walks with its own stack instead of recursion, so a deep tree does not use up the call stack.
std::optional<std::vector<std::wstring>> FolderTree(
    std::wstring root, const SubfoldersOf& subfolders_of,
    const std::function<bool(std::size_t folders)>& going_on) {
    std::vector<std::wstring> tree;
    // The folders still to walk, the next one last.
    std::vector<std::wstring> ahead;
    ahead.push_back(std::move(root));
    while (!ahead.empty()) {
        // Asked before the folder is listed, first with 0; a stop discards the folders gathered so
        // far.
        if (going_on && !going_on(tree.size())) return std::nullopt;
        std::wstring folder = std::move(ahead.back());
        ahead.pop_back();
        std::vector<std::wstring> names = subfolders_of(folder);
        std::stable_sort(names.begin(), names.end(),
                         [](const std::wstring& a, const std::wstring& b) { return ExplorerLess(a, b); });
        // Pushed in reverse so that the first name is on top: for subfolders "1" and "2", "2" goes
        // in first, and "1" with all below it is done before "2" is reached.
        for (auto name = names.rbegin(); name != names.rend(); ++name) ahead.push_back(PathIn(folder, *name));
        // Moved only now, since PathIn needs folder for each subfolder above.
        tree.push_back(std::move(folder));
    }
    return tree;
}

// No path is checked here: an empty or overlong one makes SplitHandOver refuse the whole text, and
// no paths at all give an empty text, which it refuses too.
std::wstring JoinHandOver(std::span<const std::wstring> paths) {
    std::wstring text;
    std::size_t size = 0;
    for (const std::wstring& path : paths) size += path.size() + 1;
    text.reserve(size);
    for (const std::wstring& path : paths) {
        text += path;
        text += L'\0';
    }
    return text;
}

std::optional<std::vector<std::wstring>> SplitHandOver(std::wstring_view text) {
    if (text.empty() || text.back() != L'\0') return std::nullopt;
    std::vector<std::wstring> paths;
    std::size_t start = 0;
    while (start < text.size()) {
        // Always found, because the text is known to end in a NUL. For "a", NUL, "b", NUL the ends
        // are 1 and 3, and start reaches 4, the size, which ends the loop.
        const std::size_t end = text.find(L'\0', start);
        const std::size_t length = end - start;
        // One bad path refuses the whole text, so the caller never gets part of a list.
        if (length == 0 || length > kLongestPath) return std::nullopt;
        paths.emplace_back(text.substr(start, length));
        start = end + 1;
    }
    return paths;
}

}  // namespace orvane

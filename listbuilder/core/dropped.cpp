// The choice and order of a drop's items, and the text of a hand-over between two Orvanes.
#include "core/dropped.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/listing.hpp"
#include "core/patterns.hpp"

namespace orvane {

namespace {

// The longest path Windows takes, in UTF-16 units.
constexpr std::size_t kLongestPath = 32767;

wchar_t FoldAscii(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool EqualsAscii(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

// Letter, colon and backslash are all needed: "c:a.jpg" fails, since Windows resolves it against
// the drive's current folder.
bool IsDriveRoot(std::wstring_view path) {
    return path.size() >= 3 &&
           ((path[0] >= L'a' && path[0] <= L'z') || (path[0] >= L'A' && path[0] <= L'Z')) &&
           path[1] == L':' && path[2] == L'\\';
}

// \\server\share\...: a server and a share, each named.
bool IsUncRoot(std::wstring_view rest) {
    // rest comes without its two leading backslashes: "server\share" passes, while "\share"
    // (server_end 0) and "server" (npos) fail.
    const std::size_t server_end = rest.find(L'\\');
    if (server_end == 0 || server_end == std::wstring_view::npos) return false;
    const std::wstring_view share = rest.substr(server_end + 1);
    return !share.empty() && share[0] != L'\\';
}

// The names Windows keeps for devices in every folder, whatever extension follows them.
bool IsDeviceName(std::wstring_view component) {
    std::wstring_view base = component.substr(0, component.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
    for (std::wstring_view device : {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$"}) {
        if (EqualsAscii(base, device)) return true;
    }
    if (base.size() == 4 && base[3] >= L'0' && base[3] <= L'9') {
        const std::wstring_view stem = base.substr(0, 3);
        return EqualsAscii(stem, L"com") || EqualsAscii(stem, L"lpt");
    }
    return false;
}

// Backslashes at the end go first, so that "c:\a\" gives "a" rather than an empty name.
std::wstring_view LastComponent(std::wstring_view path) {
    while (!path.empty() && path.back() == L'\\') path.remove_suffix(1);
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring_view FolderOf(std::wstring_view path) {
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? std::wstring_view() : path.substr(0, slash);
}

// Only a key for grouping: "C:\Photos" and "c:\photos" give the same one, while the paths
// themselves keep their case.
std::wstring FoldedKey(std::wstring_view folder) {
    std::wstring key(folder);
    std::transform(key.begin(), key.end(), key.begin(), FoldAscii);
    return key;
}

}  // namespace

void SkipReport::Add(std::wstring_view path, SkipReason reason) {
    // Counted before the cap is tested: after a seventh item Count() is 7 while named_ still holds
    // the first 5.
    ++count_;
    if (named_.size() < kNamed) named_.push_back({std::wstring(path), reason});
}

std::optional<SkipReason> ShapeProblem(std::wstring_view path) {
    std::wstring_view rest = path;
    // This form and "\\?\" must be tested before the plain "\\" below: "\\.\PhysicalDrive0" would
    // otherwise pass as a share of a server named ".".
    if (rest.starts_with(L"\\\\.\\")) return SkipReason::kDevice;
    if (rest.starts_with(L"\\\\?\\")) {
        // The long-path form names a drive's path or a share; the rest of it (volumes, GLOBALROOT) devices.
        rest.remove_prefix(4);
        if (rest.size() >= 4 && EqualsAscii(rest.substr(0, 4), L"unc\\")) {
            if (!IsUncRoot(rest.substr(4))) return SkipReason::kNotFullPath;
        } else if (!IsDriveRoot(rest)) {
            return SkipReason::kDevice;
        }
    } else if (rest.starts_with(L"\\\\")) {
        if (!IsUncRoot(rest.substr(2))) return SkipReason::kNotFullPath;
    } else if (!IsDriveRoot(rest)) {
        return SkipReason::kNotFullPath;
    }
    // Only the last name counts: "c:\a\nul.jpg" is a device, "c:\nul\a.jpg" is not.
    if (IsDeviceName(LastComponent(path))) return SkipReason::kDevice;
    return std::nullopt;
}

DropPlan PlanDrop(std::vector<DroppedItem> items) {
    DropPlan plan;
    const PatternList images(kTouimPatterns);
    // A folder step holds its path; a file step stands for the group of its folder's files, filled later.
    std::vector<std::vector<std::wstring>> groups;
    std::unordered_map<std::wstring, std::size_t> group_of_folder;
    std::vector<std::size_t> group_at_step;  // for each step, its group + 1, or 0 for a folder
    for (DroppedItem& item : items) {
        // Shape comes before kind, so a malformed path is reported for its shape even when it was
        // also not found.
        if (const std::optional<SkipReason> problem = ShapeProblem(item.path)) {
            plan.skipped.Add(item.path, *problem);
        } else if (item.kind == PathKind::kMissing) {
            plan.skipped.Add(item.path, SkipReason::kMissing);
        } else if (item.kind == PathKind::kFolder) {
            plan.steps.push_back({DropStep::kFolder, std::move(item.path)});
            // group_at_step must grow with plan.steps, one value for each step, as the second pass
            // reads both by the same index.
            group_at_step.push_back(0);
        } else if (!images.Matches(LastComponent(item.path))) {
            plan.skipped.Add(item.path, SkipReason::kNotImage);
        } else {
            // groups.size() is the index a new group will take; for a folder already met,
            // try_emplace leaves the stored index alone.
            const auto [at, added] =
                group_of_folder.try_emplace(FoldedKey(FolderOf(item.path)), groups.size());
            if (added) {
                groups.emplace_back();
                plan.steps.push_back({DropStep::kFile, std::wstring()});
                // Read after emplace_back, so the size is the new group's index + 1: the first
                // group is stored as 1, leaving 0 for folders.
                group_at_step.push_back(groups.size());
            }
            groups[at->second].push_back(std::move(item.path));
        }
    }
    items.clear();

    std::size_t files = 0;
    for (const auto& group : groups) files += group.size();
    std::vector<DropStep> steps;
    // Each group has exactly one placeholder, so the subtraction cannot wrap: 3 steps, 2 of them
    // placeholders for 5 files, make 3 - 2 + 5 = 6.
    steps.reserve(plan.steps.size() - groups.size() + files);
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        if (group_at_step[i] == 0) {
            steps.push_back(std::move(plan.steps[i]));
            continue;
        }
        std::vector<std::wstring>& group = groups[group_at_step[i] - 1];
        // Stable, so files whose names rank equal keep the drag's order.
        std::stable_sort(group.begin(), group.end(), [](const std::wstring& a, const std::wstring& b) {
            return ExplorerLess(LastComponent(a), LastComponent(b));
        });
        for (std::wstring& path : group) steps.push_back({DropStep::kFile, std::move(path)});
        // The swap gives the group's buffer back at once, where clear() would keep its capacity.
        std::vector<std::wstring>().swap(group);
    }
    plan.steps = std::move(steps);
    return plan;
}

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
    // The NUL required at the end also ensures that the find below always meets one, so end is
    // never npos.
    if (text.empty() || text.back() != L'\0') return std::nullopt;
    std::vector<std::wstring> paths;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(L'\0', start);
        const std::size_t length = end - start;
        // One bad path refuses the whole text: two NULs in a row make a length of 0.
        if (length == 0 || length > kLongestPath) return std::nullopt;
        paths.emplace_back(text.substr(start, length));
        start = end + 1;
    }
    return paths;
}

}  // namespace orvane

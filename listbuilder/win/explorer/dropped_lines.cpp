// Paths from Explorer made into the list's lines by the rules of a drop on the main window, for the main
// window's append and the list window's insertion alike; and what each says of the paths it left out.
#include "win/explorer/dropped_lines.hpp"

#include <algorithm>
#include <cstdint>

#include "core/paths/folder_listing.hpp"
#include "core/paths/patterns.hpp"
#include "res/resource.h"
#include "win/base/texts.hpp"
#include "win/files/folder_read.hpp"

namespace orvane {

namespace {

PathKind KindOf(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::kFolder : PathKind::kFile;
}

UINT ReasonText(SkipReason reason) {
    switch (reason) {
        case SkipReason::kNotImage:
            return IDS_SKIP_NOT_IMAGE;
        case SkipReason::kMissing:
            return IDS_SKIP_MISSING;
        case SkipReason::kDevice:
            return IDS_SKIP_DEVICE;
        case SkipReason::kNotFullPath:
            return IDS_SKIP_NOT_FULL_PATH;
        case SkipReason::kUnreadable:
            return IDS_SKIP_UNREADABLE;
    }
    return IDS_SKIP_MISSING;
}

}  // namespace

std::wstring SkippedText(const SkipReport& skipped) {
    std::wstring text = skipped.Count() == 1
                            ? ResourceString(IDS_DROP_SKIPPED_ONE)
                            : ResourceString(IDS_DROP_SKIPPED_MANY, {std::to_wstring(skipped.Count())});
    text += L"\n";
    // The reason for what is no image counts the types the slideshow reads: one pattern each.
    const std::wstring types = std::to_wstring(std::ranges::count(kTouimPatterns, L';') + 1);
    for (const SkipReport::Entry& entry : skipped.Named())
        text += L"\n" + (entry.path.empty() ? std::wstring(L"\"\"") : entry.path) + L"\u00a0: " +
                ResourceString(ReasonText(entry.reason), {types});
    if (skipped.Count() > skipped.Named().size())
        text += L"\n" + ResourceString(IDS_DROP_SKIPPED_MORE,
                                       {std::to_wstring(skipped.Count() - skipped.Named().size())});
    return text;
}

Failure RefusedReport(const std::vector<RefusedPath>& refused, UINT code_page) {
    std::vector<RefusedPath> named;
    for (const RefusedPath::Why why : {RefusedPath::Why::kCodePage, RefusedPath::Why::kCharacter,
                                       RefusedPath::Why::kTrailingDotOrSpace, RefusedPath::Why::kDevice}) {
        size_t count = 0;
        for (const RefusedPath& path : refused) {
            if (path.why != why) continue;
            if (count++ < SkipReport::kNamed) named.push_back(path);
        }
        if (count > SkipReport::kNamed)
            named.push_back(
                {ResourceString(IDS_REFUSED_MORE, {std::to_wstring(count - SkipReport::kNamed)}), why});
    }
    return RefusedPathsFailure(named, code_page);
}

namespace {

DroppedLines Stopped() {
    DroppedLines lines;
    lines.stopped = true;
    return lines;
}

}  // namespace

DroppedLines LinesOfDrop(std::vector<std::wstring> paths, const DropProgress& going_on, DropOrder order) {
    std::vector<DroppedItem> items;
    items.reserve(paths.size());
    // Paths refused for a name as they were given, by the append's own check. The file system is not asked of
    // them: it would answer for the namesake ("photos." is read as "photos"), or for nothing.
    std::vector<RefusedPath> refused;
    const auto stopped = [&](std::size_t lines) { return going_on && !going_on(lines); };
    for (std::wstring& path : paths) {
        if (stopped(0)) return Stopped();
        // A path of the wrong shape is not asked of the file system: a device would be opened.
        if (ShapeProblem(path)) {
            items.push_back({std::move(path), PathKind::kMissing});
        } else if (const std::optional<RefusedPath::Why> why = RefusalOfNames(path)) {
            refused.push_back({std::move(path), *why});
        } else {
            // Written plain, as Windows reads it: only now, once the checks have seen it as it was given.
            path = PlainFullPath(path);
            const PathKind kind = KindOf(path);
            items.push_back({std::move(path), kind});
        }
    }
    std::vector<std::wstring>().swap(paths);
    DropPlan plan = PlanDrop(std::move(items), order);

    std::vector<ListEntry> lines;
    lines.reserve(plan.steps.size());
    for (DropStep& step : plan.steps) {
        if (stopped(lines.size())) return Stopped();
        if (step.kind == DropStep::kFile) {
            lines.push_back({{}, std::move(step.path)});
            continue;
        }
        // As folder mode lists a folder with "Toutes les images", the same reading and order, but all of its
        // images: the cap of 100 is that of folder mode's four columns, which a drop does not fill.
        FolderFiles files{step.path, std::wstring(kTouimPatterns), BestNames(SIZE_MAX),
                          [&] { return !stopped(lines.size()); }};
        const DWORD error = ReadFolder(step.path, nullptr, &files);
        if (error == ERROR_CANCELLED && stopped(lines.size())) return Stopped();
        if (error != 0) {
            plan.skipped.Add(step.path, SkipReason::kUnreadable);
            continue;
        }
        // Each name is checked as a name, as folder mode does: one holding a backslash is no folder of it.
        std::vector<std::wstring> names = std::move(files.names).TakeSorted();
        lines.reserve(lines.size() + names.size() + plan.steps.size());
        for (std::wstring& name : names) lines.push_back({step.path, std::move(name)});
    }
    if (stopped(lines.size())) return Stopped();
    return {std::move(lines), std::move(refused), std::move(plan.skipped), std::move(plan.steps)};
}

std::vector<std::wstring> SubfoldersToAdd(const std::wstring& folder) {
    std::vector<std::wstring> names;
    if (ReadFolder(folder, &names, nullptr) != 0) return {};
    constexpr DWORD kLeftOut = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_REPARSE_POINT;
    std::erase_if(names, [&](const std::wstring& name) {
        const DWORD attributes = GetFileAttributesW(PathIn(folder, name).c_str());
        return attributes == INVALID_FILE_ATTRIBUTES || (attributes & kLeftOut) != 0;
    });
    return names;
}

std::vector<std::wstring> FullPaths(const std::vector<ListEntry>& lines) {
    std::vector<std::wstring> full;
    full.reserve(lines.size());
    for (const ListEntry& line : lines)
        full.push_back(line.folder.empty() ? line.name : PathIn(line.folder, line.name));
    return full;
}

}  // namespace orvane

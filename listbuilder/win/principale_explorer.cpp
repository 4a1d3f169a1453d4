// Pictures added straight from Explorer: files and folders dropped on the window, or given to Orvane on its
// command line ("Envoyer vers") or by another Orvane. Each batch is chosen and ordered by PlanDrop, a folder
// listed by the reading folder mode uses, and all its lines written in one append operation.
#include <algorithm>

#include "core/dropped.hpp"
#include "core/listing.hpp"
#include "core/patterns.hpp"
#include "res/resource.h"
#include "win/drop_target.hpp"
#include "win/folder_read.hpp"
#include "win/hand_over.hpp"
#include "win/list_file.hpp"
#include "win/principale.hpp"
#include "win/texts.hpp"
#include "win/wait_cursor.hpp"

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

// How many were skipped, the first few by name and why, and how many more.
std::wstring SkippedText(const SkipReport& skipped) {
    std::wstring text = skipped.Count() == 1
                            ? ResourceString(IDS_DROP_SKIPPED_ONE)
                            : ResourceString(IDS_DROP_SKIPPED_MANY, {std::to_wstring(skipped.Count())});
    text += L"\n";
    for (const SkipReport::Entry& entry : skipped.Named())
        text += L"\n" + (entry.path.empty() ? std::wstring(L"\"\"") : entry.path) + L" : " +
                ResourceString(ReasonText(entry.reason));
    if (skipped.Count() > skipped.Named().size())
        text += L"\n" + ResourceString(IDS_DROP_SKIPPED_MORE,
                                       {std::to_wstring(skipped.Count() - skipped.Named().size())});
    return text;
}

// The modes' report of refused paths, naming only the first few of each reason in a large drop.
Failure RefusedReport(const std::vector<RefusedPath>& refused) {
    std::vector<RefusedPath> named;
    for (const RefusedPath::Why why :
         {RefusedPath::Why::kCodePage, RefusedPath::Why::kCharacter, RefusedPath::Why::kTrailingDotOrSpace}) {
        size_t count = 0;
        for (const RefusedPath& path : refused) {
            if (path.why != why) continue;
            if (count++ < SkipReport::kNamed) named.push_back(path);
        }
        if (count > SkipReport::kNamed)
            named.push_back(
                {ResourceString(IDS_REFUSED_MORE, {std::to_wstring(count - SkipReport::kNamed)}), why});
    }
    return RefusedPathsFailure(named);
}

}  // namespace

void Principale::AjouteChemins(std::vector<std::wstring> paths) {
    a_ajouter_.push_back(std::move(paths));
    PostMessageW(hwnd(), kAddPending, 0, 0);
}

void Principale::AjouteEnAttente() {
    // A box or a dialog of the window is open (file-by-file mode's, a report): no other handler runs until it
    // closes, and WM_ENABLE then brings the batches back here; before the controls exist, OnCreateControls.
    while (!a_ajouter_.empty() && text2_ != nullptr && IsWindowEnabled(hwnd())) {
        std::vector<std::wstring> paths = std::move(a_ajouter_.front());
        a_ajouter_.pop_front();
        AjouteLot(std::move(paths));
    }
}

void Principale::AjouteLot(std::vector<std::wstring> paths) {
    WaitCursor wait;
    std::vector<DroppedItem> items;
    items.reserve(paths.size());
    for (std::wstring& path : paths) {
        // A path of the wrong shape is not asked of the file system: a device would be opened.
        const PathKind kind = ShapeProblem(path) ? PathKind::kMissing : KindOf(path);
        items.push_back({std::move(path), kind});
    }
    std::vector<std::wstring>().swap(paths);
    DropPlan plan = PlanDrop(std::move(items));

    std::vector<ListEntry> lines;
    lines.reserve(plan.steps.size());
    for (DropStep& step : plan.steps) {
        if (step.kind == DropStep::kFile) {
            lines.push_back({{}, std::move(step.path)});
            continue;
        }
        // As folder mode lists a folder with "Toutes les images": the same reading, the same best 100.
        FolderFiles files{step.path, std::wstring(kTouimPatterns), BestNames()};
        if (ReadFolder(step.path, nullptr, &files) != 0) {
            plan.skipped.Add(step.path, SkipReason::kUnreadable);
            continue;
        }
        // Each name is checked as a name, as folder mode does: one holding a backslash is no folder of it.
        for (const std::wstring& name : files.names.Sorted()) lines.push_back({step.path, name});
    }
    std::vector<DropStep>().swap(plan.steps);

    // Nothing to add leaves the list file and the window as they were.
    if (!lines.empty()) {
        const AppendResult result = AppendEntries(paths_.list_file, lines);
        std::vector<ListEntry>().swap(lines);
        if (result.failure) {
            ReportFailure(hwnd(), *result.failure);
            return;
        }
        Apply(kDropConfirmed);
        UpdateWindow(hwnd());
        if (!result.refused.empty()) ReportFailure(hwnd(), RefusedReport(result.refused));
    }
    if (plan.skipped.Count() > 0)
        MessageBoxW(hwnd(), SkippedText(plan.skipped).c_str(), ResourceString(IDS_TITLE).c_str(),
                    MB_OK | MB_ICONWARNING);
}

LRESULT Principale::OnDropFiles(HDROP drop) {
    // A program that drops files the older way, without OLE: the same paths, the same rules.
    std::vector<std::wstring> paths = DroppedPaths(drop);
    DragFinish(drop);
    if (!paths.empty()) AjouteChemins(std::move(paths));
    return 0;
}

LRESULT Principale::OnCopyData(const COPYDATASTRUCT* data) {
    std::optional<std::vector<std::wstring>> paths = ReceiveHandOver(data);
    if (!paths) return FALSE;
    // Queued, not added here: the sender waits for the answer, and the adding may show a box.
    AjouteChemins(std::move(*paths));
    if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
    SetForegroundWindow(hwnd());
    return TRUE;
}

}  // namespace orvane

// Pictures added straight from Explorer: files and folders dropped on the window, or given to Orvane on its
// command line ("Envoyer vers") or by another Orvane. Each batch is chosen and ordered by PlanDrop, a folder
// listed whole by the reading folder mode uses, and all its lines written in one append operation.
#include <algorithm>
#include <cstdint>

#include "core/dropped.hpp"
#include "core/listing.hpp"
#include "core/patterns.hpp"
#include "res/resource.h"
#include "win/drop_target.hpp"
#include "win/folder_read.hpp"
#include "win/hand_over.hpp"
#include "win/late_bound.hpp"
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

// The modes' report of refused paths, naming only the first few of each reason in a large drop.
[[nodiscard]] Failure RefusedReport(const std::vector<RefusedPath>& refused, UINT code_page) {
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
    // A close that came meanwhile waited for these; a box a batch showed is closed by now.
    if (fermeture_ && a_ajouter_.empty() && hwnd() != nullptr && IsWindowEnabled(hwnd()))
        DestroyWindow(hwnd());
}

void Principale::Ferme() {
    fermeture_ = true;
    // Paths the window answered it took are added before it goes; with a box or a dialog open, once that has
    // closed. The window stays until then, as the user could not tell which were written otherwise.
    if (a_ajouter_.empty()) {
        DestroyWindow(hwnd());
        return;
    }
    AjouteEnAttente();
}

void Principale::AjouteLot(std::vector<std::wstring> paths) {
    WaitCursor wait;
    std::vector<DroppedItem> items;
    items.reserve(paths.size());
    // Paths refused for a name as they were given, by the append's own check. The file system is not asked of
    // them: it would answer for the namesake ("photos." is read as "photos"), or for nothing.
    std::vector<RefusedPath> refused;
    for (std::wstring& path : paths) {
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
    DropPlan plan = PlanDrop(std::move(items));

    std::vector<ListEntry> lines;
    lines.reserve(plan.steps.size());
    for (DropStep& step : plan.steps) {
        if (step.kind == DropStep::kFile) {
            lines.push_back({{}, std::move(step.path)});
            continue;
        }
        // As folder mode lists a folder with "Toutes les images", the same reading and order, but all of its
        // images: the cap of 100 is that of folder mode's four columns, which a drop does not fill.
        FolderFiles files{step.path, std::wstring(kTouimPatterns), BestNames(SIZE_MAX)};
        if (ReadFolder(step.path, nullptr, &files) != 0) {
            plan.skipped.Add(step.path, SkipReason::kUnreadable);
            continue;
        }
        // Each name is checked as a name, as folder mode does: one holding a backslash is no folder of it.
        std::vector<std::wstring> names = std::move(files.names).TakeSorted();
        lines.reserve(lines.size() + names.size() + plan.steps.size());
        for (std::wstring& name : names) lines.push_back({step.path, std::move(name)});
    }

    // Only the append refuses for the code page, and names the one it wrote in.
    UINT code_page = GetACP();
    // Nothing to add leaves the list file and the window as they were.
    if (!lines.empty()) {
        const size_t count = lines.size();
        // The lines of a folder name it from its step, which lives until the append is made.
        const AppendResult result = AppendEntries(paths_.list_file, std::move(lines));
        std::vector<DropStep>().swap(plan.steps);
        const size_t written = count - result.refused.size();
        if (result.failure) {
            ReportFailure(hwnd(), *result.failure);
            return;
        }
        Apply(kDropConfirmed);
        TellAdded(written);
        UpdateWindow(hwnd());
        refused.insert(refused.end(), result.refused.begin(), result.refused.end());
        code_page = result.code_page;
    } else if ((plan.skipped.Count() > 0 || !refused.empty()) && !IsWindowVisible(text1_)) {
        // Not over file-by-file mode's Text1, whose bottom edge it would cover on the smallest screens: the box
        // below says that nothing was added.
        TellAdded(0);
    }
    if (!refused.empty()) ReportFailure(hwnd(), RefusedReport(refused, code_page));
    if (plan.skipped.Count() > 0)
        MessageBoxW(hwnd(), SkippedText(plan.skipped).c_str(), ResourceString(IDS_TITLE).c_str(),
                    MB_OK | MB_ICONWARNING);
}

void Principale::TellAdded(size_t written) {
    const std::wstring text = written == 0   ? ResourceString(IDS_ADDED_NONE)
                              : written == 1 ? ResourceString(IDS_ADDED_ONE)
                                             : ResourceString(IDS_ADDED_MANY, {std::to_wstring(written)});
    // A status bar with no parts set has one: the window text sets it, and WM_GETTEXT reads it back.
    SetWindowTextW(status_, text.c_str());
    ShowWindow(status_, SW_SHOWNA);
}

LRESULT Principale::OnDropFiles(HDROP drop) {
    // A program that drops files the older way, without OLE: the same paths, the same rules.
    std::vector<std::wstring> paths = DroppedPaths(drop);
    static const auto finish = LateBound<decltype(DragFinish)>(L"shell32.dll", "DragFinish");
    if (finish != nullptr) finish(drop);
    if (!paths.empty()) AjouteChemins(std::move(paths));
    return 0;
}

LRESULT Principale::OnCopyData(const COPYDATASTRUCT* data) {
    // A window that has begun to close might go before a batch queued now is added: the sender adds it.
    if (fermeture_) return FALSE;
    std::optional<std::vector<std::wstring>> paths = ReceiveHandOver(data);
    if (!paths) return FALSE;
    // Queued, not added here: the sender waits for the answer, and the adding may show a box.
    AjouteChemins(std::move(*paths));
    if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
    // Under a box or a dialog of its own the window takes no input: that one is what the user can answer.
    SetForegroundWindow(GetLastActivePopup(hwnd()));
    return kHandOverTaken;
}

}  // namespace orvane

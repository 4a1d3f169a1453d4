// Pictures added straight from Explorer: files and folders dropped on the window, or given to Orvane on its
// command line ("Envoyer vers") or by another Orvane. Each batch is chosen and ordered by PlanDrop, a folder
// listed whole by the reading folder mode uses, and all its lines written in one append operation.
#include <algorithm>
#include <cstdint>

#include "core/dropped.hpp"
#include "res/resource.h"
#include "win/drop_target.hpp"
#include "win/dropped_lines.hpp"
#include "win/hand_over.hpp"
#include "win/late_bound.hpp"
#include "win/list_file.hpp"
#include "win/principale.hpp"
#include "win/texts.hpp"
#include "win/wait_cursor.hpp"

namespace orvane {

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
    DroppedLines dropped = LinesOfDrop(std::move(paths));
    std::vector<ListEntry>& lines = dropped.lines;
    std::vector<RefusedPath>& refused = dropped.refused;

    // Only the append refuses for the code page, and names the one it wrote in.
    UINT code_page = GetACP();
    // Nothing to add leaves the list file and the window as they were.
    if (!lines.empty()) {
        const size_t count = lines.size();
        // The lines of a folder name it from its step, which lives until the append is made.
        const AppendResult result = AppendEntries(paths_.list_file, std::move(lines));
        std::vector<DropStep>().swap(dropped.steps);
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
    } else if ((dropped.skipped.Count() > 0 || !refused.empty()) && !IsWindowVisible(text1_)) {
        // Not over file-by-file mode's Text1, whose bottom edge it would cover on the smallest screens: the box
        // below says that nothing was added.
        TellAdded(0);
    }
    if (!refused.empty()) ReportFailure(hwnd(), RefusedReport(refused, code_page));
    if (dropped.skipped.Count() > 0)
        MessageBoxW(hwnd(), SkippedText(dropped.skipped).c_str(), ResourceString(IDS_TITLE).c_str(),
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

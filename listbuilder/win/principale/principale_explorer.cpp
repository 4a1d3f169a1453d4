// Pictures added straight from Explorer: files and folders dropped on the window, or given to Orvane on its
// command line ("Envoyer vers") or by another Orvane. Each batch is chosen and ordered by PlanDrop, a folder
// listed whole by the reading folder mode uses, and all its lines written in one append operation.
#include <algorithm>
#include <cstdint>

#include "core/paths/dropped.hpp"
#include "core/paths/folder_listing.hpp"
#include "core/paths/patterns.hpp"
#include "res/resource.h"
#include "win/base/busy_loop.hpp"
#include "win/base/texts.hpp"
#include "win/explorer/drop_target.hpp"
#include "win/explorer/dropped_lines.hpp"
#include "win/explorer/hand_over.hpp"
#include "win/files/folder_read.hpp"
#include "win/files/list_append.hpp"
#include "win/liste/liste_open.hpp"
#include "win/principale/principale.hpp"

namespace orvane {

// A batch, read and written on the window's thread, which takes its messages between two steps of it: a
// thread of its own would cost its whole stack where a system commits stacks whole (Wine does, and a
// mebibyte more), more than a drop's data. The window reads the counts and sets stop while it breathes.
struct Principale::Batch {
    std::vector<std::wstring> paths;
    std::wstring list_file;

    bool stop = false;
    std::size_t read = 0;     // lines found so far, folders read whole
    std::size_t checked = 0;  // names checked against their folder's listing
    std::size_t of = 0;       // names that need it; 0 while the folders are read

    // What the batch leaves for the window.
    SkipReport skipped;
    std::vector<RefusedPath> refused;
    std::optional<AppendResult> result;  // none when there was nothing to add
    std::size_t written = 0;
    // The bytes written, kept only while the list window is open, which shows them.
    std::string written_bytes;
    bool stopped = false;
    bool shown = false;  // whether the window showed its progress

    // The window's side, while the batch runs.
    Principale* window = nullptr;
    ULONGLONG start = 0;
    ULONGLONG breathed = 0;
    ULONGLONG told = 0;  // when the progress was last written in the status bar
    bool told_stop = false;
    // Takes the window's messages for the batch's whole life: a quit taken is posted again at its end.
    BusyLoop* loop = nullptr;

    void Run();
    // Takes the window's messages and shows the progress, when a moment has passed since it last did;
    // false once the batch is to stop.
    bool Breathe();
};

namespace {

// Longer than this, a batch says how far it has come: a quick one looks as it always did.
constexpr DWORD kProgressDelayMs = 200;
// How long the window may go without taking its messages while a batch runs: painting and Esc stay prompt.
constexpr ULONGLONG kBreathMs = 10;
// How often the progress's numbers change: each change repaints the status bar, which costs a few
// milliseconds under Wine, and at every breath that took most of a batch's time. A stop is told at once.
constexpr ULONGLONG kProgressTextMs = 250;

bool IsKeyboard(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

// A press in the client area, or on the menu bar or the system menu, which could start a command.
bool IsCommandingMouse(const MSG& message) {
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) return true;
    if (message.message < WM_NCMOUSEMOVE || message.message > WM_NCMBUTTONDBLCLK) return false;
    return message.wParam == HTMENU || message.wParam == HTSYSMENU || message.wParam == HTCLIENT;
}

// What passes while a batch runs: the window's keys and commanding presses are its own, Esc stops it, Alt+F4
// closes as the close box does; the close box, a close posted and a drop go to the window, whose batches'
// machine only queues or stops, and a command is refused there (BusyRefuses).
WhileBusy DuringBatch(const MSG& message, HWND window) {
    if (!IsFor(message, window)) return WhileBusy::kDispatch;
    if (IsKeyboard(message.message)) {
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) return WhileBusy::kStop;
        if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4) return WhileBusy::kClose;
        return WhileBusy::kDrop;
    }
    return IsCommandingMouse(message) ? WhileBusy::kDrop : WhileBusy::kDispatch;
}

}  // namespace

void Principale::Batch::Run() {
    // The folders are read whole before anything is written; a stop meanwhile leaves the list untouched.
    DroppedLines dropped = LinesOfDrop(std::move(paths), [this](std::size_t lines) {
        read = lines;
        return Breathe();
    });
    if (dropped.stopped) {
        stopped = true;
        return;
    }
    refused = std::move(dropped.refused);
    skipped = std::move(dropped.skipped);
    // Nothing to add leaves the list file as it was.
    if (dropped.lines.empty()) return;

    AppendSettings settings;
    settings.progress = [this](std::size_t done, std::size_t total) {
        of = total;
        checked = done;
        return Breathe();
    };
    const size_t count = dropped.lines.size();
    if (ListeOver(window->hwnd()) != nullptr) settings.written = &written_bytes;
    // The lines of a folder name it from its step, which dropped keeps until the append is made.
    result = AppendEntries(list_file, std::move(dropped.lines), settings);
    stopped = result->stopped;
    written = count - result->refused.size();
}

bool Principale::Batch::Breathe() {
    const ULONGLONG now = GetTickCount64();
    if (now - breathed < kBreathMs) return !stop;
    const HWND hwnd = window->hwnd();
    loop->Take();
    if (loop->StopAsked()) stop = true;
    // Once for all the Alt+F4 of a round.
    if (loop->CloseAsked()) PostMessageW(hwnd, WM_CLOSE, 0, 0);
    const HWND status = window->status_;
    if (now - start >= kProgressDelayMs && status != nullptr &&
        (!shown || stop != told_stop || now - told >= kProgressTextMs)) {
        told = now;
        told_stop = stop;
        const std::wstring text =
            stop      ? ResourceString(IDS_BATCH_STOPPING)
            : of == 0 ? ResourceString(IDS_BATCH_READING, {std::to_wstring(read)})
                      : ResourceString(IDS_BATCH_CHECKING, {std::to_wstring(checked), std::to_wstring(of)});
        wchar_t shown_text[256] = L"";
        GetWindowTextW(status, shown_text, 256);
        if (text != shown_text) SetWindowTextW(status, text.c_str());
        if (!IsWindowVisible(status)) ShowWindow(status, SW_SHOWNA);
        shown = true;
    }
    // Counted from the breath's end: a breath that took long, painting, still leaves the batch its turn.
    breathed = GetTickCount64();
    return !stop;
}

void Principale::OfferPaths(std::vector<std::wstring> paths, bool promised) {
    Do(batches_.OfferPaths(std::move(paths), promised));
}

void Principale::Do(BatchAction action) {
    switch (action) {
        case BatchAction::kWake:
        case BatchAction::kTake:
            PostMessageW(hwnd(), kAddPending, 0, 0);
            break;
        case BatchAction::kRunQueue:
            RunQueue();
            break;
        case BatchAction::kStop:
            if (batch_ != nullptr) batch_->stop = true;
            break;
        case BatchAction::kDestroy:
            DestroyWindow(hwnd());
            break;
        case BatchAction::kNone:
        case BatchAction::kRun:
        case BatchAction::kRefuse:
            break;
    }
}

void Principale::RunQueue() {
    for (;;) {
        // A box or a dialog of the window is open (file-by-file mode's, a report): no other handler runs
        // until it closes, and WM_ENABLE then brings the batches back here. The list window is no such box:
        // what the user does there is with the list file too, and the lines are written at once, as the list
        // window then shows.
        const bool may_run = batches_.Queued() > 0 && hwnd() != nullptr &&
                             (IsWindowEnabled(hwnd()) != FALSE || ListeOver(hwnd()) != nullptr) &&
                             ControlsMade();
        const bool enabled = hwnd() != nullptr && IsWindowEnabled(hwnd()) != FALSE;
        BatchStep step = batches_.Wake({may_run, enabled});
        if (step.action != BatchAction::kRun) {
            Do(step.action);
            return;
        }
        AddBatch(std::move(step.batch));
        batches_.Ended();
    }
}

void Principale::AskClose() {
    Do(batches_.CloseAsked());
}

void Principale::RunBatch(Batch& batch) {
    batch_ = &batch;
    batch.window = this;
    batch.start = batch.breathed = GetTickCount64();
    {
        const HWND window = hwnd();
        BusyLoop loop({0, 0, [window](const MSG& message) { return DuringBatch(message, window); }});
        batch.loop = &loop;
        batch.Run();
        batch.loop = nullptr;
    }
    batch_ = nullptr;
}

void Principale::AddBatch(PathBatch offered) {
    Batch batch;
    batch.paths = std::move(offered.paths);
    batch.list_file = paths_.list_file;
    RunBatch(batch);
    if (batch.stopped) {
        SetWindowTextW(status_, ResourceString(IDS_BATCH_STOPPED).c_str());
        ShowWindow(status_, SW_SHOWNA);
        return;
    }

    // Only the append refuses for the code page, and names the one it wrote in.
    UINT code_page = GetACP();
    if (batch.result) {
        if (batch.result->failure) {
            ReportFailure(hwnd(), *batch.result->failure);
            return;
        }
        // The status bar says at once what was added: not hidden for the new mode in between.
        Apply(kDropConfirmed, true);
        TellAdded(batch.written);
        UpdateWindow(hwnd());
        if (batch.written > 0) ListeHandedOver(hwnd(), std::move(batch.written_bytes));
        batch.refused.insert(batch.refused.end(), batch.result->refused.begin(), batch.result->refused.end());
        code_page = batch.result->code_page;
    } else if ((batch.skipped.Count() > 0 || !batch.refused.empty()) && !IsWindowVisible(text1_)) {
        // Not over file-by-file mode's Text1, whose bottom edge it would cover on the smallest screens: the
        // box below says that nothing was added.
        TellAdded(0);
    } else if (batch.shown) {
        // The progress it showed is over, and nothing was added.
        TellAdded(0);
    }
    if (!batch.refused.empty()) ReportFailure(hwnd(), RefusedReport(batch.refused, code_page));
    if (batch.skipped.Count() > 0)
        MessageBoxW(hwnd(), SkippedText(batch.skipped).c_str(), ResourceString(IDS_TITLE).c_str(),
                    MB_OK | MB_ICONWARNING);
}

bool Principale::BusyRefuses(UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_COMMAND) return true;
    const WPARAM command = wparam & 0xFFF0;
    return message == WM_SYSCOMMAND && (command == SC_KEYMENU || command == SC_MOUSEMENU);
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
    FinishDrop(drop);
    if (!paths.empty()) OfferPaths(std::move(paths), true);
    return 0;
}

LRESULT Principale::OnCopyData(const COPYDATASTRUCT* data) {
    std::optional<std::vector<std::wstring>> paths = ReceiveHandOver(data);
    if (!paths) return FALSE;
    // Queued, not added here: the sender waits for the answer, and the adding may show a box. A window that
    // has begun to close might go before a batch queued now is added: it refuses, and the sender adds it.
    const BatchAction answer = batches_.HandOver(std::move(*paths));
    if (answer == BatchAction::kRefuse) return FALSE;
    Do(answer);
    if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
    // Under a box or a dialog of its own the window takes no input: that one is what the user can answer.
    SetForegroundWindow(GetLastActivePopup(hwnd()));
    return kHandOverTaken;
}

}  // namespace orvane

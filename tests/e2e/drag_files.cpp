// The data object and drop source of a drag of files, and the input that carries it.
#include "drag_files.hpp"

#include <shlobj.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "driver.hpp"
#include "win/base/com_object.hpp"

namespace e2e {

namespace {

FORMATETC HdropFormat() {
    return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

class FileData final : public orvane::ComObject<IDataObject> {
public:
    explicit FileData(const std::vector<std::wstring>& paths) : paths_(paths) {}
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = NewHdrop(paths_);
        medium->pUnkForRelease = nullptr;
        return medium->hGlobal != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return format != nullptr && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) != 0 &&
                       format->dwAspect == DVASPECT_CONTENT
                   ? S_OK
                   : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC format = HdropFormat();
        return SHCreateStdEnumFmtEtc(1, &format, formats);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::vector<std::wstring> paths_;
};

class Source final : public orvane::ComObject<IDropSource> {
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape || give_up) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) == 0 ? DRAGDROP_S_DROP : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        shown = effect;
        if (effect == DROPEFFECT_COPY) copied = true;
        ++feedbacks;
        started = true;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    std::atomic<DWORD> shown{DROPEFFECT_NONE};
    std::atomic<bool> copied{false};
    std::atomic<int> feedbacks{0};
    std::atomic<bool> started{false};
    std::atomic<bool> give_up{
        false};  // a release this thread never read: end the drag rather than wait for ever
};

// Answers over the target that make a refusal: far more than a target slow to take a drag gives first.
constexpr int kRefusals = 20;

LRESULT CALLBACK StartProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

HGLOBAL NewHdrop(const std::vector<std::wstring>& paths) {
    size_t chars = 1;
    for (const std::wstring& path : paths) chars += path.size() + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    if (memory == nullptr) return nullptr;
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const std::wstring& path : paths) {
        path.copy(text, path.size());
        text += path.size() + 1;
    }
    GlobalUnlock(memory);
    return memory;
}

IDataObject* NewFileData(const std::vector<std::wstring>& paths) {
    return new FileData(paths);
}

DragStart::DragStart() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = StartProcedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    window_class.lpszClassName = L"E2eDragStart";
    RegisterClassW(&window_class);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // In a corner, above every window, so the pointer starts on it and not on the target.
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"E2eDragStart", L"", WS_POPUP | WS_VISIBLE,
                              work.right - 90, work.bottom - 90, 80, 80, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    UpdateWindow(window_);
}

DragStart::~DragStart() {
    if (window_ != nullptr) DestroyWindow(window_);
}

POINT DragStart::Centre() const {
    return CentreOf(window_);
}

DragOutcome DragFiles(const std::vector<std::wstring>& paths, POINT from, POINT to, DragEnd end) {
    DragOutcome outcome;
    // Where the pointer has stayed: a press at a point it was pulled back from would go to another window,
    // which would then take the foreground from the drag.
    if (!MoveToAndStay(from)) {
        outcome.log = "the pointer did not reach the drag's start";
        return outcome;
    }
    SendButton(MOUSEEVENTF_LEFTDOWN);
    // DoDragDrop reads the buttons from this thread's own key state, which shows the press only once the
    // thread has read it from its input, a while after the system's state does on a busy machine: a drag
    // begun before that ends at once as a drop where it began. And the moves and the release reach the drag's
    // capture once this thread is the foreground one, as a press in Explorer makes Explorer. Pump while
    // waiting; asking for the foreground again is harmless.
    HWND start = GetAncestor(WindowFromPoint(from), GA_ROOT);
    const bool pressed = WaitUntil([&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        if (GetForegroundWindow() != start) SetForegroundWindow(start);
        return (GetKeyState(VK_LBUTTON) & 0x8000) != 0 && GetForegroundWindow() == start;
    });
    if (!pressed) {
        SendButton(MOUSEEVENTF_LEFTUP);
        outcome.log = "the left button was pressed but not seen down by this thread at the front";
        return outcome;
    }

    IDataObject* data = NewFileData(paths);
    auto* source = new Source;
    std::atomic<bool> copy_shown{false};
    std::atomic<bool> none_at_start{false};
    std::string mover_log;
    std::atomic<bool> drag_returned{false};
    std::atomic<bool> ended_early{false};
    const DWORD dragging_thread = GetCurrentThreadId();
    std::thread mover([&] {
        // The drag starts over the starting window, which takes no drop: the pointer shows so there (its
        // first answer can still come from where the pointer was before), then it goes to the target in a
        // few steps, as a hand moves it.
        bool wiggle = false;
        none_at_start = WaitUntil([&] {
            if (source->started && source->shown == DROPEFFECT_NONE) return true;
            wiggle = !wiggle;
            MoveTo(POINT{from.x + (wiggle ? 1 : 0), from.y});
            return source->started && source->shown == DROPEFFECT_NONE;
        });
        if (!none_at_start) mover_log = "the pointer over the starting window did not show \"no drop\"; ";
        for (int step = 1; step <= 4; ++step)
            MoveTo(POINT{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
        // The target answers on moves: a pointer that rests may be nudged, which is harmless.
        bool nudge = false;
        const int asked = source->feedbacks;
        WaitUntil([&] {
            if (source->copied || drag_returned) return true;
            nudge = !nudge;
            MoveTo(POINT{to.x + (nudge ? 1 : 0), to.y});
            // A refusal is no event to wait for: many answers over the target, none of them a copy, are one.
            return source->copied || (end == DragEnd::kRefused && source->feedbacks >= asked + kRefusals);
        });
        copy_shown = source->copied.load();
        if (!copy_shown)
            mover_log += "the pointer over the target never showed the copy cursor, in " +
                         std::to_string(source->feedbacks - asked) + " answers after " +
                         std::to_string(asked) + (drag_returned ? " (DoDragDrop had returned already)" : "") +
                         "; ";
        ended_early = drag_returned.load();
        // Under Wine a window of another program can take the foreground during the drag (seen: a press that
        // reached the target's window too, at the point where the display's pointer had stayed); the release
        // then goes to that program, and the drag's loop never hears it. The drag takes the foreground back
        // before it lets go, as the user's hand on the source would have kept it.
        const auto take_front_back = [&] {
            if (GetWindowThreadProcessId(GetForegroundWindow(), nullptr) == dragging_thread) return false;
            mover_log += "the foreground left the drag (" + InputState(start) + "), and was taken back; ";
            SetForegroundWindow(start);
            WaitUntil([&] { return GetForegroundWindow() == start; }, 2s);
            return true;
        };
        take_front_back();
        // The drag drops where the release's message says the pointer was: a late move that took the pointer
        // back towards the start just before it (seen under Wine) would drop the files there, on no target.
        SendButtonAt(MOUSEEVENTF_LEFTUP, to);
        // A release can be lost while Wine is busy, as a move can, and the drag's loop reads the buttons only
        // from input it takes: every half second, the release is sent again while the system still shows the
        // button down, and the pointer is nudged. Both are harmless once the drag has ended.
        int polls = 0;
        bool nudge_up = false;
        if (!WaitUntil([&] {
                if (drag_returned) return true;
                if (++polls % 50 == 0) {
                    if (take_front_back() || (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) {
                        mover_log += "the release sent again; ";
                        SendButtonAt(MOUSEEVENTF_LEFTUP, to);
                    }
                    nudge_up = !nudge_up;
                    MoveTo(POINT{to.x, to.y + (nudge_up ? 1 : 0)});
                }
                return drag_returned.load();
            })) {
            mover_log += "the drag did not end on the release, so it was cancelled (the starting window's " +
                         InputState(start) + "); ";
            source->give_up = true;
            // A drag stuck in a call to the target is asked nothing more and never ends: rather than leave
            // the test to its time limit, it ends here, saying why (its programs go with it, in its job).
            if (!WaitUntil([&] { return drag_returned.load(); })) {
                std::fprintf(stderr, "DoDragDrop never returned, even cancelled: %s\n", mover_log.c_str());
                std::fflush(stderr);
                TerminateProcess(GetCurrentProcess(), 3);
            }
        }
    });
    DWORD effect = DROPEFFECT_NONE;
    outcome.result = DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
    drag_returned = true;
    mover.join();
    outcome.effect = effect;
    outcome.copy_shown = copy_shown;
    outcome.none_at_start = none_at_start;
    outcome.ended_early = ended_early;
    outcome.log = mover_log + "DoDragDrop returned 0x" +
                  [&] {
                      char text[16];
                      wsprintfA(text, "%08lX", static_cast<unsigned long>(outcome.result));
                      return std::string(text);
                  }() +
                  " with effect " + std::to_string(effect);
    data->Release();
    source->Release();
    return outcome;
}

}  // namespace e2e

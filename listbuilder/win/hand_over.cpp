// The hand-over: a named mutex marks the Orvane that takes hand-overs for as long as it lives, and a named
// event that its window is up; the paths go to that window in one WM_COPYDATA, which it checks and queues
// before it answers.
#include "win/hand_over.hpp"

#include <shellapi.h>

#include <memory>

#include "core/dropped.hpp"
#include "win/principale_class.hpp"

namespace orvane {

namespace {

// A command line holds at most 32,767 characters; a larger message is no hand-over of ours.
constexpr DWORD kLargestHandOver = 65536 * sizeof(wchar_t);
// Long enough for the other Orvane's window to come up on a slow machine, short enough that a user who waits
// for one that never comes does not think this one hung. One that has gone is seen at once.
constexpr DWORD kWindowWait = 5000;
// A window that is up answers at once, but one busy adding a large folder answers once it is done.
constexpr UINT kAnswerWait = 15000;

}  // namespace

std::vector<std::wstring> CommandLinePaths(const wchar_t* command_line) {
    std::vector<std::wstring> paths;
    int count = 0;
    std::unique_ptr<wchar_t*, decltype(&LocalFree)> arguments(CommandLineToArgvW(command_line, &count),
                                                              &LocalFree);
    if (!arguments) return paths;
    for (int i = 1; i < count; ++i) paths.emplace_back(arguments.get()[i]);
    return paths;
}

InstanceMark::InstanceMark()
    : holder_(CreateMutexW(nullptr, FALSE, kHolderMarkName)),
      ready_(CreateEventW(nullptr, TRUE, FALSE, kReadyMarkName)) {
    others_ = holder_ && GetLastError() == ERROR_ALREADY_EXISTS;
    Take(0);
}

InstanceMark::~InstanceMark() {
    if (holds_) ReleaseMutex(holder_.get());
}

bool InstanceMark::Take(DWORD milliseconds) {
    if (!holder_ || holds_) return holds_;
    const DWORD taken = WaitForSingleObject(holder_.get(), milliseconds);
    // Abandoned: the holder ended without letting go, killed or crashed; its window is gone with it.
    holds_ = taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED;
    // A former holder's window may have said it was up: no window of the new holder is, yet.
    if (holds_ && ready_) ResetEvent(ready_.get());
    return holds_;
}

bool InstanceMark::WaitForWindow(DWORD milliseconds) {
    if (!holder_ || !ready_ || holds_) return false;
    // The holder first: when it has gone, a ready left set by its window no longer stands.
    const HANDLE marks[] = {holder_.get(), ready_.get()};
    switch (WaitForMultipleObjects(2, marks, FALSE, milliseconds)) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED_0:
            holds_ = true;
            ResetEvent(ready_.get());
            return false;
        case WAIT_OBJECT_0 + 1:
            return true;
        default:
            return false;
    }
}

void InstanceMark::WindowReady() const {
    if (holds_ && ready_) SetEvent(ready_.get());
}

void InstanceMark::WindowGone() const {
    if (holds_ && ready_) ResetEvent(ready_.get());
}

HandOverResult HandOver(InstanceMark& mark, std::span<const std::wstring> paths) {
    // Another Orvane may be starting at this very moment (two gestures at once): its window comes soon. One
    // that has gone leaves the mark to this Orvane, which still hands over to a window another Orvane opened
    // meanwhile.
    if (!mark.Holds()) mark.WaitForWindow(kWindowWait);
    HWND window = FindWindowW(kPrincipaleClass, nullptr);
    if (window == nullptr) return HandOverResult::kNotTaken;

    const std::wstring text = JoinHandOver(paths);
    COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                        const_cast<wchar_t*>(text.data())};
    // The user's gesture started this process, so it may give the other the foreground.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = FALSE;
    if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                             kAnswerWait, &answer)) {
        // The window went away meanwhile: no one took the paths, so this Orvane does.
        return IsWindow(window) ? HandOverResult::kNoAnswer : HandOverResult::kNotTaken;
    }
    // A window that answers otherwise did not take them: it is closing, or no Orvane of ours.
    if (static_cast<LRESULT>(answer) != kHandOverTaken) return HandOverResult::kNotTaken;
    // The main window under an open box or dialog takes no input: the box is what the user can answer.
    SetForegroundWindow(GetLastActivePopup(window));
    return HandOverResult::kHandedOver;
}

std::optional<std::vector<std::wstring>> ReceiveHandOver(const COPYDATASTRUCT* data) {
    if (data == nullptr || data->dwData != kHandOverTag || data->lpData == nullptr || data->cbData == 0 ||
        data->cbData > kLargestHandOver || data->cbData % sizeof(wchar_t) != 0)
        return std::nullopt;
    return SplitHandOver(
        std::wstring_view(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t)));
}

}  // namespace orvane

// The hand-over: a named mutex marks the Orvane that takes hand-overs for as long as it lives, and a named
// event that its window is up; the paths go to that window in one WM_COPYDATA, which it checks and queues
// before it answers.
#include "win/explorer/hand_over.hpp"

#include <shellapi.h>

#include <memory>

#include "core/paths/dropped.hpp"
#include "win/base/late_bound.hpp"
#include "win/explorer/principale_class.hpp"

namespace orvane {

namespace {

// A command line holds at most 32,767 characters; a larger message is no hand-over of ours.
constexpr DWORD kLargestHandOver = 65536 * sizeof(wchar_t);
// Long enough for the other Orvane's window to come up on a slow machine, short enough that a user who waits
// for one that never comes does not think this one hung. One that has gone is seen at once.
constexpr DWORD kWindowWait = 5000;
// A window that is up answers at once, but one busy adding a large folder answers once it is done.
constexpr UINT kAnswerWait = 15000;

// Whether anything follows the program's name, read as CommandLineToArgvW reads it: within quotes up to the
// next quote, otherwise up to the first space or tab.
bool HasArguments(const wchar_t* command_line) {
    const wchar_t* at = command_line;
    if (*at == L'"') {
        ++at;
        while (*at != L'\0' && *at != L'"') ++at;
        if (*at == L'"') ++at;
    } else {
        while (*at != L'\0' && *at != L' ' && *at != L'\t') ++at;
    }
    while (*at == L' ' || *at == L'\t') ++at;
    return *at != L'\0';
}

}  // namespace

std::vector<std::wstring> CommandLinePaths(const wchar_t* command_line) {
    std::vector<std::wstring> paths;
    // A start with no paths, the usual one, needs no shell32.
    if (!HasArguments(command_line)) return paths;
    static const auto split = LateBound<decltype(CommandLineToArgvW)>(L"shell32.dll", "CommandLineToArgvW");
    if (split == nullptr) return paths;
    int count = 0;
    std::unique_ptr<wchar_t*, decltype(&LocalFree)> arguments(split(command_line, &count), &LocalFree);
    if (!arguments) return paths;
    for (int i = 1; i < count; ++i) paths.emplace_back(arguments.get()[i]);
    return paths;
}

InstanceMark::InstanceMark() : holder_(CreateMutexW(nullptr, FALSE, kHolderMarkName)) {
    // Read before the event's creation sets the last error again.
    others_ = holder_ && GetLastError() == ERROR_ALREADY_EXISTS;
    ready_.reset(CreateEventW(nullptr, TRUE, FALSE, kReadyMarkName));
    if (holder_) Held(WaitForSingleObject(holder_.get(), 0));
}

InstanceMark::~InstanceMark() {
    if (holds_) ReleaseMutex(holder_.get());
}

void InstanceMark::Held(DWORD wait) {
    // Abandoned: the holder ended without letting go, killed or crashed; its window went with it.
    holds_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    // A former holder's window may have said it was up: no window of the new holder is, yet.
    if (holds_ && ready_) ResetEvent(ready_.get());
}

bool InstanceMark::WaitForWindow(DWORD milliseconds) {
    if (!holder_ || !ready_ || holds_) return false;
    // The holder first: when it has gone, a ready left set by its window no longer stands.
    const HANDLE marks[] = {holder_.get(), ready_.get()};
    const DWORD wait = WaitForMultipleObjects(2, marks, FALSE, milliseconds);
    if (wait == WAIT_OBJECT_0 + 1) return true;
    Held(wait);
    return false;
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

// The hand-over: a named event marks that an Orvane runs and, once set, that its window is up; the paths go
// to that window in one WM_COPYDATA, which it checks and queues before it answers.
#include "win/hand_over.hpp"

#include <shellapi.h>

#include <memory>

#include "core/dropped.hpp"
#include "win/principale_class.hpp"

namespace orvane {

namespace {

// Local\: the user's own session only.
constexpr wchar_t kMarkName[] = L"Local\\Orvane.FenetrePrincipale";
// A command line holds at most 32,767 characters; a larger message is no hand-over of ours.
constexpr DWORD kLargestHandOver = 65536 * sizeof(wchar_t);
// Long enough for the other Orvane to start on a slow machine, short enough not to look hung.
constexpr DWORD kWindowWait = 15000;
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

InstanceMark::InstanceMark() : ready_(CreateEventW(nullptr, TRUE, FALSE, kMarkName)) {
    others_ = ready_ && GetLastError() == ERROR_ALREADY_EXISTS;
}

void InstanceMark::WindowReady() const {
    if (ready_) SetEvent(ready_.get());
}

HandOverResult HandOver(const InstanceMark& mark, std::span<const std::wstring> paths) {
    // Another Orvane may be starting at this very moment (two gestures at once): its window comes soon.
    if (!mark.ready() || WaitForSingleObject(mark.ready(), kWindowWait) != WAIT_OBJECT_0)
        return HandOverResult::kNoWindow;
    HWND window = FindWindowW(kPrincipaleClass, nullptr);
    if (window == nullptr) return HandOverResult::kNoWindow;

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
        return IsWindow(window) ? HandOverResult::kNoAnswer : HandOverResult::kNoWindow;
    }
    if (answer != TRUE) return HandOverResult::kNoAnswer;
    SetForegroundWindow(window);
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

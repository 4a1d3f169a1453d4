// Turns a Failure into the French text of the program's message box, framed by the string table's words.
#include "win/base/failure.hpp"

#include <memory>

#include "res/resource.h"
#include "win/base/texts.hpp"

namespace orvane {
namespace {

std::wstring SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    // Language 0: the user's language, so the cause reads in French on a French system.
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::unique_ptr<wchar_t, decltype(&LocalFree)> owner(buffer, &LocalFree);
    if (length == 0 || buffer == nullptr) return ResourceString(IDS_SYSTEM_ERROR, {std::to_wstring(code)});
    std::wstring text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    return text;
}

// What the user can do about a cause, where there is something; 0 where there is not.
UINT AdviceFor(DWORD code) {
    switch (code) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return IDS_ADVICE_IN_USE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return IDS_ADVICE_DISK_FULL;
        case ERROR_NOT_READY:
        case ERROR_NO_MEDIA_IN_DRIVE:
            return IDS_ADVICE_NOT_READY;
        default:
            return 0;
    }
}

}  // namespace

std::wstring FailureText(const Failure& failure) {
    std::wstring text = failure.action;
    std::wstring cause = failure.code != 0 ? SystemText(failure.code) : failure.reason;
    if (!failure.file.empty() || !cause.empty()) text += L"\n";
    if (!failure.file.empty()) text += L"\n" + ResourceString(IDS_FAILURE_FILE, {failure.file});
    if (!cause.empty()) text += L"\n" + ResourceString(IDS_FAILURE_CAUSE, {cause});
    if (const UINT advice = AdviceFor(failure.code)) text += L"\n\n" + ResourceString(advice);
    return text;
}

void ReportFailure(HWND owner, const Failure& failure) {
    MessageBoxW(owner, FailureText(failure).c_str(), ResourceString(IDS_TITLE).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace orvane

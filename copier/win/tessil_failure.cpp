/*
 * Builds Failure values from a system error code or a written reason, and turns them into message
 * text. A nonzero code decides the cause, and the reason is then ignored.
 */
#include "win/tessil_failure.hpp"

namespace tessil {

// Call it right after the failing call, since another Win32 call in between could change the last
// error.
void ThrowLastError(Exit exit, std::wstring action, std::wstring file) {
    DWORD code = GetLastError();
    throw Failure{exit, std::move(action), std::move(file), code, L""};
}

void ThrowFailure(Exit exit, std::wstring action, std::wstring file, std::wstring reason) {
    throw Failure{exit, std::move(action), std::move(file), 0, std::move(reason)};
}

namespace {

std::wstring SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length != 0 && buffer != nullptr) text.assign(buffer, length);
    // FormatMessageW allocates this buffer for the caller to free; it stays null on failure, which
    // LocalFree accepts.
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty()) text = L"erreur système " + std::to_wstring(code);
    return text;
}

}  // namespace

std::wstring FailureText(const Failure& failure) {
    std::wstring text = failure.action;
    text += L"\n";
    if (!failure.file.empty()) text += L"\nFichier : " + failure.file;
    text += L"\nCause : " + (failure.code != 0 ? SystemText(failure.code) : failure.reason);
    return text;
}

}  // namespace tessil

// Keeping an exception caught at a window procedure, and reporting it from the message loop afterwards.
#include "win/base/uncaught.hpp"

#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "res/resource.h"
#include "win/base/texts.hpp"

namespace orvane {
namespace {

// Every window of the program runs on one thread.
struct Kept {
    bool taken = false;
    bool reported = false;
    std::exception_ptr exception;
    UINT message = 0;
};
Kept kept;

// 0 when it cannot be registered.
UINT ReportMessage() {
    static const UINT message = RegisterWindowMessageW(L"Orvane.UncaughtException");
    return message;
}

// An exception's text: UTF-8 as our own sources write it, else the ANSI code page.
std::wstring Widened(const char* text) {
    for (UINT code_page : {static_cast<UINT>(CP_UTF8), static_cast<UINT>(CP_ACP)}) {
        const DWORD flags = code_page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int length = MultiByteToWideChar(code_page, flags, text, -1, nullptr, 0);
        if (length <= 0) continue;
        std::wstring wide(static_cast<size_t>(length), L'\0');
        MultiByteToWideChar(code_page, flags, text, -1, wide.data(), length);
        wide.resize(static_cast<size_t>(length - 1));
        return wide;
    }
    return L"";
}

void Report(HWND owner) noexcept {
    kept.reported = true;
    const std::exception_ptr exception = std::exchange(kept.exception, nullptr);
    try {
        ReportFailure(owner, UncaughtFailure(exception, kept.message));
    } catch (...) {
        // No memory left for the words: the string table's own text, copied into place.
        wchar_t text[256] = L"";
        wchar_t title[64] = L"";
        LoadStringW(GetModuleHandleW(nullptr), IDS_OUT_OF_MEMORY, text, 256);
        LoadStringW(GetModuleHandleW(nullptr), IDS_TITLE, title, 64);
        MessageBoxW(owner, text, title, MB_OK | MB_ICONERROR);
    }
    // The failed handler may have left the window's state half changed: the program ends, as it does for
    // any failure that no handler catches.
    PostQuitMessage(1);
}

std::wstring Hex(UINT value) {
    wchar_t text[16];
    swprintf(text, 16, L"0x%04X", value);
    return text;
}

}  // namespace

Failure UncaughtFailure(const std::exception_ptr& exception, UINT message) {
    Failure failure;
    failure.action = ResourceString(IDS_UNCAUGHT, {Hex(message)});
    try {
        if (exception) std::rethrow_exception(exception);
        failure.reason = ResourceString(IDS_UNKNOWN_EXCEPTION);
    } catch (const std::bad_alloc&) {
        failure.reason = ResourceString(IDS_OUT_OF_MEMORY);
    } catch (const std::system_error& error) {
        // A system error carries the Win32 code, which the system puts in words.
        if (error.code().category() == std::system_category() && error.code().value() != 0) {
            failure.code = static_cast<DWORD>(error.code().value());
        } else {
            failure.reason = Widened(error.what());
        }
    } catch (const std::exception& error) {
        failure.reason = Widened(error.what());
    } catch (...) {
        failure.reason = ResourceString(IDS_UNKNOWN_EXCEPTION);
    }
    return failure;
}

void KeepUncaught(HWND window, UINT message) noexcept {
    if (kept.taken) return;
    kept.taken = true;
    kept.exception = std::current_exception();
    kept.message = message;
    // Reported from the message loop: a box shown here would run its own loop inside the failed handler,
    // where a paint that fails again would raise another.
    HWND top = GetAncestor(window, GA_ROOT);
    if (top == nullptr) top = window;
    const UINT report = ReportMessage();
    if (report == 0 || !PostMessageW(top, report, 0, 0)) Report(top);
}

bool ReportUncaught(HWND window, UINT message) noexcept {
    if (message == 0 || message != ReportMessage()) return false;
    if (kept.taken && !kept.reported) Report(window);
    return true;
}

}  // namespace orvane

// What the last-resort report says of each kind of exception, and of the message that raised it.
#include <gtest/gtest.h>
#include <windows.h>

#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "res/resource.h"
#include "said.hpp"
#include "win/base/uncaught.hpp"
#include "win/base/window.hpp"

namespace orvane {
namespace {

using test::Said;

// Exceptions are carried as exception_ptr so that one table can hold unrelated types, even a
// thrown int and a null pointer.
TEST(OrvaneUncaughtText, SaysWhatTheExceptionTells) {
    struct Case {
        const char* name;
        std::exception_ptr exception;
        std::wstring reason;
        DWORD code;
    };
    const std::wstring unknown = Said(IDS_UNKNOWN_EXCEPTION);
    // Were this text empty, the last two cases would still pass with a failure that gives no
    // reason at all.
    ASSERT_FALSE(unknown.empty());
    // A system_error is told by its code with the reason left empty; the other rows carry words
    // and code 0. In the ANSI row, E9 would open a three-byte UTF-8 sequence but j follows, so the
    // bytes cannot be read as UTF-8.
    const Case cases[] = {
        {"bad_alloc", std::make_exception_ptr(std::bad_alloc()), Said(IDS_OUT_OF_MEMORY), 0},
        {"runtime_error", std::make_exception_ptr(std::runtime_error("disque introuvable")),
         L"disque introuvable", 0},
        {"UTF-8 text", std::make_exception_ptr(std::runtime_error("d\xC3\xA9j\xC3\xA0 vu")), L"déjà vu", 0},
        {"ANSI text", std::make_exception_ptr(std::runtime_error("d\xE9j\xE0 vu")), L"déjà vu", 0},
        {"out_of_range", std::make_exception_ptr(std::out_of_range("entrée 101")), L"entrée 101", 0},
        {"Win32 error",
         std::make_exception_ptr(std::system_error(ERROR_ACCESS_DENIED, std::system_category())), L"",
         ERROR_ACCESS_DENIED},
        {"not an exception", std::make_exception_ptr(42), unknown, 0},
        {"nothing", std::exception_ptr(), unknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Failure failure = UncaughtFailure(c.exception, WM_PAINT);
        EXPECT_EQ(failure.code, c.code);
        EXPECT_EQ(failure.reason, c.reason);
        // WM_PAINT is 15, written as four hex digits.
        EXPECT_NE(failure.action.find(L"0x000F"), std::wstring::npos) << failure.action;
        // A %1 still there would mean the message number was never inserted.
        EXPECT_EQ(failure.action.find(L"%1"), std::wstring::npos) << failure.action;
    }
}

TEST(OrvaneUncaughtText, TheWholeTextNamesTheMessageAndTheCause) {
    const std::wstring text = FailureText(
        UncaughtFailure(std::make_exception_ptr(std::runtime_error("clic refuse")), WM_LBUTTONDOWN));
    // The code is 0 here, so the cause is the reason alone, a blank line below the action.
    EXPECT_EQ(text, Said(IDS_UNCAUGHT, {L"0x0201"}) + L"\n\n" + Said(IDS_FAILURE_CAUSE, {L"clic refuse"}));
}

}  // namespace
}  // namespace orvane

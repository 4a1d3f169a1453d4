// The French text of a failure report.
#include "win/failure.hpp"

#include <gtest/gtest.h>

#include "win/list_file.hpp"

namespace orvane {
namespace {

TEST(FailureText, ActionFileAndSystemCause) {
    std::wstring text =
        FailureText({L"Impossible d'ajouter.", L"c:\\x\\liste.ima", ERROR_PATH_NOT_FOUND, L"ignored"});
    EXPECT_EQ(text.rfind(L"Impossible d'ajouter.\n\nFichier : c:\\x\\liste.ima\nCause : ", 0), 0u) << text;
    std::wstring cause = text.substr(text.find(L"Cause : ") + 8);
    EXPECT_FALSE(cause.empty());
    EXPECT_EQ(cause.find(L"ignored"), std::wstring::npos);
    EXPECT_NE(cause.back(), L'\n');
    EXPECT_NE(cause.back(), L'\r');

    // The cause is the system's own text for the code, in the user's language.
    wchar_t system[512];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  ERROR_PATH_NOT_FOUND, 0, system, 512, nullptr);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::wstring(system, length).rfind(cause, 0), 0u);
}

TEST(FailureText, CodeZeroUsesReasonAndNoFileLine) {
    EXPECT_EQ(FailureText({L"Action.", L"", 0, L"parce que."}), L"Action.\n\nCause : parce que.");
    EXPECT_EQ(FailureText({L"Action.", L"c:\\f", 0, L""}), L"Action.\n\nFichier : c:\\f");
    EXPECT_EQ(FailureText({L"Action.", L"", 0, L""}), L"Action.");
}

TEST(FailureText, UnknownCodeStillNamed) {
    std::wstring text = FailureText({L"Action.", L"", 0x2abcdef0, L""});
    EXPECT_NE(text.find(std::to_wstring(0x2abcdef0)), std::wstring::npos) << text;
}

TEST(RefusedPaths, EveryPathListedCodeZero) {
    Failure failure = RefusedPathsFailure({L"c:\\\u03a9.jpg", L"c:\\\u5199.jpg"});
    EXPECT_EQ(failure.code, 0u);
    std::wstring text = FailureText(failure);
    EXPECT_EQ(
        text.rfind(L"Ces chemins ne peuvent pas s'\u00e9crire dans la page de code du syst\u00e8me ; ils "
                   L"n'ont pas \u00e9t\u00e9 ajout\u00e9s :\nc:\\\u03a9.jpg\nc:\\\u5199.jpg\n\nCause : ",
                   0),
        0u)
        << text;
}

TEST(RefusedPaths, OnePathIsToldInTheSingular) {
    const std::wstring text = FailureText(RefusedPathsFailure({L"c:\\\u03a9.jpg"}));
    EXPECT_EQ(text.rfind(
                  L"Ce chemin ne peut pas s'\u00e9crire dans la page de code du syst\u00e8me ; il n'a pas "
                  L"\u00e9t\u00e9 ajout\u00e9 :\nc:\\\u03a9.jpg\n\nCause : la page de code du syst\u00e8me (",
                  0),
              0u)
        << text;
    EXPECT_NE(
        text.find(
            L") n'a pas tous ses caract\u00e8res, et il n'a pas de nom court qu'elle puisse \u00e9crire."),
        std::wstring::npos)
        << text;
}

}  // namespace
}  // namespace orvane

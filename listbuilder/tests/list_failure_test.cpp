// The French text of a failure report.
#include "win/failure.hpp"

#include <gtest/gtest.h>

#include "win/list_file.hpp"

#include <vector>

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

TEST(RefusedPaths, EveryPathListedUnderItsReasonCodeZero) {
    using Why = RefusedPath::Why;
    const std::wstring code_page =
        L"Ces chemins ne peuvent pas s'\u00e9crire dans la page de code du syst\u00e8me ; ils "
        L"n'ont pas \u00e9t\u00e9 ajout\u00e9s :";
    const std::wstring code_page_why = L"la page de code du syst\u00e8me (" + std::to_wstring(GetACP()) +
                                       L") n'a pas tous leurs caract\u00e8res, et ils n'ont pas de nom court "
                                       L"qu'elle puisse \u00e9crire et qui ouvre le m\u00eame fichier.";
    const std::wstring character =
        L"Ces chemins contiennent un caract\u00e8re qu'un nom Windows ne peut pas "
        L"contenir ; ils n'ont pas \u00e9t\u00e9 ajout\u00e9s :";
    const std::wstring character_why =
        L"un nom de fichier ou de dossier ne peut contenir ni caract\u00e8re de "
        L"contr\u00f4le ni aucun de ces caract\u00e8res : < > : \" / \\ | ? * ; le "
        L"diaporama y lirait un autre chemin.";
    const std::wstring trailing =
        L"Ces chemins passent par un nom qui se termine par un point ou une espace ; "
        L"ils n'ont pas \u00e9t\u00e9 ajout\u00e9s :";
    const std::wstring trailing_why =
        L"Windows ne tient pas compte d'un point ou d'une espace \u00e0 la fin d'un "
        L"nom : le diaporama, comme tout programme Windows, y lirait le fichier ou "
        L"le dossier du m\u00eame nom sans ce point ni cette espace.";
    // One path is told in the singular.
    const std::wstring code_page_one =
        L"Ce chemin ne peut pas s'\u00e9crire dans la page de code du syst\u00e8me ; il n'a pas "
        L"\u00e9t\u00e9 ajout\u00e9 :";
    const std::wstring code_page_one_why = L"la page de code du syst\u00e8me (" + std::to_wstring(GetACP()) +
                                           L") n'a pas tous ses caract\u00e8res, et il n'a pas de nom court "
                                           L"qu'elle puisse \u00e9crire et qui ouvre le m\u00eame fichier.";
    const std::wstring character_one =
        L"Ce chemin contient un caract\u00e8re qu'un nom Windows ne peut pas "
        L"contenir ; il n'a pas \u00e9t\u00e9 ajout\u00e9 :";
    const std::wstring trailing_one =
        L"Ce chemin passe par un nom qui se termine par un point ou une espace ; "
        L"il n'a pas \u00e9t\u00e9 ajout\u00e9 :";
    struct Case {
        std::vector<RefusedPath> refused;
        std::wstring text;
    };
    const Case cases[] = {
        {{{L"c:\\\u03a9.jpg", Why::kCodePage}, {L"c:\\\u5199.jpg", Why::kCodePage}},
         code_page + L"\nc:\\\u03a9.jpg\nc:\\\u5199.jpg\n\nCause : " + code_page_why},
        {{{L"c:\\\u03a9.jpg", Why::kCodePage}},
         code_page_one + L"\nc:\\\u03a9.jpg\n\nCause : " + code_page_one_why},
        // Only where the code page is the reason is it given.
        {{{L"c:\\a:b.jpg", Why::kCharacter}}, character_one + L"\nc:\\a:b.jpg\n\nCause : " + character_why},
        {{{L"c:\\photos.\\a.jpg", Why::kTrailingDotOrSpace}},
         trailing_one + L"\nc:\\photos.\\a.jpg\n\nCause : " + trailing_why},
        {{{L"c:\\photos.\\a.jpg", Why::kTrailingDotOrSpace}, {L"c:\\b .jpg ", Why::kTrailingDotOrSpace}},
         trailing + L"\nc:\\photos.\\a.jpg\nc:\\b .jpg \n\nCause : " + trailing_why},
        // Several reasons in one report, each with its paths.
        {{{L"c:\\a?.jpg", Why::kCharacter},
          {L"c:\\\u03a9.jpg", Why::kCodePage},
          {L"c:\\b|.jpg", Why::kCharacter}},
         code_page_one + L"\nc:\\\u03a9.jpg\n\nCause : " + code_page_one_why + L"\n\n" + character +
             L"\nc:\\a?.jpg\nc:\\b|.jpg\n\nCause : " + character_why},
    };
    for (const Case& c : cases) {
        const Failure failure = RefusedPathsFailure(c.refused);
        EXPECT_EQ(failure.code, 0u);
        EXPECT_EQ(FailureText(failure), c.text);
    }
}

}  // namespace
}  // namespace orvane

// What a screen reader is given to read: trimmed lines without the blank ones, captions without their marks.
#include <gtest/gtest.h>

#include "core/window/spoken.hpp"

namespace orvane {
namespace {

struct TextCase {
    const wchar_t* text;
    const wchar_t* spoken;
};

class OrvaneSpokenText : public testing::TestWithParam<TextCase> {};

TEST_P(OrvaneSpokenText, KeepsTheLinesThatShowSomething) {
    EXPECT_EQ(SpokenText(GetParam().text), GetParam().spoken);
}

const TextCase kTexts[] = {
    {L"", L""},
    {L" ", L""},
    {L" \r\n \r\n", L""},
    {L"Saisie confirmée\r\n", L"Saisie confirmée"},
    {L"c:\\images\\photo 1.jpg", L"c:\\images\\photo 1.jpg"},
    {L" a.gif\r\n b.jpg", L"a.gif\r\nb.jpg"},
    {L" a.gif\r\n\r\n b.jpg \r\n", L"a.gif\r\nb.jpg"},
    {L"un\ndeux\rtrois", L"un\r\ndeux\r\ntrois"},
    {L"\t\u00A0x & y.bmp\u00A0", L"x & y.bmp"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OrvaneSpokenText, testing::ValuesIn(kTexts));

TEST(OrvaneSpokenLines, JoinsTheShownLinesOnePerLine) {
    EXPECT_EQ(SpokenLines({}), L"");
    // A listing of no file still draws one line: a space and the empty name.
    EXPECT_EQ(SpokenLines({L" "}), L"");
    EXPECT_EQ(SpokenLines({L" a.gif", L" b.jpg", L" c&d.bmp"}), L"a.gif\r\nb.jpg\r\nc&d.bmp");
    EXPECT_EQ(SpokenLines({L"", L" x.tif", L"  "}), L"x.tif");
}

struct CaptionCase {
    const wchar_t* caption;
    const wchar_t* shown;
    wchar_t key;  // the letter underlined, 0 for none
};

class OrvaneWithoutAccessKeys : public testing::TestWithParam<CaptionCase> {};

TEST_P(OrvaneWithoutAccessKeys, ShowsTheCaptionAsDrawn) {
    EXPECT_EQ(WithoutAccessKeys(GetParam().caption), GetParam().shown);
}

TEST_P(OrvaneWithoutAccessKeys, TheAccessKeyIsTheLetterUnderlined) {
    EXPECT_EQ(AccessKeyOf(GetParam().caption), GetParam().key);
}

const CaptionCase kCaptions[] = {
    {L"&Confirmer", L"Confirmer", L'C'},
    {L"Confirmer", L"Confirmer", 0},
    {L"", L"", 0},
    {L"Noir && blanc", L"Noir & blanc", 0},
    {L"&&&Quitter", L"&Quitter", L'Q'},
    {L"fin&", L"fin", 0},
    {L"&Réaménagement", L"Réaménagement", L'R'},
    {L"É&craser && &co", L"Écraser & co", L'c'},
    {L"R && &D", L"R & D", L'D'},
};

INSTANTIATE_TEST_SUITE_P(Cases, OrvaneWithoutAccessKeys, testing::ValuesIn(kCaptions));

}  // namespace
}  // namespace orvane

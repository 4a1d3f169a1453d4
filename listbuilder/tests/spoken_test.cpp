// What a screen reader is given to read: trimmed lines without the blank ones, captions without their marks.
#include <gtest/gtest.h>

#include "core/spoken.hpp"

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
};

class OrvaneWithoutAccessKeys : public testing::TestWithParam<CaptionCase> {};

TEST_P(OrvaneWithoutAccessKeys, ShowsTheCaptionAsDrawn) {
    EXPECT_EQ(WithoutAccessKeys(GetParam().caption), GetParam().shown);
}

const CaptionCase kCaptions[] = {
    {L"&Confirmer", L"Confirmer"},         {L"Confirmer", L"Confirmer"}, {L"", L""},
    {L"Noir && blanc", L"Noir & blanc"},   {L"&&&Quitter", L"&Quitter"}, {L"fin&", L"fin"},
    {L"&Réaménagement", L"Réaménagement"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OrvaneWithoutAccessKeys, testing::ValuesIn(kCaptions));

}  // namespace
}  // namespace orvane

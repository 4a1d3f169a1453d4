// Pattern lists of the image types and matching names against them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/patterns.hpp"

namespace orvane {
namespace {

std::vector<std::wstring> Split(std::wstring_view list) {
    std::vector<std::wstring> patterns;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(L';', start), list.size());
        patterns.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return patterns;
}

TEST(PatternLists, AllImagesIsExactlyTheSevenTypesTogether) {
    std::multiset<std::wstring> seven;
    for (std::wstring_view list : {kIcocurPatterns, kMetaimPatterns, kBitimPatterns, kJpegimPatterns,
                                   kPhotimPatterns, kGifimPatterns, kAutimPatterns}) {
        for (const std::wstring& pattern : Split(list)) seven.insert(pattern);
    }
    const std::vector<std::wstring> all = Split(kTouimPatterns);
    EXPECT_EQ(all.size(), 24u);
    EXPECT_EQ(std::multiset<std::wstring>(all.begin(), all.end()), seven);
}

TEST(PatternLists, EachIsStarDotThreeLettersWithoutSpaces) {
    struct Case {
        std::wstring_view list;
        size_t count;
    };
    for (const Case& c : {Case{kIcocurPatterns, 2}, Case{kMetaimPatterns, 1}, Case{kBitimPatterns, 3},
                          Case{kJpegimPatterns, 2}, Case{kPhotimPatterns, 1}, Case{kGifimPatterns, 1},
                          Case{kAutimPatterns, 14}, Case{kTouimPatterns, 24}}) {
        const std::vector<std::wstring> patterns = Split(c.list);
        EXPECT_EQ(patterns.size(), c.count) << std::wstring(c.list).c_str();
        for (const std::wstring& pattern : patterns) {
            EXPECT_EQ(pattern.size(), 5u);
            EXPECT_EQ(pattern.substr(0, 2), L"*.");
            EXPECT_EQ(pattern.find(L' '), std::wstring::npos);
        }
    }
}

TEST(PatternLists, AllImagesIsTheTwentyFourPatternsInTheStoredOrder) {
    const std::vector<std::wstring> expected = {
        L"*.gif", L"*.tga", L"*.pcx", L"*.bmp", L"*.dib", L"*.wmf", L"*.pic", L"*.ras",
        L"*.rle", L"*.mac", L"*.lbm", L"*.iff", L"*.jpg", L"*.jif", L"*.tif", L"*.pcd",
        L"*.fbm", L"*.pbm", L"*.pgm", L"*.gem", L"*.ico", L"*.cur", L"*.cpt", L"*.hrz",
    };
    std::wstring joined;
    for (const std::wstring& pattern : expected) joined += (joined.empty() ? L"" : L";") + pattern;
    EXPECT_EQ(std::wstring(kTouimPatterns), joined);
}

TEST(Matching, OnePattern) {
    struct Case {
        const wchar_t* name;
        const wchar_t* pattern;
        bool matches;
    };
    const Case cases[] = {
        {L"photo.gif", L"*.gif", true},
        {L"PHOTO.GIF", L"*.gif", true},
        {L"photo.Gif", L"*.GIF", true},
        {L"photo.gifx", L"*.gif", false},
        {L"photo.gi", L"*.gif", false},
        {L".gif", L"*.gif", true},
        {L"a.b.gif", L"*.gif", true},
        {L"gif", L"*.gif", false},
        {L"x.html", L"*.htm", false},
        {L"abc", L"a*c", true},
        {L"ac", L"a*c", true},
        {L"abcb", L"a*c", false},
        {L"aXbXc", L"a*b*c", true},
        {L"anything", L"*", true},
        {L"", L"*", true},
        {L"", L"", true},
        {L"a", L"", false},
        {L"été.jpg", L"*.jpg", true},
        {L"mississippi", L"*sip*", true},
        {L"mississippi", L"*sis*ppi", true},
        {L"a.bmp", L"*.*", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << L" " << c.pattern;
    }
}

TEST(Matching, PatternList) {
    struct Case {
        const wchar_t* name;
        std::wstring_view list;
        bool matches;
    };
    const Case cases[] = {
        {L"x.lbm", kAutimPatterns, true},
        {L"x.mac", kAutimPatterns, true},
        {L"x.lbm", kTouimPatterns, true},
        {L"x.mac", kTouimPatterns, true},
        {L"x.jpg", kJpegimPatterns, true},
        {L"x.jif", kJpegimPatterns, true},
        {L"x.jpeg", kTouimPatterns, false},
        {L"x.gif", kBitimPatterns, false},
        {L"x.cur", kIcocurPatterns, true},
        {L"x.hrz", kTouimPatterns, true},
        {L"x.gif", L"", false},
        {L"x.gif", L";;*.gif;", true},
        {L"X.GIF", kGifimPatterns, true},
        {L"x.gif", L"*.@#@", false},
        {L"gif", L"*gif", true},
        {L"if", L"*gif", false},
        {L"abc.txt", L"a*;*.gif", true},
        {L"bac.txt", L"a*;*.gif", false},
        {L"x.jpgx", kTouimPatterns, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesPatternList(c.name, c.list), c.matches) << c.name << L" in " << std::wstring(c.list);
        // The list read once for a whole folder matches the same names.
        EXPECT_EQ(PatternList(c.list).Matches(c.name), c.matches)
            << c.name << L" in " << std::wstring(c.list);
    }
}

}  // namespace
}  // namespace orvane

// The image types' table, the pattern lists, and matching names against them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/paths/image_types.hpp"
#include "core/paths/patterns.hpp"

namespace orvane {
namespace {

// The image types' table, its pattern lists and the matching functions are checked against each
// other. Split cuts a list at its semicolons and keeps empty pieces, so a stray semicolon shows up
// as a pattern of the wrong length. PatternsOf fetches a type's list by menu id through
// ImageTypeOf. The table tests compare the rows with one another and with kTouimPatterns, and the
// matching tests then use those same lists on sample names.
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

// An unknown id fails the test but gives an empty list, so the caller goes on without reading
// through a null pointer.
std::wstring_view PatternsOf(unsigned id) {
    const ImageType* type = ImageTypeOf(id);
    EXPECT_NE(type, nullptr) << id;
    return type != nullptr ? type->patterns : std::wstring_view();
}

TEST(PatternLists, AllImagesIsExactlyTheTypesOfChoixDImagesTogether) {
    // A multiset keeps repeats: a pattern held by two types of the submenu would appear twice and
    // no longer equal the full list.
    std::multiset<std::wstring> choix;
    for (const ImageType& type : kImageTypes) {
        // The full list's own type must stay out of this submenu, or its 24 patterns would be
        // counted on top of the others.
        if (type.submenu != IDM_CHOIM) continue;
        for (const std::wstring& pattern : Split(type.patterns)) choix.insert(pattern);
    }
    const std::vector<std::wstring> all = Split(kTouimPatterns);
    EXPECT_EQ(all.size(), 24u);
    EXPECT_EQ(std::multiset<std::wstring>(all.begin(), all.end()), choix);
    EXPECT_EQ(PatternsOf(IDM_TOUIM), kTouimPatterns);
}

TEST(PatternLists, EachIsStarDotThreeLettersWithoutSpaces) {
    for (const ImageType& type : kImageTypes) {
        const std::vector<std::wstring> patterns = Split(type.patterns);
        EXPECT_FALSE(patterns.empty()) << std::wstring(type.entry);
        // A set drops repeats, so equal sizes mean that no pattern occurs twice within one type.
        EXPECT_EQ(std::set<std::wstring>(patterns.begin(), patterns.end()).size(), patterns.size())
            << std::wstring(type.entry);
        for (const std::wstring& pattern : patterns) {
            // Star, dot and three characters make 5. An empty list splits into one empty pattern
            // and fails here.
            EXPECT_EQ(pattern.size(), 5u) << std::wstring(type.entry) << L" " << pattern;
            EXPECT_EQ(pattern.substr(0, 2), L"*.") << std::wstring(type.entry) << L" " << pattern;
            EXPECT_EQ(pattern.find(L' '), std::wstring::npos) << std::wstring(type.entry) << L" " << pattern;
        }
    }
}

TEST(ImageTypes, EachHasItsOwnEntryIdAndCaptionAndIsFoundByItsId) {
    std::set<std::wstring_view> entries;
    std::set<unsigned> ids, captions;
    for (const ImageType& type : kImageTypes) {
        // The second member of insert's result is false when the value was already there, which
        // marks a duplicate.
        EXPECT_TRUE(entries.insert(type.entry).second) << std::wstring(type.entry);
        EXPECT_TRUE(ids.insert(type.id).second) << std::wstring(type.entry);
        EXPECT_TRUE(captions.insert(type.caption).second) << std::wstring(type.entry);
        EXPECT_TRUE(type.submenu == IDM_CHOIM || type.submenu == IDM_DOSSIER) << std::wstring(type.entry);
        // Compares addresses, so ImageTypeOf must return a pointer into kImageTypes itself. The
        // loop variable has to stay a reference, or &type would be the address of a copy.
        EXPECT_EQ(ImageTypeOf(type.id), &type) << std::wstring(type.entry);
    }
    // No other entry of the menu is taken for an image type.
    for (unsigned other : {IDM_SAISIE, IDM_DOSSIER, IDM_CHOIM, IDM_FICHIER, IDM_REAMENAGEMENT, IDM_MOD,
                           IDM_SUPR, IDM_QUITTER, IDM_VOIR}) {
        EXPECT_EQ(ImageTypeOf(other), nullptr) << other;
    }
}

TEST(PatternLists, AllImagesIsTheTwentyFourPatternsInTheStoredOrder) {
    const std::vector<std::wstring> expected = {
        L"*.gif", L"*.tga", L"*.pcx", L"*.bmp", L"*.dib", L"*.wmf", L"*.pic", L"*.ras",
        L"*.rle", L"*.mac", L"*.lbm", L"*.iff", L"*.jpg", L"*.jif", L"*.tif", L"*.pcd",
        L"*.fbm", L"*.pbm", L"*.pgm", L"*.gem", L"*.ico", L"*.cur", L"*.cpt", L"*.hrz",
    };
    std::wstring joined;
    // The separator is left out only while joined is still empty, which gives "*.gif", then
    // "*.gif;*.tga".
    for (const std::wstring& pattern : expected) joined += (joined.empty() ? L"" : L";") + pattern;
    // Order counts here, whereas the multiset comparison above ignores it.
    EXPECT_EQ(std::wstring(kTouimPatterns), joined);
}

TEST(Matching, OnePattern) {
    struct Case {
        const wchar_t* name;
        const wchar_t* pattern;
        bool matches;
    };
    // The whole name must be used up: "abcb" fails a*c because a b is left over. A star may stand
    // for nothing, as in ".gif". It must also be able to try again further on: for *sis*ppi in
    // "mississippi" the first s is followed by another s, so "sis" is only found from the second
    // s, and "ppi" then ends the name.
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
    // One matching pattern is enough, and letter case is ignored as for a single pattern. An empty
    // list matches no "x.gif", while the empty pieces in ";;*.gif;" do not keep the real pattern
    // from matching. "x.jpeg" is refused because only *.jpg and *.jif are listed and a pattern
    // never matches just the start of an extension.
    const Case cases[] = {
        {L"x.lbm", PatternsOf(IDM_AUTIM), true},
        {L"x.mac", PatternsOf(IDM_AUTIM), true},
        {L"x.lbm", kTouimPatterns, true},
        {L"x.mac", kTouimPatterns, true},
        {L"x.jpg", PatternsOf(IDM_JPEGIM), true},
        {L"x.jif", PatternsOf(IDM_JPEGIM), true},
        {L"x.jpeg", kTouimPatterns, false},
        {L"x.gif", PatternsOf(IDM_BITIM), false},
        {L"x.cur", PatternsOf(IDM_ICOCUR), true},
        {L"x.hrz", kTouimPatterns, true},
        {L"x.gif", L"", false},
        {L"x.gif", L";;*.gif;", true},
        {L"X.GIF", PatternsOf(IDM_GIFIM), true},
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

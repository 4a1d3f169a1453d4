// Explorer's order, the best 100 of a folder, the columns of a listing and its lines in the list file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/paths/folder_listing.hpp"
#include "core/paths/patterns.hpp"

namespace orvane {
namespace {

TEST(OrvaneExplorerOrder, PairsOfNames) {
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
    };
    // Each first name comes strictly before its second.
    const Case cases[] = {
        // Runs of digits by their value.
        {L"img2.jpg", L"img10.jpg"},
        {L"img9.jpg", L"img10.jpg"},
        {L"2string", L"3string"},
        {L"3string", L"20string"},
        {L"20string", L"st2ring"},
        {L"st20ring", L"string2"},
        {L"string3", L"string20"},
        {L"Ie4_128", L"Ie5"},
        {L"Ie6", L"Ie401sp2"},
        {L"5.txt", L"11.txt"},
        {L"a99999999999999999999.gif", L"a100000000000000000000.gif"},
        // Equal values: fewer leading zeros first; the rest of the name decides before that.
        {L"img2.jpg", L"img02.jpg"},
        {L"img02a.jpg", L"img2b.jpg"},
        // Letters regardless of case.
        {L"apple.gif", L"Banana.gif"},
        {L"APPLE.gif", L"banana.gif"},
        {L"Zebra.gif", L"zoo.gif"},
        // Equal names but for case: the small letter first.
        {L"photo.jpg", L"Photo.jpg"},
        {L"Photo.jpg", L"PHOTO.jpg"},
        {L"a.JPG", L"A.jpg"},
        // Accents count only between names otherwise equal.
        {L"eta.jpg", L"été.jpg"},
        {L"été.jpg", L"etre.jpg"},
        {L"Élan.jpg", L"elle.jpg"},
        {L"école.jpg", L"Ecoles.jpg"},
        {L"ça.jpg", L"cb.jpg"},
        {L"zèbre.jpg", L"zz.jpg"},
        {L"été.jpg", L"Été.jpg"},
        {L"cœur.gif", L"coeurs.gif"},
        {L"coeur.gif", L"cœur.gif"},
        {L"straße.gif", L"strasses.gif"},
        // Symbols, then digits, then letters; a shorter beginning first.
        {L"a.jpg", L"a1.jpg"},
        {L"a1.jpg", L"ab.jpg"},
        {L"a b.jpg", L"a.jpg"},
        {L"_x.jpg", L"1.jpg"},
        {L"~x.jpg", L"0.jpg"},
        {L"9.jpg", L"a.jpg"},
        {L"a", L"a.jpg"},
        {L"z.jpg", L"ω.jpg"},
        {L"α.jpg", L"Β.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_LT(CompareExplorer(c.first, c.second), 0) << c.first << L" < " << c.second;
        EXPECT_GT(CompareExplorer(c.second, c.first), 0) << c.second << L" > " << c.first;
    }
    for (const wchar_t* name : {L"", L"a", L"img10.jpg", L"été.JPG", L"007"}) {
        EXPECT_EQ(CompareExplorer(name, name), 0) << name;
    }
}

TEST(OrvaneExplorerOrder, SortsAFolderAsExplorerShowsIt) {
    const std::vector<std::wstring> shown = {
        L"1.gif",   L"2.gif",     L"10.gif",   L"Album.gif", L"album2.gif", L"album10.gif",
        L"Été.gif", L"étude.gif", L"img1.gif", L"IMG2.gif",  L"img12.gif",  L"z.gif",
    };
    std::vector<std::wstring> names = shown;
    std::mt19937 shuffle(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(names.begin(), names.end(), shuffle);
        std::sort(names.begin(), names.end(), ExplorerLess);
        EXPECT_EQ(names, shown);
    }
}

std::wstring Numbered(int i) {
    return L"img" + std::to_wstring(i) + L".jpg";
}

// The names img1.jpg to img<count>.jpg, offered in a shuffled order.
BestNames Offered(int count, unsigned seed = 1) {
    std::vector<std::wstring> names;
    for (int i = 1; i <= count; ++i) names.push_back(Numbered(i));
    std::mt19937 shuffle(seed);
    std::shuffle(names.begin(), names.end(), shuffle);
    BestNames best;
    for (const std::wstring& name : names) best.Offer(name);
    return best;
}

TEST(OrvaneBestNames, KeepsTheFirstHundredInOrderWhateverTheOrderOffered) {
    struct Case {
        int offered;
        size_t kept;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{25, 25}, Case{26, 26}, Case{100, 100}, Case{101, 100},
                          Case{150, 100}, Case{5000, 100}}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            const BestNames best = Offered(c.offered, seed);
            EXPECT_EQ(best.Offered(), static_cast<size_t>(c.offered));
            const std::vector<std::wstring> kept = best.Sorted();
            ASSERT_EQ(kept.size(), c.kept) << c.offered;
            for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], Numbered(static_cast<int>(i) + 1));
        }
    }
}

// A whole folder kept (a drop) comes out in the order every pair of its names compares in, whatever the order
// offered: numbers against symbols and letters, numbers of other lengths, leading zeros, accents, case,
// double letters, Greek and Cyrillic capitals, one name the beginning of another.
// The folder's names offered in shuffled orders to a BestNames that keeps them all come out in the order
// that ExplorerLess gives.
void ExpectKeptWholeInExplorersOrder(const std::vector<std::wstring>& folder, unsigned shuffles) {
    std::vector<std::wstring> expected = folder;
    std::sort(expected.begin(), expected.end(), ExplorerLess);
    for (unsigned seed = 1; seed <= shuffles; ++seed) {
        std::vector<std::wstring> offered = folder;
        std::mt19937 shuffle(seed);
        std::shuffle(offered.begin(), offered.end(), shuffle);
        BestNames best(SIZE_MAX);
        for (const std::wstring& name : offered) best.Offer(name);
        EXPECT_EQ(std::move(best).TakeSorted(), expected) << seed;
    }
}

TEST(OrvaneBestNames, AWholeFolderKeptIsInExplorersOrder) {
    const std::vector<std::wstring> folder = {L"img2.jpg",
                                              L"img10.jpg",
                                              L"img010.jpg",
                                              L"IMG2.jpg",
                                              L"img2a.jpg",
                                              L"img.jpg",
                                              L"img",
                                              L"_img.jpg",
                                              L"~a.jpg",
                                              L"1.jpg",
                                              L"01.jpg",
                                              L"001.jpg",
                                              L"10.jpg",
                                              L"9.jpg",
                                              L"été.jpg",
                                              L"ete.jpg",
                                              L"Été.jpg",
                                              L"etf.jpg",
                                              L"æble.jpg",
                                              L"aeble.jpg",
                                              L"Æble.jpg",
                                              L"straße.gif",
                                              L"strasse.gif",
                                              L"Ωμέγα.jpg",
                                              L"ωμέγα.jpg",
                                              L"άλφα.jpg",
                                              L"Ёлка.png",
                                              L"ёлка.png",
                                              L"елка.png",
                                              L"a b.jpg",
                                              L"a-b.jpg",
                                              L"ab.jpg",
                                              L"a.jpg",
                                              L"A.jpg",
                                              L"þorn.jpg",
                                              L"zeta.jpg",
                                              L"x99999999999999999999.jpg",
                                              L"x100000000000000000000.jpg",
                                              L"x9.jpg"};
    ExpectKeptWholeInExplorersOrder(folder, 4);
}

// Letters and symbols far up in Unicode (CJK, fullwidth, the euro sign) among plain names: sorted as the
// order says, however the names are held for the sort.
TEST(OrvaneBestNames, AWholeFolderWithNamesFarUpInUnicodeIsInExplorersOrder) {
    const std::vector<std::wstring> folder = {L"\u6f22\u5b57.jpg", L"\u5b57 2.jpg", L"\u5b57 10.jpg",
                                              L"\u20ac5.jpg",      L"\u20ac50.jpg", L"\uff46\uff55.jpg",
                                              L"\uff26\uff35.jpg", L"a.jpg",        L"img2.jpg",
                                              L"img10.jpg",        L"\u03c9.jpg",   L"_.jpg"};
    ExpectKeptWholeInExplorersOrder(folder, 3);
}

TEST(OrvaneBestNames, ANameAfterTheHundredthIsOnlyCounted) {
    BestNames best(3);
    for (const wchar_t* name : {L"b", L"d", L"c", L"e", L"a", L"c2"}) best.Offer(name);
    EXPECT_EQ(best.Offered(), 6u);
    EXPECT_EQ(best.Sorted(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

std::vector<std::wstring> Liste(int nombre) {
    std::vector<std::wstring> liste(kListingCapacity);
    for (int i = 0; i < nombre; ++i) liste[static_cast<size_t>(i)] = Numbered(i + 1);
    return liste;
}

TEST(OrvaneColumns, TwentyFiveNamesToAColumnFromTheTop) {
    struct Case {
        int nombre;
        std::array<size_t, kColumnCount> lines;
    };
    const Case cases[] = {
        {0, {1, 0, 0, 0}},    {1, {1, 0, 0, 0}},    {25, {25, 0, 0, 0}},    {26, {25, 1, 0, 0}},
        {50, {25, 25, 0, 0}}, {51, {25, 25, 1, 0}}, {99, {25, 25, 25, 24}}, {100, {25, 25, 25, 25}},
    };
    for (const Case& c : cases) {
        const auto columns = ColumnLines(Liste(c.nombre), c.nombre);
        int k = 0;
        for (size_t column = 0; column < columns.size(); ++column) {
            ASSERT_EQ(columns[column].size(), c.lines[column])
                << "nombre " << c.nombre << ", column " << column;
            for (const std::wstring& line : columns[column]) {
                ++k;
                // One leading space, then the name; the empty listing's line is the space alone.
                EXPECT_EQ(line, c.nombre == 0 ? L" " : L" " + Numbered(k)) << c.nombre;
            }
        }
    }
}

TEST(OrvaneListingLines, FolderBackslashName) {
    struct Case {
        const wchar_t* chemin;
        const wchar_t* name;
        const wchar_t* line;
    };
    const Case cases[] = {
        {L"c:\\images", L"a.jpg", L"c:\\images\\a.jpg"},
        {L"c:\\", L"a.jpg", L"c:\\a.jpg"},
        {L"d:\\mes images\\été", L"b c.gif", L"d:\\mes images\\été\\b c.gif"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathIn(c.chemin, c.name), c.line);
}

}  // namespace
}  // namespace orvane

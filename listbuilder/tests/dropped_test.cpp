// The choice and order of a drop's items, the shape of a path a drop may add, and the hand-over's text.
#include "core/paths/dropped.hpp"

#include <gtest/gtest.h>

#include "core/paths/path_faults.hpp"
#include "tests/text_case.hpp"

#include <string>
#include <vector>

namespace orvane {
namespace {

// No path in these tests has to exist on disk: the kind handed in with each path stands for what
// the disk would say, so PlanDrop decides from the path's text and that kind alone.
DroppedItem File(std::wstring path) {
    return {std::move(path), PathKind::kFile};
}
DroppedItem Folder(std::wstring path) {
    return {std::move(path), PathKind::kFolder};
}
// An item whose kind is kMissing is skipped even if its name ends like an image, as gone.jpg below
// shows.
DroppedItem Missing(std::wstring path) {
    return {std::move(path), PathKind::kMissing};
}

// "F path" for a file step, "D path" for a folder step.
std::vector<std::wstring> Steps(const DropPlan& plan) {
    // Kind and path are folded into one string so that a single comparison checks the choice, the
    // kind and the order of the steps. Whatever is not kFile shows as "D ".
    std::vector<std::wstring> steps;
    for (const DropStep& step : plan.steps)
        steps.push_back((step.kind == DropStep::kFile ? L"F " : L"D ") + step.path);
    return steps;
}

TEST(OrvaneDropPlan, FilesOfOneFolderComeInExplorersOrderWhereTheFirstOfThemWas) {
    // Folders are matched without regard to case, so C:\B\Img1.BMP joins the two files of c:\b.
    // That group takes the place of its first file, ahead of c:\albums, and its numbers compare by
    // value: 1, 2, 10, where plain text order would put img10 before img2. The files of c:\a stand
    // where z.gif was, after c:\albums, with m.gif now first. Dropped folders keep their places.
    const DropPlan plan = PlanDrop({File(L"c:\\b\\img10.jpg"), Folder(L"c:\\albums"), File(L"c:\\a\\z.gif"),
                                    File(L"c:\\b\\img2.jpg"), File(L"C:\\B\\Img1.BMP"), File(L"c:\\a\\m.gif"),
                                    Folder(L"d:\\")});
    EXPECT_EQ(Steps(plan),
              (std::vector<std::wstring>{L"F C:\\B\\Img1.BMP", L"F c:\\b\\img2.jpg", L"F c:\\b\\img10.jpg",
                                         L"D c:\\albums", L"F c:\\a\\m.gif", L"F c:\\a\\z.gif", L"D d:\\"}));
    EXPECT_EQ(plan.skipped.Count(), 0u);
}

TEST(OrvaneDropPlan, SkipsWhatIsNoImageOrNoFileInTheDragsOrderAndNamesOnlyTheFirstFew) {
    // Each early item fails for a different cause: nul.jpg has an image's extension but a device's
    // name, photo.jpg has no folder, and c.jpgx shows that the whole extension must match, not
    // just its start. Only b.jpg remains as a step.
    std::vector<DroppedItem> items = {File(L"c:\\a\\notes.txt"),   File(L"c:\\a\\b.jpg"),
                                      Missing(L"c:\\a\\gone.jpg"), File(L"c:\\a\\nul.jpg"),
                                      File(L"photo.jpg"),          File(L"c:\\a\\c.jpgx")};
    // With these 20 there are 26 items: one is taken and 25 are skipped, far more than the report
    // names. Count() must still tell all 25.
    for (int i = 0; i < 20; ++i) items.push_back(File(L"c:\\a\\doc" + std::to_wstring(i) + L".pdf"));
    const DropPlan plan = PlanDrop(std::move(items));
    EXPECT_EQ(Steps(plan), (std::vector<std::wstring>{L"F c:\\a\\b.jpg"}));
    EXPECT_EQ(plan.skipped.Count(), 25u);
    const std::pair<std::wstring, SkipReason> expected[] = {{L"c:\\a\\notes.txt", SkipReason::kNotImage},
                                                            {L"c:\\a\\gone.jpg", SkipReason::kMissing},
                                                            {L"c:\\a\\nul.jpg", SkipReason::kDevice},
                                                            {L"photo.jpg", SkipReason::kNotFullPath},
                                                            {L"c:\\a\\c.jpgx", SkipReason::kNotImage}};
    // ASSERT rather than EXPECT, because the loop indexes Named() up to kNamed. The expected array
    // is indexed by the same constant, so raising kNamed past its five entries needs more entries
    // here.
    ASSERT_EQ(plan.skipped.Named().size(), SkipReport::kNamed);
    for (size_t i = 0; i < SkipReport::kNamed; ++i) {
        EXPECT_EQ(plan.skipped.Named()[i].path, expected[i].first) << i;
        EXPECT_EQ(plan.skipped.Named()[i].reason, expected[i].second) << i;
    }
}

TEST(OrvaneDropPlan, EveryImagePatternIsTakenInAnyCase) {
    std::vector<DroppedItem> items;
    // The extensions mix upper, lower and mixed case on purpose. Only the number of steps is
    // checked, since files of one folder are sorted and would not come back in this order.
    for (const wchar_t* extension :
         {L"gif", L"TGA", L"pcx", L"Bmp", L"dib", L"wmf", L"pic", L"ras", L"rle", L"mac", L"lbm", L"iff",
          L"jpg", L"jif", L"tif", L"pcd", L"fbm", L"pbm", L"pgm", L"gem", L"ico", L"cur", L"cpt", L"hrz"})
        items.push_back(File(std::wstring(L"c:\\x\\") + extension + L"." + extension));
    const DropPlan plan = PlanDrop(std::move(items));
    EXPECT_EQ(plan.steps.size(), 24u);
    EXPECT_EQ(plan.skipped.Count(), 0u);
}

TEST(OrvaneDropPlan, FilesPickedInADialogKeepTheOrderGivenAndAreSkippedAsDroppedOnes) {
    // With kAsGiven nothing is grouped or sorted: img10.jpg stays ahead of img2.jpg, with a file
    // of another folder between them. A path given twice gives two steps, so seven items make six
    // steps and one skip.
    const DropPlan plan = PlanDrop(
        {File(L"c:\\b\\img10.jpg"), File(L"c:\\a\\z.gif"), File(L"c:\\b\\img2.jpg"),
         File(L"c:\\b\\notes.txt"), Folder(L"c:\\albums"), File(L"c:\\a\\m.gif"), File(L"c:\\b\\img10.jpg")},
        DropOrder::kAsGiven);
    EXPECT_EQ(Steps(plan),
              (std::vector<std::wstring>{L"F c:\\b\\img10.jpg", L"F c:\\a\\z.gif", L"F c:\\b\\img2.jpg",
                                         L"D c:\\albums", L"F c:\\a\\m.gif", L"F c:\\b\\img10.jpg"}));
    ASSERT_EQ(plan.skipped.Count(), 1u);
    EXPECT_EQ(plan.skipped.Named()[0].reason, SkipReason::kNotImage);
}

// A tree of folders as their listings give them, in no order, for FolderTree.
struct Tree {
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> listings;
    // Every call is recorded in order, also for a folder without a listing, so a test can tell
    // which folders were visited and how often.
    std::vector<std::wstring> asked;
    // The folder is compared exactly, case and backslashes included. A path that the walk joins
    // wrongly finds no listing and looks like an empty folder, so its subfolders go missing from
    // the result.
    std::vector<std::wstring> operator()(const std::wstring& folder) {
        asked.push_back(folder);
        for (const auto& [listed, names] : listings)
            if (listed == folder) return names;
        return {};
    }
};

TEST(OrvaneFolderTree, EachFolderComesBeforeItsSubfoldersInExplorersOrderEachWithAllBelowIt) {
    Tree tree{{{L"c:\\photos", {L"vacances 10", L"Hiver", L"vacances 2"}},
               {L"c:\\photos\\vacances 2", {L"plage", L"Montagne"}},
               {L"c:\\photos\\Hiver", {L"ski"}},
               {L"c:\\photos\\vacances 2\\Montagne", {L"sommet"}}},
              {}};
    // The lambda holds a reference to the tree, so the calls are recorded in this object however
    // FolderTree keeps the callable it is given.
    const std::optional<std::vector<std::wstring>> walked =
        FolderTree(L"c:\\photos", [&](const std::wstring& folder) { return tree(folder); });
    // The walk goes down before it goes on: all below "vacances 2" comes before "vacances 10".
    // Siblings sort by number value and without regard to case, so Montagne precedes plage
    // although a capital-blind order is not that of the listing.
    const std::vector<std::wstring> expected = {L"c:\\photos",
                                                L"c:\\photos\\Hiver",
                                                L"c:\\photos\\Hiver\\ski",
                                                L"c:\\photos\\vacances 2",
                                                L"c:\\photos\\vacances 2\\Montagne",
                                                L"c:\\photos\\vacances 2\\Montagne\\sommet",
                                                L"c:\\photos\\vacances 2\\plage",
                                                L"c:\\photos\\vacances 10"};
    ASSERT_TRUE(walked);
    EXPECT_EQ(*walked, expected);
    // The folders are asked for in the very order of the result, leaves such as ski and sommet
    // included, so a folder is listed when the walk reaches it and not ahead of time.
    EXPECT_EQ(tree.asked, expected) << "each folder is listed once";
    // A drive's root takes no second backslash.
    Tree root{{{L"d:\\", {L"b", L"a"}}}, {}};
    EXPECT_EQ(FolderTree(L"d:\\", [&](const std::wstring& folder) { return root(folder); }),
              (std::vector<std::wstring>{L"d:\\", L"d:\\a", L"d:\\b"}));
}

TEST(OrvaneFolderTree, AStopAnswersNothingAndListsNoMore) {
    Tree tree{{{L"c:\\p", {L"a", L"b", L"c"}}}, {}};
    // The callback gets the number of folders listed so far, before each listing. At 0 c:\p is
    // listed, at 1 c:\p\a is listed, and at 2 the answer is false, so b and c are never asked for.
    // The result is then empty, not the part already walked.
    std::vector<std::size_t> counts;
    const auto walked = FolderTree(
        L"c:\\p", [&](const std::wstring& folder) { return tree(folder); },
        [&](std::size_t folders) {
            counts.push_back(folders);
            return folders < 2;
        });
    EXPECT_FALSE(walked);
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(tree.asked, (std::vector<std::wstring>{L"c:\\p", L"c:\\p\\a"}));
}

TEST(OrvaneDropPlan, NothingDroppedPlansNothing) {
    const DropPlan plan = PlanDrop({});
    EXPECT_TRUE(plan.steps.empty());
    EXPECT_EQ(plan.skipped.Count(), 0u);
}

struct ShapeCase {
    const wchar_t* path;
    // No value means that the path's shape is acceptable, which says nothing about whether the
    // file exists or is an image.
    std::optional<SkipReason> problem;
};

class OrvaneDropShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(OrvaneDropShape, TellsWhatCannotBeAFileOfTheList) {
    // The cases are numbered, not named, in the test's output, so the message prints the path that
    // failed.
    EXPECT_EQ(ShapeProblem(GetParam().path), GetParam().problem)
        << testing::PrintToString(std::wstring(GetParam().path));
}

INSTANTIATE_TEST_SUITE_P(Paths, OrvaneDropShape,
                         testing::Values(ShapeCase{L"c:\\images\\a.jpg", std::nullopt},
                                         ShapeCase{L"Z:\\", std::nullopt},
                                         ShapeCase{L"\\\\serveur\\partage\\a.gif", std::nullopt},
                                         ShapeCase{L"\\\\?\\c:\\long\\a.gif", std::nullopt},
                                         ShapeCase{L"\\\\?\\UNC\\serveur\\partage\\a.gif", std::nullopt},
                                         ShapeCase{L"c:\\images\\console.jpg", std::nullopt},
                                         ShapeCase{L"c:\\images\\com10.jpg", std::nullopt},
                                         ShapeCase{L"a.jpg", SkipReason::kNotFullPath},
                                         ShapeCase{L"c:a.jpg", SkipReason::kNotFullPath},
                                         ShapeCase{L"\\images\\a.jpg", SkipReason::kNotFullPath},
                                         ShapeCase{L"/S", SkipReason::kNotFullPath},
                                         ShapeCase{L"--aide", SkipReason::kNotFullPath},
                                         ShapeCase{L"", SkipReason::kNotFullPath},
                                         ShapeCase{L"\\\\serveur", SkipReason::kNotFullPath},
                                         ShapeCase{L"\\\\serveur\\", SkipReason::kNotFullPath},
                                         ShapeCase{L"c:/images/a.jpg", SkipReason::kNotFullPath},
                                         ShapeCase{L"\\\\.\\COM1", SkipReason::kDevice},
                                         ShapeCase{L"\\\\?\\GLOBALROOT\\Device\\Null", SkipReason::kDevice},
                                         ShapeCase{L"c:\\images\\NUL", SkipReason::kDevice},
                                         ShapeCase{L"c:\\images\\nul.jpg", SkipReason::kDevice},
                                         ShapeCase{L"c:\\images\\Com3.gif", SkipReason::kDevice},
                                         ShapeCase{L"c:\\images\\lpt1 .bmp", SkipReason::kDevice},
                                         ShapeCase{L"c:\\aux\\", SkipReason::kDevice},
                                         ShapeCase{L"c:\\images\\CONOUT$", SkipReason::kDevice}));

// A device's name from the Unix side, as a dropped path or a name read from a dropped folder: the one test
// of what Windows reads as a device serves both.
TEST(OrvaneDropShape, ADevicesNameIsADeviceAsAFileOfTheListRefusesIt) {
    // The name is judged up to its first dot, so prn.tar.gif is PRN. Superscript digits count like
    // plain ones after COM and LPT, and case does not matter.
    for (const wchar_t* name : {L"CON.jpg", L"com1.gif", L"lpt9.bmp", L"conin$.jpg", L"COM\u00b9.gif",
                                L"lpt\u00b3.jpg", L"Aux .tga", L"prn.tar.gif", L"nul"}) {
        EXPECT_EQ(ShapeProblem(std::wstring(L"c:\\images\\") + name), SkipReason::kDevice)
            << testing::PrintToString(std::wstring(name));
        // Both functions must give the same verdict: a name that one refused and the other took
        // could enter by a drop and then be refused as a file of the list.
        EXPECT_EQ(PathFaultOf(std::wstring(L"c:\\images\\") + name), PathFault::kDevice)
            << testing::PrintToString(std::wstring(name));
    }
}

using PlainCase = test::TextCase;

class OrvanePlainPath : public testing::TestWithParam<PlainCase> {};

// The answer is worked out from the text alone, so the folders in the cases need not exist.
TEST_P(OrvanePlainPath, AsWindowsReadsItWithoutAskingTheFileSystem) {
    EXPECT_EQ(PlainFullPath(GetParam().given), GetParam().expected);
}

// A ".." removes the name before it but stops at the drive's root or at the share, so
// \\srv\sh\..\x.jpg keeps sh. An end backslash goes, except after a drive, where "c:" alone would
// mean that drive's current folder. The long prefix is dropped only when the rest holds no ".",
// ".." or empty name; otherwise the path comes back untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrvanePlainPath,
    testing::Values(
        PlainCase{"AlreadyPlain", L"c:\\img\\a1.jpg", L"c:\\img\\a1.jpg"},
        PlainCase{"DotDotResolved", L"c:\\img\\..\\img\\a1.jpg", L"c:\\img\\a1.jpg"},
        PlainCase{"DoubledBackslash", L"c:\\img\\\\a1.jpg", L"c:\\img\\a1.jpg"},
        PlainCase{"DotDropped", L"c:\\img\\.\\a2.jpg", L"c:\\img\\a2.jpg"},
        PlainCase{"LongPrefixDropped", L"\\\\?\\c:\\img\\a1.jpg", L"c:\\img\\a1.jpg"},
        PlainCase{"LongUncPrefixMadeUnc", L"\\\\?\\UNC\\srv\\sh\\x.jpg", L"\\\\srv\\sh\\x.jpg"},
        PlainCase{"DotDotPastTheRootStaysThere", L"c:\\..\\..\\img\\a1.jpg", L"c:\\img\\a1.jpg"},
        PlainCase{"DotDotPastTheShareStaysThere", L"\\\\srv\\sh\\..\\x.jpg", L"\\\\srv\\sh\\x.jpg"},
        PlainCase{"UncDoubledBackslash", L"\\\\srv\\sh\\\\d\\x.jpg", L"\\\\srv\\sh\\d\\x.jpg"},
        PlainCase{"FolderToItsParent", L"c:\\img\\vacances\\..", L"c:\\img"},
        PlainCase{"FolderEndBackslashDropped", L"c:\\img\\", L"c:\\img"},
        PlainCase{"DriveRootKept", L"c:\\", L"c:\\"}, PlainCase{"DriveRootOfDotDot", L"c:\\img\\..", L"c:\\"},
        PlainCase{"LongPrefixDriveRoot", L"\\\\?\\d:\\", L"d:\\"},
        // The checks on the given path refuse these; told to, it keeps what GetFullPathNameW would change.
        PlainCase{"TrailingDotKept", L"c:\\img\\a1.jpg.", L"c:\\img\\a1.jpg."},
        PlainCase{"DeviceNameKept", L"c:\\img\\..\\CON.jpg", L"c:\\CON.jpg"},
        // That form reads "." and ".." as names, which the file system refuses: not made another path.
        PlainCase{"LongPrefixWithDotDotKept", L"\\\\?\\c:\\img\\..\\a1.jpg", L"\\\\?\\c:\\img\\..\\a1.jpg"},
        PlainCase{"LongPrefixWithEmptyNameKept", L"\\\\?\\c:\\img\\\\a1.jpg", L"\\\\?\\c:\\img\\\\a1.jpg"},
        PlainCase{"CaseAndBlanksKept", L"C:\\Mes Images\\ a .JPG", L"C:\\Mes Images\\ a .JPG"}),
    test::TextCaseName);

TEST(OrvaneHandOver, PathsComeBackAsTheyWentWhateverTheyHold) {
    // Accented and Greek letters show that the text is carried as wide characters, without passing
    // through a code page.
    const std::vector<std::wstring> paths = {L"c:\\images\\a.jpg", L"d:\\été à Rhodes\\Ωμέγα.gif",
                                             L"\\\\serveur\\partage\\dossier"};
    // SplitHandOver answers an optional, and an empty one never equals a vector, so a refusal
    // fails here as well.
    EXPECT_EQ(SplitHandOver(JoinHandOver(paths)), paths);
}

TEST(OrvaneHandOver, RefusesWhatNoOrvaneSends) {
    using namespace std::string_literals;
    // Each path must be followed by a null. The cases are no text at all, a path without its null,
    // an empty path alone, last and first, and a path of 32768 characters. The s suffix keeps the
    // nulls inside the literals, which a conversion from a plain pointer would cut at the first
    // one.
    for (const std::wstring& text : {L""s, L"c:\\a.jpg"s, L"\0"s, L"c:\\a.jpg\0\0"s, L"\0c:\\a.jpg\0"s,
                                     std::wstring(32768, L'a') + L'\0'}) {
        EXPECT_EQ(SplitHandOver(text), std::nullopt) << text.size();
    }
    // 32767 characters is the longest path taken, one less than the case refused above. A run of
    // "a" is no full path, so splitting checks the framing and length but not the shape.
    EXPECT_EQ(SplitHandOver(std::wstring(32767, L'a') + L'\0')->size(), 1u);
}

}  // namespace
}  // namespace orvane

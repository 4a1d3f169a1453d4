// The visibility steps of each handler against the modes' visibility sets.
#include <gtest/gtest.h>

#include <array>
#include <span>

#include "core/window/modes.hpp"

namespace orvane {
namespace {

using Visibility = std::array<bool, kWorkingControls>;

// The modes' table, column by column, in the order of the Control enumeration.
//                                 Text1  Text2  Cmd1   Lab1   Lab2   Drive1 Dir1   Pic1   Pic2   Pic3   Pic4
constexpr Visibility kBlank{};
// The position in the array is the Control's numeric value, so a change to the enumeration's order
// must be made in these rows too. Values left out at the end would silently become false.
constexpr Visibility kFolder{false, false, true, true, true, true, true, true, true, true, true};
// Differs from kFolder in two places: Text2 is shown and Cmd1 is hidden.
constexpr Visibility kConfirmedSet{false, true, false, true, true, true, true, true, true, true, true};
constexpr Visibility kFileByFile{true, false, false, false, false, false, false, false, false, false, false};

// Works on its own copy of start. A control without a step keeps its state, and the later of two
// steps for one control wins.
Visibility Applied(Visibility start, std::span<const VisibilityStep> steps) {
    for (const VisibilityStep& step : steps) start[static_cast<size_t>(step.control)] = step.visible;
    return start;
}

TEST(Modes, EachEntryReachesItsSetFromEveryMode) {
    struct Entry {
        const char* name;
        std::span<const VisibilityStep> steps;
        Visibility mode;
    };
    const Entry entries[] = {{"Load", kLoadHides, kBlank},
                             {"CacheTout", kCacheTout, kBlank},
                             {"Dossier", kDossier, kFolder},
                             {"Fichier", kFichier, kFileByFile}};
    // Starting with everything shown exposes a missing hide, just as kBlank exposes a missing
    // show; a single start would let one of the two pass.
    Visibility all_shown;
    all_shown.fill(true);
    for (const Entry& entry : entries) {
        for (const Visibility& from : {kBlank, kFolder, kConfirmedSet, kFileByFile, all_shown}) {
            EXPECT_EQ(Applied(from, entry.steps), entry.mode) << entry.name;
        }
    }
}

TEST(Modes, EachFullEntryTouchesEveryWorkingControlOnce) {
    for (std::span<const VisibilityStep> steps :
         {std::span<const VisibilityStep>(kLoadHides), std::span<const VisibilityStep>(kCacheTout),
          std::span<const VisibilityStep>(kDossier), std::span<const VisibilityStep>(kFichier)}) {
        // Counted separately because Applied cannot reveal a repeated step: the second one merely
        // overwrites the first.
        std::array<int, kWorkingControls> seen{};
        for (const VisibilityStep& step : steps) ++seen[static_cast<size_t>(step.control)];
        for (int count : seen) EXPECT_EQ(count, 1);
    }
}

TEST(Modes, ConfirmingFromFolderModeGivesConfirmedMode) {
    // Checked from kFolder alone, unlike the entries above, which must work from any of the five
    // starts.
    EXPECT_EQ(Applied(kFolder, kConfirmed), kConfirmedSet);
}

}  // namespace
}  // namespace orvane

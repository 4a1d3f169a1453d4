// The list window's questions to its worker: a batch for each paint, none of them losing what an earlier one
// asked or was answered while its rows are still shown.
#include "core/list/state_questions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using Batch = std::vector<StateQuestions::Question>;

std::wstring PathOf(std::size_t row) {
    return L"c:\\photos\\" + std::to_wstring(row) + L".jpg";
}

// Rows first..last drawn, as a paint asks them.
void Draw(StateQuestions& questions, std::size_t first, std::size_t last) {
    for (std::size_t row = first; row <= last; ++row) questions.Want(row, PathOf(row));
}

auto Shown(std::size_t first, std::size_t last) {
    return [=](std::size_t row) { return row >= first && row <= last; };
}

TEST(StateQuestions, ASmallScrollKeepsTheQuestionsAndAnswersOfTheRowsStillShown) {
    StateQuestions questions;
    // The first screen, rows 0-4, asked; the worker answers row 0 and 1, not yet taken.
    Draw(questions, 0, 4);
    EXPECT_EQ(questions.Ask(Shown(0, 4)), (Batch{{0, PathOf(0), true},
                                                 {1, PathOf(1), true},
                                                 {2, PathOf(2), true},
                                                 {3, PathOf(3), true},
                                                 {4, PathOf(4), true}}));
    // Scrolled by two rows: only rows 5 and 6 are drawn; 0 and 1 leave the screen.
    Draw(questions, 5, 6);
    questions.Want(6, PathOf(6));
    EXPECT_EQ(questions.Ask(Shown(2, 6)), (Batch{{2, PathOf(2), false},
                                                 {3, PathOf(3), false},
                                                 {4, PathOf(4), false},
                                                 {5, PathOf(5), true},
                                                 {6, PathOf(6), true}}))
        << "the rows still shown stay asked, not looked at again; those gone are dropped";
    // The answers of the first batch, taken after the second was asked, reach the rows still shown.
    EXPECT_EQ(questions.Answer(PathOf(3)), std::vector<std::size_t>{3});
    EXPECT_EQ(questions.Answer(PathOf(0)), std::vector<std::size_t>{}) << "row 0 is no longer shown";
    EXPECT_EQ(questions.Answer(PathOf(3)), std::vector<std::size_t>{}) << "answered once";
    EXPECT_EQ(
        questions.Ask(Shown(2, 6)),
        (Batch{{2, PathOf(2), false}, {4, PathOf(4), false}, {5, PathOf(5), false}, {6, PathOf(6), false}}));
}

TEST(StateQuestions, EachAnswerReachesEveryRowAskedAboutItsFile) {
    StateQuestions questions;
    // Twins: rows 1 and 3 hold one line, asked in two batches.
    questions.Want(1, L"a.jpg");
    questions.Want(2, L"b.jpg");
    questions.Ask(Shown(0, 9));
    questions.Want(3, L"a.jpg");
    EXPECT_EQ(questions.Ask(Shown(0, 9)),
              (Batch{{1, L"a.jpg", false}, {2, L"b.jpg", false}, {3, L"a.jpg", true}}));
    EXPECT_EQ(questions.Answer(L"a.jpg"), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(questions.Answer(L"b.jpg"), std::vector<std::size_t>{2});
    EXPECT_TRUE(questions.empty());
}

TEST(StateQuestions, ARowDrawnAgainIsFreshAndARowHoldingAnotherLineIsAskedAboutIt) {
    StateQuestions questions;
    questions.Want(0, L"a.jpg");
    questions.Want(1, L"b.jpg");
    questions.Ask(Shown(0, 1));
    // The rows moved: row 0 now holds b, and row 1 is drawn again as it was, to follow its file.
    questions.Want(0, L"b.jpg");
    questions.Want(1, L"b.jpg");
    EXPECT_EQ(questions.Ask(Shown(0, 1)), (Batch{{0, L"b.jpg", true}, {1, L"b.jpg", true}}));
    EXPECT_EQ(questions.Answer(L"a.jpg"), std::vector<std::size_t>{}) << "no row asks about a any more";
    EXPECT_EQ(questions.Answer(L"b.jpg"), (std::vector<std::size_t>{0, 1}));
}

}  // namespace
}  // namespace orvane

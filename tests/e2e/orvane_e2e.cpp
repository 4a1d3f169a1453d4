// Orvane's window driven as a user drives it: blank mode at start, each mode's visibility set after each menu
// path, the colours on screen, and the three ways out.
#include <gtest/gtest.h>

#include <vector>

#include "orvane_app.hpp"
#include "orvane_open_dialog.hpp"

namespace orvane_e2e {
namespace {

// The pixel once painting has had its moment: the window paints after it becomes visible, not with it.
COLORREF PaintedPixel(POINT screen, COLORREF expected) {
    WaitUntil([&] { return ScreenPixel(screen) == expected; }, 2s);
    return ScreenPixel(screen);
}

TEST_F(Orvane, StartsInBlankModeWithOnlyCaptionMenuAndBackground) {
    EXPECT_EQ(TextOf(window_), kCaption);
    EXPECT_TRUE(Reaches(kBlank));
    EXPECT_NE(GetMenu(window_), nullptr);
    // No control has the focus.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info));
    EXPECT_TRUE(info.hwndFocus == nullptr || info.hwndFocus == window_);

    // Every sampled pixel of the client area, as the screen shows it, is the background colour.
    const RECT client = ClientOnScreen(window_);
    PaintedPixel(POINT{client.left + 1, client.top + 1}, kBackground);
    Shot("blank");
    ASSERT_GT(client.right - client.left, 100);
    int sampled = 0;
    for (int y = client.top + 1; y < client.bottom - 1; y += 7) {
        for (int x = client.left + 1; x < client.right - 1; x += 7) {
            const COLORREF pixel = ScreenPixel(POINT{x, y});
            ASSERT_EQ(pixel, kBackground)
                << "at " << x - client.left << "," << y - client.top << ": " << std::hex << pixel;
            ++sampled;
        }
    }
    EXPECT_GT(sampled, 1000);
}

struct Step {
    Move move;
    Visibility after;
};
struct Path {
    const char* name;
    std::vector<Step> steps;
};

class MenuPaths : public Orvane, public testing::WithParamInterface<Path> {};

TEST_P(MenuPaths, EachStepLeavesItsModesVisibilitySet) {
    ASSERT_TRUE(Reaches(kBlank));
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(NameOf(step.move));
        Do(step.move);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Reaches(step.after));
        // File-by-file mode waits in its open-file dialog until a cancel.
        if (step.move == Move::Fichier) {
            ASSERT_TRUE(CancelDialog(WaitForOpenDialog(process_->id(), window_)));
            // "&Saisie" alone changes nothing; opened once, it shows the window takes keys again.
            ASSERT_TRUE(OpenTopMenu(process_->id(), window_, 'S'));
            CloseMenus();
        }
        ASSERT_TRUE(process_->Running());
    }
}

const Path kPaths[] = {
    {"SaisieAloneChangesNothing",
     {{Move::OpenSaisie, kBlank}, {Move::OpenDossier, kFolder}, {Move::OpenSaisie, kFolder}}},
    {"ReamenagementClosedHidesEverything",
     {{Move::OpenDossier, kFolder},
      {Move::OpenReamenagement, kBlank},
      {Move::Fichier, kFileByFile},
      {Move::OpenReamenagement, kBlank}}},
    {"ChoixDimagesShowsTheFolderControlsFirst",
     {{Move::ReachChoix, kFolder}, {Move::Fichier, kFileByFile}, {Move::ReachChoix, kFolder}}},
    {"ImageTypeKeepsFolderMode",
     {{Move::ChooseIcocur, kFolder}, {Move::Fichier, kFileByFile}, {Move::ChooseIcocur, kFolder}}},
    {"ConfirmThenDossierShowsConfirmerAgain",
     {{Move::OpenDossier, kFolder},
      {Move::ClickCommand1, kConfirmed},
      {Move::OpenDossier, kFolder},
      {Move::AltCCommand1, kConfirmed},
      {Move::ReachChoix, kFolder}}},
    {"FichierInConfirmedModeShowsOnlyText1",
     {{Move::OpenDossier, kFolder}, {Move::ClickCommand1, kConfirmed}, {Move::Fichier, kFileByFile}}},
    {"ReamenagementHidesTheConfirmationBox",
     {{Move::OpenDossier, kFolder}, {Move::AltCCommand1, kConfirmed}, {Move::OpenReamenagement, kBlank}}},
    {"ModifierAndSupprimerStayInBlankMode",
     {{Move::OpenDossier, kFolder},
      {Move::Supprimer, kBlank},
      {Move::OpenDossier, kFolder},
      {Move::Supprimer, kBlank}}},
};

INSTANTIATE_TEST_SUITE_P(Orvane, MenuPaths, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<Path>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Orvane, MenusOpenOneLevelForEachSubmenu) {
    // Another process cannot read a menu's captions: the screenshots keep them for a person to check.
    OpenMenus('S', {{'D', false}, {VK_RIGHT, true}});
    Shot("menu-saisie-dossier-choix");
    CloseMenus();
    OpenMenus('R', {});
    Shot("menu-reamenagement");
    CloseMenus();
    EXPECT_TRUE(process_->Running());
}

// A point inside a control near its bottom-right corner, clear of its text, and on the visible client area.
POINT BackgroundPointOf(HWND control, HWND window) {
    const RECT box = ClientOnScreen(control);
    const RECT visible = ClientOnScreen(window);
    return POINT{std::min(box.right, visible.right) - 4, std::min(box.bottom, visible.bottom) - 4};
}

TEST_F(Orvane, ColoursShowOnScreen) {
    struct Case {
        int id;
        COLORREF colour;
    };
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    Shot("folder-mode");
    const Case folder_cases[] = {
        {IDC_LABEL1, RGB(255, 192, 192)},   {IDC_LABEL2, RGB(192, 255, 192)},
        {IDC_DIR1, RGB(255, 255, 128)},     {IDC_PICTURE1, RGB(255, 255, 192)},
        {IDC_PICTURE2, RGB(255, 255, 192)}, {IDC_PICTURE3, RGB(255, 255, 192)},
        {IDC_PICTURE4, RGB(255, 255, 192)},
    };
    for (const Case& c : folder_cases) {
        EXPECT_EQ(PaintedPixel(BackgroundPointOf(ControlOf(c.id), window_), c.colour), c.colour)
            << "control " << c.id;
    }
    // The drive list's field, right of its drive's name and left of its button.
    const RECT drive = ClientOnScreen(ControlOf(IDC_DRIVE1));
    EXPECT_EQ(PaintedPixel(POINT{(drive.left + drive.right) / 2, (drive.top + drive.bottom) / 2},
                           RGB(128, 255, 255)),
              RGB(128, 255, 255));
    // The owner-drawn "&Confirmer" is red inside its edge (its stored place runs past the client area's
    // right).
    const RECT command = ClientOnScreen(ControlOf(IDC_COMMAND1));
    EXPECT_EQ(PaintedPixel(POINT{command.left + 4, command.top + 4}, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(PaintedPixel(BackgroundPointOf(ControlOf(IDC_COMMAND1), window_), RGB(255, 0, 0)),
              RGB(255, 0, 0));

    Do(Move::AltCCommand1);
    ASSERT_TRUE(Reaches(kConfirmed));
    Shot("confirmed-mode");
    EXPECT_EQ(TextOf(ControlOf(IDC_TEXT2)), L"Saisie confirmée\r\n");
    EXPECT_EQ(PaintedPixel(BackgroundPointOf(ControlOf(IDC_TEXT2), window_), RGB(128, 255, 255)),
              RGB(128, 255, 255));
}

TEST_F(Orvane, ControlsCarryTheirTexts) {
    EXPECT_EQ(TextOf(ControlOf(IDC_COMMAND1)), L"&Confirmer");
    EXPECT_EQ(TextOf(ControlOf(IDC_LABEL2)), L"Choix du dossier");
    EXPECT_EQ(
        TextOf(ControlOf(IDC_LABEL1)),
        L"   Voici la liste des images susceptibles d'être saisies.  Confirmez-la en cliquant  le bouton "
        L"ci-contre.");
    EXPECT_EQ(TextOf(ControlOf(IDC_TEXT1)), L"");
    HWND file1 = ControlOf(IDC_FILE1);
    ASSERT_NE(file1, nullptr);
    EXPECT_FALSE(IsWindowVisible(file1));
}

TEST_F(Orvane, ClicksOnOtherControlsDoNotEndIt) {
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    for (int id : {IDC_LABEL1, IDC_LABEL2, IDC_PICTURE1, IDC_PICTURE4}) {
        ASSERT_TRUE(ClickAt(BackgroundPointOf(ControlOf(id), window_)));
    }
    Do(Move::Fichier);
    ASSERT_TRUE(Reaches(kFileByFile));
    ASSERT_TRUE(CancelDialog(WaitForOpenDialog(process_->id(), window_)));
    ASSERT_TRUE(ClickAt(CentreOf(ControlOf(IDC_TEXT1))));
    // The clicks were handled before the last menu move, and the window is still there.
    EXPECT_TRUE(process_->Running());
    EXPECT_TRUE(IsWindow(window_));
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

TEST_F(Orvane, TabFollowsTheTabIndexPastLabelsAndHiddenControls) {
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    ASSERT_TRUE(BringToFront(window_));
    // Folder mode: Drive1 (1), Dir1 (2), Picture1 (3), Picture2 to Picture4 (6 to 8), Command1 (9); the
    // labels (4, 5) take no focus, Text1 (0) and Text2 (11) are hidden.
    const HWND cycle[] = {ControlOf(IDC_DRIVE1),   ControlOf(IDC_DIR1),     ControlOf(IDC_PICTURE1),
                          ControlOf(IDC_PICTURE2), ControlOf(IDC_PICTURE3), ControlOf(IDC_PICTURE4),
                          ControlOf(IDC_COMMAND1), ControlOf(IDC_DRIVE1)};
    for (HWND expected : cycle) {
        PressKey(VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(window_) == expected; }, 3s))
            << "focus on id " << GetDlgCtrlID(FocusOf(window_)) << ", expected " << GetDlgCtrlID(expected);
    }
}

TEST_F(Orvane, ConfirmerDrawsItsFocus) {
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    HWND command = ControlOf(IDC_COMMAND1);
    const RECT box = ClientOnScreen(command);
    // The focus rectangle runs 4 pixels inside the edge: along that line the button is all red until it has
    // focus.
    const auto off_red = [&] {
        int count = 0;
        for (int y = box.top + 6; y < box.bottom - 6; ++y)
            count += ScreenPixel(POINT{box.left + 4, y}) != RGB(255, 0, 0);
        return count;
    };
    EXPECT_EQ(off_red(), 0);
    ASSERT_TRUE(BringToFront(window_));
    for (int i = 0; i < 8 && FocusOf(window_) != command; ++i) {
        PressKey(VK_TAB);
        WaitUntil([&] { return FocusOf(window_) == command; }, 1s);
    }
    ASSERT_EQ(FocusOf(window_), command);
    EXPECT_TRUE(WaitUntil([&] { return off_red() > 0; }, 3s)) << "no focus rectangle";
    Shot("confirmer-focused");
}

enum class Exit { Quitter, Text2Click, Text2DoubleClick, TitleBarClose };

class Exits : public Orvane, public testing::WithParamInterface<Exit> {};

TEST_P(Exits, EndTheProgram) {
    switch (GetParam()) {
        case Exit::Quitter:
            ASSERT_TRUE(BringToFront(window_));
            PressAltKey('Q');
            break;
        case Exit::Text2Click:
        case Exit::Text2DoubleClick:
            Do(Move::OpenDossier);
            Do(Move::ClickCommand1);
            ASSERT_TRUE(Reaches(kConfirmed));
            ASSERT_TRUE(ClickAt(CentreOf(ControlOf(IDC_TEXT2)), GetParam() == Exit::Text2DoubleClick));
            break;
        case Exit::TitleBarClose: {
            const std::optional<POINT> close = CloseButtonOf(window_);
            ASSERT_TRUE(close) << "no close button in the title bar";
            ASSERT_TRUE(MoveTo(CentreOf(window_)));
            ASSERT_TRUE(ClickAt(*close));
            break;
        }
    }
    EXPECT_EQ(process_->WaitExit(5s), 0u);
}

std::string ExitName(const testing::TestParamInfo<Exit>& info) {
    static const char* const kNames[] = {"Quitter", "Text2Click", "Text2DoubleClick", "TitleBarClose"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Orvane, Exits,
                         testing::Values(Exit::Quitter, Exit::Text2Click, Exit::Text2DoubleClick,
                                         Exit::TitleBarClose),
                         ExitName);

}  // namespace
}  // namespace orvane_e2e

// Orvane's window driven as a user drives it: blank mode at start, each mode's visibility set after each menu
// path, the colours on screen, and the three ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "orvane_app.hpp"
#include "orvane_open_dialog.hpp"
#include "orvane_watch.hpp"

namespace orvane_e2e {
namespace {

// The pixel once painting has had its moment: the window paints after it becomes visible, not with it.
COLORREF PaintedPixel(POINT screen, COLORREF expected) {
    WaitUntil([&] { return ScreenPixel(screen) == expected; }, 10s);
    return ScreenPixel(screen);
}

TEST_F(Orvane, StartsInBlankModeWithOnlyCaptionMenuAndBackground) {
    EXPECT_EQ(TextOf(window_), Caption());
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
            ASSERT_TRUE(OpenTopMenu(window_, 'S'));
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

// The entries of each open popup menu, from left to right, as the screen shows them: each popup holds
// one highlighted entry (the first, or the one whose submenu is open) and its entries are all as tall.
std::vector<int> EntriesOfOpenMenus(DWORD pid) {
    std::vector<RECT> popups;
    for (HWND popup : WindowsOf(pid, L"#32768")) {
        RECT box{};
        GetWindowRect(popup, &box);
        popups.push_back(box);
    }
    std::sort(popups.begin(), popups.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    const COLORREF highlights[] = {GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_MENUHILIGHT)};
    std::vector<int> entries;
    for (const RECT& popup : popups) {
        int longest = 0;
        int run = 0;
        for (int y = popup.top; y < popup.bottom; ++y) {
            const COLORREF pixel = ScreenPixel(POINT{popup.left + 6, y});
            run = pixel == highlights[0] || pixel == highlights[1] ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        // The frame round the entries is thinner than one entry.
        entries.push_back(longest > 0 ? (popup.bottom - popup.top) / longest : 0);
    }
    return entries;
}

std::string Describe(const std::vector<int>& counts) {
    std::string text;
    for (int count : counts) text += (text.empty() ? "" : ", ") + std::to_string(count);
    return "[" + text + "]";
}

TEST_F(Orvane, MenusOpenOneLevelForEachSubmenu) {
    struct Case {
        WORD top_key;
        std::initializer_list<std::pair<WORD, bool>> keys;
        std::vector<int> entries;
        const char* shot;
    };
    const Case cases[] = {
        // "&Saisie", "&Dossier complet (100 images maximum)", "Choix d'images".
        {'S', {{'D', false}, {VK_RIGHT, true}}, {2, 2, 7}, "menu-saisie-dossier-choix"},
        // "&Voir et ranger la liste…", "&Modifier", "&Supprimer".
        {'R', {}, {3}, "menu-reamenagement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        OpenMenus(c.top_key, c.keys);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(WaitUntil([&] { return EntriesOfOpenMenus(process_->id()) == c.entries; }, 10s))
            << "entries on screen " << Describe(EntriesOfOpenMenus(process_->id())) << ", expected "
            << Describe(c.entries);
        // Another process cannot read a menu's captions: the screenshots keep them for a person to check.
        Shot(c.shot);
        CloseMenus();
    }
    EXPECT_TRUE(process_->Running());
}

// A point inside a control near its bottom-right corner, clear of its text, and on the visible client area.
POINT BackgroundPointOf(HWND control, HWND window) {
    const RECT box = ClientOnScreen(control);
    const RECT visible = ClientOnScreen(window);
    return POINT{std::min(box.right, visible.right) - 4, std::min(box.bottom, visible.bottom) - 4};
}

// How many pixels of a screen rectangle are exactly one colour, from one copy of the screen.
int PixelsOf(RECT area, COLORREF colour) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return 0;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int count = 0;
    if (bitmap != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
        GdiFlush();
        SelectObject(memory, previous);
        // A 32-bit DIB holds blue, green, red, unused.
        const DWORD wanted = (static_cast<DWORD>(GetRValue(colour)) << 16) |
                             (static_cast<DWORD>(GetGValue(colour)) << 8) | GetBValue(colour);
        const auto* pixels = static_cast<const DWORD*>(bits);
        for (int i = 0; i < width * height; ++i) count += (pixels[i] & 0xFFFFFF) == wanted;
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return count;
}

// The part of a control that the window's client area shows, in screen coordinates.
RECT VisiblePartOf(HWND control, HWND window) {
    const RECT box = ClientOnScreen(control);
    const RECT visible = ClientOnScreen(window);
    RECT part{};
    IntersectRect(&part, &box, &visible);
    return part;
}

enum class Where {
    Corner,   // near the bottom-right corner, clear of the text
    Centre,   // the middle: the drive list's field, right of the drive's name and left of its button
    TopLeft,  // just inside the top-left edge
};

struct Colouring {
    int id;
    Where where;
    COLORREF back;
    std::optional<COLORREF> text;  // drawn somewhere on the control in exactly this colour
};

struct ColourMode {
    const char* name;
    std::vector<Move> moves;
    Visibility mode;
    const wchar_t* text1;  // set in Text1, as file-by-file mode sets the last file appended
    std::vector<Colouring> controls;
};

class Colours : public Orvane, public testing::WithParamInterface<ColourMode> {};

TEST_P(Colours, ShowOnScreen) {
    for (Move move : GetParam().moves) {
        Do(move);
        if (HasFatalFailure()) return;
        // The colours are those of the mode once its open-file dialog is cancelled.
        if (move == Move::Fichier) {
            ASSERT_TRUE(CancelDialog(WaitForOpenDialog(process_->id(), window_)));
        }
    }
    ASSERT_TRUE(Reaches(GetParam().mode));
    if (GetParam().text1 != nullptr) {
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(SendMessageTimeoutW(ControlOf(IDC_TEXT1), WM_SETTEXT, 0,
                                        reinterpret_cast<LPARAM>(GetParam().text1), SMTO_ABORTIFHUNG, 2000,
                                        &ignored));
    }
    Shot((std::string("colours-") + GetParam().name).c_str());
    for (const Colouring& c : GetParam().controls) {
        HWND control = ControlOf(c.id);
        const RECT box = ClientOnScreen(control);
        POINT at = BackgroundPointOf(control, window_);
        if (c.where == Where::Centre) at = POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        if (c.where == Where::TopLeft) at = POINT{box.left + 4, box.top + 4};
        EXPECT_EQ(PaintedPixel(at, c.back), c.back) << "background of control " << c.id;
        if (!c.text) continue;
        // Letters of bold type hold a few pixels of the pure colour even where their edges are smoothed.
        const RECT part = VisiblePartOf(control, window_);
        WaitUntil([&] { return PixelsOf(part, *c.text) >= 8; }, 10s);
        EXPECT_GE(PixelsOf(part, *c.text), 8) << "text of control " << c.id << " in " << std::hex << *c.text;
    }
}

const ColourMode kColourModes[] = {
    {"Folder",
     {Move::OpenDossier},
     kFolder,
     nullptr,
     {
         {IDC_LABEL1, Where::Corner, RGB(255, 192, 192), RGB(192, 0, 0)},
         {IDC_LABEL2, Where::Corner, RGB(192, 255, 192), RGB(0, 128, 0)},
         {IDC_DIR1, Where::Corner, RGB(255, 255, 128), RGB(0, 128, 0)},
         {IDC_DRIVE1, Where::Centre, RGB(128, 255, 255), RGB(0, 0, 255)},
         // A listing column shows its text only once a folder is listed.
         {IDC_PICTURE1, Where::Corner, RGB(255, 255, 192), std::nullopt},
         {IDC_PICTURE2, Where::Corner, RGB(255, 255, 192), std::nullopt},
         {IDC_PICTURE3, Where::Corner, RGB(255, 255, 192), std::nullopt},
         {IDC_PICTURE4, Where::Corner, RGB(255, 255, 192), std::nullopt},
         // The owner-drawn "&Confirmer" is red inside its edge (its stored place runs past the client
         // area's right); its caption keeps the platform's button text colour.
         {IDC_COMMAND1, Where::TopLeft, RGB(255, 0, 0), GetSysColor(COLOR_BTNTEXT)},
         {IDC_COMMAND1, Where::Corner, RGB(255, 0, 0), std::nullopt},
     }},
    {"Confirmed",
     {Move::OpenDossier, Move::AltCCommand1},
     kConfirmed,
     nullptr,
     {{IDC_TEXT2, Where::Corner, RGB(128, 255, 255), RGB(0, 0, 128)}}},
    // Text1 keeps the platform's colours for a text box.
    {"FileByFile",
     {Move::Fichier},
     kFileByFile,
     L"c:\\images\\WWW.gif",
     {{IDC_TEXT1, Where::Corner, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)}}},
};

INSTANTIATE_TEST_SUITE_P(Orvane, Colours, testing::ValuesIn(kColourModes),
                         [](const testing::TestParamInfo<ColourMode>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Orvane, ControlsCarryTheirTexts) {
    EXPECT_EQ(TextOf(ControlOf(IDC_COMMAND1)), Said(IDS_COMMAND1));
    EXPECT_EQ(TextOf(ControlOf(IDC_LABEL2)), Said(IDS_LABEL2));
    EXPECT_EQ(TextOf(ControlOf(IDC_LABEL1)), Said(IDS_LABEL1));
    EXPECT_EQ(TextOf(ControlOf(IDC_TEXT1)), L"");
    EXPECT_EQ(TextOf(ControlOf(IDC_TEXT2)), Said(IDS_TEXT2));
    HWND file1 = ControlOf(IDC_FILE1);
    ASSERT_NE(file1, nullptr);
    EXPECT_FALSE(IsWindowVisible(file1));
}

TEST_F(Orvane, ClicksOnOtherControlsDoNotEndIt) {
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    for (int id : {IDC_LABEL1, IDC_LABEL2, IDC_PICTURE1, IDC_PICTURE4}) {
        ASSERT_TRUE(ClickAt(BackgroundPointOf(ControlOf(id), window_))) << InputState(window_);
    }
    Do(Move::Fichier);
    ASSERT_TRUE(Reaches(kFileByFile));
    ASSERT_TRUE(CancelDialog(WaitForOpenDialog(process_->id(), window_)));
    ASSERT_TRUE(ClickAt(CentreOf(ControlOf(IDC_TEXT1))));
    // The clicks were handled before the last menu move, and the window is still there.
    EXPECT_TRUE(process_->Running());
    EXPECT_TRUE(IsWindow(window_));
}

TEST_F(Orvane, TabFollowsTheTabIndexPastLabelsAndHiddenControls) {
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    ASSERT_TRUE(BringToFront(window_));
    // Folder mode: Drive1 (1), Dir1 (2), Picture1 (3), Picture2 to Picture4 (6 to 8), Command1 (9); the
    // labels (4, 5) take no focus, Text1 (0) and Text2 (11) are hidden. The menu was left with keys, so the
    // focus starts on the first of them.
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) == ControlOf(IDC_DRIVE1); })) << InputState(window_);
    const HWND cycle[] = {ControlOf(IDC_DIR1),     ControlOf(IDC_PICTURE1), ControlOf(IDC_PICTURE2),
                          ControlOf(IDC_PICTURE3), ControlOf(IDC_PICTURE4), ControlOf(IDC_COMMAND1),
                          ControlOf(IDC_DRIVE1)};
    for (HWND expected : cycle) ASSERT_TRUE(TabMovesFocus(window_, expected));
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
    ASSERT_TRUE(TabTo(window_, command));
    EXPECT_TRUE(WaitUntil([&] { return off_red() > 0; }, 10s)) << "no focus rectangle";
    Shot("confirmer-focused");
}

// Alt+F4 is the title bar's close from the keyboard.
enum class Exit { Quitter, Text2Click, Text2DoubleClick, TitleBarClose, AltF4 };

class Exits : public Orvane, public testing::WithParamInterface<Exit> {};

TEST_P(Exits, EndTheProgram) {
    switch (GetParam()) {
        case Exit::Quitter:
            ASSERT_TRUE(BringToFront(window_)) << InputState(window_);
            PressAltKey('Q');
            break;
        case Exit::Text2Click:
        case Exit::Text2DoubleClick:
            Do(Move::OpenDossier);
            ASSERT_TRUE(Reaches(kFolder));
            Do(Move::ClickCommand1);
            ASSERT_TRUE(Reaches(kConfirmed));
            ASSERT_TRUE(ClickAt(CentreOf(ControlOf(IDC_TEXT2)), GetParam() == Exit::Text2DoubleClick))
                << "the pointer did not reach the confirmation box: " << InputState(window_);
            break;
        case Exit::TitleBarClose: {
            const std::optional<POINT> close = CloseButtonOf(window_);
            ASSERT_TRUE(close) << "no close button in the title bar";
            ASSERT_TRUE(MoveTo(CentreOf(window_)));
            ASSERT_TRUE(ClickAt(*close));
            break;
        }
        case Exit::AltF4:
            ASSERT_TRUE(BringToFront(window_));
            PressAltKey(VK_F4);
            break;
    }
    EXPECT_EQ(process_->WaitExit(), 0u) << "the program did not end: " << InputState(window_);
}

std::string ExitName(const testing::TestParamInfo<Exit>& info) {
    static const char* const kNames[] = {"Quitter", "Text2Click", "Text2DoubleClick", "TitleBarClose",
                                         "AltF4"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Orvane, Exits,
                         testing::Values(Exit::Quitter, Exit::Text2Click, Exit::Text2DoubleClick,
                                         Exit::TitleBarClose, Exit::AltF4),
                         ExitName);

}  // namespace
}  // namespace orvane_e2e

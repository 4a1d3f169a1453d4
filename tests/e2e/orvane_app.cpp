// Starting Orvane, reading its controls' visibility, and the menu moves by real key strokes.
#include "orvane_app.hpp"

#include <thread>

namespace orvane_e2e {

std::string Describe(const Visibility& visibility) {
    static const char* const kNames[] = {"Text1", "Text2",    "Command1", "Label1",   "Label2",  "Drive1",
                                         "Dir1",  "Picture1", "Picture2", "Picture3", "Picture4"};
    std::string text;
    for (size_t i = 0; i < visibility.size(); ++i) {
        if (!visibility[i]) continue;
        if (!text.empty()) text += ' ';
        text += kNames[i];
    }
    return text.empty() ? "(none)" : text;
}

const char* NameOf(Move move) {
    switch (move) {
        case Move::OpenSaisie:
            return "OpenSaisie";
        case Move::OpenDossier:
            return "OpenDossier";
        case Move::ReachChoix:
            return "ReachChoix";
        case Move::ChooseIcocur:
            return "ChooseIcocur";
        case Move::Fichier:
            return "Fichier";
        case Move::OpenReamenagement:
            return "OpenReamenagement";
        case Move::Modifier:
            return "Modifier";
        case Move::Supprimer:
            return "Supprimer";
        case Move::ClickCommand1:
            return "ClickCommand1";
        case Move::AltCCommand1:
            return "AltCCommand1";
    }
    return "?";
}

RECT ClientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    MapWindowPoints(window, nullptr, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void Orvane::SetUp() {
    process_.emplace(Process::Start(WinPath(ORVANE_EXE), L"Orvane.exe"));
    ASSERT_NE(process_->id(), 0u) << "Orvane.exe did not start";
    window_ = WaitForWindow(process_->id(), kClass, kCaption);
    ASSERT_NE(window_, nullptr) << "no window captioned \" Création de la liste d'un diaporama\"";
    // The hidden working controls follow the window's first showing.
    ASSERT_TRUE(WaitUntil([&] {
        for (int id : kWorkingIds) {
            if (ControlOf(id) == nullptr) return false;
        }
        return true;
    }));
    ASSERT_TRUE(BringToFront(window_));
}

void Orvane::TearDown() {
    if (process_ && process_->Running() && window_ != nullptr && IsWindow(window_)) {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        process_->WaitExit(5s);
    }
    process_.reset();
}

Visibility Orvane::Visible() const {
    Visibility visible{};
    for (size_t i = 0; i < kWorkingIds.size(); ++i) {
        HWND control = ControlOf(kWorkingIds[i]);
        visible[i] = control != nullptr && IsWindowVisible(control);
    }
    return visible;
}

testing::AssertionResult Orvane::Reaches(const Visibility& expected) const {
    if (WaitUntil([&] { return Visible() == expected; }, 5s)) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "visible: " << Describe(Visible()) << "; expected: " << Describe(expected);
}

bool Orvane::InMenuMode() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
    if (!GetGUIThreadInfo(thread, &info)) return false;
    // The mode flags can clear while the menu loop still holds the capture: a click then only ends the loop.
    return (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0 ||
           info.hwndMenuOwner != nullptr || info.hwndCapture != nullptr;
}

void Orvane::CloseMenus() {
    for (int i = 0; i < 6 && (VisibleMenuCount(process_->id()) > 0 || InMenuMode()); ++i) {
        const int before = VisibleMenuCount(process_->id());
        PressKey(VK_ESCAPE);
        WaitUntil([&] { return VisibleMenuCount(process_->id()) < before || !InMenuMode(); }, 2s);
    }
    ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) == 0 && !InMenuMode(); }, 2s))
        << "the menus did not close";
}

void Orvane::OpenMenus(WORD top_key, std::initializer_list<std::pair<WORD, bool>> keys) {
    ASSERT_TRUE(BringToFront(window_));
    PressAltKey(top_key);
    ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) == 1; }, 3s)) << "no menu opened";
    int level = 1;
    for (const auto& [key, extended] : keys) {
        PressKey(key, extended);
        ++level;
        ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) == level; }, 3s))
            << "submenu " << level << " did not open";
    }
}

void Orvane::Do(Move move) {
    switch (move) {
        case Move::OpenSaisie:
            OpenMenus('S', {});
            CloseMenus();
            break;
        case Move::OpenDossier:
            OpenMenus('S', {{'D', false}});
            CloseMenus();
            break;
        case Move::ReachChoix:
            // The Dossier submenu opens with its first entry, "Choix d'images", selected.
            OpenMenus('S', {{'D', false}, {VK_RIGHT, true}});
            CloseMenus();
            break;
        case Move::ChooseIcocur:
            OpenMenus('S', {{'D', false}, {VK_RIGHT, true}});
            PressKey(VK_RETURN);
            ASSERT_TRUE(
                WaitUntil([&] { return VisibleMenuCount(process_->id()) == 0 && !InMenuMode(); }, 3s));
            break;
        case Move::Fichier:
            OpenMenus('S', {});
            PressKey('F');
            ASSERT_TRUE(
                WaitUntil([&] { return VisibleMenuCount(process_->id()) == 0 && !InMenuMode(); }, 3s));
            break;
        case Move::OpenReamenagement:
            OpenMenus('R', {});
            CloseMenus();
            break;
        case Move::Modifier:
        case Move::Supprimer:
            OpenMenus('R', {});
            PressKey(move == Move::Modifier ? 'M' : 'S');
            ASSERT_TRUE(
                WaitUntil([&] { return VisibleMenuCount(process_->id()) == 0 && !InMenuMode(); }, 3s));
            break;
        case Move::ClickCommand1:
            ASSERT_TRUE(BringToFront(window_));
            ASSERT_TRUE(ClickAt(CentreOf(ControlOf(IDC_COMMAND1))));
            break;
        case Move::AltCCommand1:
            ASSERT_TRUE(BringToFront(window_));
            PressAltKey('C');
            break;
    }
}

std::wstring Orvane::Shot(const char* name) const {
    const std::wstring path =
        WinPath(ORVANE_SHOTS) + L"\\" + std::wstring(name, name + strlen(name)) + L".bmp";
    EXPECT_TRUE(SaveScreenshot(path));
    return path;
}

}  // namespace orvane_e2e

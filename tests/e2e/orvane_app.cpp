// Starting Orvane, reading its controls' visibility, and the menu moves by real key strokes.
#include "orvane_app.hpp"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "list_test_files.hpp"

namespace orvane_e2e {

// Drives one Orvane.exe per test from a separate process. SetUp starts it and finds its window, Do
// sends the input of one Move, and Reaches polls the controls until the expected set shows. Real
// keys go to whatever holds the focus, so the menu moves start from closed menus and count the
// open ones after each key. A failed ASSERT returns only from its own function, which is why
// several callers look at HasFatalFailure before sending the next key.
std::string Describe(const Visibility& visibility) {
    // Same order as kWorkingIds, since index i pairs a name here with an id there and a flag in
    // Visibility. A control added or moved needs all three changed, with the expected sets;
    // kFileByFile, for instance, prints as "Text1".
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
        case Move::Voir:
            return "Voir";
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
    // A client rectangle starts at 0,0, so only the mapping gives it a place: a 300 by 200 client
    // area whose corner is at 100,50 on the screen becomes 100,50,400,250.
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    MapWindowPoints(window, nullptr, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void Orvane::SetUp() {
    process_.emplace(Process::Start(WinPath(ORVANE_EXE), L"Orvane.exe"));
    ASSERT_NE(process_->id(), 0u) << "Orvane.exe did not start";
    window_ = WaitForWindow(process_->id(), kClass, Caption().c_str());
    ASSERT_NE(window_, nullptr) << "no window captioned \"" << Utf8(Caption()) << "\"";
    // The hidden working controls follow the window's first showing.
    ASSERT_TRUE(WaitUntil([&] {
        for (int id : kWorkingIds) {
            if (ControlOf(id) == nullptr) return false;
        }
        return true;
    })) << "the working controls were not made";
    // They are laid out by the same message that made them: a message sent from here is handled only once
    // the window's thread is back in its message loop, so when it returns the window is whole.
    DWORD_PTR ignored = 0;
    // WM_NULL does nothing when handled; only its return matters. The timeout keeps a hung window
    // from blocking the test for good.
    ASSERT_TRUE(SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(kPatience.count()),
                                    &ignored))
        << "the window did not come back to its message loop";
    ASSERT_TRUE(BringToFront(window_)) << "the window did not come to the front: " << InputState(window_);
}

// Runs even after a fatal failure in SetUp, so there may be no process or no window yet.
void Orvane::TearDown() {
    if (process_ && process_->Running() && window_ != nullptr && IsWindow(window_)) {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        process_->WaitExit();
    }
    process_.reset();
}

Visibility Orvane::Visible() const {
    Visibility visible{};
    for (size_t i = 0; i < kWorkingIds.size(); ++i) {
        HWND control = ControlOf(kWorkingIds[i]);
        // IsWindowVisible is also false when a parent is hidden, and a control not yet made counts
        // as hidden.
        visible[i] = control != nullptr && IsWindowVisible(control);
    }
    return visible;
}

testing::AssertionResult Orvane::Reaches(const Visibility& expected) const {
    if (WaitUntil([&] { return Visible() == expected; })) return testing::AssertionSuccess();
    // The controls are read again here, so the message shows the state after the wait ran out.
    return testing::AssertionFailure()
           << "visible: " << Describe(Visible()) << "; expected: " << Describe(expected) << " ("
           << InputState(window_) << ")";
}

bool Orvane::InMenuMode() const {
    // The qualifier is needed: inside the class the plain name would find this member, which takes
    // no argument.
    return e2e::InMenuMode(window_);
}

bool Orvane::MenusClosed() const {
    // Both tests are needed: with the last menu closed the menu bar can still be active and would
    // take the next key.
    return VisibleMenuCount(process_->id()) == 0 && !InMenuMode();
}

void Orvane::CloseMenus() {
    // Escape closes one level at a time; sent while a menu is still open, it only ever closes menus.
    for (int i = 0; i < 8 && !MenusClosed(); ++i) {
        // Counted before the key, so that one level closing ends the wait. At 0 with the bar still
        // active, the count can't fall, and only leaving menu mode ends it.
        const int before = VisibleMenuCount(process_->id());
        PressKey(VK_ESCAPE);
        WaitUntil([&] { return VisibleMenuCount(process_->id()) < before || MenusClosed(); }, 5s);
    }
    ASSERT_TRUE(WaitUntil([&] { return MenusClosed(); }))
        << "sent Escape; the menus stayed: " << InputState(window_);
}

void Orvane::OpenMenus(WORD top_key, std::initializer_list<std::pair<WORD, bool>> keys) {
    // A menu left open would take top_key as a choice of its own.
    if (!MenusClosed()) {
        CloseMenus();
        if (HasFatalFailure()) return;
    }
    const std::string lost = OpenMenuByKey(window_, top_key);
    ASSERT_TRUE(lost.empty()) << lost;
    // The top menu is level 1, so 'S' then 'D' then Right must show 1, 2 and 3 menus in turn.
    int level = 1;
    for (const auto& [key, extended] : keys) {
        PressKey(key, extended);
        ++level;
        // Not sent again: a late key would go on to the submenu it opened, and act there.
        ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) == level; }))
            << "sent key " << key << " for submenu " << level << "; it did not open: " << InputState(window_);
    }
}

void Orvane::WaitMenusGone(const char* sent) {
    ASSERT_TRUE(WaitUntil([&] { return MenusClosed(); }))
        << "sent " << sent << "; the menu did not close: " << InputState(window_);
}

void Orvane::Do(Move move) {
    switch (move) {
        case Move::OpenSaisie:
            OpenMenus('S', {});
            // Runs even if OpenMenus failed, so a menu opened halfway doesn't stay up.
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
            // Without this, Enter would act on whatever entry was selected where the opening
            // stopped.
            if (HasFatalFailure()) return;
            PressKey(VK_RETURN);
            WaitMenusGone("Enter on \"Icônes et curseurs\"");
            break;
        case Move::Fichier:
            OpenMenus('S', {});
            if (HasFatalFailure()) return;
            PressKey('F');
            WaitMenusGone("F in \"&Saisie\"");
            break;
        case Move::OpenReamenagement:
            OpenMenus('R', {});
            CloseMenus();
            break;
        case Move::Voir:
            OpenMenus('R', {});
            if (HasFatalFailure()) return;
            PressKey('V');
            WaitMenusGone("V in \"&Réaménagement\"");
            break;
        case Move::Modifier:
        case Move::Supprimer:
            OpenMenus('R', {});
            if (HasFatalFailure()) return;
            // 'S' here picks "&Supprimer", though on the menu bar it opens "&Saisie": the open
            // menu gets the key first.
            PressKey(move == Move::Modifier ? 'M' : 'S');
            WaitMenusGone(move == Move::Modifier ? "M in \"&Réaménagement\"" : "S in \"&Réaménagement\"");
            break;
        case Move::ClickCommand1: {
            ASSERT_TRUE(BringToFront(window_)) << InputState(window_);
            HWND command = ControlOf(IDC_COMMAND1);
            // Command1 is hidden in some modes, and a click at its place would then land on
            // something else.
            ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(command) != FALSE; }))
                << "\"&Confirmer\" is hidden";
            ASSERT_TRUE(ClickAt(CentreOf(command)))
                << "the pointer did not reach \"&Confirmer\": " << InputState(window_);
            break;
        }
        case Move::AltCCommand1:
            ASSERT_TRUE(BringToFront(window_)) << InputState(window_);
            PressAltKey('C');
            break;
    }
}

std::wstring Orvane::Shot(const char* name) const {
    // Widened one char at a time, so the name must be plain ASCII.
    const std::wstring path =
        WinPath(ORVANE_SHOTS) + L"\\" + std::wstring(name, name + strlen(name)) + L".bmp";
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value. The path
    // comes back even if saving failed.
    EXPECT_TRUE(SaveScreenshot(path));
    return path;
}

void Orvane::EnterConfirmedMode() {
    Do(Move::OpenDossier);
    // Command1 must be showing before Alt+C can press it; confirming then hides it and shows
    // Text2.
    ASSERT_TRUE(Reaches(kFolder));
    Do(Move::AltCCommand1);
    ASSERT_TRUE(Reaches(kConfirmed));
}

void MakeFile(const std::wstring& path, DWORD attributes) {
    // CREATE_ALWAYS empties an existing file. Share mode 0 keeps others from opening it until the
    // handle is closed.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << Utf8(path);
    CloseHandle(file);
}

std::vector<std::string> ListFileLines() {
    // A list file that can't be read gives the same lines as an empty one.
    return orvane::test::LinesOf(orvane::test::ReadBytes(kListFile).value_or(""));
}

std::wstring ListEntry(HWND list, LRESULT index) {
    return ListBoxEntry(list, index);
}

}  // namespace orvane_e2e

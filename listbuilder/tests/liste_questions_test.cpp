// The list window's questions and keys in this process: every answer of every question, every control of each
// window and every entry of each menu with an access key of its own; what Enter takes; and the window run
// modal here, driven from a second thread, through a close whose "Enregistrer" did not write and a read-only
// list.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/window/spoken.hpp"
#include "driver.hpp"
#include "pump.hpp"
#include "res/resource.h"
#include "said.hpp"
#include "tests/list_test_files.hpp"
#include "win/controls/menu.hpp"
#include "win/liste/liste_open.hpp"
#include "win/liste/liste_questions.hpp"
#include "win/principale/principale.hpp"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::Said;

// An access key as the dialog manager matches it: without regard to case.
wchar_t Folded(wchar_t key) {
    wchar_t text[2] = {key, 0};
    CharUpperW(text);
    return text[0];
}

// Each caption's key, named in a failure by its caption; every caption has one unless it may go without.
void ExpectKeysOfTheirOwn(const std::vector<std::wstring>& captions, const std::string& where,
                          const std::function<bool(const std::wstring&)>& may_go_without = {}) {
    std::map<wchar_t, std::wstring> taken;
    for (const std::wstring& caption : captions) {
        const wchar_t key = AccessKeyOf(caption);
        if (key == 0) {
            EXPECT_TRUE(may_go_without && may_go_without(caption))
                << where << ": \"" << e2e::Utf8(caption) << "\" has no access key";
            continue;
        }
        const auto [at, fresh] = taken.emplace(Folded(key), caption);
        EXPECT_TRUE(fresh) << where << ": \"" << e2e::Utf8(caption) << "\" and \"" << e2e::Utf8(at->second)
                           << "\" share " << e2e::Utf8(std::wstring(1, key));
    }
}

// Enter's answer for each question: the one that loses nothing where another loses something.
const std::map<UINT, UINT> kDefaults = {
    {IDS_LISTE_ASK_SAVE, IDS_LISTE_SAVE},
    {IDS_LISTE_ASK_READ_ONLY, IDS_LISTE_ANSWER_DISCARD},
    {IDS_LISTE_CHANGED_ON_DISK, IDS_LISTE_ANSWER_GO_ON},
    {IDS_LISTE_UNWRITABLE, IDS_LISTE_ANSWER_CANCEL},
    {IDS_LISTE_UNWRITABLE_ONE, IDS_LISTE_ANSWER_CANCEL},
    {IDS_LISTE_ASK_SUBFOLDERS, IDS_LISTE_ANSWER_FOLDER_ONLY},
};

TEST(OrvaneListeQuestionKeys, EachAnswerOfAQuestionHasAnAccessKeyOfItsOwn) {
    for (const Question* question : kListeQuestions) {
        std::vector<std::wstring> captions;
        for (const Answer& answer : question->answers) captions.push_back(Said(answer.text));
        const auto cancel = [&](const std::wstring& caption) {
            // Esc gives "Annuler" in the box: it needs no letter.
            for (const Answer& answer : question->answers)
                if (answer.id == IDCANCEL && Said(answer.text) == caption) return true;
            return false;
        };
        ExpectKeysOfTheirOwn(captions, e2e::Utf8(Said(question->text)), cancel);
        std::set<int> ids;
        for (const Answer& answer : question->answers)
            EXPECT_TRUE(ids.insert(answer.id).second)
                << question->text << ": two answers return " << answer.id;
    }
}

TEST(OrvaneListeQuestionKeys, EnterTakesTheAnswerThatLosesNothing) {
    for (const Question* question : kListeQuestions) {
        const auto expected = kDefaults.find(question->text);
        ASSERT_NE(expected, kDefaults.end()) << "no default decided for question " << question->text;
        std::optional<UINT> chosen;
        for (const Answer& answer : question->answers)
            if (answer.id == question->default_id) chosen = answer.text;
        ASSERT_TRUE(chosen) << question->text << ": the default is none of its answers";
        EXPECT_EQ(Said(*chosen), Said(expected->second)) << e2e::Utf8(Said(question->text));
    }
}

using orvane::test::PumpUntil;

struct ChildCaptions {
    std::vector<std::wstring> captions;
};

BOOL CALLBACK AddCaption(HWND child, LPARAM param) {
    wchar_t kind[32] = L"";
    GetClassNameW(child, kind, 32);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    // Only a button's caption and a static's that shows its "&" as a mark give a key.
    const bool button = _wcsicmp(kind, L"Button") == 0;
    const bool marked_static = _wcsicmp(kind, L"Static") == 0 && (style & SS_NOPREFIX) == 0;
    if (button || marked_static) {
        std::wstring text = e2e::TextOf(child);
        if (!text.empty()) reinterpret_cast<ChildCaptions*>(param)->captions.push_back(std::move(text));
    }
    return TRUE;
}

std::vector<std::wstring> CaptionsOfChildren(HWND window) {
    ChildCaptions found;
    EnumChildWindows(window, AddCaption, reinterpret_cast<LPARAM>(&found));
    return found.captions;
}

std::vector<std::wstring> CaptionsOf(HMENU menu) {
    std::vector<std::wstring> captions;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t caption[256] = L"";
        if (GetMenuStringW(menu, static_cast<UINT>(i), caption, 256, MF_BYPOSITION) > 0)
            captions.emplace_back(caption);
    }
    return captions;
}

// Each popup's entries among themselves, all the way down.
void ExpectMenuKeysOfTheirOwn(HMENU menu, const std::string& where) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU popup = GetSubMenu(menu, i);
        if (popup == nullptr) continue;
        wchar_t caption[256] = L"";
        GetMenuStringW(menu, static_cast<UINT>(i), caption, 256, MF_BYPOSITION);
        const std::string inner = where + " > " + e2e::Utf8(caption);
        // The image types' entries are chosen by the arrows; any that has a key has one of its own.
        ExpectKeysOfTheirOwn(CaptionsOf(popup), inner, [](const std::wstring&) { return true; });
        ExpectMenuKeysOfTheirOwn(popup, inner);
    }
}

HWND ListeOfThisProcess() {
    return e2e::FindWindowOf(GetCurrentProcessId(), L"OrvaneListe");
}

// The main window as the start makes it, every control made: its menu bar and its controls answer Alt alike.
TEST(OrvaneWindowKeys, NoTwoControlsOrMenusOfTheMainWindowShareOne) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::optional<Principale> window;
    window.emplace(Principale::Paths{std::wstring(temp) + L"orvane-keys-test.ima",
                                     L"c:\\windows\\notepad.exe",
                                     std::wstring(temp) + L"Orvane-keys-test.ima"});
    ASSERT_FALSE(window->Create());
    window->Load();
    ASSERT_TRUE(PumpUntil([&] { return GetDlgItem(window->hwnd(), IDC_COMMAND1) != nullptr; }));
    const HMENU bar = GetMenu(window->hwnd());
    ASSERT_NE(bar, nullptr);
    std::vector<std::wstring> captions = CaptionsOf(bar);
    ASSERT_GE(captions.size(), 3u);
    const std::vector<std::wstring> controls = CaptionsOfChildren(window->hwnd());
    EXPECT_NE(std::find(controls.begin(), controls.end(), Said(IDS_COMMAND1)), controls.end())
        << "the controls were not read";
    captions.insert(captions.end(), controls.begin(), controls.end());
    // Its labels are the window's own words, and say nothing to press.
    ExpectKeysOfTheirOwn(captions, "Principale", [](const std::wstring&) { return true; });
    ExpectMenuKeysOfTheirOwn(bar, "Principale");
    window.reset();
    PumpUntil([] { return false; }, 50ms);
}

// The list window, run modal on this thread while a second one drives it as a user would: by its commands
// and by the buttons of its boxes, which it finds by their captions.
class OrvaneListeDriven : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        list_ = folder_ / L"diaporama.ima";
    }
    void TearDown() override { SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_NORMAL); }

    // Opens the window on the list and runs the script beside it; returns once both are done. Whatever the
    // script left, the window is closed without saving.
    void Run(const std::function<void()>& script) {
        const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300,
                                           200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        std::thread driver([&] {
            if (e2e::WaitUntil(
                    [&] {
                        liste_ = ListeOfThisProcess();
                        return liste_ != nullptr;
                    },
                    20s)) {
                view_ = GetDlgItem(liste_, IDC_LISTE_VIEW);
                script();
            } else {
                ADD_FAILURE() << "the list window never showed";
            }
            CloseAnyway();
        });
        OpenListe(owner, list_);
        driver.join();
        DestroyWindow(owner);
        PumpUntil([] { return false; }, 50ms);
    }

    // The rows the window shows, once it has taken what was sent to it.
    size_t Rows() const {
        Idle();
        return static_cast<size_t>(SendMessageW(view_, LVM_GETITEMCOUNT, 0, 0));
    }
    // Back in a message loop: the window's own, or a box's.
    void Idle() const {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(liste_, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &ignored);
    }
    bool Open() const {
        Idle();
        return IsWindow(liste_) != FALSE;
    }
    // The first row taken out, as Del does.
    void RemoveFirstRow() const {
        const size_t before = Rows();
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(view_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        PostMessageW(liste_, WM_COMMAND, IDC_LISTE_REMOVE, 0);
        EXPECT_TRUE(e2e::WaitUntil([&] { return Rows() + 1 == before; })) << "the row was not removed";
    }
    static HWND Box(std::chrono::milliseconds limit = 10s) {
        return e2e::WaitForWindow(GetCurrentProcessId(), L"#32770", nullptr, limit);
    }
    // Every box of this process that shows, newest or not.
    static std::vector<HWND> Boxes() {
        std::vector<HWND> boxes;
        EnumWindows(AddBox, reinterpret_cast<LPARAM>(&boxes));
        return boxes;
    }
    static BOOL CALLBACK AddBox(HWND window, LPARAM boxes) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        wchar_t name[16] = L"";
        GetClassNameW(window, name, static_cast<int>(std::size(name)));
        if (pid == GetCurrentProcessId() && IsWindowVisible(window) && std::wstring(name) == L"#32770")
            reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(window);
        return TRUE;
    }
    static std::wstring Told(HWND box) { return e2e::ChildTexts(box, L"Static"); }
    static std::vector<std::wstring> Buttons(HWND box) {
        std::vector<std::wstring> buttons;
        for (HWND child = FindWindowExW(box, nullptr, L"Button", nullptr); child != nullptr;
             child = FindWindowExW(box, child, L"Button", nullptr))
            if (IsWindowVisible(child)) buttons.push_back(e2e::TextOf(child));
        return buttons;
    }
    static HWND ButtonOf(HWND box, const std::wstring& caption) {
        for (HWND child = FindWindowExW(box, nullptr, L"Button", nullptr); child != nullptr;
             child = FindWindowExW(box, child, L"Button", nullptr))
            if (e2e::TextOf(child) == caption) return child;
        return nullptr;
    }
    // The caption of the button Enter presses.
    static std::wstring DefaultOf(HWND box) {
        const auto answer = static_cast<DWORD>(SendMessageW(box, DM_GETDEFID, 0, 0));
        if (HIWORD(answer) != DC_HASDEFID) return L"<none>";
        return e2e::TextOf(GetDlgItem(box, LOWORD(answer)));
    }
    // Presses the answer with this text and waits for its box to go.
    static testing::AssertionResult Choose(HWND box, UINT text) {
        const HWND button = ButtonOf(box, test::Said(text));
        if (button == nullptr)
            return testing::AssertionFailure() << "no answer \"" << e2e::Utf8(test::Said(text)) << "\" in \""
                                               << e2e::Utf8(Told(box)) << "\"";
        PostMessageW(button, BM_CLICK, 0, 0);
        if (!e2e::WaitUntil([&] { return !IsWindow(box); }, 10s))
            return testing::AssertionFailure() << "the box stayed";
        return testing::AssertionSuccess();
    }
    std::string Bytes() const { return test::ReadBytes(list_).value_or("<none>"); }

    // Every box answered without saving, however deep they lie, until the window goes.
    void DiscardEvery() const {
        e2e::WaitUntil(
            [&] {
                for (const HWND box : Boxes())
                    if (const HWND discard = ButtonOf(box, test::Said(IDS_LISTE_ANSWER_DISCARD)))
                        PostMessageW(discard, BM_CLICK, 0, 0);
                return !IsWindow(liste_);
            },
            30s);
    }

    // Boxes given up, the attribute taken off, then a close whose question is answered without saving.
    void CloseAnyway() const {
        SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_NORMAL);
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (IsWindow(liste_) && std::chrono::steady_clock::now() < end) {
            if (const HWND box = Box(0ms); box != nullptr) {
                if (const HWND discard = ButtonOf(box, test::Said(IDS_LISTE_ANSWER_DISCARD)))
                    PostMessageW(discard, BM_CLICK, 0, 0);
                else
                    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
                e2e::WaitUntil([&] { return !IsWindow(box); }, 2s);
                continue;
            }
            PostMessageW(liste_, WM_CLOSE, 0, 0);
            e2e::WaitUntil([&] { return !IsWindow(liste_) || Box(0ms) != nullptr; }, 2s);
        }
    }

    test::TempFolder folder_;
    std::wstring list_;
    HWND liste_ = nullptr;
    HWND view_ = nullptr;
};

const std::string kRead = "c:\\photos\\a.jpg\r\nc:\\photos\\b.jpg\r\nc:\\photos\\c.jpg\r\n";
const std::string kEdited = "c:\\photos\\b.jpg\r\nc:\\photos\\c.jpg\r\n";
// Another program's list in its place: not the list read with lines appended.
const std::string kRewritten =
    "c:\\autres\\d.jpg\r\nc:\\autres\\e.jpg\r\nc:\\autres\\f.jpg\r\nc:\\autres\\g.jpg\r\n";

// "Enregistrer" at the close, over a list another program rewrote: the window goes only once the list holds
// the edits.
TEST_F(OrvaneListeDriven, TheCloseEndsOnlyOnceEnregistrerHasWrittenOverAListChangedOnDisk) {
    struct Case {
        UINT answer;
        bool closes;
        size_t rows;  // while it stays open
        std::string bytes;
    };
    for (const Case& c : {Case{IDS_LISTE_ANSWER_GO_ON, false, 2, kRewritten},
                          Case{IDS_LISTE_ANSWER_RELOAD, false, 4, kRewritten},
                          Case{IDS_LISTE_ANSWER_OVERWRITE, true, 0, kEdited}}) {
        SCOPED_TRACE(e2e::Utf8(test::Said(c.answer)));
        ASSERT_TRUE(test::WriteBytes(list_, kRead));
        Run([&] {
            ASSERT_EQ(Rows(), 3u);
            RemoveFirstRow();
            ASSERT_TRUE(test::WriteBytes(list_, kRewritten));
            PostMessageW(liste_, WM_CLOSE, 0, 0);
            HWND box = Box();
            ASSERT_NE(box, nullptr) << "no question at the close";
            EXPECT_NE(Told(box).find(test::Said(IDS_LISTE_ASK_SAVE)), std::wstring::npos)
                << e2e::Utf8(Told(box));
            ASSERT_TRUE(Choose(box, IDS_LISTE_SAVE));
            box = Box();
            ASSERT_NE(box, nullptr) << "the change on disk was not asked about";
            EXPECT_NE(Told(box).find(
                          test::Said(IDS_LISTE_CHANGED_ON_DISK, {test::Said(IDS_LISTE_LOSE_MANY, {L"4"})})),
                      std::wstring::npos)
                << e2e::Utf8(Told(box));
            ASSERT_TRUE(Choose(box, c.answer));
            EXPECT_EQ(Open(), !c.closes);
            if (!c.closes) {
                EXPECT_EQ(Box(0ms), nullptr) << "another box: " << e2e::Utf8(Told(Box(0ms)));
                EXPECT_EQ(Rows(), c.rows);
            }
            EXPECT_EQ(Bytes(), c.bytes);
        });
    }
}

// A save at the close that fails keeps the window and the edits, and says why.
TEST_F(OrvaneListeDriven, TheCloseKeepsTheWindowAndTheEditsWhenTheSaveFails) {
    enum class Why { kReadOnly, kHeld };
    for (const Why why : {Why::kReadOnly, Why::kHeld}) {
        SCOPED_TRACE(why == Why::kReadOnly ? "made read-only" : "held by another program");
        ASSERT_TRUE(test::WriteBytes(list_, kRead));
        Run([&] {
            ASSERT_EQ(Rows(), 3u);
            RemoveFirstRow();
            HANDLE held = INVALID_HANDLE_VALUE;
            if (why == Why::kReadOnly) {
                ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_READONLY));
            } else {
                held = CreateFileW(list_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
                ASSERT_NE(held, INVALID_HANDLE_VALUE);
            }
            PostMessageW(liste_, WM_CLOSE, 0, 0);
            HWND box = Box();
            ASSERT_NE(box, nullptr) << "no question at the close";
            ASSERT_TRUE(Choose(box, IDS_LISTE_SAVE));
            box = Box(20s);
            if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
            ASSERT_NE(box, nullptr) << "the failure was not told";
            const std::wstring said = Told(box);
            EXPECT_NE(said.find(test::Said(IDS_LIST_SAVE_FAILED)), std::wstring::npos) << e2e::Utf8(said);
            if (why == Why::kReadOnly) {
                EXPECT_NE(said.find(test::Said(IDS_LIST_READ_ONLY_WHY)), std::wstring::npos)
                    << e2e::Utf8(said);
            }
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box); }));
            EXPECT_TRUE(Open()) << "the window went with its edits unsaved";
            EXPECT_EQ(Rows(), 2u);
            EXPECT_EQ(Bytes(), kRead);
        });
    }
}

// A list read-only as read: one note that says why "Enregistrer" is off, nothing written by its key, and a
// close that offers only to leave the edits or to stay.
TEST_F(OrvaneListeDriven, AReadOnlyListSaysSoOnceAndItsCloseOffersNoSave) {
    std::string utf16 = "\xff\xfe";
    for (const char c : kRead) utf16 += std::string{c, '\0'};
    struct Case {
        std::string bytes;
        std::wstring note;
    };
    for (const Case& c : {Case{kRead, test::Said(IDS_LIST_READ_ONLY_NOTE)},
                          Case{utf16, test::Said(IDS_LIST_READ_ONLY_NOTE) + L" " +
                                          test::Said(IDS_LISTE_READ_ONLY_UNICODE, {L"UTF-16 LE"})}}) {
        SCOPED_TRACE(c.bytes == kRead ? "ANSI" : "UTF-16");
        ASSERT_TRUE(test::WriteBytes(list_, c.bytes));
        ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_READONLY));
        Run([&] {
            ASSERT_EQ(Rows(), 3u);
            const HWND note = GetDlgItem(liste_, IDC_LISTE_NOTE);
            EXPECT_TRUE(IsWindowVisible(note));
            EXPECT_EQ(e2e::TextOf(note), c.note);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(liste_, IDC_LISTE_SAVE)));
            RemoveFirstRow();
            // As its access key sends it.
            PostMessageW(liste_, WM_COMMAND, IDC_LISTE_SAVE, 0);
            Idle();
            EXPECT_EQ(Box(300ms), nullptr) << "a save was tried: " << e2e::Utf8(Told(Box(0ms)));
            for (const UINT answer : {IDS_LISTE_ANSWER_CANCEL, IDS_LISTE_ANSWER_DISCARD}) {
                PostMessageW(liste_, WM_CLOSE, 0, 0);
                const HWND box = Box();
                ASSERT_NE(box, nullptr) << "no question at the close";
                EXPECT_NE(Told(box).find(test::Said(IDS_LISTE_ASK_READ_ONLY)), std::wstring::npos)
                    << e2e::Utf8(Told(box));
                EXPECT_EQ(Buttons(box), (std::vector<std::wstring>{test::Said(IDS_LISTE_ANSWER_DISCARD),
                                                                   test::Said(IDS_LISTE_ANSWER_CANCEL)}));
                EXPECT_EQ(DefaultOf(box), test::Said(IDS_LISTE_ANSWER_DISCARD));
                ASSERT_TRUE(Choose(box, answer));
                EXPECT_EQ(Open(), answer == IDS_LISTE_ANSWER_CANCEL);
            }
            EXPECT_EQ(Bytes(), c.bytes);
        });
    }
}

// A close that comes while the close's question is open (posted again, the caption's close box, "Fermer")
// asks nothing more: the one answer decides, and the window goes.
TEST_F(OrvaneListeDriven, ACloseWhileTheCloseIsAskedAsksNothingMore) {
    struct Route {
        const char* name;
        UINT message;
        WPARAM wparam;
    };
    for (const Route& route : {Route{"WM_CLOSE", WM_CLOSE, 0}, Route{"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE},
                               Route{"Fermer", WM_COMMAND, IDC_LISTE_CLOSE}}) {
        SCOPED_TRACE(route.name);
        ASSERT_TRUE(test::WriteBytes(list_, kRead));
        Run([&] {
            RemoveFirstRow();
            PostMessageW(liste_, WM_CLOSE, 0, 0);
            const HWND box = Box();
            ASSERT_NE(box, nullptr) << "no question at the close";
            // Sent, so that it has been handled once the call returns: a question of its own would hold it.
            DWORD_PTR ignored = 0;
            EXPECT_NE(
                SendMessageTimeoutW(liste_, route.message, route.wparam, 0, SMTO_NORMAL, 3000, &ignored), 0)
                << "the second close asked again";
            const std::vector<HWND> boxes = Boxes();
            EXPECT_EQ(boxes.size(), 1u) << "boxes over one another";
            if (boxes.size() != 1) {
                DiscardEvery();
                return;
            }
            ASSERT_TRUE(Choose(box, IDS_LISTE_ANSWER_DISCARD));
            EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(liste_); }, 10s))
                << "one answer did not close it";
        });
        EXPECT_EQ(Bytes(), kRead);
    }
}

// The window's buttons as it shows them: no two share a key, and its questions' boxes show the table's
// answers with its default.
TEST_F(OrvaneListeDriven, TheWindowsButtonsAndItsBoxesAnswersHaveKeysOfTheirOwn) {
    ASSERT_TRUE(test::WriteBytes(list_, kRead));
    Run([&] {
        const std::vector<std::wstring> captions = CaptionsOfChildren(liste_);
        EXPECT_EQ(captions.size(), std::size(kListeButtons));
        ExpectKeysOfTheirOwn(captions, "Liste du diaporama");
        RemoveFirstRow();
        PostMessageW(liste_, WM_CLOSE, 0, 0);
        const HWND box = Box();
        ASSERT_NE(box, nullptr);
        std::vector<std::wstring> answers;
        for (const Answer& answer : kAskSave.answers) answers.push_back(test::Said(answer.text));
        EXPECT_EQ(Buttons(box), answers);
        EXPECT_EQ(DefaultOf(box), test::Said(IDS_LISTE_SAVE));
        ASSERT_TRUE(Choose(box, IDS_LISTE_ANSWER_CANCEL));
    });
}

}  // namespace
}  // namespace orvane

// The list window's questions answered with real keys from another process: each answer by its access key,
// with Alt and alone as the box takes it, Enter and Esc; a close whose "Enregistrer" meets a list another
// program rewrote; the close of a read-only list. What each answer did is read from the window and the file.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "core/window/spoken.hpp"
#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "orvane_open_dialog.hpp"
#include "win/liste/liste_questions.hpp"

namespace orvane_e2e {
namespace {

using orvane::Question;

// A key of the box's answers, or one the box knows of itself.
struct Press {
    enum Kind { kAlt, kAlone, kEnter, kEsc } kind;
    WORD key = 0;
};

std::string Describe(const Press& press) {
    const std::string key(1, static_cast<char>(press.key));
    switch (press.kind) {
        case Press::kAlt:
            return "Alt+" + key;
        case Press::kAlone:
            return key + " alone";
        case Press::kEnter:
            return "Enter";
        case Press::kEsc:
            return "Esc";
    }
    return "?";
}

class OrvaneListeQuestions : public OrvaneListeWindow {
protected:
    void Prepare() override {
        for (const wchar_t* name : {L"a.jpg", L"b.gif", L"c.jpg"}) MakeFile(folder_ / name);
        a_ = e2e::InCodePage(folder_ / L"a.jpg", CP_ACP) + "\r\n";
        b_ = e2e::InCodePage(folder_ / L"b.gif", CP_ACP) + "\r\n";
        c_ = e2e::InCodePage(folder_ / L"c.jpg", CP_ACP) + "\r\n";
    }
    // Opens the window from the menu by keys alone, in front with its rows focused and showing these.
    void Open(const std::vector<std::wstring>& names) {
        ASSERT_TRUE(BringToFront(window_)) << InputState(window_);
        OpenByMenu();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(BackInFront());
        ASSERT_TRUE(ShowsNames(names));
    }
    // The first row taken out by Del, as keys that Wine may lose are sent again until the row has gone.
    void RemoveFirstRow(const std::vector<std::wstring>& left) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            PressKey(VK_HOME, true);
            PressKey(VK_DELETE, true);
            if (WaitUntil([&] { return ListViewTexts(view_, 1) == left; }, 2s)) return;
        }
        FAIL() << "Del took no row out: " << InputState(liste_);
    }
    // The question the window asks now, once it is in front to take keys.
    HWND AskedNow(UINT text, std::initializer_list<std::wstring_view> inserts = {}) const {
        const HWND box = WaitForBoxOwnedBy(process_->id(), liste_);
        if (box == nullptr) {
            ADD_FAILURE() << "no question: " << ListBytes();
            return nullptr;
        }
        const std::wstring said = ChildTexts(box, L"Static");
        if (said.find(Said(text, inserts)) == std::wstring::npos) {
            ADD_FAILURE() << "another box: " << Utf8(said);
            return nullptr;
        }
        if (!WaitUntil([&] { return IsFront(box); }))
            ADD_FAILURE() << "the box is not in front: " << InputState(box);
        Sleep(150);
        return box;
    }
    // Sends the key once (a second could answer the next box), and waits for the box to go and the window to
    // have done the answer's work.
    testing::AssertionResult Give(HWND box, const Press& press) const {
        switch (press.kind) {
            case Press::kAlt:
                PressAltKey(press.key);
                break;
            case Press::kAlone:
                PressKey(press.key);
                break;
            case Press::kEnter:
                PressKey(VK_RETURN);
                break;
            case Press::kEsc:
                PressKey(VK_ESCAPE);
                break;
        }
        if (!WaitUntil([&] { return !IsWindow(box); }, 5s))
            return testing::AssertionFailure() << Describe(press) << " did not answer: " << InputState(box);
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(liste_, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &ignored);
        return testing::AssertionSuccess();
    }
    // The same, for a scene that goes on to read what the answer did: whether the box was there and went.
    bool Given(HWND box, const Press& press) const {
        if (box == nullptr) return false;
        const testing::AssertionResult given = Give(box, press);
        if (!given) ADD_FAILURE() << given.message();
        return given;
    }
    // The window closed whatever is open over it, without saving.
    void CloseWithoutSaving() {
        for (int round = 0; round < 10 && IsWindow(liste_); ++round) {
            if (const HWND box = WaitForBoxOwnedBy(process_->id(), liste_, 300ms); box != nullptr) {
                if (const HWND discard = ButtonOf(box, Said(IDS_LISTE_ANSWER_DISCARD)); discard != nullptr)
                    PostMessageW(discard, BM_CLICK, 0, 0);
                else
                    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
                WaitUntil([&] { return !IsWindow(box); }, 2s);
                continue;
            }
            PostMessageW(liste_, WM_CLOSE, 0, 0);
            WaitUntil([&] { return !IsWindow(liste_) || WaitForBoxOwnedBy(process_->id(), liste_, 0ms); },
                      2s);
        }
        ASSERT_FALSE(IsWindow(liste_)) << "the list window would not close";
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }));
    }

    std::string a_, b_, c_;
};

// Every press a question takes: each answer's access key with Alt and alone, Enter and Esc, with the answer
// each should give.
std::vector<std::pair<Press, UINT>> PressesOf(const Question& question) {
    std::vector<std::pair<Press, UINT>> presses;
    for (const orvane::Answer& answer : question.answers) {
        const wchar_t key = orvane::AccessKeyOf(Said(answer.text));
        if (key != 0) {
            const auto virtual_key = static_cast<WORD>(LOBYTE(VkKeyScanW(key)));
            presses.push_back({Press{Press::kAlt, virtual_key}, answer.text});
            presses.push_back({Press{Press::kAlone, virtual_key}, answer.text});
        }
        if (answer.id == question.default_id) presses.push_back({Press{Press::kEnter}, answer.text});
        if (answer.id == IDCANCEL) presses.push_back({Press{Press::kEsc}, answer.text});
    }
    return presses;
}

struct Scene {
    const char* name;
    const Question* question;
};

class OrvaneListeAnswers : public OrvaneListeQuestions, public testing::WithParamInterface<Scene> {
protected:
    // Brings the question up, presses, and says which answer was done, as the window and the file show it.
    UINT AnsweredBy(const Press& press) {
        const Question& question = *GetParam().question;
        const std::wstring edited_name = L"b.gif";
        if (question.text == IDS_LISTE_UNWRITABLE || question.text == IDS_LISTE_UNWRITABLE_ONE) {
            // Greek names of files that are not there: no short name writes them. One, or two.
            const bool one = question.text == IDS_LISTE_UNWRITABLE_ONE;
            const std::wstring gone = folder_ / L"\u03a9\u03bc\u03ad\u03b3\u03b1.jpg";
            const std::wstring other = folder_ / L"\u0394\u03ad\u03bb\u03c4\u03b1.jpg";
            const std::wstring text = gone + L"\r\n" + (one ? L"" : other + L"\r\n") + folder_ / L"b.gif\r\n";
            std::string bytes = "\xff\xfe";
            for (const wchar_t unit : text)
                bytes += {static_cast<char>(unit & 0xff), static_cast<char>(unit >> 8)};
            WriteList(bytes);
            std::vector<std::wstring> names = {std::wstring(orvane::FileNameOf(gone)), L"b.gif"};
            if (!one) names.insert(names.begin() + 1, std::wstring(orvane::FileNameOf(other)));
            Open(names);
            if (HasFailure()) return 0;
            PressAltKey('E');
            const HWND box = AskedNow(question.text);
            if (!Given(box, press)) return 0;
            if (ListBytes() == b_) return one ? IDS_LISTE_ANSWER_WITHOUT_ONE : IDS_LISTE_ANSWER_WITHOUT;
            return ListBytes() == bytes ? IDS_LISTE_ANSWER_CANCEL : 0;
        }
        WriteList(a_ + b_,
                  question.text == IDS_LISTE_ASK_READ_ONLY ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
        Open({L"a.jpg", L"b.gif"});
        if (HasFailure()) return 0;
        RemoveFirstRow({L"b.gif"});
        if (HasFailure()) return 0;
        if (question.text == IDS_LISTE_CHANGED_ON_DISK) {
            WriteList(c_ + a_ + c_);
            PressAltKey('E');
            const HWND box = AskedNow(question.text, {Said(IDS_LISTE_LOSE_MANY, {L"3"})});
            if (!Given(box, press)) return 0;
            if (ListViewTexts(view_, 1) == std::vector<std::wstring>{L"c.jpg", L"a.jpg", L"c.jpg"})
                return ListBytes() == c_ + a_ + c_ ? IDS_LISTE_ANSWER_RELOAD : 0;
            if (ListBytes() == b_) return IDS_LISTE_ANSWER_OVERWRITE;
            return ListViewTexts(view_, 1) == std::vector<std::wstring>{edited_name} ? IDS_LISTE_ANSWER_GO_ON
                                                                                     : 0;
        }
        PressKey(VK_ESCAPE);
        const HWND box = AskedNow(question.text);
        if (!Given(box, press)) return 0;
        if (IsWindow(liste_)) return IDS_LISTE_ANSWER_CANCEL;
        if (ListBytes() == b_) return IDS_LISTE_SAVE;
        return ListBytes() == a_ + b_ ? IDS_LISTE_ANSWER_DISCARD : 0;
    }
};

TEST_P(OrvaneListeAnswers, EachAnswerIsGivenByItsKeyAndEnterGivesTheDefault) {
    for (const auto& [press, answer] : PressesOf(*GetParam().question)) {
        SCOPED_TRACE(Describe(press) + " for \"" + Utf8(Said(answer)) + "\"");
        const UINT done = AnsweredBy(press);
        EXPECT_EQ(done == 0 ? std::string("something else") : Utf8(Said(done)), Utf8(Said(answer)))
            << "the list holds: " << ListBytes();
        CloseWithoutSaving();
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Questions, OrvaneListeAnswers,
                         testing::Values(Scene{"AtTheClose", &orvane::kAskSave},
                                         Scene{"ReadOnlyAtTheClose", &orvane::kAskReadOnly},
                                         Scene{"ChangedOnDisk", &orvane::kChangedOnDisk},
                                         Scene{"Unwritable", &orvane::kUnwritable},
                                         Scene{"UnwritableOne", &orvane::kUnwritableOne}),
                         [](const testing::TestParamInfo<Scene>& info) { return info.param.name; });

// "Enregistrer" at the close over a list that another program rewrote while the window was open: the window
// stays until what the user chose is done. Going on editing keeps the edits and writes nothing; reading again
// shows the list as it is now.
TEST_F(OrvaneListeQuestions, EnregistrerAtTheCloseOverAListRewrittenMeanwhileKeepsTheWindowOpen) {
    struct Case {
        UINT answer;
        std::vector<std::wstring> rows;
    };
    for (const Case& c : {Case{IDS_LISTE_ANSWER_GO_ON, {L"b.gif"}},
                          Case{IDS_LISTE_ANSWER_RELOAD, {L"c.jpg", L"a.jpg", L"c.jpg"}}}) {
        SCOPED_TRACE(Utf8(Said(c.answer)));
        WriteList(a_ + b_);
        Open({L"a.jpg", L"b.gif"});
        if (HasFatalFailure()) return;
        RemoveFirstRow({L"b.gif"});
        if (HasFatalFailure()) return;
        WriteList(c_ + a_ + c_);
        PressKey(VK_ESCAPE);
        HWND box = AskedNow(IDS_LISTE_ASK_SAVE);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(Give(box, Press{Press::kEnter}));
        box = AskedNow(IDS_LISTE_CHANGED_ON_DISK, {Said(IDS_LISTE_LOSE_MANY, {L"3"})});
        ASSERT_NE(box, nullptr);
        const WORD key = static_cast<WORD>(LOBYTE(VkKeyScanW(orvane::AccessKeyOf(Said(c.answer)))));
        ASSERT_TRUE(Give(box, Press{Press::kAlt, key}));
        EXPECT_TRUE(IsWindow(liste_)) << "the window went with nothing saved";
        EXPECT_EQ(WaitForBoxOwnedBy(process_->id(), liste_, 300ms), nullptr) << "a box after the answer";
        EXPECT_TRUE(ShowsNames(c.rows));
        EXPECT_EQ(ListBytes(), c_ + a_ + c_) << "the other program's list was written over";
        CloseWithoutSaving();
        if (HasFatalFailure()) return;
        EXPECT_EQ(ListBytes(), c_ + a_ + c_);
    }
}

// A list read-only as read: one note, "Enregistrer" off and its key doing nothing, and a close that says why
// nothing can be saved and takes "Ne pas enregistrer" on Enter.
TEST_F(OrvaneListeQuestions, AReadOnlyListCannotBeSavedAndItsCloseSaysWhy) {
    WriteList(a_ + b_, FILE_ATTRIBUTE_READONLY);
    Open({L"a.jpg", L"b.gif"});
    if (HasFatalFailure()) return;
    const HWND note = Control(liste_, IDC_LISTE_NOTE);
    EXPECT_TRUE(IsWindowVisible(note));
    EXPECT_EQ(TextOf(note), Said(IDS_LIST_READ_ONLY_NOTE));
    EXPECT_FALSE(IsWindowEnabled(Control(liste_, IDC_LISTE_SAVE)));
    RemoveFirstRow({L"b.gif"});
    if (HasFatalFailure()) return;
    PressAltKey('E');
    EXPECT_EQ(WaitForBoxOwnedBy(process_->id(), liste_, 1s), nullptr) << "a save was tried";
    ASSERT_TRUE(BackInFront());
    PressKey(VK_ESCAPE);
    const HWND box = AskedNow(IDS_LISTE_ASK_READ_ONLY);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ButtonOf(box, Said(IDS_LISTE_SAVE)), nullptr) << "a save offered";
    EXPECT_NE(ButtonOf(box, Said(IDS_LISTE_ANSWER_CANCEL)), nullptr);
    ASSERT_TRUE(Give(box, Press{Press::kEnter}));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(liste_); })) << "Enter did not close without saving";
    EXPECT_EQ(ListBytes(), a_ + b_);
    EXPECT_EQ(GetFileAttributesW(kListFile.c_str()) & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(MessageBox(0ms), nullptr);
}

}  // namespace
}  // namespace orvane_e2e

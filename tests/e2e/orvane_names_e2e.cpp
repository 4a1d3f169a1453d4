// What a screen reader hears for each of Orvane's working controls, read from another process as screen
// readers read it (oleacc's AccessibleObjectFromWindow): in folder mode after a listing, in confirmed mode,
// and in file-by-file mode after a pick.
#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

#include "orvane_open_dialog.hpp"
#include "orvane_tour.hpp"

namespace orvane_e2e {
namespace {

// Prepares a folder of empty image files, brings a running Orvane to a given state, then compares
// the accessible name and role of chosen controls with the expected ones. HeardFor does the
// reading for one window, and ExpectHeard applies it to a table of controls. The fixture sets up
// COM, then the sample files, then the process, and its TearDown undoes this from the other end.
// The files on disk and the expected column texts both come from SampleNames, so the two cannot
// drift apart.
const std::wstring kSamples = L"c:\\windows\\temp\\orvane noms";
const std::wstring kImages = kSamples + L"\\images";

// The names of the sample folder's images, in the order the listing shows them.
std::vector<std::wstring> SampleNames() {
    std::vector<std::wstring> names;
    // The padding zero keeps name order equal to number order: image02.gif sorts before
    // image10.gif, while image2.gif would sort after it. With the name added below there are 31
    // entries, enough to spill past a column of 25.
    for (int i = 1; i <= 30; ++i)
        names.push_back((i < 10 ? L"image0" : L"image") + std::to_wstring(i) + L".gif");
    // "&" would be taken for an access-key mark if the name were read from a caption.
    names.push_back(L"noir & blanc.jpg");
    return names;
}

std::wstring Joined(const std::vector<std::wstring>& names, size_t first, size_t count) {
    std::wstring text;
    // Both limits matter. With 31 names, first 25 and count 25, the loop takes indexes 25 to 30
    // and stops at the end of the list. A first at or past the end gives an empty string.
    for (size_t i = first; i < first + count && i < names.size(); ++i)
        text += (text.empty() ? L"" : L"\r\n") + names[i];
    return text;
}

struct Heard {
    HRESULT found = E_FAIL;  // of AccessibleObjectFromWindow
    std::wstring name;
    // Stays -1 when no numeric role could be read, which matches none of the expected roles.
    long role = -1;
};

// CHILDID_SELF asks about the object itself, not one of its child elements. A VT_I4 value owns no
// memory, so callers have nothing to clear.
VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// An empty name can mean a control without a name or a failed read, so callers check found as well
// to tell the two apart.
Heard HeardFor(HWND control) {
    Heard heard;
    IAccessible* object = nullptr;
    heard.found =
        AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object));
    if (FAILED(heard.found) || object == nullptr) return heard;
    BSTR name = nullptr;
    if (SUCCEEDED(object->get_accName(Self(), &name)) && name != nullptr)
        heard.name.assign(name, SysStringLen(name));
    // SysFreeString accepts null, so this also covers the case where no name was returned.
    SysFreeString(name);
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(Self(), &role)) && role.vt == VT_I4) heard.role = role.lVal;
    object->Release();
    return heard;
}

// The id locates the window; control only labels failure messages.
struct Expected {
    const char* control;
    int id;
    std::wstring name;
    long role;
};

class OrvaneNames : public OrvaneTour {
protected:
    void SetUp() override {
        // S_FALSE, meaning COM was already initialised on this thread, also passes here and also
        // has to be balanced by CoUninitialize.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        com_ = true;
        // Leftovers of an interrupted run would make CreateDirectoryW fail on an existing folder.
        orvane::test::RemoveTree(kSamples);
        ASSERT_TRUE(CreateDirectoryW(kSamples.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(kImages.c_str(), nullptr));
        for (const std::wstring& name : SampleNames()) ASSERT_TRUE(MakeEmptyFile(kImages + L"\\" + name));
        // Not an image and absent from SampleNames, so a listing that let it through would no
        // longer match the expected columns.
        ASSERT_TRUE(MakeEmptyFile(kImages + L"\\notes.txt"));
        StartIn(kSamples);
    }
    // Runs even when an assertion in SetUp failed, hence the com_ test: CoUninitialize may only
    // balance a successful initialisation. The list file goes too, so that one test's list does
    // not reach the next.
    void TearDown() override {
        OrvaneTour::TearDown();
        orvane::test::RemoveTree(kSamples);
        DeleteFileW(kListFile.c_str());
        if (com_) CoUninitialize();
    }

    void ExpectHeard(const std::vector<Expected>& expected) {
        // EXPECT instead of ASSERT lets the loop go on, so one wrong control does not hide the
        // results of those after it.
        for (const Expected& e : expected) {
            const Heard heard = HeardFor(ControlOf(e.id));
            EXPECT_EQ(heard.found, S_OK) << e.control;
            EXPECT_EQ(heard.name, e.name) << e.control << " reads \"" << Utf8(heard.name) << "\"";
            EXPECT_EQ(heard.role, e.role) << e.control;
        }
    }

    bool com_ = false;
};

TEST_F(OrvaneNames, InFolderModeAfterAListing) {
    ChooseAllImages();
    // A fatal failure inside a helper only returns from that helper, so the test has to ask for it
    // and stop by itself.
    if (HasFatalFailure()) return;
    const std::vector<std::wstring> names = SampleNames();
    OpenFolder(L"images");
    if (HasFatalFailure()) return;
    // The 31 names fill the first column with 25 and leave 6 for the second; the last two columns
    // are visible to accessibility but have nothing to say.
    ExpectHeard({
        {"Drive1", IDC_DRIVE1, L"Choix du dossier", ROLE_SYSTEM_COMBOBOX},
        {"Dir1", IDC_DIR1, L"Choix du dossier", ROLE_SYSTEM_LIST},
        {"Picture1", IDC_PICTURE1, Joined(names, 0, 25), ROLE_SYSTEM_STATICTEXT},
        {"Picture2", IDC_PICTURE2, Joined(names, 25, 25), ROLE_SYSTEM_STATICTEXT},
        {"Picture3", IDC_PICTURE3, L"", ROLE_SYSTEM_STATICTEXT},
        {"Picture4", IDC_PICTURE4, L"", ROLE_SYSTEM_STATICTEXT},
        {"Command1", IDC_COMMAND1, L"Confirmer", ROLE_SYSTEM_PUSHBUTTON},
    });
    // The tab order is untouched: Drive1 and Dir1 come right after Text1, the label after the first column.
    HWND after_text1 = GetWindow(ControlOf(IDC_TEXT1), GW_HWNDNEXT);
    // GW_HWNDNEXT follows the sibling order of the windows, which is also the order Tab walks
    // through in a dialog.
    EXPECT_EQ(after_text1, ControlOf(IDC_DRIVE1));
    EXPECT_EQ(GetWindow(after_text1, GW_HWNDNEXT), ControlOf(IDC_DIR1));
    EXPECT_EQ(GetWindow(ControlOf(IDC_PICTURE1), GW_HWNDNEXT), ControlOf(IDC_LABEL1));

    // Confirmed: the box that closes the window reads what it says.
    Do(Move::ClickCommand1);
    // The click is handled in another process, so the new state is awaited before anything is
    // read.
    ASSERT_TRUE(Reaches(kConfirmed));
    ExpectHeard({{"Text2", IDC_TEXT2, L"Saisie confirmée", ROLE_SYSTEM_TEXT},
                 {"Picture2", IDC_PICTURE2, Joined(names, 25, 25), ROLE_SYSTEM_STATICTEXT}});
}

TEST_F(OrvaneNames, InFolderModeBeforeAnyListingTheColumnsSayNothing) {
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    // The empty columns must still answer with S_OK and their usual role; only the name is blank.
    ExpectHeard({
        {"Drive1", IDC_DRIVE1, L"Choix du dossier", ROLE_SYSTEM_COMBOBOX},
        {"Dir1", IDC_DIR1, L"Choix du dossier", ROLE_SYSTEM_LIST},
        {"Picture1", IDC_PICTURE1, L"", ROLE_SYSTEM_STATICTEXT},
        {"Picture2", IDC_PICTURE2, L"", ROLE_SYSTEM_STATICTEXT},
        {"Picture3", IDC_PICTURE3, L"", ROLE_SYSTEM_STATICTEXT},
        {"Picture4", IDC_PICTURE4, L"", ROLE_SYSTEM_STATICTEXT},
        {"Command1", IDC_COMMAND1, L"Confirmer", ROLE_SYSTEM_PUSHBUTTON},
    });
}

TEST_F(OrvaneNames, InFileByFileModeAfterAPick) {
    const std::wstring picked = kImages + L"\\noir & blanc.jpg";
    HWND dialog = PickInFileMode(picked);
    if (HasFatalFailure() || dialog == nullptr) return;
    // Read while the dialog is up again, as a screen reader would after the pick, and once it is closed.
    ExpectHeard({{"Text1", IDC_TEXT1, TextOf(ControlOf(IDC_TEXT1)), ROLE_SYSTEM_TEXT}});
    ASSERT_TRUE(CancelDialog(dialog));
    ASSERT_TRUE(Reaches(kFileByFile));
    ExpectHeard({{"Text1", IDC_TEXT1, TextOf(ControlOf(IDC_TEXT1)), ROLE_SYSTEM_TEXT}});
    // The checks above compare the name with the box's own text; this one ties it to the picked
    // path. Case is ignored because kSamples is spelt in lower case and the path may come back
    // spelt differently.
    EXPECT_EQ(lstrcmpiW(HeardFor(ControlOf(IDC_TEXT1)).name.c_str(), picked.c_str()), 0);
}

// The status bar reads the news it shows, as a status bar.
TEST_F(OrvaneNames, AfterAHandOverTheStatusBarReadsWhatWasAdded) {
    // The quotes keep each path whole, since the sample folder's name contains a space.
    Process second = Process::Start(WinPath(ORVANE_EXE), L"Orvane.exe \"" + kImages + L"\\image01.gif\" \"" +
                                                             kImages + L"\\image02.gif\"");
    EXPECT_EQ(second.WaitExit(), 0u) << "the second Orvane did not hand its paths over";
    // The second process ending does not prove that the first has already shown the news, so
    // visibility is awaited separately.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(ControlOf(IDC_STATUS)) != FALSE; }))
        << "no status bar after the hand-over";
    // Two paths were handed over, so the expected message is filled in with "2".
    ExpectHeard({{"status bar", IDC_STATUS, Said(IDS_ADDED_MANY, {L"2"}), ROLE_SYSTEM_STATUSBAR}});
}

// The list window: the rows by what they are, each button by its caption without its access-key mark.
TEST_F(OrvaneNames, TheListWindowNamesItsRowsAndEveryButton) {
    // The list is written before Voir is used, so that the window has a row to open with.
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, Utf8(kImages + L"\\image01.gif\r\n")));
    Do(Move::Voir);
    if (HasFatalFailure()) return;
    const HWND liste = WaitForWindow(process_->id(), L"OrvaneListe");
    ASSERT_NE(liste, nullptr);
    const Heard rows = HeardFor(Control(liste, IDC_LISTE_VIEW));
    EXPECT_EQ(rows.found, S_OK);
    EXPECT_EQ(rows.name, Said(IDS_LISTE_VIEW_NAME)) << Utf8(rows.name);
    EXPECT_EQ(rows.role, ROLE_SYSTEM_LIST);
    // Only the first entry spells out std::pair; the braces after it take their type from that
    // one.
    for (const auto& [id, text] : {std::pair{IDC_LISTE_UP, IDS_LISTE_UP},
                                   {IDC_LISTE_DOWN, IDS_LISTE_DOWN},
                                   {IDC_LISTE_REMOVE, IDS_LISTE_REMOVE},
                                   {IDC_LISTE_DUPLICATES, IDS_LISTE_DUPLICATES},
                                   {IDC_LISTE_MISSING, IDS_LISTE_MISSING},
                                   {IDC_LISTE_BOTH, IDS_LISTE_BOTH},
                                   {IDC_LISTE_UNDO, IDS_LISTE_UNDO},
                                   {IDC_LISTE_CHECK, IDS_LISTE_CHECK},
                                   {IDC_LISTE_SAVE, IDS_LISTE_SAVE},
                                   {IDC_LISTE_CLOSE, IDS_LISTE_CLOSE}}) {
        std::wstring caption = Said(text);
        // Relies on each caption holding an access-key mark: without one, find gives npos and
        // erase throws. A caption "A&b" is compared as "Ab".
        caption.erase(caption.find(L'&'), 1);
        const Heard button = HeardFor(Control(liste, id));
        EXPECT_EQ(button.name, caption) << Utf8(caption);
        EXPECT_EQ(button.role, ROLE_SYSTEM_PUSHBUTTON) << Utf8(caption);
    }
    // Posting returns at once instead of waiting for the other process to handle the message, so
    // the loss of the window is polled for next.
    PostMessageW(liste, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(liste); }));
}

}  // namespace
}  // namespace orvane_e2e

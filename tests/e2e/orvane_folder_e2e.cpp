// Folder mode through Orvane's window with real input: a type, a drive, a folder opened by double-click and
// one by keyboard, the four columns, "&Confirmer" appending the lines, and what cannot be read reported while
// the program goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_test_files.hpp"
#include "orvane_app.hpp"
#include "orvane_open_dialog.hpp"
#include "orvane_watch.hpp"

namespace orvane_e2e {
namespace {

const std::wstring kRoot = L"c:\\windows\\temp\\orvane-folder-e2e";

std::wstring UnixPrefix() {
    wchar_t prefix[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
    return prefix;
}

// " name" lines of a column, as its window text gives them.
std::wstring ColumnOf(std::initializer_list<std::wstring> names) {
    std::wstring text;
    for (const std::wstring& name : names) {
        if (!text.empty()) text += L"\r\n";
        text += L" " + name;
    }
    return text;
}

std::wstring Numbered(const wchar_t* stem, int first, int last, const wchar_t* extension) {
    std::wstring text;
    for (int i = first; i <= last; ++i) {
        if (!text.empty()) text += L"\r\n";
        text += L" " + std::wstring(stem) + std::to_wstring(i) + extension;
    }
    return text;
}

enum class Type { Bitmaps = 2, Gifs = 5, Toutes = -1 };

constexpr const wchar_t* kRootFiles[] = {L"orvane-e2e-x.gif", L"orvane-e2e-y.lbm", L"orvane-e2e-z.mac",
                                         L"orvane-e2e-w.txt"};

class OrvaneFolder : public Orvane {
protected:
    // Where Orvane starts; empty for the folder this test runs in.
    virtual std::wstring StartFolder() const { return kRoot; }

    void SetUp() override {
        orvane::test::RemoveTree(kRoot);
        ASSERT_TRUE(CreateDirectoryW(kRoot.c_str(), nullptr));
        for (const wchar_t* folder :
             {L"images", L"bitmaps", L"vide", L"courant", L"parti", L"images\\sous.gif"})
            ASSERT_TRUE(CreateDirectoryW((kRoot + L"\\" + folder).c_str(), nullptr));
        // Made from the last so that the order on disk is not the listing's.
        for (int i = 30; i >= 1; --i) MakeFile(kRoot + L"\\images\\img" + std::to_wstring(i) + L".gif");
        MakeFile(kRoot + L"\\images\\cache.gif", FILE_ATTRIBUTE_HIDDEN);
        MakeFile(kRoot + L"\\images\\notes.txt");
        for (const wchar_t* name : {L"b.bmp", L"a.bmp", L"c.gif"}) MakeFile(kRoot + L"\\bitmaps\\" + name);
        // A drive's root: c:\ itself.
        for (const wchar_t* name : kRootFiles) MakeFile(std::wstring(L"c:\\") + name);
        SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(kListFile.c_str());
        // Orvane starts in the folder its starter is in.
        GetCurrentDirectoryW(MAX_PATH, before_);
        if (!StartFolder().empty()) {
            ASSERT_TRUE(SetCurrentDirectoryW(StartFolder().c_str()));
        }
        Orvane::SetUp();
        if (HasFatalFailure()) return;
        EnterFolderMode();
    }

    void EnterFolderMode() {
        Do(Move::OpenDossier);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Reaches(kFolder));
    }
    void TearDown() override {
        Orvane::TearDown();
        SetCurrentDirectoryW(before_);
        RunUnix(L"rm -f '" + UnixPrefix() + L"/dosdevices/o:' '" + UnixPrefix() + L"/dosdevices/n:'");
        WaitUntil([] { return (GetLogicalDrives() & ((1u << ('N' - 'A')) | (1u << ('O' - 'A')))) == 0; },
                  10s);
        orvane::test::RemoveTree(kRoot);
        DeleteFileW(kListFile.c_str());
    }

    void ChooseType(Type type) {
        if (type == Type::Toutes) {
            // "Toutes les images" follows "Choix d'images", which the submenu opens on.
            OpenMenus('S', {{'D', false}});
            PressKey(VK_DOWN, true);
        } else {
            OpenMenus('S', {{'D', false}, {VK_RIGHT, true}});
            for (int i = 0; i < static_cast<int>(type); ++i) PressKey(VK_DOWN, true);
        }
        PressKey(VK_RETURN);
        WaitMenusGone("Enter on the type's entry");
        ASSERT_TRUE(Reaches(kFolder));
    }

    HWND Dir1() const { return ControlOf(IDC_DIR1); }
    std::wstring Dir1Entry(LRESULT index) const { return ListEntry(Dir1(), index); }
    LRESULT Dir1Index(const std::wstring& name) const {
        const LRESULT count = SendMessageW(Dir1(), LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            if (Dir1Entry(i) == name) return i;
        }
        return LB_ERR;
    }
    std::wstring Dir1Open() const { return Dir1Entry(SendMessageW(Dir1(), LB_GETCURSEL, 0, 0)); }

    std::array<std::wstring, 4> Columns() const {
        return {TextOf(ControlOf(IDC_PICTURE1)), TextOf(ControlOf(IDC_PICTURE2)),
                TextOf(ControlOf(IDC_PICTURE3)), TextOf(ControlOf(IDC_PICTURE4))};
    }
    // Waits for the columns to read so; the message gives what they read.
    testing::AssertionResult ColumnsRead(const std::array<std::wstring, 4>& expected) const {
        if (WaitUntil([&] { return Columns() == expected; })) return testing::AssertionSuccess();
        testing::AssertionResult failure = testing::AssertionFailure();
        const auto seen = Columns();
        for (size_t i = 0; i < seen.size(); ++i)
            failure << "Picture" << i + 1 << ": [" << Utf8(seen[i]) << "] expected [" << Utf8(expected[i])
                    << "]\n";
        return failure;
    }

    void DoubleClickDir1(const std::wstring& name) {
        const LRESULT index = Dir1Index(name);
        ASSERT_NE(index, LB_ERR) << "no entry " << Utf8(name) << " in Dir1";
        RECT item{};
        ASSERT_NE(
            SendMessageW(Dir1(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)),
            LB_ERR);
        POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        MapWindowPoints(Dir1(), nullptr, &centre, 1);
        ASSERT_TRUE(BringToFront(window_));
        ASSERT_TRUE(ClickAt(centre, true));
        ASSERT_TRUE(WaitUntil([&] { return Dir1Open() == name; }))
            << "double-clicked " << Utf8(name) << "; Dir1 shows " << Utf8(Dir1Open()) << " open";
    }

    void FocusByTab(HWND control) { ASSERT_TRUE(TabTo(window_, control)); }
    HWND Focus() const { return FocusOf(window_); }

    // Dismisses a message box of Orvane's with Enter, and returns its message.
    std::wstring DismissBox(HWND box) {
        const std::wstring text = ChildTexts(box, L"Static");
        EXPECT_EQ(TextOf(box), Said(IDS_TITLE));
        EXPECT_TRUE(BringToFront(box));
        PressKey(VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "sent Enter; the box did not close";
        return text;
    }

    std::string Line(const std::wstring& folder, const std::wstring& name) const {
        return Utf8(kRoot + L"\\" + folder + L"\\" + name);
    }

    wchar_t before_[MAX_PATH] = L"";
};

TEST_F(OrvaneFolder, ATypeThenAFolderByDoubleClickListsItInColumnsAndConfirmerAppendsIt) {
    EXPECT_EQ(Dir1Open(), L"orvane-folder-e2e");
    ChooseType(Type::Gifs);
    DoubleClickDir1(L"images");
    // 30 names in Explorer's order: 25 in the first column, 5 at the top of the second; no hidden file, no
    // folder named sous.gif.
    ASSERT_TRUE(ColumnsRead({Numbered(L"img", 1, 25, L".gif"), Numbered(L"img", 26, 30, L".gif"), L"", L""}));
    Shot("folder-listing");

    Do(Move::ClickCommand1);
    ASSERT_TRUE(Reaches(kConfirmed));
    std::vector<std::string> expected;
    for (int i = 1; i <= 30; ++i) expected.push_back(Line(L"images", L"img" + std::to_wstring(i) + L".gif"));
    EXPECT_EQ(ListFileLines(), expected);

    // Confirming again from folder mode appends the same lines once more.
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    Do(Move::AltCCommand1);
    ASSERT_TRUE(Reaches(kConfirmed));
    const std::vector<std::string> once = expected;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(ListFileLines(), expected);
    EXPECT_EQ(MessageBox(0ms), nullptr);
}

TEST_F(OrvaneFolder, AFolderByKeyboardAloneAndATypeChosenAfterItWaitsForTheNextChange) {
    ChooseType(Type::Bitmaps);
    FocusByTab(Dir1());
    // Down from the open folder to its subfolder bitmaps, each step seen before the next.
    for (int i = 0; i < 8 && Dir1Entry(SendMessageW(Dir1(), LB_GETCURSEL, 0, 0)) != L"bitmaps"; ++i) {
        const LRESULT before = SendMessageW(Dir1(), LB_GETCURSEL, 0, 0);
        PressKey(VK_DOWN, true);
        ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Dir1(), LB_GETCURSEL, 0, 0) != before; }))
            << "Down did not move Dir1's selection";
    }
    PressKey(VK_RETURN);
    ASSERT_TRUE(ColumnsRead({ColumnOf({L"a.bmp", L"b.bmp"}), L"", L"", L""}));
    EXPECT_EQ(Dir1Open(), L"bitmaps");

    // Gifs now: the bitmaps stay listed, and "&Confirmer" appends them.
    ChooseType(Type::Gifs);
    EXPECT_TRUE(ColumnsRead({ColumnOf({L"a.bmp", L"b.bmp"}), L"", L"", L""}));
    Do(Move::ClickCommand1);
    ASSERT_TRUE(Reaches(kConfirmed));
    EXPECT_EQ(ListFileLines(),
              (std::vector<std::string>{Line(L"bitmaps", L"a.bmp"), Line(L"bitmaps", L"b.bmp")}));

    // The next folder change lists the GIF files; an empty folder draws its one blank line.
    Do(Move::OpenDossier);
    DoubleClickDir1(L"orvane-folder-e2e");
    DoubleClickDir1(L"bitmaps");
    EXPECT_TRUE(ColumnsRead({ColumnOf({L"c.gif"}), L"", L"", L""}));
    DoubleClickDir1(L"orvane-folder-e2e");
    DoubleClickDir1(L"vide");
    EXPECT_TRUE(ColumnsRead({L" ", L"", L"", L""}));
}

TEST_F(OrvaneFolder, AfterFileByFileModeAFolderIsListedWithTheAllImagesList) {
    // No type chosen yet: the empty pattern list matches nothing.
    DoubleClickDir1(L"bitmaps");
    ASSERT_TRUE(ColumnsRead({L" ", L"", L"", L""}));
    // File-by-file mode stores the all-images list; cancelled at once, it appends nothing.
    Do(Move::Fichier);
    ASSERT_TRUE(CancelDialog(WaitForOpenDialog(process_->id(), window_)));
    ASSERT_TRUE(Reaches(kFileByFile));
    EnterFolderMode();
    if (HasFatalFailure()) return;
    DoubleClickDir1(L"orvane-folder-e2e");
    DoubleClickDir1(L"bitmaps");
    EXPECT_TRUE(ColumnsRead({ColumnOf({L"a.bmp", L"b.bmp", L"c.gif"}), L"", L"", L""}));
    Do(Move::ClickCommand1);
    ASSERT_TRUE(Reaches(kConfirmed));
    EXPECT_EQ(ListFileLines(),
              (std::vector<std::string>{Line(L"bitmaps", L"a.bmp"), Line(L"bitmaps", L"b.bmp"),
                                        Line(L"bitmaps", L"c.gif")}));
}

TEST_F(OrvaneFolder, PathsRefusedByTheCodePageAreReportedAndTheRestConfirmed) {
    const std::wstring greek = kRoot + L"\\bitmaps\\\u03a9\u03bc\u03ad\u03b3\u03b1.gif";
    MakeFile(greek);
    ChooseType(Type::Gifs);
    DoubleClickDir1(L"bitmaps");
    ASSERT_TRUE(ColumnsRead({ColumnOf({L"c.gif", L"\u03a9\u03bc\u03ad\u03b3\u03b1.gif"}), L"", L"", L""}));
    // Gone before the confirmation, it has no short name either: code page 1252 cannot write its path.
    ASSERT_TRUE(DeleteFileW(greek.c_str()));
    Do(Move::ClickCommand1);
    HWND box = MessageBox(kPatience);
    ASSERT_NE(box, nullptr) << "no report of the refused path";
    const std::wstring report = DismissBox(box);
    EXPECT_NE(report.find(greek), std::wstring::npos) << Utf8(report);
    // The other line was written, so the listing is confirmed: pressing again would write it twice.
    EXPECT_TRUE(Reaches(kConfirmed));
    EXPECT_EQ(ListFileLines(), std::vector<std::string>{Line(L"bitmaps", L"c.gif")});
}

// Started on drive z:, whose folder it is run in: c: then opens at its root, no current folder of its own.
class OrvaneFolderRoot : public OrvaneFolder {
protected:
    std::wstring StartFolder() const override { return L""; }
};

TEST_F(OrvaneFolderRoot, ADrivesRootListedAtOnceAndItsLinesHoldOneBackslash) {
    ASSERT_EQ(TextOf(ControlOf(IDC_DRIVE1)).substr(0, 2), L"z:");
    ChooseType(Type::Toutes);
    FocusByTab(ControlOf(IDC_DRIVE1));
    PressKey('C');
    // Picking the drive lists its root at once: the images, lbm and mac included, nothing else.
    ASSERT_TRUE(ColumnsRead(
        {ColumnOf({L"orvane-e2e-x.gif", L"orvane-e2e-y.lbm", L"orvane-e2e-z.mac"}), L"", L"", L""}));
    EXPECT_EQ(TextOf(ControlOf(IDC_DRIVE1)).substr(0, 2), L"c:");
    EXPECT_EQ(Dir1Open(), L"c:\\");
    Do(Move::ClickCommand1);
    ASSERT_TRUE(Reaches(kConfirmed));
    EXPECT_EQ(ListFileLines(), (std::vector<std::string>{"c:\\orvane-e2e-x.gif", "c:\\orvane-e2e-y.lbm",
                                                         "c:\\orvane-e2e-z.mac"}));
}

// Started in a folder of its own on c:, the folder that "c:" names while z: is shown.
class OrvaneFolderFaults : public OrvaneFolder {
protected:
    std::wstring StartFolder() const override { return kRoot + L"\\courant"; }
};

TEST_F(OrvaneFolderFaults, WhatCannotBeReadIsReportedAndTheProgramGoesOn) {
    ChooseType(Type::Gifs);
    EXPECT_EQ(Dir1Open(), L"courant");

    // A folder removed after Dir1 showed it: reported, and Dir1 stays on the folder it had.
    DoubleClickDir1(L"orvane-folder-e2e");
    ASSERT_TRUE(RemoveDirectoryW((kRoot + L"\\parti").c_str()));
    const LRESULT gone = Dir1Index(L"parti");
    ASSERT_NE(gone, LB_ERR);
    RECT item{};
    SendMessageW(Dir1(), LB_GETITEMRECT, static_cast<WPARAM>(gone), reinterpret_cast<LPARAM>(&item));
    POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    MapWindowPoints(Dir1(), nullptr, &centre, 1);
    ASSERT_TRUE(ClickAt(centre, true));
    HWND box = MessageBox(kPatience);
    ASSERT_NE(box, nullptr) << "no report after opening a folder that is gone";
    const std::wstring first = DismissBox(box);
    EXPECT_NE(first.find(Said(IDS_FOLDER_UNREADABLE, {kRoot + L"\\parti"})), std::wstring::npos)
        << Utf8(first);
    EXPECT_NE(first.find(Said(IDS_FAILURE_CAUSE, {L""})), std::wstring::npos) << Utf8(first);
    EXPECT_EQ(Dir1Open(), L"orvane-folder-e2e");
    // And the window still lists a folder.
    DoubleClickDir1(L"bitmaps");
    EXPECT_TRUE(ColumnsRead({ColumnOf({L"c.gif"}), L"", L"", L""}));

    // Drive z:, then the folder that "c:" names is removed from under it, as a card from its reader.
    FocusByTab(ControlOf(IDC_DRIVE1));
    PressKey('Z');
    ASSERT_TRUE(WaitUntil([&] { return Dir1Entry(0) == L"z:\\"; })) << Utf8(Dir1Entry(0));
    RunUnix(L"rm -rf '" + UnixPathOf(StartFolder()) + L"'");
    ASSERT_TRUE(
        WaitUntil([&] { return GetFileAttributesW(StartFolder().c_str()) == INVALID_FILE_ATTRIBUTES; }));

    // Picking c: is reported; the listing stays; Drive1 goes back to the drive Dir1 shows.
    ASSERT_EQ(Focus(), ControlOf(IDC_DRIVE1));
    const std::array<std::wstring, 4> listed = Columns();
    PressKey('C');
    box = MessageBox(kPatience);
    ASSERT_NE(box, nullptr) << "no report after picking drive c:";
    const std::wstring second = DismissBox(box);
    EXPECT_NE(second.find(Said(IDS_DRIVE_UNREADABLE, {L"c:"})), std::wstring::npos) << Utf8(second);
    EXPECT_NE(second.find(Said(IDS_FAILURE_CAUSE, {L""})), std::wstring::npos) << Utf8(second);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(ControlOf(IDC_DRIVE1)).substr(0, 2) == L"z:"; }))
        << Utf8(TextOf(ControlOf(IDC_DRIVE1)));
    EXPECT_TRUE(ColumnsRead(listed));
    EXPECT_EQ(Dir1Entry(0), L"z:\\");
    // z:'s root has no GIF file to confirm, and the program goes on.
    Do(Move::ClickCommand1);
    ASSERT_TRUE(Reaches(kConfirmed));
    EXPECT_EQ(ListFileLines(), std::vector<std::string>{});
    EXPECT_TRUE(process_->Running());
}

// Names only the Unix side can make: Windows, and so the player, cannot read them as they stand. Each is
// refused for what it holds, a device's name for being one; a folder whose name ends in a dot is not opened
// as its namesake.
class OrvaneFolderUnixNames : public OrvaneFolder {
protected:
    void SetUp() override {
        OrvaneFolder::SetUp();
        if (HasFatalFailure()) return;
        const std::wstring root = UnixPathOf(kRoot);
        ASSERT_EQ(RunUnix(L"cd '" + root +
                          L"' && mkdir -p photos photos. unix && touch photos/dedans.gif "
                          L"photos./point.gif unix/ok.gif 'unix/a:b.gif' 'unix/back\\slash.gif' "
                          L"'unix/q?.gif' 'unix/p|p.gif' 'unix/st*r.gif' 'unix/l<t>.gif' unix/CON.jpg "
                          L"unix/com1.gif unix/lpt9.bmp 'unix/conin$.jpg' unix/fait.txt"),
                  0u);
        ASSERT_TRUE(WaitUntil([&] {
            return GetFileAttributesW((kRoot + L"\\unix\\fait.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
        })) << "the names were not made from the Unix side";
        // Dir1 read the folder before they were there: opened again, it reads it again.
        const LRESULT self = Dir1Index(L"orvane-folder-e2e");
        ASSERT_NE(self, LB_ERR);
        SendMessageW(Dir1(), LB_SETCURSEL, static_cast<WPARAM>(self), 0);
        ASSERT_TRUE(BringToFront(window_));
        FocusByTab(Dir1());
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] {
            return Dir1Index(L"photos.") != LB_ERR && Dir1Index(L"unix") != LB_ERR;
        })) << "sent Enter on Dir1's open folder; it does not offer the new folders";
    }
    void TearDown() override {
        // Windows calls cannot remove what only Unix can name.
        RunUnix(L"rm -rf '" + UnixPathOf(kRoot) + L"/unix' '" + UnixPathOf(kRoot) + L"/photos.'");
        WaitUntil([] { return GetFileAttributesW((kRoot + L"\\unix").c_str()) == INVALID_FILE_ATTRIBUTES; });
        OrvaneFolder::TearDown();
    }
};

TEST_F(OrvaneFolderUnixNames, NamesNoWindowsPathHoldsAreRefusedForWhatTheyHold) {
    ChooseType(Type::Gifs);
    DoubleClickDir1(L"unix");
    ASSERT_TRUE(WaitUntil([&] { return Columns()[0].find(L" ok.gif") != std::wstring::npos; }))
        << Utf8(Columns()[0]);
    Do(Move::ClickCommand1);
    HWND box = MessageBox(kPatience);
    ASSERT_NE(box, nullptr) << "no report of the refused names";
    const std::wstring report = DismissBox(box);
    EXPECT_NE(report.find(Said(IDS_REFUSED_CHARACTER)), std::wstring::npos) << Utf8(report);
    for (const wchar_t* name :
         {L"a:b.gif", L"back\\slash.gif", L"q?.gif", L"p|p.gif", L"st*r.gif", L"l<t>.gif"})
        EXPECT_NE(report.find(kRoot + L"\\unix\\" + name), std::wstring::npos)
            << Utf8(name) << ": " << Utf8(report);
    // The code page is not the reason here.
    for (const UINT code_page : {IDS_REFUSED_CODE_PAGE, IDS_REFUSED_CODE_PAGE_ONE})
        EXPECT_EQ(report.find(Said(code_page)), std::wstring::npos) << Utf8(report);
    for (const UINT code_page_why : {IDS_REFUSED_CODE_PAGE_WHY, IDS_REFUSED_CODE_PAGE_ONE_WHY})
        EXPECT_EQ(report.find(Said(code_page_why, {std::to_wstring(GetACP())})), std::wstring::npos)
            << Utf8(report);
    EXPECT_TRUE(Reaches(kConfirmed));
    EXPECT_EQ(ListFileLines(), std::vector<std::string>{Line(L"unix", L"ok.gif")});
}

TEST_F(OrvaneFolderUnixNames, NamesWindowsReadsAsDevicesAreListedThenRefusedForThat) {
    constexpr const wchar_t* kDevices[] = {L"CON.jpg", L"com1.gif", L"lpt9.bmp", L"conin$.jpg"};
    ChooseType(Type::Toutes);
    DoubleClickDir1(L"unix");
    // Listed as every matching file is: the columns show what the folder holds.
    const auto listed = [&] {
        std::wstring all;
        for (const std::wstring& column : Columns()) all += column + L"\r\n";
        for (const wchar_t* name : kDevices) {
            if (all.find(L" " + std::wstring(name) + L"\r\n") == std::wstring::npos) return false;
        }
        return all.find(L" ok.gif\r\n") != std::wstring::npos;
    };
    ASSERT_TRUE(WaitUntil(listed)) << Utf8(Columns()[0]);
    Do(Move::ClickCommand1);
    HWND box = MessageBox(kPatience);
    ASSERT_NE(box, nullptr) << "no report of the refused names";
    const std::wstring report = DismissBox(box);
    const size_t heading = report.find(Said(IDS_REFUSED_DEVICE) + L"\n");
    const size_t why = report.find(Said(IDS_REFUSED_DEVICE_WHY));
    ASSERT_NE(heading, std::wstring::npos) << Utf8(report);
    ASSERT_NE(why, std::wstring::npos) << Utf8(report);
    for (const wchar_t* name : kDevices) {
        const size_t at = report.find(L"\n" + kRoot + L"\\unix\\" + name + L"\n", heading);
        EXPECT_LT(at, why) << Utf8(name) << ": " << Utf8(report);
    }
    EXPECT_TRUE(Reaches(kConfirmed));
    EXPECT_EQ(ListFileLines(), std::vector<std::string>{Line(L"unix", L"ok.gif")});
}

TEST_F(OrvaneFolderUnixNames, AFolderEndingInADotIsNotOpenedAsItsNamesake) {
    ChooseType(Type::Gifs);
    DoubleClickDir1(L"photos");
    ASSERT_TRUE(ColumnsRead({ColumnOf({L"dedans.gif"}), L"", L"", L""}));
    DoubleClickDir1(L"orvane-folder-e2e");
    const LRESULT dotted = Dir1Index(L"photos.");
    ASSERT_NE(dotted, LB_ERR) << "Dir1 does not offer photos.";
    RECT item{};
    SendMessageW(Dir1(), LB_GETITEMRECT, static_cast<WPARAM>(dotted), reinterpret_cast<LPARAM>(&item));
    POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    MapWindowPoints(Dir1(), nullptr, &centre, 1);
    ASSERT_TRUE(BringToFront(window_));
    ASSERT_TRUE(ClickAt(centre, true));
    HWND box = MessageBox(kPatience);
    ASSERT_NE(box, nullptr) << "no report after opening photos.";
    const std::wstring report = DismissBox(box);
    EXPECT_NE(report.find(Said(IDS_FOLDER_UNREADABLE, {kRoot + L"\\photos."})), std::wstring::npos)
        << Utf8(report);
    EXPECT_NE(report.find(Said(IDS_FOLDER_TRAILING)), std::wstring::npos) << Utf8(report);
    // Dir1 stays where it was, and nothing of photos is listed for photos.
    EXPECT_EQ(Dir1Open(), L"orvane-folder-e2e");
    EXPECT_EQ(Columns()[0].find(L"dedans.gif"), std::wstring::npos) << Utf8(Columns()[0]);
    Do(Move::ClickCommand1);
    ASSERT_TRUE(Reaches(kConfirmed));
    for (const std::string& line : ListFileLines()) EXPECT_EQ(line.find("photos"), std::string::npos) << line;
}

}  // namespace
}  // namespace orvane_e2e

// The list file through Orvane's window: "&Modifier" opens it in Notepad, "&Supprimer" deletes it quietly,
// "&Confirmer" appends, and a failed append is reported while the program goes on.
#include <gtest/gtest.h>

#include <string>

#include "orvane_app.hpp"

namespace orvane_e2e {
namespace {

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteList(const std::string& bytes) {
    HANDLE file = CreateFileW(kListFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

class OrvaneListFile : public Orvane {
protected:
    void SetUp() override {
        SetFileAttributesW(kListFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(kListFile.c_str());
        Orvane::SetUp();
    }
    void TearDown() override {
        Orvane::TearDown();
        DeleteFileW(kListFile.c_str());
    }
    // Proves the window handled everything sent before: a later menu move takes effect, and no box is up.
    void ExpectQuietAndResponsive() {
        Do(Move::OpenDossier);
        EXPECT_TRUE(Reaches(kFolder));
        EXPECT_EQ(MessageBox(0ms), nullptr) << "a message box appeared";
        EXPECT_TRUE(process_->Running());
    }
};

TEST_F(OrvaneListFile, ModifierStartsNotepadMaximisedOnTheFile) {
    WriteList("c:\\images\\a.gif\r\n");
    Do(Move::Modifier);
    HWND notepad = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            notepad = FindWindowW(L"Notepad", nullptr);
            return notepad != nullptr && TextOf(notepad).find(L"diaporama") != std::wstring::npos;
        },
        kPatience))
        << "no Notepad on diaporama.ima";
    EXPECT_TRUE(IsZoomed(notepad));
    EXPECT_TRUE(Reaches(kBlank));
    EXPECT_EQ(MessageBox(0ms), nullptr);

    DWORD pid = 0;
    GetWindowThreadProcessId(notepad, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    PostMessageW(notepad, WM_CLOSE, 0, 0);
    if (process != nullptr) {
        EXPECT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
        CloseHandle(process);
    }
    EXPECT_TRUE(process_->Running());
}

TEST_F(OrvaneListFile, SupprimerDeletesTheFile) {
    WriteList("c:\\images\\a.gif\r\n");
    Do(Move::Supprimer);
    EXPECT_TRUE(WaitUntil([] { return !Exists(kListFile); }));
    ExpectQuietAndResponsive();
}

TEST_F(OrvaneListFile, SupprimerWithoutAFileStaysQuiet) {
    ASSERT_FALSE(Exists(kListFile));
    Do(Move::Supprimer);
    ExpectQuietAndResponsive();
}

TEST_F(OrvaneListFile, ConfirmerOfAnEmptyListingCreatesAnEmptyFile) {
    Do(Move::OpenDossier);
    Do(Move::ClickCommand1);
    ASSERT_TRUE(Reaches(kConfirmed));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(kListFile.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 0u);
}

TEST_F(OrvaneListFile, AFailedAppendIsReportedAndTheWindowGoesOn) {
    // Held open with no sharing, the file cannot be opened for the append.
    HANDLE held = CreateFileW(kListFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Do(Move::OpenDossier);
    Do(Move::ClickCommand1);
    HWND box = MessageBox(kPatience);
    ASSERT_NE(box, nullptr) << "no report of the failed append";
    EXPECT_EQ(TextOf(box), Said(IDS_TITLE));
    const std::wstring said = ChildTexts(box, L"Static");
    EXPECT_NE(said.find(L"diaporama.ima"), std::wstring::npos) << Utf8(said);
    // The listing's paths were being appended, however many they were.
    EXPECT_TRUE(said.rfind(Said(IDS_APPEND_FAILED), 0) == 0 ||
                said.rfind(Said(IDS_APPEND_ONE_FAILED), 0) == 0)
        << Utf8(said);
    EXPECT_NE(said.find(Said(IDS_ADVICE_IN_USE)), std::wstring::npos) << Utf8(said);
    // No sign of success: still folder mode, "&Confirmer" shown, the confirmation box hidden.
    EXPECT_EQ(Visible(), kFolder) << Describe(Visible());

    ASSERT_TRUE(BringToFront(box)) << InputState(box);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "sent Enter to the box: " << InputState(box);
    EXPECT_TRUE(process_->Running());
    EXPECT_EQ(Visible(), kFolder) << Describe(Visible());

    // Once the file is free again, the same press confirms.
    CloseHandle(held);
    // The same press again, on the same spot soon after: an owner-drawn button reports it as a double-click.
    Do(Move::ClickCommand1);
    EXPECT_TRUE(Reaches(kConfirmed));
    HWND second = MessageBox(0ms);
    EXPECT_EQ(second, nullptr) << (second != nullptr ? ChildTexts(second, L"Static") : L"");
}

}  // namespace
}  // namespace orvane_e2e

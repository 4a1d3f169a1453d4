// Pictures that cannot be finished in a moment, in the window "Liste du diaporama" driven by real keys: a
// metafile of many self-crossing polygons and an icon of 65,535 directory entries are shown (or said why not)
// at once, and the window closed while one decodes leaves the main window answering.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "picture_fixtures.hpp"

namespace orvane_e2e {
namespace {

class OrvaneListePictures : public OrvaneListeWindow {
protected:
    OrvaneListePictures() : OrvaneListeWindow(true) {}
    void Prepare() override {
        // Made once here, small on disk: 2.5 MB of polygons, 1 MB of directory over one PNG.
        stars_ = orvane::test::CrossingPolygonsMetafile(40, 16000);
        ASSERT_FALSE(stars_.empty());
        const std::string png =
            orvane::test::EncodeQuarters(GUID_ContainerFormatPng, 256, 256, orvane::test::kQuarters)
                .value_or("");
        ASSERT_FALSE(png.empty());
        icon_ = orvane::test::IconOfOneImageManyTimes(65535, png, 256);
        ASSERT_TRUE(orvane::test::WriteBytes(folder_ / L"etoiles.wmf", stars_));
        ASSERT_TRUE(orvane::test::WriteBytes(folder_ / L"mille.ico", icon_));
    }

    // Opened as every case of the window is, and its preview pane found.
    void Open() {
        OrvaneListeWindow::Open();
        if (HasFatalFailure()) return;
        pane_ = Control(liste_, IDC_LISTE_PREVIEW);
        ASSERT_NE(pane_, nullptr) << "no preview pane";
    }
    // How long until the pane says expected, or nothing when it does not within bound.
    std::optional<std::chrono::milliseconds> PaneSaysWithin(const std::wstring& expected,
                                                            std::chrono::milliseconds bound,
                                                            std::wstring& said) {
        const auto begun = std::chrono::steady_clock::now();
        if (!WaitUntil([&] { return (said = TextOf(pane_)) == expected; }, bound)) return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     begun);
    }

    std::string stars_, icon_;
    HWND pane_ = nullptr;
};

TEST_F(OrvaneListePictures, TheMetafileSaysWhyAndTheIconIsShownAtOnce) {
    ListFiles({L"etoiles.wmf", L"mille.ico"});
    Open();
    if (HasFatalFailure()) return;
    std::wstring said;
    const auto refused = PaneSaysWithin(
        Said(IDS_APERCU_NAME_WHY, {L"etoiles.wmf", Said(IDS_PICTURE_TOO_COMPLEX)}), 3000ms, said);
    EXPECT_TRUE(refused.has_value()) << "the pane says \"" << Utf8(said) << "\"";
    PressKey(VK_DOWN, true);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == 1; })) << InputState(liste_);
    const auto shown = PaneSaysWithin(Said(IDS_APERCU_NAME, {L"mille.ico", L"256", L"256"}), 3000ms, said);
    EXPECT_TRUE(shown.has_value()) << "the pane says \"" << Utf8(said) << "\"";
    std::printf("metafile of %zu bytes refused in %lld ms; icon of 65,535 entries shown in %lld ms\n",
                stars_.size(), static_cast<long long>(refused.value_or(-1ms).count()),
                static_cast<long long>(shown.value_or(-1ms).count()));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(liste_); })) << "the list window stayed open";
}

// Closed as soon as it opens, each picture's decode just begun: the main window answers within a second or
// two, and the program ends as asked.
TEST_F(OrvaneListePictures, ClosedWhileAPictureDecodesTheMainWindowAnswersAtOnce) {
    for (const wchar_t* first : {L"mille.ico", L"etoiles.wmf"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(first)));
        ListFiles({first, std::wstring(first) == L"mille.ico" ? L"etoiles.wmf" : L"mille.ico"});
        Open();
        if (HasFatalFailure()) return;
        const auto closed = std::chrono::steady_clock::now();
        PressKey(VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(liste_); }, 2s)) << "the list window stayed open";
        DWORD_PTR ignored = 0;
        ASSERT_NE(SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored), 0)
            << "the main window did not answer within 2 s of the close";
        std::printf("%ls: the main window answered %lld ms after the close\n", first,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - closed)
                                               .count()));
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }, 2s));
    }
}

}  // namespace
}  // namespace orvane_e2e

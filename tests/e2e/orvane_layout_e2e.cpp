// Orvane laid out on the screen it runs on: the controls' rectangles as Windows reports them against the
// layout's geometry and against the design scaled by the screen, the window on the screen, and a picture of
// folder mode. ctest runs these on the build's own desktop and, each whole, on desktops of other sizes and
// DPIs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/window/layout.hpp"
#include "core/window/twips.hpp"
#include "orvane_app.hpp"

namespace orvane_e2e {
namespace {

using orvane::Control;

// Rectangles in this process are in the screen's real pixels, as Orvane's are, only if it is DPI aware too.
const bool kDpiAware = e2e::MakeDpiAware();

struct Working {
    Control control;
    int id;
    const char* name;
};
constexpr Working kWorking[] = {
    {Control::Text1, IDC_TEXT1, "Text1"},
    {Control::Text2, IDC_TEXT2, "Text2"},
    {Control::Command1, IDC_COMMAND1, "Command1"},
    {Control::Label1, IDC_LABEL1, "Label1"},
    {Control::Label2, IDC_LABEL2, "Label2"},
    {Control::Drive1, IDC_DRIVE1, "Drive1"},
    {Control::Dir1, IDC_DIR1, "Dir1"},
    {Control::Picture1, IDC_PICTURE1, "Picture1"},
    {Control::Picture2, IDC_PICTURE2, "Picture2"},
    {Control::Picture3, IDC_PICTURE3, "Picture3"},
    {Control::Picture4, IDC_PICTURE4, "Picture4"},
};

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

RECT WorkArea() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           "x" + std::to_string(r.bottom - r.top);
}

class OrvaneLayout : public Orvane {
protected:
    void SetUp() override {
        ASSERT_TRUE(kDpiAware) << "this test process could not be made DPI aware";
        Orvane::SetUp();
        if (HasFatalFailure()) return;
        dpi_ = ScreenDpi();
        pixel_ = static_cast<double>(orvane::kTwipsPerInch) / dpi_;
        hc_ = orvane::ScreenTwips(GetSystemMetrics(SM_CYSCREEN), dpi_);
        wc_ = orvane::ScreenTwips(GetSystemMetrics(SM_CXSCREEN), dpi_);
        // The layout is done once every control has its place: Picture4 is placed late in block 3.
        ASSERT_TRUE(WaitUntil([&] { return PlaceOf(IDC_PICTURE4).left > PlaceOf(IDC_PICTURE3).left; }))
            << "the listing columns were never placed";
    }

    std::string ScreenName() const {
        return std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
               std::to_string(GetSystemMetrics(SM_CYSCREEN)) + "-" + std::to_string(dpi_) + "dpi";
    }

    // A control's rectangle inside the client area, as Windows reports it.
    RECT PlaceOf(int id) const {
        RECT box{};
        GetWindowRect(ControlOf(id), &box);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&box), 2);
        return box;
    }
    RECT Client() const {
        RECT client{};
        GetClientRect(window_, &client);
        return client;
    }

    // The geometry for this screen, from what Windows reports of Orvane's window.
    orvane::Layout Expected() const {
        const RECT work = WorkArea();
        RECT window{};
        GetWindowRect(window_, &window);
        const RECT drive = PlaceOf(IDC_DRIVE1);
        const auto twips = [&](int pixels) { return static_cast<float>(pixels * pixel_); };
        const orvane::Place work_area{twips(work.left), twips(work.top), twips(work.right - work.left),
                                      twips(work.bottom - work.top)};
        const orvane::Reported reported{twips(drive.bottom - drive.top),
                                        twips((window.bottom - window.top) - Client().bottom)};
        return orvane::LayOut(hc_, wc_, pixel_, work_area, reported);
    }

    // Pixels for a length of twips on this screen.
    double Pixels(double twips) const { return twips / pixel_; }

    int dpi_ = 96;
    double pixel_ = 15;
    std::int32_t hc_ = 0;
    std::int32_t wc_ = 0;
};

TEST_F(OrvaneLayout, WindowAndControlsHaveTheGeometryOfThisScreen) {
    const orvane::Layout expected = Expected();
    RECT window{};
    GetWindowRect(window_, &window);
    const auto within_a_pixel = [](int actual, int wanted) { return std::abs(actual - wanted) <= 1; };
    const orvane::Place& w = expected.window;
    EXPECT_TRUE(within_a_pixel(window.left, expected.Pixels(w.left)) &&
                within_a_pixel(window.top, expected.Pixels(w.top)) &&
                within_a_pixel(window.right - window.left, expected.Pixels(w.width)) &&
                within_a_pixel(window.bottom - window.top, expected.Pixels(w.height)))
        << "window at " << Describe(window) << " on " << ScreenName();
    for (const Working& c : kWorking) {
        const orvane::Place& p = expected.Of(c.control);
        const RECT box = PlaceOf(c.id);
        const RECT wanted{expected.Pixels(p.left), expected.Pixels(p.top),
                          expected.Pixels(p.left) + expected.Pixels(p.width),
                          expected.Pixels(p.top) + expected.Pixels(p.height)};
        EXPECT_TRUE(within_a_pixel(box.left, wanted.left) && within_a_pixel(box.top, wanted.top) &&
                    within_a_pixel(box.right - box.left, wanted.right - wanted.left) &&
                    within_a_pixel(box.bottom - box.top, wanted.bottom - wanted.top))
            << c.name << " at " << Describe(box) << ", expected " << Describe(wanted) << " on "
            << ScreenName();
    }
}

// Independent of the geometry's code: each size and place is its design value in proportion to the screen.
TEST_F(OrvaneLayout, SizesAndPlacesFollowTheScreen) {
    const double v = hc_ / 7200.0;
    const double h = wc_ / 9600.0;
    struct Design {
        int id;
        const char* name;
        double left, top, width, height;  // twips; negative where the value is not scaled from the design
    };
    const Design designs[] = {
        {IDC_LABEL2, "Label2", 240, 120, 1932, 500},
        {IDC_LABEL1, "Label1", 2760, 120, 5292, 1096},
        {IDC_COMMAND1, "Command1", 8280, 120, 1092, 372},
        {IDC_TEXT2, "Text2", 8280, 600, 1092, 612},
        {IDC_PICTURE1, "Picture1", 2760, 1320, 1596, 5172},
        {IDC_PICTURE2, "Picture2", -1, 1320, 1596, 5172},
        {IDC_PICTURE3, "Picture3", -1, 1320, 1596, 5172},
        {IDC_PICTURE4, "Picture4", -1, 1320, 1596, 5172},
        {IDC_DRIVE1, "Drive1", 240, -1, 1932, -1},
        {IDC_DIR1, "Dir1", 240, -1, 1932, 5470},
        {IDC_TEXT1, "Text1", -1, -1, 5412, 288},
    };
    for (const Design& d : designs) {
        SCOPED_TRACE(std::string(d.name) + " on " + ScreenName());
        const RECT box = PlaceOf(d.id);
        if (d.left >= 0) {
            EXPECT_NEAR(box.left, Pixels(d.left * h), 1.0);
        }
        if (d.top >= 0) {
            EXPECT_NEAR(box.top, Pixels(d.top * v), 1.0);
        }
        if (d.width >= 0) {
            EXPECT_NEAR(box.right - box.left, Pixels(d.width * h), 1.0);
        }
        if (d.height >= 0) {
            EXPECT_NEAR(box.bottom - box.top, Pixels(d.height * v), 1.0);
        }
    }
    // 110 and 20 twips, unscaled, under Label2 and under Drive1's own height.
    EXPECT_NEAR(PlaceOf(IDC_DRIVE1).top - PlaceOf(IDC_LABEL2).bottom, Pixels(110), 1.0);
    EXPECT_NEAR(PlaceOf(IDC_DIR1).top - PlaceOf(IDC_DRIVE1).bottom, Pixels(20), 1.0);
    // Text1 is centred on the window's width.
    RECT window{};
    GetWindowRect(window_, &window);
    const RECT text1 = PlaceOf(IDC_TEXT1);
    EXPECT_NEAR(text1.left * 2 + (text1.right - text1.left), window.right - window.left, 2.0);
}

TEST_F(OrvaneLayout, ColumnsMeetTheConfirmationBoxWithThreeEqualGaps) {
    const RECT columns[] = {PlaceOf(IDC_PICTURE1), PlaceOf(IDC_PICTURE2), PlaceOf(IDC_PICTURE3),
                            PlaceOf(IDC_PICTURE4)};
    EXPECT_NEAR(columns[3].right, PlaceOf(IDC_TEXT2).right, 2) << ScreenName();
    int gaps[3];
    for (int k = 0; k < 3; ++k) gaps[k] = columns[k + 1].left - columns[k].right;
    EXPECT_LE(*std::max_element(gaps, gaps + 3) - *std::min_element(gaps, gaps + 3), 1)
        << "gaps " << gaps[0] << " " << gaps[1] << " " << gaps[2] << " on " << ScreenName();
    EXPECT_GT(gaps[0], 0);
}

TEST_F(OrvaneLayout, WindowLiesWithinTheScreenAndText1InsideTheClientArea) {
    RECT window{};
    GetWindowRect(window_, &window);
    const RECT work = WorkArea();
    EXPECT_TRUE(window.left >= work.left && window.top >= work.top && window.right <= work.right &&
                window.bottom <= work.bottom)
        << "window " << Describe(window) << ", work area " << Describe(work);
    EXPECT_LE(window.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(window.bottom, GetSystemMetrics(SM_CYSCREEN));
    const RECT client = Client();
    const RECT text1 = PlaceOf(IDC_TEXT1);
    EXPECT_TRUE(text1.left >= 0 && text1.top >= 0 && text1.right <= client.right &&
                text1.bottom <= client.bottom)
        << "Text1 " << Describe(text1) << ", client area " << Describe(client);
}

TEST_F(OrvaneLayout, FolderModeFitsTheWindowsWidth) {
    Do(Move::OpenDossier);
    ASSERT_TRUE(Reaches(kFolder));
    Shot(("layout-folder-" + ScreenName()).c_str());
    const RECT client = Client();
    // "&Confirmer", the confirmation box and the listing end inside the window, not past its right edge.
    for (int id : {IDC_COMMAND1, IDC_TEXT2, IDC_LABEL1, IDC_PICTURE4}) {
        const RECT box = PlaceOf(id);
        EXPECT_LE(box.right, client.right) << id << " at " << Describe(box) << " on " << ScreenName();
    }
    EXPECT_TRUE(process_->Running());
}

TEST_F(OrvaneLayout, ResizingTheWindowLaysNothingOutAgain) {
    RECT before[std::size(kWorking)];
    for (size_t i = 0; i < std::size(kWorking); ++i) before[i] = PlaceOf(kWorking[i].id);
    RECT window{};
    GetWindowRect(window_, &window);
    const int width = (window.right - window.left) * 2 / 3;
    const int height = (window.bottom - window.top) * 2 / 3;
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] {
        RECT now{};
        GetWindowRect(window_, &now);
        return now.right - now.left == width && now.bottom - now.top == height;
    })) << "the window did not take "
        << width << "x" << height;
    for (size_t i = 0; i < std::size(kWorking); ++i) {
        const RECT after = PlaceOf(kWorking[i].id);
        EXPECT_TRUE(EqualRect(&after, &before[i]))
            << kWorking[i].name << " moved from " << Describe(before[i]) << " to " << Describe(after);
    }
}

// The news of what a batch added stands on the client area's bottom edge, below the controls the batch leaves
// on show. 800x600 leaves 13 pixels under the columns and Dir1 for a bar of 20: there the bar covers the 7
// pixels it lacks of their lower edges, and nothing more.
TEST_F(OrvaneLayout, TheStatusBarAfterAHandOverStandsBelowTheShownControls) {
    const std::wstring picture = L"c:\\windows\\temp\\orvane-layout.jpg";
    MakeFile(picture);
    if (HasFatalFailure()) return;
    Process second = Process::Start(WinPath(ORVANE_EXE), L"Orvane.exe \"" + picture + L"\"");
    EXPECT_EQ(second.WaitExit(), 0u) << "the second Orvane did not hand its path over";
    HWND status = ControlOf(IDC_STATUS);
    ASSERT_TRUE(WaitUntil([&] { return status != nullptr && IsWindowVisible(status); }))
        << "no status bar after the hand-over";
    ASSERT_TRUE(Reaches(kConfirmed));
    const RECT bar = PlaceOf(IDC_STATUS);
    const RECT client = Client();
    EXPECT_TRUE(bar.left <= 0 && bar.right >= client.right && bar.bottom == client.bottom &&
                bar.top < bar.bottom)
        << "status bar at " << Describe(bar) << ", client area " << Describe(client) << " on "
        << ScreenName();
    // The picture is for the eye: the bar paints a moment after it is shown.
    Sleep(500);
    Shot(("status-bar-" + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
          std::to_string(GetSystemMetrics(SM_CYSCREEN)) + "-" + std::to_string(dpi_))
             .c_str());
    // Where the layout leaves less than the bar's usual height, it takes what there is, down to the least
    // that is still read; only below that (the smallest screen, whose room differs by a few pixels between
    // Wines) may it stand over the lowest pixels of the controls, and never by more than it lacks.
    const LONG least = MulDiv(12, dpi_, 96);
    EXPECT_GE(bar.bottom - bar.top, least) << "status bar at " << Describe(bar) << " on " << ScreenName();
    LONG lowest = 0;
    for (const Working& c : kWorking) {
        if (IsWindowVisible(ControlOf(c.id))) lowest = std::max(lowest, PlaceOf(c.id).bottom);
    }
    const LONG lacking = std::max(0L, least - (client.bottom - lowest));
    for (const Working& c : kWorking) {
        if (!IsWindowVisible(ControlOf(c.id))) continue;
        const RECT box = PlaceOf(c.id);
        RECT common{};
        IntersectRect(&common, &bar, &box);
        EXPECT_LE(common.bottom - common.top, lacking)
            << "the status bar at " << Describe(bar) << " covers " << c.name << " at " << Describe(box)
            << " on " << ScreenName();
    }
    if (lacking > 0) {
        EXPECT_LE(lacking, 6) << ScreenName();
        EXPECT_LE(GetSystemMetrics(SM_CYSCREEN), 600)
            << "only the smallest screen lacks room: " << ScreenName();
    }
    DeleteFileW(picture.c_str());
    DeleteFileW(kListFile.c_str());
}

TEST_F(OrvaneLayout, WindowKnowsTheScreensDpi) {
    // A window the system scaled for lack of DPI awareness would report 96 here, and be drawn blurred.
    using ForWindow = UINT(WINAPI*)(HWND);
    const auto for_window = reinterpret_cast<ForWindow>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (for_window == nullptr) GTEST_SKIP() << "GetDpiForWindow is missing";
    EXPECT_EQ(static_cast<int>(for_window(window_)), dpi_) << ScreenName();
}

}  // namespace
}  // namespace orvane_e2e

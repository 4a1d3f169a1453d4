// The pictures of the window "Liste du diaporama" driven by real keys: the preview pane's pixels read off the
// screen for pictures of known quarters (one stored on its side, shown upright), what it and the state column
// say of files it cannot show, the rows as thumbnails reached and worked by keys, and the window answering
// keys while thousands of them load.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "drag_files.hpp"
#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "picture_fixtures.hpp"

namespace orvane_e2e {
namespace {

using orvane::test::kQuarters;
using orvane::test::Rgb;

// Larger than the pane, so the picture is scaled down to fit it.
constexpr std::uint32_t kWidth = 1200;
constexpr std::uint32_t kHeight = 900;

// The pixels of a part of the screen, top-down, as 0x00RRGGBB.
struct ScreenPart {
    RECT place{};
    std::vector<DWORD> pixels;
    Rgb At(int x, int y) const {
        const DWORD p = pixels[static_cast<size_t>(y) * (place.right - place.left) + x];
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p)};
    }
};

ScreenPart CaptureScreen(RECT place) {
    ScreenPart part{place, {}};
    part.pixels = ScreenPixels(part.place);
    return part;
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// What the pane shows of a picture of quarters: the box of the pixels near one of their colours, and the
// colour at each quarter's centre.
struct Seen {
    RECT box{LONG_MAX, LONG_MAX, -1, -1};
    Rgb centres[4]{};
};

Seen QuartersIn(const ScreenPart& part, int tolerance, const Rgb (&colours)[4] = kQuarters) {
    Seen seen;
    const int width = part.place.right - part.place.left;
    const int height = part.place.bottom - part.place.top;
    if (part.pixels.empty()) return seen;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = part.At(x, y);
            if (std::none_of(std::begin(colours), std::end(colours),
                             [&](const Rgb& q) { return Near(c, q, tolerance); }))
                continue;
            seen.box.left = std::min<LONG>(seen.box.left, x);
            seen.box.top = std::min<LONG>(seen.box.top, y);
            seen.box.right = std::max<LONG>(seen.box.right, x + 1);
            seen.box.bottom = std::max<LONG>(seen.box.bottom, y + 1);
        }
    if (seen.box.right < 0) return seen;
    const LONG w = seen.box.right - seen.box.left;
    const LONG h = seen.box.bottom - seen.box.top;
    for (int i = 0; i < 4; ++i)
        seen.centres[i] =
            part.At(seen.box.left + w / 4 + (i % 2) * w / 2, seen.box.top + h / 4 + (i / 2) * h / 2);
    return seen;
}

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    ASSERT_TRUE(orvane::test::WriteBytes(path, bytes)) << Utf8(path) << " could not be written";
}

std::string Quarters(const GUID& container, std::uint32_t width = kWidth, std::uint32_t height = kHeight,
                     const Rgb (&colours)[4] = kQuarters) {
    return orvane::test::EncodeQuarters(container, width, height, colours).value_or("");
}

// Whether a part of the screen shows a picture of these quarters, each where it is.
bool ShowsQuarters(RECT place, int tolerance, const Rgb (&colours)[4] = kQuarters) {
    const Seen seen = QuartersIn(CaptureScreen(place), tolerance, colours);
    if (seen.box.right <= 0) return false;
    for (int i = 0; i < 4; ++i)
        if (!Near(seen.centres[i], colours[i], tolerance)) return false;
    return true;
}

// What a screen reader hears of a window of another process.
std::wstring HeardName(HWND window) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr)
        return L"<no accessible object>";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring heard = L"<no name>";
    if (SUCCEEDED(object->get_accName(self, &name)) && name != nullptr)
        heard.assign(name, SysStringLen(name));
    SysFreeString(name);
    object->Release();
    return heard;
}

class OrvaneApercu : public OrvaneListeWindow {
protected:
    OrvaneApercu() : OrvaneListeWindow(true) {}

    // Opened as every case of the window is, and its preview pane found; the pointer then off the window, so
    // that the pixels read are the window's own, not the tip of a row under where an earlier case left it.
    void Open() {
        OrvaneListeWindow::Open();
        if (HasFatalFailure()) return;
        pane_ = Control(liste_, IDC_LISTE_PREVIEW);
        ASSERT_NE(pane_, nullptr) << "no preview pane";
        ASSERT_TRUE(PointerOffTheWindow());
    }
    // Below the window, or at its right: a tip that comes shows below the pointer, or above it at the
    // screen's foot, either way outside. Then until no tip of the program lies over the window.
    testing::AssertionResult PointerOffTheWindow() const {
        RECT window{};
        GetWindowRect(liste_, &window);
        const LONG width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
        const POINT off = height - window.bottom >= 40
                              ? POINT{(window.left + window.right) / 2, (window.bottom + height) / 2}
                              : POINT{(window.right + width) / 2, (window.top + window.bottom) / 2};
        if (off.x >= width || !MoveToAndStay(off))
            return testing::AssertionFailure() << "the pointer could not be put off the window";
        const auto tip_over_window = [&] {
            for (HWND tip = nullptr;
                 (tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) != nullptr;) {
                DWORD owner = 0;
                GetWindowThreadProcessId(tip, &owner);
                RECT place{}, common{};
                if (owner == process_->id() && IsWindowVisible(tip) && GetWindowRect(tip, &place) &&
                    IntersectRect(&common, &place, &window))
                    return true;
            }
            return false;
        };
        if (!WaitUntil([&] { return !tip_over_window(); }))
            return testing::AssertionFailure() << "a tip stays over the window with the pointer off it";
        return testing::AssertionSuccess();
    }
    // The toggle's access key, until the view shows the thumbnails (or the rows): an Alt sent as the window
    // settles can be lost under Wine, and a toggle that did arrive is seen long before the next try.
    testing::AssertionResult Toggle(int view) const {
        for (int attempt = 0; attempt < 3; ++attempt) {
            PressAltKey('G');
            if (WaitUntil([&] { return SendMessageW(view_, LVM_GETVIEW, 0, 0) == view; }, 3s))
                return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "the toggle's access key did not change the view: " << InputState(liste_);
    }
    // Waits for the pane to say this, and a screen reader to hear it.
    testing::AssertionResult PaneSays(const std::wstring& expected) const {
        std::wstring said;
        if (!WaitUntil([&] { return (said = TextOf(pane_)) == expected; }))
            return testing::AssertionFailure() << "the pane says \"" << Utf8(said) << "\"";
        const std::wstring heard = HeardName(pane_);
        if (heard != expected)
            return testing::AssertionFailure() << "a screen reader hears \"" << Utf8(heard) << "\"";
        return testing::AssertionSuccess();
    }
    std::wstring StateShown(size_t row) const {
        const std::vector<std::wstring> cell = ListViewTexts(view_, 3, row, 1);
        return cell.empty() ? L"<no row>" : cell.front();
    }

    HWND pane_ = nullptr;
};

// Each type Windows decodes, from a file of four coloured quarters: the pane shows it fitted with its
// proportions kept, each quarter where it is and of its colour, its pixel size said under it.
TEST_F(OrvaneApercu, ShowsAJpegAGifABmpAndATiffFittedWithTheirColoursWhereTheyAre) {
    struct Case {
        const wchar_t* name;
        GUID container;
        int tolerance;  // a JPEG's loss, and the scaling's blend at the quarters' edges
    };
    const Case cases[] = {{L"quarters.jpg", GUID_ContainerFormatJpeg, 40},
                          {L"quarters.gif", GUID_ContainerFormatGif, 12},
                          {L"quarters.bmp", GUID_ContainerFormatBmp, 12},
                          {L"quarters.tif", GUID_ContainerFormatTiff, 12}};
    std::vector<std::wstring> names;
    for (const Case& c : cases) {
        const std::string bytes = Quarters(c.container);
        ASSERT_FALSE(bytes.empty()) << "WIC wrote no " << Utf8(c.name);
        WriteFileBytes(folder_ / c.name, bytes);
        names.push_back(c.name);
    }
    ListFiles(names);
    Open();
    if (HasFatalFailure()) return;
    const std::wstring pixels[] = {std::to_wstring(kWidth), std::to_wstring(kHeight)};
    for (size_t row = 0; row < std::size(cases); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(Utf8(c.name));
        if (row > 0) PressKey(VK_DOWN, true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() == static_cast<LRESULT>(row); }));
        ASSERT_TRUE(PaneSays(Said(IDS_APERCU_NAME, {c.name, pixels[0], pixels[1]})));
        const RECT client = ClientOnScreen(pane_);
        Seen seen;
        // The name changes as the picture comes; the paint follows it.
        const bool drawn = WaitUntil([&] {
            seen = QuartersIn(CaptureScreen(client), c.tolerance);
            return seen.box.right > 0 && Near(seen.centres[0], kQuarters[0], c.tolerance);
        });
        ASSERT_TRUE(drawn) << "no picture of quarters in the pane";
        const LONG width = seen.box.right - seen.box.left;
        const LONG height = seen.box.bottom - seen.box.top;
        // Fitted: as wide as the pane less its margins (the picture is wider than tall, and larger than it),
        // with its own proportions.
        EXPECT_GE(width, (client.right - client.left) * 9 / 10)
            << width << " of " << client.right - client.left;
        EXPECT_NEAR(static_cast<double>(width) / height, static_cast<double>(kWidth) / kHeight, 0.03)
            << width << " × " << height;
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(seen.centres[i], kQuarters[i], c.tolerance))
                << "quarter " << i << " shows " << Describe(seen.centres[i]) << ", not "
                << Describe(kQuarters[i]);
        // Nothing found wrong with it: the state column says nothing.
        EXPECT_EQ(StateShown(row), L"");
    }
}

// A phone's portrait photo, stored on its side with its camera's orientation saying so (6: turned a quarter
// clockwise): the pane and its thumbnail show it upright, portrait, the stored top left quarter at the top
// right, and its size as shown.
TEST_F(OrvaneApercu, APhotoStoredOnItsSideIsShownUpright) {
    const std::string stored = Quarters(GUID_ContainerFormatJpeg);
    ASSERT_FALSE(stored.empty());
    WriteFileBytes(folder_ / L"portrait.jpg", orvane::test::WithOrientation(stored, 6, true));
    ListFiles({L"portrait.jpg"});
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PaneSays(
        Said(IDS_APERCU_NAME, {L"portrait.jpg", std::to_wstring(kHeight), std::to_wstring(kWidth)})));
    // Top left, top right, bottom left, bottom right: the quarters stored at the bottom left, the top left,
    // the bottom right and the top right.
    const int shown[4] = {2, 0, 3, 1};
    const auto upright = [&](RECT place, const char* where) {
        Seen seen;
        const bool drawn = WaitUntil([&] {
            seen = QuartersIn(CaptureScreen(place), 40);
            return seen.box.right > 0 && Near(seen.centres[1], kQuarters[0], 40);
        });
        EXPECT_TRUE(drawn) << "the " << where
                           << " shows no picture with the stored top left quarter at its top right";
        const LONG width = seen.box.right - seen.box.left;
        const LONG height = seen.box.bottom - seen.box.top;
        EXPECT_NEAR(static_cast<double>(width) / height, static_cast<double>(kHeight) / kWidth, 0.04)
            << "the " << where << " shows " << width << " × " << height;
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(seen.centres[i], kQuarters[shown[i]], 40))
                << "the " << where << "'s quarter " << i << " shows " << Describe(seen.centres[i]) << ", not "
                << Describe(kQuarters[shown[i]]);
    };
    upright(ClientOnScreen(pane_), "pane");
    ASSERT_TRUE(Toggle(LV_VIEW_ICON));
    upright(ListViewRow(view_, 0), "thumbnail");
}

// What cannot be shown says why, in the pane and, where the line is not what the player will show, in the
// state column: a type Windows has no decoder for (even one Wine reads), bytes no decoder reads, a JPEG cut
// short. A PNG named .jpg is shown, and its line says what it really is.
TEST_F(OrvaneApercu, EachPictureThatCannotBeShownAsNamedSaysWhy) {
    const std::string jpeg = Quarters(GUID_ContainerFormatJpeg);
    const std::string png = Quarters(GUID_ContainerFormatPng);
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(png.empty());
    std::string noise(4096, '\0');
    unsigned seed = 12345;
    for (char& byte : noise) byte = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    const std::wstring misnamed = Said(IDS_PICTURE_MISNAMED, {L"PNG"});
    struct Case {
        const wchar_t* name;
        std::string bytes;
        std::wstring pane;   // what the pane says
        std::wstring state;  // what the state column says
    };
    const Case cases[] = {
        {L"old.tga", orvane::test::TargaFile(64, 48),
         Said(IDS_APERCU_NAME_WHY, {L"old.tga", Said(IDS_PICTURE_UNSUPPORTED)}), L""},
        {L"noise.gif", noise, Said(IDS_APERCU_NAME_WHY, {L"noise.gif", Said(IDS_PICTURE_UNREADABLE)}),
         Said(IDS_PICTURE_UNREADABLE)},
        {L"cut.jpg", jpeg.substr(0, jpeg.size() / 2),
         Said(IDS_APERCU_NAME_WHY, {L"cut.jpg", Said(IDS_PICTURE_INCOMPLETE)}), Said(IDS_PICTURE_INCOMPLETE)},
        {L"really a png.jpg", png,
         Said(IDS_APERCU_NAME, {L"really a png.jpg", std::to_wstring(kWidth), std::to_wstring(kHeight)}) +
             L", " + misnamed,
         misnamed},
    };
    std::vector<std::wstring> names;
    for (const Case& c : cases) {
        WriteFileBytes(folder_ / c.name, c.bytes);
        names.push_back(c.name);
    }
    ListFiles(names);
    Open();
    if (HasFatalFailure()) return;
    for (size_t row = 0; row < std::size(cases); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(Utf8(c.name));
        if (row > 0) PressKey(VK_DOWN, true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() == static_cast<LRESULT>(row); }));
        EXPECT_TRUE(PaneSays(c.pane));
        std::wstring state;
        EXPECT_TRUE(WaitUntil([&] { return (state = StateShown(row)) == c.state; }))
            << "the state column says \"" << Utf8(state) << "\"";
    }
    // The PNG is shown all the same.
    EXPECT_TRUE(WaitUntil([&] { return QuartersIn(CaptureScreen(ClientOnScreen(pane_)), 12).box.right > 0; }))
        << "the PNG named .jpg is not shown";
}

// The pane follows the selection as the rows change: the row taking the place of one removed is shown, and
// with no row left it says that no picture is chosen.
TEST_F(OrvaneApercu, ThePaneFollowsTheRowsAsTheyAreRemoved) {
    for (const wchar_t* name : {L"a.gif", L"b.gif"})
        WriteFileBytes(folder_ / name, Quarters(GUID_ContainerFormatGif));
    ListFiles({L"a.gif", L"b.gif"});
    Open();
    if (HasFatalFailure()) return;
    const std::wstring width = std::to_wstring(kWidth);
    const std::wstring height = std::to_wstring(kHeight);
    EXPECT_TRUE(PaneSays(Said(IDS_APERCU_NAME, {L"a.gif", width, height})));
    PressKey(VK_DELETE, true);
    EXPECT_TRUE(PaneSays(Said(IDS_APERCU_NAME, {L"b.gif", width, height})));
    PressKey(VK_DELETE, true);
    EXPECT_TRUE(PaneSays(Said(IDS_APERCU_NAME_NONE)));
    EXPECT_EQ(QuartersIn(CaptureScreen(ClientOnScreen(pane_)), 12).box.right, -1)
        << "a picture is still shown";
    PressWith(VK_CONTROL, 'Z');
    EXPECT_TRUE(PaneSays(Said(IDS_APERCU_NAME, {L"b.gif", width, height})));
}

// The rows as thumbnails, reached by the toggle's access key: each drawn from its picture and labelled with
// its number and name; a move, a removal, an undo and a drag by the mouse work there as in the rows, and the
// preview follows the selection; the toggle again brings the rows back, in the order left.
TEST_F(OrvaneApercu, ThumbnailsAreReachedByKeysAndTheCommandsWorkInThem) {
    const std::string jpeg = Quarters(GUID_ContainerFormatJpeg);
    ASSERT_FALSE(jpeg.empty());
    const std::vector<std::wstring> names = {L"a.jpg", L"b.jpg", L"c.jpg", L"d.jpg"};
    for (const std::wstring& name : names) WriteFileBytes(folder_ / name, jpeg);
    ListFiles(names);
    Open();
    if (HasFatalFailure()) return;
    const HWND toggle = Control(liste_, IDC_LISTE_THUMBNAILS);
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(Toggle(LV_VIEW_ICON));
    EXPECT_EQ(SendMessageW(toggle, BM_GETCHECK, 0, 0), BST_CHECKED) << "the toggle does not show it is on";
    std::vector<std::wstring> labels;
    for (size_t i = 0; i < names.size(); ++i)
        labels.push_back(Said(IDS_LISTE_THUMBNAIL_LABEL, {std::to_wstring(i + 1), names[i]}));
    EXPECT_EQ(ListViewTexts(view_, 0), labels);
    for (size_t row = 0; row < names.size(); ++row)
        EXPECT_TRUE(WaitUntil([&] {
            const Seen seen = QuartersIn(CaptureScreen(ListViewRow(view_, row)), 40);
            return seen.box.right > 0 && Near(seen.centres[0], kQuarters[0], 40) &&
                   Near(seen.centres[3], kQuarters[3], 40);
        })) << "no thumbnail of quarters drawn for row "
            << row;

    const auto shows = [&](const std::vector<std::wstring>& expected) {
        std::vector<std::wstring> seen;
        if (WaitUntil([&] { return (seen = ListViewTexts(view_, 1)) == expected; }))
            return testing::AssertionSuccess();
        std::string text;
        for (const std::wstring& name : seen) text += " [" + Utf8(name) + "]";
        return testing::AssertionFailure() << "the thumbnails show" << text;
    };
    PressWith(VK_MENU, VK_DOWN, true);
    ASSERT_TRUE(shows({L"b.jpg", L"a.jpg", L"c.jpg", L"d.jpg"})) << "after Alt+Down";
    EXPECT_TRUE(
        PaneSays(Said(IDS_APERCU_NAME, {L"a.jpg", std::to_wstring(kWidth), std::to_wstring(kHeight)})));
    PressKey(VK_DELETE, true);
    ASSERT_TRUE(shows({L"b.jpg", L"c.jpg", L"d.jpg"})) << "after Del";
    PressWith(VK_CONTROL, 'Z');
    ASSERT_TRUE(shows({L"b.jpg", L"a.jpg", L"c.jpg", L"d.jpg"})) << "after Ctrl+Z";

    // The first thumbnail dragged onto the right half of the third goes after it: by its right half, though
    // the pointer is in its upper half, which in the rows would put it before.
    Sleep(GetDoubleClickTime() + 100);
    const RECT from = ListViewRow(view_, 0);
    const RECT onto = ListViewRow(view_, 2);
    const POINT start{(from.left + from.right) / 2, (from.top + from.bottom) / 2};
    const POINT end{onto.right - (onto.right - onto.left) / 5, onto.top + (onto.bottom - onto.top) / 4};
    // Pressed and let go only where the pointer has stayed: a late move could otherwise put either elsewhere.
    ASSERT_TRUE(MoveToAndStay(start));
    SendButton(MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 8; ++step)
        ASSERT_TRUE(MoveTo({start.x + (end.x - start.x) * step / 8, start.y + (end.y - start.y) * step / 8}));
    ASSERT_TRUE(MoveToAndStay(end));
    SendButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(shows({L"a.jpg", L"c.jpg", L"b.jpg", L"d.jpg"}))
        << "after a drag onto the third's right half";

    ASSERT_TRUE(BringToFront(liste_));
    ASSERT_TRUE(Toggle(LV_VIEW_DETAILS)) << "the rows did not come back";
    EXPECT_EQ(SendMessageW(toggle, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(ListViewTexts(view_, 0), (std::vector<std::wstring>{L"1", L"2", L"3", L"4"}));
    EXPECT_TRUE(shows({L"a.jpg", L"c.jpg", L"b.jpg", L"d.jpg"}));
}

// Files dragged from another process onto the thumbnails go in where they are let go, as onto the rows: after
// the thumbnail whose right half they are let go over.
TEST_F(OrvaneApercu, FilesDroppedOnTheThumbnailsGoInWhereTheyAreLetGo) {
    const std::string jpeg = Quarters(GUID_ContainerFormatJpeg);
    ASSERT_FALSE(jpeg.empty());
    for (const wchar_t* name : {L"a.jpg", L"b.jpg", L"c.jpg"}) WriteFileBytes(folder_ / name, jpeg);
    ListFiles({L"a.jpg", L"b.jpg"});
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Toggle(LV_VIEW_ICON));
    const RECT onto = ListViewRow(view_, 0);
    const POINT over{onto.right - (onto.right - onto.left) / 5, onto.top + (onto.bottom - onto.top) / 4};
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    DragOutcome outcome;
    {
        DragStart start;
        outcome = DragFiles({folder_ / L"c.jpg"}, start.Centre(), over);
    }
    OleUninitialize();
    EXPECT_EQ(outcome.result, DRAGDROP_S_DROP) << outcome.log;
    std::vector<std::wstring> seen;
    EXPECT_TRUE(WaitUntil([&] {
        return (seen = ListViewTexts(view_, 1)) == std::vector<std::wstring>{L"a.jpg", L"c.jpg", L"b.jpg"};
    })) << "the thumbnails show "
        << seen.size() << " pictures; " << outcome.log;
    EXPECT_EQ(SendMessageW(view_, LVM_GETVIEW, 0, 0), LV_VIEW_ICON);
}

// A file changed on disk while the window is open is shown as it is now, once its row is drawn or selected
// again: the thumbnail and the preview of a picture replaced by another of other colours and size, and the
// state of a file deleted.
TEST_F(OrvaneApercu, APictureChangedOnDiskIsShownAsItIsNowWhenItsRowComesBack) {
    using orvane::test::kOtherQuarters;
    WriteFileBytes(folder_ / L"a.jpg", Quarters(GUID_ContainerFormatJpeg));
    WriteFileBytes(folder_ / L"b.jpg", Quarters(GUID_ContainerFormatJpeg));
    ListFiles({L"a.jpg", L"b.jpg"});
    Open();
    if (HasFatalFailure()) return;
    const std::wstring width = std::to_wstring(kWidth), height = std::to_wstring(kHeight);
    ASSERT_TRUE(PaneSays(Said(IDS_APERCU_NAME, {L"a.jpg", width, height})));
    ASSERT_TRUE(Toggle(LV_VIEW_ICON));
    for (size_t row = 0; row < 2; ++row)
        ASSERT_TRUE(WaitUntil([&] { return ShowsQuarters(ListViewRow(view_, row), 40); }))
            << "no thumbnail of the first quarters in row " << row;
    EXPECT_TRUE(WaitUntil([&] { return ShowsQuarters(ClientOnScreen(pane_), 40); }));

    // Replaced by a taller picture of other colours; the selection goes to b and comes back.
    WriteFileBytes(folder_ / L"a.jpg", Quarters(GUID_ContainerFormatJpeg, 600, 800, kOtherQuarters));
    PressKey(VK_RIGHT, true);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == 1; })) << InputState(liste_);
    EXPECT_TRUE(WaitUntil([&] { return ShowsQuarters(ListViewRow(view_, 0), 40, kOtherQuarters); }))
        << "the thumbnail drawn again still shows the picture that was replaced";
    PressKey(VK_LEFT, true);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == 0; })) << InputState(liste_);
    EXPECT_TRUE(PaneSays(Said(IDS_APERCU_NAME, {L"a.jpg", L"600", L"800"})));
    EXPECT_TRUE(WaitUntil([&] { return ShowsQuarters(ClientOnScreen(pane_), 40, kOtherQuarters); }))
        << "the preview shows the picture that was replaced";
    EXPECT_TRUE(ShowsQuarters(ListViewRow(view_, 1), 40)) << "b, unchanged, no longer shows its picture";

    // Replaced again while its row is selected, then moved by "Descendre", which keeps the row selected: the
    // pane shows the picture as it is now, and so it does once "Monter" takes the row back.
    WriteFileBytes(folder_ / L"a.jpg", Quarters(GUID_ContainerFormatJpeg, 800, 600));
    PressButton(IDS_LISTE_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == 1; })) << InputState(liste_);
    EXPECT_TRUE(PaneSays(Said(IDS_APERCU_NAME, {L"a.jpg", L"800", L"600"})));
    EXPECT_TRUE(WaitUntil([&] { return ShowsQuarters(ClientOnScreen(pane_), 40); }))
        << "the row moved shows the picture it held before";
    PressButton(IDS_LISTE_UP);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == 0; })) << InputState(liste_);
    EXPECT_TRUE(PaneSays(Said(IDS_APERCU_NAME, {L"a.jpg", L"800", L"600"})));

    // Deleted: its row, drawn again as the selection comes to it, and the pane say why nothing is shown.
    ASSERT_TRUE(DeleteFileW((folder_ / L"b.jpg").c_str()));
    PressKey(VK_RIGHT, true);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == 1; })) << InputState(liste_);
    EXPECT_TRUE(PaneSays(Said(IDS_APERCU_NAME_WHY, {L"b.jpg", Said(IDS_PICTURE_MISSING)})));
    EXPECT_TRUE(WaitUntil([&] { return QuartersIn(CaptureScreen(ListViewRow(view_, 1)), 40).box.right < 0; }))
        << "the thumbnail of a file deleted is still drawn";
}

// A JPEG of 50 megapixels (8660 × 5773): while it decodes, every key is answered (the selection moves) within
// a bound far above a keystroke's, not one on the decode's speed; then the pane shows it, with its size.
TEST_F(OrvaneApercu, AFiftyMegapixelJpegIsShownWhileKeysAreAnsweredAtOnce) {
    constexpr std::uint32_t kBigWidth = 8660, kBigHeight = 5773;
    const std::string big = Quarters(GUID_ContainerFormatJpeg, kBigWidth, kBigHeight);
    ASSERT_FALSE(big.empty()) << "WIC wrote no 50-megapixel JPEG";
    WriteFileBytes(folder_ / L"big.jpg", big);
    WriteFileBytes(folder_ / L"small.gif", Quarters(GUID_ContainerFormatGif));
    ListFiles({L"big.jpg", L"small.gif"});
    Open();  // big.jpg selected: its decode begins
    if (HasFatalFailure()) return;
    const std::wstring loading = Said(IDS_APERCU_NAME_WHY, {L"big.jpg", Said(IDS_APERCU_LOADING)});
    constexpr auto kBound = 2s;
    std::chrono::steady_clock::duration slowest{};
    int answered_while_loading = 0;
    for (int press = 0; press < 8; ++press) {
        const LRESULT before = Focused();
        const auto sent = std::chrono::steady_clock::now();
        PressKey(press % 2 == 0 ? VK_DOWN : VK_UP, true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() != before; }, kBound))
            << "key " << press + 1 << " was not answered within " << kBound.count() << " s";
        slowest = std::max(slowest, std::chrono::steady_clock::now() - sent);
        // Back on big.jpg, its picture not there yet: this key was answered while it decoded.
        if (Focused() == 0 && TextOf(pane_) == loading) ++answered_while_loading;
    }
    EXPECT_GT(answered_while_loading, 0)
        << "the decode ended before any key was answered: nothing was proven";
    ASSERT_EQ(Focused(), 0);
    std::wstring said;
    EXPECT_TRUE(WaitUntil(
        [&] {
            return (said = TextOf(pane_)) == Said(IDS_APERCU_NAME, {L"big.jpg", std::to_wstring(kBigWidth),
                                                                    std::to_wstring(kBigHeight)});
        },
        120s))
        << "the pane says \"" << Utf8(said) << "\"";
    EXPECT_TRUE(WaitUntil([&] { return ShowsQuarters(ClientOnScreen(pane_), 40); }))
        << "the 50-megapixel picture is not drawn in the pane";
    std::printf(
        "slowest answer to an arrow key while a 50-megapixel JPEG decodes: %lld ms (%d of 8 while it "
        "loaded)\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()),
        answered_while_loading);
}

// A drive made for the test, holding the pictures the list names, then taken away while the window is open:
// the pane says why it shows nothing, for the row the selection goes to and for the one it comes back to,
// and every key is answered at once.
TEST_F(OrvaneApercu, AFileOnADriveThatVanishedSaysWhyAndTheWindowAnswers) {
    for (const wchar_t* name : {L"a.gif", L"b.gif"})
        WriteFileBytes(folder_ / name, Quarters(GUID_ContainerFormatGif));
    const std::wstring unix_folder = UnixPathOf(folder_.path());
    wchar_t prefix[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
    const std::wstring link = std::wstring(prefix) + L"/dosdevices/v:";
    // Under Wine a drive is a link among the prefix's devices; on Windows, DefineDosDeviceW's.
    const auto make = [&] {
        return unix_folder.empty() ? DefineDosDeviceW(0, L"V:", folder_.path().c_str()) != FALSE
                                   : RunUnix(L"ln -sfn '" + unix_folder + L"' '" + link + L"'") == 0;
    };
    const auto take_away = [&] {
        if (unix_folder.empty())
            DefineDosDeviceW(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, L"V:",
                             folder_.path().c_str());
        else
            RunUnix(L"rm -f '" + link + L"'");
        return WaitUntil([] { return GetFileAttributesW(L"v:\\a.gif") == INVALID_FILE_ATTRIBUTES; });
    };
    struct Removed {
        std::function<bool()> remove;
        ~Removed() { remove(); }
    } removed{take_away};
    ASSERT_TRUE(make());
    ASSERT_TRUE(WaitUntil([] { return GetFileAttributesW(L"v:\\a.gif") != INVALID_FILE_ATTRIBUTES; }))
        << "drive V: does not reach the pictures' folder";
    ASSERT_TRUE(orvane::test::WriteBytes(kListFile, "v:\\a.gif\r\nv:\\b.gif\r\n"));
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        PaneSays(Said(IDS_APERCU_NAME, {L"a.gif", std::to_wstring(kWidth), std::to_wstring(kHeight)})));
    ASSERT_TRUE(take_away()) << "drive V: is still there";

    constexpr auto kBound = 2s;
    for (const auto& [key, row, name] : {std::tuple{VK_DOWN, 1, L"b.gif"}, std::tuple{VK_UP, 0, L"a.gif"},
                                         std::tuple{VK_DOWN, 1, L"b.gif"}}) {
        SCOPED_TRACE(Utf8(name));
        PressKey(static_cast<WORD>(key), true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() == row; }, kBound))
            << "the key was not answered within " << kBound.count() << " s: " << InputState(liste_);
        EXPECT_TRUE(PaneSays(Said(IDS_APERCU_NAME_WHY, {name, Said(IDS_PICTURE_MISSING)})));
    }
    EXPECT_EQ(QuartersIn(CaptureScreen(ClientOnScreen(pane_)), 12).box.right, -1)
        << "a picture is still shown";
    EXPECT_TRUE(process_->Running()) << "Orvane ended";
}

// The pane beside the rows at the desktop's DPI (96 in the build's session, 144 in one of its own): it has
// its fair share of the width the rows and it take, its full height, and the picture fills it with its
// proportions, as the screen shows.
// The run at another DPI reads the screen in real pixels, as Orvane draws them; the build's own session keeps
// this process as it is for every other test.
const bool kDpiAwareForItsRun = GetEnvironmentVariableW(L"ORVANE_E2E_DPI", nullptr, 0) > 0 &&
                                e2e::MakeDpiAware();

TEST_F(OrvaneApercu, ThePaneHasItsShareAndThePictureFillsItAtTheDesktopsDpi) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    wchar_t wanted[16] = L"";
    if (GetEnvironmentVariableW(L"ORVANE_E2E_DPI", wanted, 16) > 0) {
        ASSERT_TRUE(kDpiAwareForItsRun) << "this test process could not be made DPI aware";
        ASSERT_EQ(dpi, _wtoi(wanted)) << "the desktop is not at the DPI this run is for";
    }
    WriteFileBytes(folder_ / L"wide.jpg", Quarters(GUID_ContainerFormatJpeg));
    ListFiles({L"wide.jpg"});
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        PaneSays(Said(IDS_APERCU_NAME, {L"wide.jpg", std::to_wstring(kWidth), std::to_wstring(kHeight)})));
    RECT rows{}, pane{};
    GetWindowRect(view_, &rows);
    GetWindowRect(pane_, &pane);
    const LONG rows_width = rows.right - rows.left, pane_width = pane.right - pane.left;
    const LONG shared = rows_width + pane_width;
    EXPECT_GE(pane_width * 5, shared * 2 - 5) << pane_width << " of " << shared << " at " << dpi << " dpi";
    EXPECT_LE(pane_width * 2, shared + 2) << pane_width << " of " << shared << " at " << dpi << " dpi";
    EXPECT_GE(pane.left, rows.right) << "the pane overlaps the rows";
    EXPECT_EQ(pane.top, rows.top);
    EXPECT_EQ(pane.bottom, rows.bottom);

    const RECT client = ClientOnScreen(pane_);
    Seen seen;
    ASSERT_TRUE(WaitUntil([&] {
        seen = QuartersIn(CaptureScreen(client), 40);
        return seen.box.right > 0 && Near(seen.centres[0], kQuarters[0], 40);
    })) << "no picture of quarters in the pane";
    const LONG width = seen.box.right - seen.box.left, height = seen.box.bottom - seen.box.top;
    // Wider than tall and larger than the pane: as wide as the pane less its margins (6 px at 96 DPI a side).
    EXPECT_GE(width, client.right - client.left - 2 * MulDiv(6, dpi, 96) - 4)
        << width << " of " << client.right - client.left << " at " << dpi << " dpi";
    EXPECT_NEAR(static_cast<double>(width) / height, static_cast<double>(kWidth) / kHeight, 0.03)
        << width << " × " << height;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(seen.centres[i], kQuarters[i], 40))
            << "quarter " << i << " shows " << Describe(seen.centres[i]);
}

// A folder of 3,000 pictures as thumbnails: paging through them, every key is answered (the selection moves)
// within a bound far above a keystroke's, however many thumbnails are still to decode.
TEST_F(OrvaneApercu, KeysAreAnsweredAtOnceWhileThousandsOfThumbnailsLoad) {
    constexpr size_t kPictures = 3000;
    const std::string jpeg = orvane::test::EncodeQuarters(GUID_ContainerFormatJpeg, 3000, 2000).value_or("");
    ASSERT_FALSE(jpeg.empty());
    const std::wstring first = folder_ / L"p0000.jpg";
    WriteFileBytes(first, jpeg);
    std::vector<std::wstring> names{L"p0000.jpg"};
    for (size_t i = 1; i < kPictures; ++i) {
        wchar_t name[16];
        swprintf(name, std::size(name), L"p%04u.jpg", static_cast<unsigned>(i));
        ASSERT_TRUE(CopyFileW(first.c_str(), (folder_ / name).c_str(), FALSE));
        names.push_back(name);
    }
    ListFiles(names);
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Toggle(LV_VIEW_ICON));
    // A key sent just after the toggle's Alt can be lost under Wine: Right, harmless to repeat, until one has
    // moved the focus, so that every key timed after it is one that arrived.
    bool arrived = false;
    for (int attempt = 0; attempt < 10 && !arrived; ++attempt) {
        const LRESULT before = Focused();
        PressKey(VK_RIGHT, true);
        arrived = WaitUntil([&] { return Focused() != before; }, 1s);
    }
    ASSERT_TRUE(arrived) << "no key reached the thumbnails: " << InputState(liste_);
    constexpr auto kBound = 2s;
    std::chrono::steady_clock::duration slowest{};
    for (int press = 0; press < 30; ++press) {
        const LRESULT before = Focused();
        const auto sent = std::chrono::steady_clock::now();
        PressKey(VK_NEXT, true);
        ASSERT_TRUE(WaitUntil([&] { return Focused() != before; }, kBound))
            << "Page Down " << press + 1 << " was not answered within " << kBound.count() << " s";
        slowest = std::max(slowest, std::chrono::steady_clock::now() - sent);
    }
    const LRESULT last = Focused();
    EXPECT_GT(last, 30) << "paging did not go down the thumbnails";
    std::printf(
        "slowest answer to Page Down among 30 while thumbnails load: %lld ms (row %ld reached)\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()),
        static_cast<long>(last));
}

}  // namespace
}  // namespace orvane_e2e

// The screen-proportional layout applied to Principale in the start sequence's order, and the window's fonts
// and places made again when it moves to a screen of another DPI.
#include <algorithm>
#include <cstdlib>

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "core/window/layout.hpp"
#include "core/window/twips.hpp"
#include "win/base/fonts.hpp"
#include "win/principale/principale.hpp"

namespace orvane {

namespace {

constexpr Control kLaidOut[] = {
    Control::Text1,    Control::Text2,    Control::Command1, Control::Label1,
    Control::Label2,   Control::Drive1,   Control::Dir1,     Control::Picture1,
    Control::Picture2, Control::Picture3, Control::Picture4,
};

// A window's place inside its parent's client area, in pixels.
RECT PlaceInParent(HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// The height a drop-down list is given: its field and its dropped list. The field keeps the height its font
// gives it.
int DroppedHeight(HWND combo) {
    RECT dropped{};
    SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    return dropped.bottom - dropped.top;
}

// The height of a line of text in the font, as the status bar lays it out.
int TextHeight(HFONT font) {
    WindowDc screen(nullptr);
    TEXTMETRICW metrics{};
    const HGDIOBJ old = SelectObject(screen.get(), font);
    GetTextMetricsW(screen.get(), &metrics);
    SelectObject(screen.get(), old);
    return metrics.tmHeight;
}

void Move(HWND window, int left, int top, int width, int height) {
    SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void Principale::MakeFonts() {
    default_font_ = DefaultFont(dpi_);
    serif_975_bold_ = SerifFont(975, true, dpi_);
    serif_975_ = SerifFont(975, false, dpi_);
    serif_675_bold_ = SerifFont(675, true, dpi_);
    serif_12_bold_ = SerifFont(1200, true, dpi_);
}

void Principale::LayOutWindow() {
    layout_ = Layout{};
    layout_.h = h;
    layout_.w = w;
    layout_.hc = hc;
    layout_.wc = wc;
    layout_.pixel = static_cast<double>(kTwipsPerInch) / dpi_;
    // Block 1. The working controls are made after the window is on screen: they take these sizes then.
    SizeControls(layout_);

    // Block 2, on the primary screen's work area.
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    PlaceWindow(layout_, Place{layout_.Twips(work.left), layout_.Twips(work.top),
                               layout_.Twips(work.right - work.left), layout_.Twips(work.bottom - work.top)});
    const Place& window = layout_.window;
    Move(hwnd(), layout_.Pixels(window.left), layout_.Pixels(window.top), layout_.Pixels(window.width),
         layout_.Pixels(window.height));
    ShowWindow(hwnd(), SW_SHOW);
    UpdateWindow(hwnd());
}

void Principale::LayOutControls() {
    // Block 3 reads two values only the platform knows: the drive list's own height, which follows its font,
    // and the client area the window's size leaves.
    RECT drive{};
    GetWindowRect(drive1_.hwnd(), &drive);
    RECT client{};
    GetClientRect(hwnd(), &client);
    PlaceControls(layout_, layout_.Twips(drive.bottom - drive.top),
                  layout_.Twips(client.bottom - client.top));
    const RECT place = LaidOut(Control::Drive1);
    Move(drive1_.hwnd(), place.left, place.top, place.right - place.left, DroppedHeight(drive1_.hwnd()));
}

RECT Principale::LaidOut(Control control) const {
    const Place& place = layout_.Of(control);
    const int left = layout_.Pixels(place.left);
    const int top = layout_.Pixels(place.top);
    return RECT{left, top, left + layout_.Pixels(place.width), top + layout_.Pixels(place.height)};
}

void Principale::PlaceStatusBar() {
    if (status_ == nullptr) return;
    RECT client{};
    GetClientRect(hwnd(), &client);
    LONG lowest = 0;
    for (Control control : kLaidOut) {
        if (HWND window = ControlWindow(control)) lowest = std::max(lowest, PlaceInParent(window).bottom);
    }
    LOGFONTW face{};
    GetObjectW(default_font_.get(), sizeof face, &face);
    const int em = std::abs(static_cast<int>(face.lfHeight));
    // The bar's usual height: its text, the borders of its part and a pixel of air on each side.
    int borders[3]{};
    SendMessageW(status_, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    const int usual = TextHeight(default_font_.get()) + 2 * borders[1] + 4;
    // The smallest screens leave less room below the layout than that: the bar takes the room there is, and a
    // smaller size of the same face, rather than cover a control. Below this it would no longer be read.
    const int smallest = MulDiv(12, dpi_, 96);
    const int height = std::max(smallest, std::min<int>(usual, client.bottom - lowest));
    UniqueFont font;
    for (int size = em; size > MulDiv(8, dpi_, 96); --size) {
        face.lfHeight = face.lfHeight < 0 ? -size : size;
        font = UniqueFont(CreateFontIndirectW(&face));
        if (!font || TextHeight(font.get()) + 2 <= height) break;
    }
    if (!font) font = DefaultFont(dpi_);
    SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    // The old font goes only once the bar draws with the new one.
    status_font_ = std::move(font);
    SetWindowPos(status_, nullptr, 0, client.bottom - height, client.right, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A bar that does not size itself lays out its part only when told of it: one part, the whole width.
    int whole = -1;
    SendMessageW(status_, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&whole));
    InvalidateRect(status_, nullptr, TRUE);
}

LRESULT Principale::OnDpiChanged(int dpi, const RECT& suggested) {
    if (dpi <= 0 || dpi == dpi_) {
        Move(hwnd(), suggested.left, suggested.top, suggested.right - suggested.left,
             suggested.bottom - suggested.top);
        return 0;
    }
    const int before = dpi_;
    dpi_ = dpi;
    // Controls not yet made take their layout in this DPI's pixels.
    layout_.pixel = static_cast<double>(kTwipsPerInch) / dpi_;
    // The controls keep drawing with the old fonts until they have the new ones: only then do those go.
    UniqueFont old_fonts[] = {std::move(default_font_), std::move(serif_975_bold_), std::move(serif_975_),
                              std::move(serif_675_bold_), std::move(serif_12_bold_)};
    MakeFonts();
    const auto set_font = [](HWND control, const UniqueFont& font) {
        if (control != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    };
    set_font(text1_, default_font_);
    set_font(file1_.hwnd(), default_font_);
    set_font(text2_, serif_975_bold_);
    set_font(command1_, serif_975_);
    set_font(label1_, serif_12_bold_);
    set_font(label2_, serif_12_bold_);
    set_font(dir1_.hwnd(), serif_975_bold_);
    if (drive1_.hwnd() != nullptr) drive1_.SetFont(serif_975_bold_.get());
    for (PictureBox* column : {&picture1_, &picture2_, &picture3_, &picture4_}) {
        if (column->hwnd() != nullptr) column->SetFont(serif_675_bold_.get());
    }

    Move(hwnd(), suggested.left, suggested.top, suggested.right - suggested.left,
         suggested.bottom - suggested.top);

    // Every control keeps its share of the window: its place scales by the ratio of the DPIs.
    const auto scale = [&](int value) { return MulDiv(value, dpi, before); };
    const HWND controls[] = {text1_,           text2_,           command1_,        label1_,
                             label2_,          dir1_.hwnd(),     picture1_.hwnd(), picture2_.hwnd(),
                             picture3_.hwnd(), picture4_.hwnd(), file1_.hwnd()};
    for (HWND control : controls) {
        if (control == nullptr) continue;
        const RECT box = PlaceInParent(control);
        Move(control, scale(box.left), scale(box.top), scale(box.right) - scale(box.left),
             scale(box.bottom) - scale(box.top));
    }
    PlaceStatusBar();
    if (drive1_.hwnd() != nullptr) {
        const RECT box = PlaceInParent(drive1_.hwnd());
        Move(drive1_.hwnd(), scale(box.left), scale(box.top), scale(box.right) - scale(box.left),
             scale(DroppedHeight(drive1_.hwnd())));
    }
    return 0;
}

}  // namespace orvane

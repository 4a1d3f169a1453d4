// The screen-proportional layout applied to Principale in the start sequence's order, and the window's fonts
// and places made again when it moves to a screen of another DPI.
#include "core/layout.hpp"
#include "core/twips.hpp"
#include "win/fonts.hpp"
#include "win/principale.hpp"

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

    for (Control control : kLaidOut) {
        const Place& place = layout_.Of(control);
        HWND window = ControlWindow(control);
        const int height = control == Control::Drive1 ? DroppedHeight(window) : layout_.Pixels(place.height);
        Move(window, layout_.Pixels(place.left), layout_.Pixels(place.top), layout_.Pixels(place.width),
             height);
    }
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
    set_font(status_, default_font_);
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
    // The status bar takes its height from its new font, on the client area's bottom edge.
    if (status_ != nullptr) SendMessageW(status_, WM_SIZE, 0, 0);
    if (drive1_.hwnd() != nullptr) {
        const RECT box = PlaceInParent(drive1_.hwnd());
        Move(drive1_.hwnd(), scale(box.left), scale(box.top), scale(box.right) - scale(box.left),
             scale(DroppedHeight(drive1_.hwnd())));
    }
    return 0;
}

}  // namespace orvane

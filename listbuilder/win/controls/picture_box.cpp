// PictureBox: keeping and redrawing the lines drawn on a listing column.
#include "win/controls/picture_box.hpp"

#include <algorithm>

namespace orvane {

namespace {

constexpr wchar_t kClassName[] = L"OrvanePictureBox";

}  // namespace

std::optional<Failure> PictureBox::Create(HWND parent, int id, RECT place, const Look& look) {
    look_ = look;
    back_brush_.reset(CreateSolidBrush(look.back));
    WNDCLASSEXW window_class{};
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kClassName;
    if (auto failure = Register(window_class)) return failure;
    // The platform's default border for a picture box is the sunken 3-D edge.
    if (auto failure =
            Window::Create(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS, place,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))))
        return failure;
    // The keyboard cues as the window stands now; WM_UPDATEUISTATE tells every change after.
    focus_hidden_ = (SendMessageW(parent, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
    return std::nullopt;
}

void PictureBox::DrawLine(std::wstring text) {
    const int height = LineHeight();
    RECT band{0, position_.y, 0, position_.y + height};
    lines_.push_back(Line{position_, std::move(text)});
    position_ = POINT{0, position_.y + height};
    if (hwnd() != nullptr) {
        GetClientRect(hwnd(), &band);
        band.top = lines_.back().at.y;
        band.bottom = band.top + height;
        InvalidateRect(hwnd(), &band, TRUE);
    }
}

void PictureBox::Erase() {
    lines_.clear();
    if (hwnd() != nullptr) InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT PictureBox::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // Paint fills the background with the lines, without flicker
        case WM_PAINT:
            return Paint();
        case WM_PRINTCLIENT:
            return PrintClient(reinterpret_cast<HDC>(wparam));
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The column is a Tab stop: its focus rectangle shows that Tab has reached it.
            InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_UPDATEUISTATE:
            return UpdateUiState(wparam, lparam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(Text().size());
        case WM_GETTEXT:
            return GetText(static_cast<size_t>(wparam), reinterpret_cast<wchar_t*>(lparam));
        default:
            return Default(message, wparam, lparam);
    }
}

LRESULT PictureBox::UpdateUiState(WPARAM wparam, LPARAM lparam) {
    // The keyboard cues are shown or hidden: the focus rectangle follows. The box keeps the state itself, as
    // the message gives it: Wine's windows answer WM_QUERYUISTATE with 0 whatever they were told.
    const LRESULT result = Default(WM_UPDATEUISTATE, wparam, lparam);
    if ((HIWORD(wparam) & UISF_HIDEFOCUS) != 0) {
        switch (LOWORD(wparam)) {
            case UIS_SET:
                focus_hidden_ = true;
                break;
            case UIS_CLEAR:
                focus_hidden_ = false;
                break;
            default:
                focus_hidden_ = (SendMessageW(hwnd(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
                break;
        }
    }
    InvalidateRect(hwnd(), nullptr, FALSE);
    return result;
}

LRESULT PictureBox::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd(), &paint);
    if (dc != nullptr) Draw(dc);
    EndPaint(hwnd(), &paint);
    return 0;
}

LRESULT PictureBox::PrintClient(HDC dc) {
    Draw(dc);
    return 0;
}

void PictureBox::Draw(HDC dc) const {
    RECT client;
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, back_brush_.get());
    SelectedObject font(dc, look_.font);
    SetTextColor(dc, look_.text);
    SetBkMode(dc, TRANSPARENT);
    // ExtTextOut clips at the client edge: a name wider than the column is cut, neither wrapped nor
    // shortened.
    for (const Line& line : lines_) {
        ExtTextOutW(dc, line.at.x, line.at.y, ETO_CLIPPED, &client, line.text.data(),
                    static_cast<UINT>(line.text.size()), nullptr);
    }
    if (GetFocus() == hwnd() && !focus_hidden_) {
        RECT focus = client;
        InflateRect(&focus, -1, -1);
        DrawFocusRect(dc, &focus);
    }
}

std::wstring PictureBox::Text() const {
    std::wstring text;
    for (const Line& line : lines_) {
        if (!text.empty()) text += L"\r\n";
        text += line.text;
    }
    return text;
}

LRESULT PictureBox::GetText(size_t room, wchar_t* buffer) const {
    if (buffer == nullptr || room == 0) return 0;
    const std::wstring text = Text();
    const size_t copied = std::min(room - 1, text.size());
    std::copy_n(text.data(), copied, buffer);
    buffer[copied] = L'\0';
    return static_cast<LRESULT>(copied);
}

int PictureBox::LineHeight() {
    // Measured once for each font the box is given.
    if (line_height_ > 0) return line_height_;
    WindowDc dc(hwnd());
    SelectedObject font(dc.get(), look_.font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    line_height_ = metrics.tmHeight + metrics.tmExternalLeading;
    return line_height_;
}

void PictureBox::SetFont(HFONT font) {
    look_.font = font;
    line_height_ = 0;
    if (hwnd() != nullptr) InvalidateRect(hwnd(), nullptr, TRUE);
}

}  // namespace orvane

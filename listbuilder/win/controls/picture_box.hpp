// A picture box: a bordered panel that draws lines of text from a drawing position and keeps them, so a
// repaint (WM_PAINT, WM_PRINTCLIENT) draws them again; erasing replaces the picture with an empty one. Its
// window text is the lines it shows, one to a line, for screen readers and tests. It is a Tab stop, and
// shows the focus rectangle while it has the focus, unless the keyboard cues are hidden.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/base/failure.hpp"
#include "win/base/gdi.hpp"
#include "win/base/window.hpp"

namespace orvane {

class PictureBox final : public Window {
public:
    struct Line {
        POINT at;
        std::wstring text;
    };

    PictureBox() = default;
    [[nodiscard]] std::optional<Failure> Create(HWND parent, int id, RECT place, const Look& look);

    // The drawing position, in pixels from the top-left corner of the client area.
    void SetDrawingPosition(POINT at) { position_ = at; }
    POINT DrawingPosition() const { return position_; }
    // Draws text at the drawing position, then moves it back to the left edge, one text line lower.
    void DrawLine(std::wstring text);
    void Erase();
    const std::vector<Line>& Lines() const { return lines_; }
    // A font for another DPI; the caller keeps the old one until this returns.
    void SetFont(HFONT font);

private:
    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    LRESULT UpdateUiState(WPARAM wparam, LPARAM lparam);
    LRESULT Paint();
    LRESULT PrintClient(HDC dc);
    void Draw(HDC dc) const;
    int LineHeight();
    std::wstring Text() const;
    LRESULT GetText(size_t room, wchar_t* buffer) const;

    Look look_{};
    UniqueBrush back_brush_;
    POINT position_{0, 0};
    int line_height_ = 0;
    std::vector<Line> lines_;
    bool focus_hidden_ = false;  // the keyboard cues hide the focus rectangle
};

}  // namespace orvane

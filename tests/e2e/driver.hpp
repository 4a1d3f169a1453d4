// Driving built programs under Wine, for end-to-end tests and benchmarks: start them, find their windows,
// read them, wait on them, send them real input.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// How long a step may take to show its effect. Generous: on a slow or busy machine a menu takes seconds to
// open, and a deadline that runs out reads as a fault of the program.
inline constexpr std::chrono::milliseconds kPatience = 20s;

// A Unix path of the build (a compile definition) as Wine sees it through drive Z:.
std::wstring WinPath(const char* unix_path);

// Polls cond every 10 ms until it holds or the time is up. Returns whether it held.
bool WaitUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit = kPatience);

class Process {
public:
    // Starts exe with the given command line (which should begin with the program's name).
    static Process Start(const std::wstring& exe, const std::wstring& command_line);
    Process(Process&& other) noexcept;
    Process& operator=(Process&&) = delete;
    ~Process();  // ends the process if it is still running

    DWORD id() const { return id_; }
    bool Running() const;
    // Waits for the end; returns the exit code, or STILL_ACTIVE if the time ran out.
    DWORD WaitExit(std::chrono::milliseconds limit = kPatience) const;

private:
    Process(HANDLE process, DWORD id) : process_(process), id_(id) {}
    HANDLE process_;
    DWORD id_;
};

// The first visible top-level window of process pid with the class and the caption (each, when given), or
// nullptr.
HWND FindWindowOf(DWORD pid, const wchar_t* class_name, const wchar_t* caption = nullptr);

// The same, waiting for it to appear. nullptr if none appeared in time.
HWND WaitForWindow(DWORD pid, const wchar_t* class_name, const wchar_t* caption = nullptr,
                   std::chrono::milliseconds limit = kPatience);

// Text in a code page: CP_ACP as the programs' files hold it, CP_UTF8 for a test's message.
std::string InCodePage(const std::wstring& text, UINT code_page);
inline std::string Utf8(const std::wstring& text) {
    return InCodePage(text, CP_UTF8);
}

// The text of a window of another process (WM_GETTEXT, which also reads an EDIT).
std::wstring TextOf(HWND window);
// The text of a list box's entry, without the spaces it is drawn after; empty when there is none.
std::wstring ListBoxEntry(HWND list, LRESULT index);

// The texts of one column of a list-view of another process, row by row, read through that process's memory
// (the view writes the text through a pointer of its own process).
// From row first, count rows at most (all by default).
std::vector<std::wstring> ListViewTexts(HWND view, int column, size_t first = 0, size_t count = SIZE_MAX);
// A row's bounds in a list-view of another process, on the screen; empty when it has none.
RECT ListViewRow(HWND view, size_t row);

// The texts of every child of a given class, joined with '\n' ("Static" gives a message box's message).
std::wstring ChildTexts(HWND parent, const wchar_t* class_name);

// --- Real input and the screen, for driving a program's window as a user would.

// Brings a top-level window to the foreground and waits until it is there and active in its own thread. Asks
// again while it is not, and clicks its title bar if asking does not do it: both are harmless when repeated.
bool BringToFront(HWND window, std::chrono::milliseconds limit = kPatience);

// What the input of window's thread looks like now (foreground, active, focus, capture, menu mode, open
// menus, pointer), for a failure message that must tell a lost input from a fault of the program.
std::string InputState(HWND window);
// The input state of window's thread; all empty when it cannot be read.
GUITHREADINFO ThreadInfoOf(HWND window);
// The control that has the focus, or holds the pointer, in window's thread; nullptr when none does.
HWND FocusOf(HWND window);
HWND CaptureOf(HWND window);

// Whether window's thread is in a menu loop or its menu still holds the capture.
bool InMenuMode(HWND window);
// Whether window is the foreground window and the active window of its own thread: the foreground can move to
// a window before its thread has taken the activation, and keys sent in between are lost.
bool IsFront(HWND window);

// Opens a top-level menu of window by Alt and its access key, and waits for its popup. While none has opened
// it sends them again, which is harmless since no menu is open. Returns "" once the menu is open, else what
// was sent and seen.
std::string OpenMenuByKey(HWND window, WORD key);

// One key going down or up, as SendInput takes it, for strokes a test sends together in one call.
INPUT KeyInput(WORD virtual_key, bool up, bool extended = false);
// One key stroke, down then up (arrows and the like need extended = true).
void PressKey(WORD virtual_key, bool extended = false);
// Alt down, the key, Alt up: opens a menu by its access key, or presses a control's access key.
void PressAltKey(WORD virtual_key);
// Shift down, the key, Shift up: Shift+Tab, for one.
void PressShiftKey(WORD virtual_key);
// The modifier held over one key stroke: Alt+Down, Ctrl+Z (arrows need extended = true).
void PressWith(WORD modifier, WORD virtual_key, bool extended = false);

// Moves the pointer and waits until GetCursorPos reports it there, sending the move again while it is not.
bool MoveTo(POINT screen);
// The same, then again as often as a late move takes the pointer away (under Wine one can pull it back for a
// moment to where it was), until it has stayed there for 300 ms on end: for a press or a release that must
// land at that very point.
bool MoveToAndStay(POINT screen);
bool PointerIsAt(POINT screen);

// Makes this process per-monitor DPI aware, so that it reads rectangles and the screen in real pixels, as a
// DPI-aware program draws them (unaware, Windows and Wine 10 scale what it sees). Before any window.
bool MakeDpiAware();
// Moves the pointer, waits until it is there, then presses and releases the left button a few ms apart. The
// click itself is never sent again: it might have arrived late and would act twice.
bool ClickAt(POINT screen, bool double_click = false);
// One event of a mouse button where the pointer is (MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP ...), sent once.
void SendButton(DWORD flag);
// The same with a move to screen in one event: the button's message carries that point, whatever moved the
// pointer just before (under Wine, a late move of its own, as from where the pointer was some time ago).
void SendButtonAt(DWORD flag, POINT screen);
// Whether the system holds the left button down.
bool ButtonDown();
// The centre of a window, in screen coordinates.
POINT CentreOf(HWND window);
// A point of the window's title bar where a click closes it (found by WM_NCHITTEST), if there is one.
std::optional<POINT> CloseButtonOf(HWND window);

// The colour of one pixel of the screen, as the user sees it.
COLORREF ScreenPixel(POINT screen);
// Saves the whole screen as a 24-bit BMP (for a person to look at after a run).
bool SaveScreenshot(const std::wstring& path);

// The visible popup menus (class "#32768") of process pid.
int VisibleMenuCount(DWORD pid);
// The child of parent with this control id, visible or not.
HWND Control(HWND parent, int id);

// --- The Unix side of Wine, for names that only Unix can make (CON.jpg, photos.) and files Windows calls
// cannot remove.

// Where an existing file or folder is on the Unix side, or "" when there is no Unix side (Windows itself).
std::wstring UnixPathOf(const std::wstring& windows_path);
// Starts a shell script; Wine starts Unix programs as it starts its own, but gives no way to wait for their
// end: callers wait for the effect. 0, or why it could not start.
DWORD RunUnix(const std::wstring& script);

}  // namespace e2e

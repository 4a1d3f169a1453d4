/*
 * Drives programs from outside, as a user at the desktop would, and reads back what they show.
 * Process::Start gives a process id, FindWindowOf and WaitForWindow turn it into a window handle,
 * and the input and reading functions take that handle or a screen point. Windows answers input in
 * its own time, so steps whose effect can be seen are polled through WaitUntil instead of being
 * taken as done. Keys go to whatever has the focus and clicks to whatever is under the pointer, so
 * a window has to be brought to the front before input meant for it. The foreground, the pointer
 * and the key state belong to the whole session, so two drivers on one desktop would disturb each
 * other.
 */
#include "driver.hpp"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <thread>
#include <vector>

namespace e2e {

// Maps a Unix path onto the Z: drive, so /tmp/a becomes Z:\tmp\a. Each byte becomes one character
// without any decoding, so the path has to be plain ASCII.
std::wstring WinPath(const char* unix_path) {
    std::wstring path = L"Z:";
    for (const char* p = unix_path; *p != '\0'; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
    return path;
}

// Polls on the calling thread, about every 10 ms. The condition is tested before the clock, so it
// runs at least once even with a limit of 0, and once more after the last sleep: with a limit of
// 25 ms it is tested at about 0, 10, 20 and 30 ms. A condition that blocks stretches the wait past
// the limit.
bool WaitUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

namespace {

// Every program a test starts, and what they start in turn, ends with the test's process: a test that the
// runner kills for running too long would otherwise leave an Orvane behind, to take the hand-overs of every
// test after it. The system closes the job's one handle as this process ends, however it ends.
HANDLE TestsJob() {
    // Made on the first call and kept until the process ends. A failure is kept too, as null, so
    // the message is printed once and later programs start without a job.
    static const HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (made != nullptr &&
            !SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            // A job without the kill-on-close limit would hold the programs without ending them,
            // so it is given up and treated as no job.
            CloseHandle(made);
            made = nullptr;
        }
        if (made == nullptr)
            std::fprintf(stderr,
                         "no job for the programs started (error %lu): a killed test may leave them\n",
                         GetLastError());
        return made;
    }();
    return job;
}

}  // namespace

// Returns an object that owns the process handle and ends the program when it is destroyed, so the
// caller has to keep it for as long as the program should run.
Process Process::Start(const std::wstring& exe, const std::wstring& command_line) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into its command line, so it gets a writable copy that ends in a
    // NUL, not the caller's string.
    std::vector<wchar_t> line(command_line.begin(), command_line.end());
    line.push_back(L'\0');
    // Suspended until it is in the job, so that nothing it starts escapes it.
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                        &si, &pi)) {
        // A failed start gives an object with a null handle: Running is false, WaitExit gives
        // STILL_ACTIVE and the destructor does nothing.
        return Process(nullptr, 0);
    }
    if (HANDLE job = TestsJob(); job != nullptr && !AssignProcessToJobObject(job, pi.hProcess))
        std::fprintf(stderr, "a started program is in no job (error %lu)\n", GetLastError());
    // Resumed even when the job did not take it: the program then runs as usual, but is ended only
    // by the destructor.
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    return Process(pi.hProcess, pi.dwProcessId);
}

// The source's handle is cleared because both destructors run: otherwise the moved-from object
// would terminate the program and close a handle the new object still uses. The source keeps its
// id.
Process::Process(Process&& other) noexcept : process_(other.process_), id_(other.id_) {
    other.process_ = nullptr;
}

Process::~Process() {
    if (process_ == nullptr) return;
    if (Running()) {
        // TerminateProcess only asks for the end and returns at once. The wait, 5 seconds at most,
        // lets the program really go before the next step runs. The exit code 99 marks a program
        // that was ended here.
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool Process::Running() const {
    // A wait of 0 returns at once: a process handle is signalled when the process has ended, so a
    // timeout means it still runs.
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

// STILL_ACTIVE stands for no exit seen, whether the limit ran out or the program never started. A
// program that itself exits with that value, 259, cannot be told apart from these.
DWORD Process::WaitExit(std::chrono::milliseconds limit) const {
    if (process_ == nullptr) return STILL_ACTIVE;
    if (WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_, &code);
    return code;
}

namespace {

// What to look for, and the answer. A null class name or caption matches any window.
struct FindQuery {
    DWORD pid;
    const wchar_t* class_name;
    const wchar_t* caption;
    HWND found = nullptr;
};

// Returning TRUE goes on to the next window, FALSE ends the search at the first match. The process
// is compared first, so TextOf, which sends messages and can wait on a hung window, is reached
// only for visible windows of the program asked about.
BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<FindQuery*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != query->pid || !IsWindowVisible(window)) return TRUE;
    wchar_t name[256];
    if (query->class_name != nullptr &&
        (GetClassNameW(window, name, 256) == 0 || wcscmp(name, query->class_name) != 0)) {
        return TRUE;
    }
    if (query->caption != nullptr && TextOf(window) != query->caption) return TRUE;
    query->found = window;
    return FALSE;
}

}  // namespace

HWND FindWindowOf(DWORD pid, const wchar_t* class_name, const wchar_t* caption) {
    FindQuery query{pid, class_name, caption};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

// Waits for a visible window, not just for its creation. Gives null when the limit runs out, so
// callers have to test the result.
HWND WaitForWindow(DWORD pid, const wchar_t* class_name, const wchar_t* caption,
                   std::chrono::milliseconds limit) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindWindowOf(pid, class_name, caption)) != nullptr; }, limit);
    return found;
}

std::string InCodePage(const std::wstring& text, UINT code_page) {
    // The first call only measures, the second fills the buffer. The length is passed explicitly,
    // so no NUL is counted or written; an empty text measures 0 and gives an empty string.
    const int size = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

std::wstring ListBoxEntry(HWND list, LRESULT index) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return L"";
    // The length leaves out the NUL that LB_GETTEXT writes, so there is room for one more
    // character, cut off again below.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    // Leading spaces are dropped. For an entry of spaces only, the search gives npos, which min
    // turns into the size, so substr returns an empty text instead of throwing.
    return text.substr(std::min(text.find_first_not_of(L' '), text.size()));
}

// Both messages carry a 2 second limit, so a hung program cannot hang the test. A window that does
// not answer reads as empty, just like one without text.
std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    // Cut to what was really copied: the text may have become shorter since its length was asked.
    text.resize(copied);
    return text;
}

namespace {

struct ChildQuery {
    const wchar_t* class_name;
    std::wstring texts;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<ChildQuery*>(param);
    wchar_t name[256];
    // The class name is compared without regard to case, unlike in MatchTopLevel, which wants it
    // exact.
    if (GetClassNameW(window, name, 256) != 0 && _wcsicmp(name, query->class_name) == 0) {
        if (!query->texts.empty()) query->texts += L'\n';
        query->texts += TextOf(window);
    }
    return TRUE;
}

}  // namespace

std::vector<std::wstring> ListViewTexts(HWND view, int column, size_t first, size_t count) {
    std::vector<std::wstring> items;
    DWORD pid = 0;
    GetWindowThreadProcessId(view, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr) return items;
    // In characters, the closing NUL included: a longer item is read back as its first 1023
    // characters.
    constexpr int kTextSize = 1024;
    // The system does not carry the structures of list view messages from one process to another,
    // so the item has to lie in the memory of the view's own process. One block holds the LVITEMW
    // and, right after it, the text buffer its pszText points to.
    auto* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + kTextSize * 2,
                                                     MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote != nullptr) {
        const auto rows = static_cast<size_t>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
        // The count is compared by difference, so a very large count meaning all rows cannot
        // overflow. With first 10, count 3 and 12 rows, rows 10 and 11 are read.
        for (size_t i = first; i < rows && i - first < count; ++i) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iSubItem = column;
            item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
            item.cchTextMax = kTextSize;
            wchar_t text[kTextSize] = L"";
            SIZE_T done = 0;
            // Written afresh for each row, because the control may change the structure while
            // answering, its text pointer included.
            if (!WriteProcessMemory(process, remote, &item, sizeof item, &done)) break;
            DWORD_PTR length = 0;
            SendMessageTimeoutW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                                reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 2000, &length);
            if (!ReadProcessMemory(process, remote + sizeof(LVITEMW), text, sizeof text, &done)) break;
            text[kTextSize - 1] = L'\0';
            items.emplace_back(text);
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return items;
}

// The row's bounds in screen coordinates, ready for a click. A row the view does not know, or a
// step that fails on the way, gives an all-zero rectangle.
RECT ListViewRow(HWND view, size_t row) {
    RECT bounds{};
    DWORD pid = 0;
    GetWindowThreadProcessId(view, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr) return bounds;
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote != nullptr) {
        // LVM_GETITEMRECT reads from the left field which part of the item is wanted, then
        // overwrites the whole rectangle with the answer.
        RECT asked{LVIR_BOUNDS, 0, 0, 0};
        SIZE_T done = 0;
        DWORD_PTR got = 0;
        if (WriteProcessMemory(process, remote, &asked, sizeof asked, &done) &&
            SendMessageTimeoutW(view, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(remote),
                                SMTO_ABORTIFHUNG, 2000, &got) != 0 &&
            got != 0 && ReadProcessMemory(process, remote, &bounds, sizeof bounds, &done))
            MapWindowPoints(view, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return bounds;
}

// Goes through all descendants, not only direct children, and joins the texts of those of the
// class with line breaks.
std::wstring ChildTexts(HWND parent, const wchar_t* class_name) {
    ChildQuery query{class_name, L""};
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&query));
    return query.texts;
}

}  // namespace e2e

namespace e2e {

namespace {

std::string Hex(const void* handle) {
    char text[32];
    snprintf(text, sizeof text, "%p", handle);
    return text;
}

// A point of the title bar away from its buttons, where a press only activates the window.
std::optional<POINT> CaptionPointOf(HWND window) {
    RECT box{};
    if (!GetWindowRect(window, &box)) return std::nullopt;
    const int y = box.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    // Starts a third of the way in, past the icon at the left, and lets the window itself say what
    // lies at each point. For a window 300 pixels wide the points tried are 100, 108, 116 and so
    // on from its left edge.
    for (int x = box.left + (box.right - box.left) / 3; x < box.right - 1; x += 8) {
        DWORD_PTR hit = 0;
        if (SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000, &hit) &&
            hit == HTCAPTION) {
            return POINT{x, y};
        }
    }
    return std::nullopt;
}

}  // namespace

// Asks for the foreground at once and again every half second, and after 3 seconds clicks the
// title bar, once. That click moves the real pointer, so a caller that has placed the pointer has
// to place it again.
bool BringToFront(HWND window, std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    bool clicked = false;
    // A second in the past, so that the first pass asks without waiting out the half second.
    auto asked = start - 1s;
    return WaitUntil(
        [&] {
            if (IsFront(window)) return true;
            const auto now = std::chrono::steady_clock::now();
            if (now - asked >= 500ms) {
                SetForegroundWindow(window);
                asked = now;
            }
            // Asking has not done it for a while: a press on the title bar activates a window as a user
            // would.
            if (!clicked && now - start >= 3s && !InMenuMode(window)) {
                if (const std::optional<POINT> caption = CaptionPointOf(window)) ClickAt(*caption);
                clicked = true;
            }
            return IsFront(window);
        },
        limit);
}

GUITHREADINFO ThreadInfoOf(HWND window) {
    // Focus, capture and activation are kept per thread, and GetFocus and its like answer only for
    // the caller's. This asks about the thread that owns the window; if that fails, each handle in
    // the result is null.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return info;
    GUITHREADINFO none{};
    none.cbSize = sizeof none;
    return none;
}

HWND FocusOf(HWND window) {
    return ThreadInfoOf(window).hwndFocus;
}

HWND CaptureOf(HWND window) {
    return ThreadInfoOf(window).hwndCapture;
}

bool IsFront(HWND window) {
    // The system's foreground window and the owning thread's own active window have to agree: the
    // first can change before the program has taken in its activation.
    return GetForegroundWindow() == window && ThreadInfoOf(window).hwndActive == window;
}

bool InMenuMode(HWND window) {
    const GUITHREADINFO info = ThreadInfoOf(window);
    // The mode flags can clear while the menu loop still holds the capture: a click then only ends the loop.
    return (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0 ||
           info.hwndMenuOwner != nullptr || info.hwndCapture != nullptr;
}

// Returns an empty string once a menu is visible, otherwise the reason for a test to print. It
// tries three times: the first two wait 5 seconds each, the last one kPatience.
std::string OpenMenuByKey(HWND window, WORD key) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // The virtual-key codes of A to Z and 0 to 9 equal their ASCII codes, so the key can be
    // printed as a letter.
    const char letter[2] = {static_cast<char>(key), '\0'};
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (!BringToFront(window)) return "the window did not come to the front: " + InputState(window);
        // Under Wine an Alt sent within some 50 ms of a change of activation (a start, a dialog closed) is
        // lost: let the activation settle first.
        std::this_thread::sleep_for(100ms);
        PressAltKey(key);
        if (WaitUntil([&] { return VisibleMenuCount(pid) > 0; }, attempt < 3 ? 5s : kPatience)) return "";
        std::printf("[ resend   ] Alt+%s opened no menu: %s\n", letter, InputState(window).c_str());
        // An Alt that lost its key leaves the menu bar selected with no menu open: Escape leaves it.
        for (int i = 0; i < 3 && InMenuMode(window) && VisibleMenuCount(pid) == 0; ++i) {
            PressKey(VK_ESCAPE);
            WaitUntil([&] { return !InMenuMode(window); }, 5s);
        }
        // A slow menu may have opened after the wait gave up. Another Alt would close it, so it
        // counts as success here.
        if (VisibleMenuCount(pid) > 0) return "";
    }
    return std::string("sent Alt+") + letter + " three times; no menu opened: " + InputState(window);
}

// A snapshot for failure messages. The values are read one after another, so they can differ
// slightly in time.
std::string InputState(HWND window) {
    const GUITHREADINFO info = ThreadInfoOf(window);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    POINT cursor{};
    GetCursorPos(&cursor);
    const HWND foreground = GetForegroundWindow();
    wchar_t foreground_class[64] = L"";
    GetClassNameW(foreground, foreground_class, 64);
    DWORD foreground_pid = 0;
    GetWindowThreadProcessId(foreground, &foreground_pid);
    std::string text =
        "window " + Hex(window) + ", foreground " + Hex(foreground) + " (" + Utf8(foreground_class) +
        (foreground_pid == GetCurrentProcessId() ? ", this process" : ", another process") + "), active " +
        Hex(info.hwndActive) + ", focus " + Hex(info.hwndFocus) + " (id " +
        std::to_string(info.hwndFocus != nullptr ? GetDlgCtrlID(info.hwndFocus) : 0) + "), capture " +
        Hex(info.hwndCapture) + ", menu mode " + (InMenuMode(window) ? "yes" : "no") + ", open menus " +
        std::to_string(pid != 0 ? VisibleMenuCount(pid) : 0) + ", pointer at " + std::to_string(cursor.x) +
        "," + std::to_string(cursor.y);
    return text;
}

INPUT KeyInput(WORD virtual_key, bool up, bool extended) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    // No KEYEVENTF_SCANCODE is set, so the virtual key decides what is pressed; the scan code only
    // goes along for programs that look at it.
    input.ki.wVk = virtual_key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

namespace {

void Send(INPUT input) {
    SendInput(1, &input, sizeof input);
}

INPUT MouseInput(DWORD flags, LONG x = 0, LONG y = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x;
    input.mi.dy = y;
    input.mi.dwFlags = flags;
    return input;
}

// A point of the primary screen in absolute input coordinates, which run from 0 to 65535 across it.
POINT Absolute(POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // The last pixel is width - 1, hence the divisor, and half the width is added to round to the
    // nearest. On a screen 1920 wide, 0 gives 0, 1919 gives 65535, and 960 gives 32785, where
    // cutting off would give 32784.
    return POINT{static_cast<LONG>((screen.x * 65535 + width / 2) / (width - 1)),
                 static_cast<LONG>((screen.y * 65535 + height / 2) / (height - 1))};
}

// A press that follows the pointer's arrival at once is sometimes lost (on a title bar's close button
// about one time in four): give the window a moment to see the pointer arrive.
constexpr auto kSettle = 100ms;

}  // namespace

void PressKey(WORD virtual_key, bool extended) {
    Send(KeyInput(virtual_key, false, extended));
    std::this_thread::sleep_for(20ms);
    Send(KeyInput(virtual_key, true, extended));
    std::this_thread::sleep_for(20ms);
}

void PressAltKey(WORD virtual_key) {
    PressWith(VK_MENU, virtual_key);
}

void PressShiftKey(WORD virtual_key) {
    PressWith(VK_SHIFT, virtual_key);
}

void PressWith(WORD modifier, WORD virtual_key, bool extended) {
    // One call, so that the system queues the four at once: sent apart, Wine may take the modifier as let go
    // before the key (it syncs its key state with the X server's, which never saw the modifier), and the
    // window then gets a plain key.
    const INPUT chord[] = {KeyInput(modifier, false, false), KeyInput(virtual_key, false, extended),
                           KeyInput(virtual_key, true, extended), KeyInput(modifier, true, false)};
    SendInput(static_cast<UINT>(std::size(chord)), const_cast<INPUT*>(chord), sizeof(INPUT));
    std::this_thread::sleep_for(20ms);
}

// True only when the pointer is read back at exactly this point. A point off the screen is never
// reached, and fails after eight tries of about a second each.
bool MoveTo(POINT screen) {
    const POINT absolute = Absolute(screen);
    // A move can be lost while Wine is busy elsewhere; sent again it is harmless, being absolute.
    for (int attempt = 0; attempt < 8; ++attempt) {
        Send(MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, absolute.x, absolute.y));
        // Wine moves only its own pointer on input; the display's pointer stays where it was, and Wine can
        // take its pointer back there, so that a press lands on a window the test never pointed at. Moved
        // here too, both agree.
        SetCursorPos(screen.x, screen.y);
        const bool arrived = WaitUntil(
            [&] {
                POINT at{};
                GetCursorPos(&at);
                return at.x == screen.x && at.y == screen.y;
            },
            1s);
        if (arrived) return true;
    }
    return false;
}

// Has to run before the process makes windows or asks for coordinates: an unaware process gets
// scaled positions on a high-DPI screen, and input would land beside its target. The newer
// function is looked up at run time because older systems lack it; there the process becomes aware
// of the system DPI only.
bool MakeDpiAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const auto set_context = reinterpret_cast<SetContext>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    if (set_context != nullptr && set_context(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4))))
        return true;
    return SetProcessDPIAware() != FALSE;
}

bool PointerIsAt(POINT screen) {
    POINT now{};
    GetCursorPos(&now);
    return now.x == screen.x && now.y == screen.y;
}

bool MoveToAndStay(POINT screen) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!MoveTo(screen)) continue;
        bool stayed = true;
        // The pointer has to hold its place for 30 looks, about 300 ms. One look elsewhere ends
        // the round and the move is made again, five rounds at most.
        for (int poll = 0; poll < 30 && stayed; ++poll) {
            std::this_thread::sleep_for(10ms);
            stayed = PointerIsAt(screen);
        }
        if (stayed) return true;
    }
    return false;
}

bool ClickAt(POINT screen, bool double_click) {
    // Arrive by a real move even when the pointer is already there: a window that appeared under a resting
    // pointer has not seen it yet.
    if (!MoveTo(POINT{screen.x + 1, screen.y + 1}) || !MoveTo(screen)) return false;
    std::this_thread::sleep_for(kSettle);
    // The two presses of a double click come about 60 ms apart, well within the system's usual
    // double-click time. True means the input was sent, not that a window acted on it.
    for (int i = 0; i < (double_click ? 2 : 1); ++i) {
        Send(MouseInput(MOUSEEVENTF_LEFTDOWN));
        std::this_thread::sleep_for(30ms);
        Send(MouseInput(MOUSEEVENTF_LEFTUP));
        std::this_thread::sleep_for(30ms);
    }
    return true;
}

void SendButton(DWORD flag) {
    Send(MouseInput(flag));
}

void SendButtonAt(DWORD flag, POINT screen) {
    const POINT absolute = Absolute(screen);
    // The position and the button travel in one event, so no other move can come between them.
    Send(MouseInput(flag | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, absolute.x, absolute.y));
}

bool ButtonDown() {
    // The high bit tells whether the button is down now. This is the system's state, which can be
    // ahead of what a thread has read from its input.
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

POINT CentreOf(HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

std::optional<POINT> CloseButtonOf(HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // Scan the title bar from the right; the first HTCLOSE point, moved to the middle of its run, is the
    // button.
    for (int y = box.top + 2; y < box.top + caption + GetSystemMetrics(SM_CYFRAME) + 2; y += 2) {
        int right = -1;
        for (int x = box.right - 1; x > box.left; --x) {
            DWORD_PTR hit = 0;
            SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 1000, &hit);
            if (hit == HTCLOSE && right < 0) right = x;
            // The run of close points has just ended to the left. With the first hit at 790 and
            // the run ending at 769, the point is (770 + 790) / 2 = 780. The row is the first one
            // that hits, so the point is central across the button but near its top.
            if (hit != HTCLOSE && right >= 0) return POINT{(x + 1 + right) / 2, y};
        }
    }
    return std::nullopt;
}

COLORREF ScreenPixel(POINT screen) {
    HDC dc = GetDC(nullptr);
    const COLORREF pixel = GetPixel(dc, screen.x, screen.y);
    ReleaseDC(nullptr, dc);
    return pixel;
}

bool SaveScreenshot(const std::wstring& path) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    // A positive height stores the rows bottom first, the order a bitmap file uses too, so the
    // pixels can be written out as they lie.
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (bitmap != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        // The bitmap has to leave the device context first: GDI does not delete one that is still
        // selected.
        SelectObject(memory, previous);
        // Bitmap rows are padded to a multiple of 4 bytes: a width of 1366 needs 4098 bytes and
        // takes 4100.
        const DWORD row = static_cast<DWORD>((width * 3 + 3) & ~3);
        header.biSizeImage = row * static_cast<DWORD>(height);
        BITMAPFILEHEADER file_header{};
        file_header.bfType = 0x4D42;
        file_header.bfOffBits = sizeof file_header + sizeof header;
        file_header.bfSize = file_header.bfOffBits + header.biSizeImage;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            // Headers first, then pixels, each written only if the one before went well. An
            // existing file at the path is replaced.
            saved = WriteFile(file, &file_header, sizeof file_header, &written, nullptr) &&
                    WriteFile(file, &header, sizeof header, &written, nullptr) &&
                    WriteFile(file, bits, header.biSizeImage, &written, nullptr) &&
                    written == header.biSizeImage;
            CloseHandle(file);
        }
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

namespace {

struct MenuQuery {
    DWORD pid;
    int count = 0;
};

BOOL CALLBACK CountMenu(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<MenuQuery*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t name[64];
    // #32768 is the system's window class for menus. Each open submenu is a window of its own, so
    // a menu with one submenu open counts as 2.
    if (pid == query->pid && IsWindowVisible(window) && GetClassNameW(window, name, 64) != 0 &&
        wcscmp(name, L"#32768") == 0) {
        ++query->count;
    }
    return TRUE;
}

}  // namespace

int VisibleMenuCount(DWORD pid) {
    MenuQuery query{pid};
    EnumWindows(CountMenu, reinterpret_cast<LPARAM>(&query));
    return query.count;
}

HWND Control(HWND parent, int id) {
    return GetDlgItem(parent, id);
}

std::wstring UnixPathOf(const std::wstring& windows_path) {
    // Wine's own export: the exact Unix path, drive mapping and the case of each name included.
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    const auto unix_file_name = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // Only Wine has this export; elsewhere the result is empty.
    if (unix_file_name == nullptr) return L"";
    char* path = unix_file_name(windows_path.c_str());
    if (path == nullptr) return L"";
    const int size = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    // The size counts the closing NUL, removed below: for /a it is 3 and 2 characters remain. At
    // least 1 is kept so that a failed conversion, with size 0, cannot make that subtraction wrap
    // around.
    std::wstring wide(static_cast<size_t>(std::max(size, 1)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path, -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    // Wine allocates the path on the process heap and leaves it to the caller to free.
    HeapFree(GetProcessHeap(), 0, path);
    return wide;
}

// Starts the script and returns without waiting: 0 means that the shell was started, not that the
// script succeeded; otherwise it is the system's error code. The shell is not put in the tests'
// job, so it can outlive the test. The script is placed between double quotes, so it must contain
// none itself.
DWORD RunUnix(const std::wstring& script) {
    std::wstring line = L"sh -c \"" + script + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return GetLastError();
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

}  // namespace e2e

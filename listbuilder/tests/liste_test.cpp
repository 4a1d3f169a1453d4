// The window "Liste du diaporama" in this process: its modal loop runs on the test's thread, and a second
// thread posts to it what another program or the system would (a drop the older way, a close) while the
// check of the whole list walks it, and watches what the window shows meanwhile.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "drag_files.hpp"
#include "driver.hpp"
#include "list_test_files.hpp"
#include "res/resource.h"
#include "said.hpp"
#include "win/liste/liste_open.hpp"
#include "win/liste/liste_questions.hpp"
#include "win/liste/picture.hpp"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::ReadBytes;
using test::Said;
using test::TempFolder;
using test::WriteBytes;

constexpr size_t kLines = 20000;

class ListeWhileChecking : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        list_ = folder_ / L"diaporama.ima";
        // Files that are not there: the check asks about each, long enough to be caught at it.
        for (size_t i = 0; i < kLines; ++i)
            bytes_ +=
                e2e::InCodePage(folder_ / (L"absente " + std::to_wstring(i) + L".jpg"), CP_ACP) + "\r\n";
        ASSERT_TRUE(WriteBytes(list_, bytes_));
        dropped_ = folder_ / L"posée.jpg";
        ASSERT_TRUE(WriteBytes(dropped_, ""));
        owner_ = CreateWindowExW(0, L"Static", L"propriétaire", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override {
        if (owner_ != nullptr) DestroyWindow(owner_);
    }

    // Runs the window until it closes, with drive() on a thread of its own given the window.
    void RunWith(const std::function<void(HWND liste)>& drive) {
        std::atomic<bool> over{false};
        std::thread driver([&] {
            HWND liste = nullptr;
            e2e::WaitUntil([&] { return (liste = Liste()) != nullptr && IsWindowVisible(liste); });
            if (liste != nullptr) drive(liste);
            // Whatever drive left, the window goes, so the test ends.
            while (!over) {
                if (HWND box = e2e::FindWindowOf(GetCurrentProcessId(), L"#32770"))
                    PostMessageW(box, WM_COMMAND, IDNO, 0);
                if (HWND open = Liste()) PostMessageW(open, WM_CLOSE, 0, 0);
                Sleep(50);
            }
        });
        OpenListe(owner_, list_);
        over = true;
        driver.join();
    }
    static HWND Liste() { return e2e::FindWindowOf(GetCurrentProcessId(), L"OrvaneListe"); }
    // The progress bar shows while the check walks the list (the caption may be set meanwhile by a change).
    static bool Checking(HWND liste) {
        return IsWindowVisible(GetDlgItem(liste, IDC_LISTE_PROGRESS)) != FALSE;
    }
    static size_t Rows(HWND liste) {
        return static_cast<size_t>(SendMessageW(GetDlgItem(liste, IDC_LISTE_VIEW), LVM_GETITEMCOUNT, 0, 0));
    }
    // The check begun by its command, as its button posts it.
    static bool StartCheck(HWND liste) {
        PostMessageW(liste, WM_COMMAND, IDC_LISTE_CHECK, 0);
        return e2e::WaitUntil(
            [&] { return Checking(liste) && e2e::TextOf(liste) == Said(IDS_LISTE_CHECKING); }, 10s);
    }

    TempFolder folder_;
    std::wstring list_;
    std::string bytes_;
    std::wstring dropped_;
    HWND owner_ = nullptr;
};

// A program that drops files the older way posts WM_DROPFILES: the row comes once the check is over, never
// while it walks the list.
TEST_F(ListeWhileChecking, AnOlderStyleDropWaitsForTheEndOfTheCheck) {
    bool began = false;
    bool changed_while_checking = false;
    bool inserted = false;
    RunWith([&](HWND liste) {
        if (!(began = StartCheck(liste))) return;
        PostMessageW(liste, WM_DROPFILES, reinterpret_cast<WPARAM>(e2e::NewHdrop({dropped_})), 0);
        // Watched until the check is over: the rows stay as they were all along.
        while (Checking(liste)) {
            if (Rows(liste) != kLines) changed_while_checking = true;
            Sleep(5);
        }
        inserted = e2e::WaitUntil([&] { return Rows(liste) == kLines + 1; }, 10s);
    });
    ASSERT_TRUE(began) << "the check never began";
    EXPECT_FALSE(changed_while_checking) << "the drop went in while the check walked the list";
    EXPECT_TRUE(inserted) << "the drop was lost";
    EXPECT_EQ(ReadBytes(list_), bytes_) << "written before \"Enregistrer\"";
}

// A close that comes while the check walks the list (the close box, Alt+F4, a close posted) stops the check
// first; only then is the user asked about the changes, and the window stays if the answer is "Annuler".
TEST_F(ListeWhileChecking, ACloseStopsTheCheckThenAsks) {
    struct Seen {
        bool began = false;
        bool asked = false;
        bool asked_while_checking = false;
        bool stayed = false;
        bool closed = false;
    };
    for (const UINT close : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_SYSCOMMAND)}) {
        SCOPED_TRACE(close == WM_CLOSE ? "WM_CLOSE" : "SC_CLOSE");
        Seen seen;
        RunWith([&](HWND liste) {
            // A change, so that a close asks.
            HWND view = GetDlgItem(liste, IDC_LISTE_VIEW);
            LVITEMW item{};
            item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(view, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
            PostMessageW(liste, WM_COMMAND, IDC_LISTE_REMOVE, 0);
            if (!e2e::WaitUntil([&] { return Rows(liste) == kLines - 1; }, 10s)) return;
            if (!(seen.began = StartCheck(liste))) return;
            if (close == WM_CLOSE) {
                PostMessageW(liste, WM_CLOSE, 0, 0);
            } else {
                // As the caption's close box ends: the system's command, sent (and not waited for).
                SendNotifyMessageW(liste, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            HWND box = nullptr;
            seen.asked = e2e::WaitUntil([&] {
                box = e2e::FindWindowOf(GetCurrentProcessId(), L"#32770");
                return box != nullptr;
            });
            if (!seen.asked) return;
            seen.asked_while_checking = Checking(liste) || e2e::TextOf(liste) == Said(IDS_LISTE_CHECKING);
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
            seen.stayed = e2e::WaitUntil([&] { return !IsWindow(box); }) &&
                          !e2e::WaitUntil([&] { return !IsWindow(liste); }, 500ms);
            PostMessageW(liste, WM_CLOSE, 0, 0);
            if (e2e::WaitUntil(
                    [&] { return (box = e2e::FindWindowOf(GetCurrentProcessId(), L"#32770")) != nullptr; }))
                PostMessageW(box, WM_COMMAND, IDNO, 0);
            seen.closed = e2e::WaitUntil([&] { return !IsWindow(liste); });
        });
        ASSERT_TRUE(seen.began) << "the check never began";
        EXPECT_TRUE(seen.asked) << "no question";
        EXPECT_FALSE(seen.asked_while_checking) << "asked while the check walked the list";
        EXPECT_TRUE(seen.stayed) << "\"Annuler\" did not keep the window";
        EXPECT_TRUE(seen.closed);
        EXPECT_EQ(ReadBytes(list_), bytes_) << "\"Ne pas enregistrer\" wrote";
    }
}

// The worker's reports taken by the window, counted while g_counting_reports.
std::atomic<bool> g_counting_reports{false};
std::atomic<int> g_reports{0};

LRESULT CALLBACK CountReports(int code, WPARAM wparam, LPARAM lparam) {
    const auto& taken = *reinterpret_cast<const MSG*>(lparam);
    if (code == HC_ACTION && wparam == PM_REMOVE && taken.message == kPicturesReady && g_counting_reports)
        ++g_reports;
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Rows scrolled to while the check walks the list are asked about, and what the worker finds is kept for the
// check's end: the rows drawn after it are not looked at again, so the worker has nothing more to report.
TEST_F(ListeWhileChecking, WhatTheWorkerFoundDuringTheCheckSparesTheRowsALookAfterIt) {
    g_reports = 0;
    g_counting_reports = false;
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, CountReports, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    bool scrolled_while_checking = false;
    bool ended = false;
    RunWith([&](HWND liste) {
        // The first screen's answers in.
        Sleep(1500);
        if (!StartCheck(liste)) return;
        SendMessageW(GetDlgItem(liste, IDC_LISTE_VIEW), LVM_ENSUREVISIBLE, kLines / 2, FALSE);
        Sleep(300);
        scrolled_while_checking = Checking(liste);
        ended = e2e::WaitUntil([&] { return !Checking(liste); }, 30s);
        Sleep(200);
        // Past the window's next look at its rows, each second.
        g_counting_reports = true;
        Sleep(1500);
        g_counting_reports = false;
    });
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(scrolled_while_checking) << "the check was over before the rows were scrolled";
    ASSERT_TRUE(ended) << "the check never ended";
    EXPECT_EQ(g_reports.load(), 0) << "rows asked during the check were looked at again after it";
}

// The window opened on a list in this process, modal on the test's thread; look runs on another thread once
// it shows, then the window is closed (look changes nothing, so no question is asked).
void LookAtListe(const std::wstring& list, const std::function<void(HWND liste)>& look) {
    HWND owner = CreateWindowExW(0, L"Static", L"propriétaire", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    std::atomic<bool> over{false};
    std::thread driver([&] {
        HWND liste = nullptr;
        e2e::WaitUntil([&] {
            return (liste = e2e::FindWindowOf(GetCurrentProcessId(), L"OrvaneListe")) != nullptr &&
                   IsWindowVisible(liste);
        });
        if (liste != nullptr) look(liste);
        while (!over) {
            if (HWND open = e2e::FindWindowOf(GetCurrentProcessId(), L"OrvaneListe"))
                PostMessageW(open, WM_CLOSE, 0, 0);
            Sleep(50);
        }
    });
    OpenListe(owner, list);
    over = true;
    driver.join();
    DestroyWindow(owner);
}

// A line written by its short (8.3) name: the window's tip over its row says the long path of the file it
// opens, as the row shows it.
TEST(ListeNames, TheTipOverARowIsTheLongPathOfItsFile) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::wstring picture = folder / L"Vacances au soleil de juillet.jpg";
    ASSERT_TRUE(WriteBytes(picture, ""));
    wchar_t spelt[MAX_PATH] = L"";
    const DWORD length = GetShortPathNameW(picture.c_str(), spelt, MAX_PATH);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    ASSERT_NE(std::wstring(spelt), picture);
    const std::wstring list = folder / L"diaporama.ima";
    ASSERT_TRUE(WriteBytes(list, e2e::InCodePage(spelt, CP_ACP) + "\r\n"));
    struct Tip {
        std::wstring text;
        bool asked = false;
    };
    // Asked with the pointer over the row, and then over the header, off the rows, where the tip says
    // nothing.
    Tip over_row;
    Tip off_rows;
    LookAtListe(list, [&](HWND liste) {
        HWND tip = nullptr;
        for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
             window = GetWindow(window, GW_HWNDNEXT)) {
            wchar_t kind[32] = L"";
            GetClassNameW(window, kind, static_cast<int>(std::size(kind)));
            if (lstrcmpiW(kind, TOOLTIPS_CLASSW) == 0 && GetWindow(window, GW_OWNER) == liste) tip = window;
        }
        if (tip == nullptr) return;
        HWND view = GetDlgItem(liste, IDC_LISTE_VIEW);
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        for (Tip* asked : {&over_row, &off_rows}) {
            const LONG y = asked == &over_row ? (row.top + row.bottom) / 2 : row.top - 2;
            SendMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(row.left + 20, y));
            NMTTDISPINFOW ask{};
            ask.hdr.hwndFrom = tip;
            ask.hdr.code = TTN_GETDISPINFOW;
            ask.hdr.idFrom = reinterpret_cast<UINT_PTR>(view);
            ask.uFlags = TTF_IDISHWND;
            SendMessageW(liste, WM_NOTIFY, ask.hdr.idFrom, reinterpret_cast<LPARAM>(&ask));
            asked->asked = true;
            if (ask.lpszText != nullptr) asked->text = ask.lpszText;
        }
    });
    ASSERT_TRUE(over_row.asked) << "the window has no tip of its own";
    EXPECT_EQ(e2e::Utf8(over_row.text), e2e::Utf8(picture));
    ASSERT_TRUE(off_rows.asked);
    EXPECT_EQ(e2e::Utf8(off_rows.text), "");
}

// Every button's caption, measured in the button's own font as the window gives it, fits within the button
// with the room a push button keeps for its edges and focus rectangle: no caption is cut.
TEST(ListeButtons, EachCaptionFitsItsButtonInTheButtonsFont) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::wstring list = folder / L"diaporama.ima";
    ASSERT_TRUE(WriteBytes(list, e2e::InCodePage(folder / L"a.jpg", CP_ACP) + "\r\n"));
    struct Measured {
        std::wstring caption;
        int text = -1;  // its width, -1 when the button was not found
        int room = 0;   // the button's client width
    };
    std::vector<Measured> measured(std::size(kListeButtons));
    LookAtListe(list, [&](HWND liste) {
        for (size_t i = 0; i < std::size(kListeButtons); ++i) {
            HWND button = GetDlgItem(liste, kListeButtons[i].id);
            if (button == nullptr) continue;
            wchar_t caption[128] = L"";
            GetWindowTextW(button, caption, static_cast<int>(std::size(caption)));
            measured[i].caption = caption;
            RECT client{};
            GetClientRect(button, &client);
            measured[i].room = client.right;
            HDC dc = GetDC(button);
            const HGDIOBJ before =
                SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
            RECT text{};
            // The access key's mark takes no room: DrawText draws it as an underline.
            DrawTextW(dc, caption, -1, &text, DT_CALCRECT | DT_SINGLELINE);
            measured[i].text = text.right - text.left;
            SelectObject(dc, before);
            ReleaseDC(button, dc);
        }
    });
    // Each side: the button's edge, then the gap to its focus rectangle.
    const int edges = 2 * (GetSystemMetrics(SM_CXEDGE) + 2);
    for (size_t i = 0; i < measured.size(); ++i) {
        SCOPED_TRACE(e2e::Utf8(Said(kListeButtons[i].text)));
        ASSERT_GE(measured[i].text, 0) << "no such button";
        EXPECT_EQ(e2e::Utf8(measured[i].caption), e2e::Utf8(Said(kListeButtons[i].text)));
        EXPECT_GT(measured[i].text, 0);
        EXPECT_LE(measured[i].text + edges, measured[i].room)
            << "a caption of " << measured[i].text << " px in a button of " << measured[i].room;
    }
}

// The rows' states as the worker reports them, counted by the view's asks for each row's state before the
// window's first look again at its rows (its timer): an answer that changes nothing draws no row again, and
// one that changes a row draws that row.
std::atomic<bool> g_looked_again{false};
std::vector<int> g_state_asks;

LRESULT CALLBACK CountStateAsks(int code, WPARAM wparam, LPARAM lparam) {
    const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && sent.message == WM_NOTIFY && !g_looked_again) {
        const auto& info = *reinterpret_cast<const NMLVDISPINFOW*>(sent.lParam);
        if (info.hdr.code == LVN_GETDISPINFOW && info.item.iSubItem == 3 && info.item.iItem >= 0 &&
            static_cast<size_t>(info.item.iItem) < g_state_asks.size())
            ++g_state_asks[static_cast<size_t>(info.item.iItem)];
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK SeeLookAgain(int code, WPARAM wparam, LPARAM lparam) {
    const auto& taken = *reinterpret_cast<const MSG*>(lparam);
    wchar_t kind[32] = L"";
    if (code == HC_ACTION && wparam == PM_REMOVE && taken.message == WM_TIMER && taken.wParam == 1 &&
        GetClassNameW(taken.hwnd, kind, static_cast<int>(std::size(kind))) > 0 &&
        std::wstring_view(kind) == L"OrvaneListe")
        g_looked_again = true;
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST(ListeStates, AReportOfStatesDrawsAgainOnlyTheRowsItChanged) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    // A 1 x 1 picture each, which decodes: its row says nothing, before its answers and after.
    const std::string bmp(
        "BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0"
        "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x20\x40\x60\0",
        58);
    constexpr size_t kRows = 12;
    constexpr size_t kMissing = 5;
    std::string lines;
    for (size_t row = 0; row < kRows; ++row) {
        const std::wstring path = folder / (L"image " + std::to_wstring(row) + L".bmp");
        if (row != kMissing) {
            ASSERT_TRUE(WriteBytes(path, bmp));
        }
        lines += e2e::InCodePage(path, CP_ACP) + "\r\n";
    }
    const std::wstring list = folder / L"diaporama.ima";
    ASSERT_TRUE(WriteBytes(list, lines));
    g_looked_again = false;
    g_state_asks.assign(kRows, 0);
    HHOOK sent = SetWindowsHookExW(WH_CALLWNDPROC, CountStateAsks, nullptr, GetCurrentThreadId());
    HHOOK taken = SetWindowsHookExW(WH_GETMESSAGE, SeeLookAgain, nullptr, GetCurrentThreadId());
    ASSERT_NE(sent, nullptr);
    ASSERT_NE(taken, nullptr);
    std::wstring missing_state;
    bool looked_again = false;
    LookAtListe(list, [&](HWND liste) {
        looked_again = e2e::WaitUntil([] { return g_looked_again.load(); }, 10s);
        wchar_t text[128] = L"";
        LVITEMW item{};
        item.iSubItem = 3;
        item.pszText = text;
        item.cchTextMax = static_cast<int>(std::size(text));
        SendMessageW(GetDlgItem(liste, IDC_LISTE_VIEW), LVM_GETITEMTEXTW, kMissing,
                     reinterpret_cast<LPARAM>(&item));
        missing_state = text;
    });
    UnhookWindowsHookEx(sent);
    UnhookWindowsHookEx(taken);
    ASSERT_TRUE(looked_again) << "the window never looked at its rows again";
    EXPECT_EQ(e2e::Utf8(missing_state), e2e::Utf8(Said(IDS_STATE_MISSING)));
    for (size_t row = 0; row < kRows; ++row) {
        if (row == kMissing)
            EXPECT_GE(g_state_asks[row], 2) << "the missing file's row was not drawn again with its state";
        else
            EXPECT_EQ(g_state_asks[row], 1)
                << "row " << row << " drawn again for answers that changed nothing";
    }
}

}  // namespace
}  // namespace orvane

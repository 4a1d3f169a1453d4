// Files and folders dropped on the window by a real OLE drag under Wine: DoDragDrop with a CF_HDROP data
// object on the window's own thread, the pointer moved and the button released by real input from a second
// thread. The window in this process lets each case see the list file and the boxes; OrvaneExplorer drags
// onto Orvane.exe from another process.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "box_closer.hpp"
#include "core/paths/dropped.hpp"
#include "core/paths/folder_listing.hpp"
#include "drag_files.hpp"
#include "driver.hpp"
#include "list_test_files.hpp"
#include "res/resource.h"
#include "said.hpp"
#include "win/base/apartment.hpp"
#include "win/explorer/drop_target.hpp"
#include "win/explorer/hand_over.hpp"
#include "win/principale/principale.hpp"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::BoxCloser;
using test::ReadBytes;
using test::Said;
using test::TempFolder;
using test::WriteBytes;

std::string Lines(const std::vector<std::wstring>& paths) {
    std::string text;
    for (const std::wstring& path : paths) text += std::string(path.begin(), path.end()) + "\r\n";
    return text;
}

class OrvaneDrop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        list_ = folder_ / L"diaporama.ima";
        ASSERT_NO_FATAL_FAILURE(Open());
    }
    // A new window, its controls made, in front.
    void Open() {
        principale_ = std::make_unique<Principale>(
            Principale::Paths{list_, L"c:\\windows\\notepad.exe", folder_ / L"Diaporama.ima"});
        ASSERT_FALSE(principale_->Create());
        principale_->Load();
        ASSERT_TRUE(e2e::WaitUntil([&] {
            Pump();
            return Control(IDC_TEXT2) != nullptr;
        }));
        ASSERT_TRUE(e2e::BringToFront(principale_->hwnd())) << e2e::InputState(principale_->hwnd());
    }
    void TearDown() override {
        // What the Unix side made only the Unix side can remove.
        if (made_on_unix_) {
            e2e::RunUnix(L"rm -rf '" + e2e::UnixPathOf(folder_.path()) + L"'");
            e2e::WaitUntil(
                [&] { return GetFileAttributesW(folder_.path().c_str()) == INVALID_FILE_ATTRIBUTES; });
        }
        principale_.reset();
        // The window's end posts a quit message, which would end the next test's message boxes at once.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    HWND Control(int id) const { return GetDlgItem(principale_->hwnd(), id); }
    bool Confirmed() const {
        for (int id : {IDC_TEXT2, IDC_LABEL1, IDC_LABEL2, IDC_DRIVE1, IDC_DIR1, IDC_PICTURE1, IDC_PICTURE2,
                       IDC_PICTURE3, IDC_PICTURE4}) {
            if (!IsWindowVisible(Control(id))) return false;
        }
        return !IsWindowVisible(Control(IDC_COMMAND1)) && !IsWindowVisible(Control(IDC_TEXT1));
    }
    // A file of the folder, made empty.
    std::wstring Make(const std::wstring& name) {
        const std::wstring path = folder_ / name;
        EXPECT_TRUE(WriteBytes(path, "")) << e2e::Utf8(path);
        return path;
    }
    // Makes, from the Unix side, what a script run in the test folder makes: names no Windows call makes.
    void MakeOnUnix(const std::wstring& script) {
        const std::wstring folder = e2e::UnixPathOf(folder_.path());
        if (folder.empty()) GTEST_SKIP() << "no Unix side to make such names";
        made_on_unix_ = true;
        ASSERT_EQ(e2e::RunUnix(L"cd '" + folder + L"' && " + script + L" && touch fait.unix"), 0u);
        ASSERT_TRUE(e2e::WaitUntil([&] {
            return GetFileAttributesW((folder_ / L"fait.unix").c_str()) != INVALID_FILE_ATTRIBUTES;
        })) << "the names were not made from the Unix side";
    }
    // Drags the paths from a corner onto the window's middle and drops them there, then lets the window
    // handle what the drop queued.
    e2e::DragOutcome Drop(const std::vector<std::wstring>& paths) {
        e2e::DragStart start;
        RECT client;
        GetClientRect(principale_->hwnd(), &client);
        POINT middle{client.right / 2, client.bottom / 2};
        ClientToScreen(principale_->hwnd(), &middle);
        e2e::DragOutcome outcome = e2e::DragFiles(paths, start.Centre(), middle);
        // Whatever the drop queued is added once the drag is over, which a pump shows.
        Pump();
        return outcome;
    }
    void ExpectCopyDrop(const e2e::DragOutcome& outcome) {
        EXPECT_EQ(outcome.result, DRAGDROP_S_DROP) << outcome.log;
        EXPECT_EQ(outcome.effect, static_cast<DWORD>(DROPEFFECT_COPY)) << outcome.log;
        EXPECT_TRUE(outcome.copy_shown) << outcome.log;
        EXPECT_TRUE(outcome.none_at_start) << outcome.log;
    }

    Apartment ole_{Apartment::Kind::kOle};
    TempFolder folder_;
    bool made_on_unix_ = false;
    std::wstring list_;
    std::unique_ptr<Principale> principale_;
};

TEST_F(OrvaneDrop, FilesOfOneFolderGoInExplorersOrderAndTheWindowShowsTheConfirmation) {
    ASSERT_TRUE(CreateDirectoryW((folder_ / L"autres").c_str(), nullptr));
    const std::wstring img10 = Make(L"img10.jpg"), img2 = Make(L"img2.gif"), img1 = Make(L"Img1.BMP");
    const std::wstring other = Make(L"autres\\b.pcx");
    ASSERT_TRUE(WriteBytes(list_, "c:\\avant.jpg\r\n"));
    BoxCloser boxes;

    ExpectCopyDrop(Drop({img10, other, img2, img1}));
    EXPECT_EQ(ReadBytes(list_), "c:\\avant.jpg\r\n" + Lines({img1, img2, img10, other}));
    EXPECT_TRUE(Confirmed());
    EXPECT_TRUE(boxes.Texts().empty()) << e2e::Utf8(boxes.Texts().front());
}

TEST_F(OrvaneDrop, AFolderAddsAllItsImagesInFolderModesOrder) {
    const std::wstring images = folder_ / L"Vacances";
    ASSERT_TRUE(CreateDirectoryW(images.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((images + L"\\sous-dossier.jpg").c_str(), nullptr));
    // Made in reverse, so the file system's own order is not Explorer's.
    for (int i = 150; i >= 1; --i)
        ASSERT_TRUE(WriteBytes(images + L"\\photo" + std::to_wstring(i) + L".jpg", ""));
    ASSERT_TRUE(WriteBytes(images + L"\\lisez-moi.txt", ""));
    const std::wstring alone = Make(L"seule.gif");
    BoxCloser boxes;

    ExpectCopyDrop(Drop({images, alone}));
    std::vector<std::wstring> expected;
    for (int i = 1; i <= 150; ++i) expected.push_back(images + L"\\photo" + std::to_wstring(i) + L".jpg");
    expected.push_back(alone);
    EXPECT_EQ(ReadBytes(list_), Lines(expected));
    EXPECT_TRUE(Confirmed());
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(OrvaneDrop, WhatIsNoImageIsSkippedAndOneBoxSaysHowManyAndNamesTheFirst) {
    const std::wstring a = Make(L"a.jpg"), notes = Make(L"notes.txt"), b = Make(L"b.tif");
    std::vector<std::wstring> dropped = {notes, a, folder_ / L"disparue.gif", b};
    for (int i = 1; i <= 6; ++i) dropped.push_back(Make(L"doc" + std::to_wstring(i) + L".pdf"));
    BoxCloser boxes;

    ExpectCopyDrop(Drop(dropped));
    EXPECT_EQ(ReadBytes(list_), Lines({a, b}));
    EXPECT_TRUE(Confirmed());
    ASSERT_TRUE(e2e::WaitUntil([&] { return !boxes.Texts().empty(); }));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    const std::wstring text = boxes.Texts().front();
    for (const std::wstring& part : {Said(IDS_DROP_SKIPPED_MANY, {L"8"}) + L"\n",
                                     notes + L"\u00a0: " + Said(IDS_SKIP_NOT_IMAGE, {L"24"}),
                                     (folder_ / L"disparue.gif") + L"\u00a0: " + Said(IDS_SKIP_MISSING),
                                     folder_ / L"doc3.pdf", L"\n" + Said(IDS_DROP_SKIPPED_MORE, {L"3"})})
        EXPECT_NE(text.find(part), std::wstring::npos) << e2e::Utf8(part) << " not in " << e2e::Utf8(text);
    EXPECT_EQ(text.find(L"doc4.pdf"), std::wstring::npos) << e2e::Utf8(text);
}

// A dropped folder's names that Windows reads as devices are refused for that, in the report of refusals,
// and the folder's other images are written.
TEST_F(OrvaneDrop, ADroppedFoldersNamesOfDevicesAreRefusedForThat) {
    MakeOnUnix(
        L"mkdir album && touch album/CON.jpg album/com1.gif album/lpt9.bmp 'album/conin$.jpg' "
        L"album/vue.jpg");
    if (IsSkipped() || HasFatalFailure()) return;
    const std::wstring album = folder_ / L"album";
    BoxCloser boxes;

    ExpectCopyDrop(Drop({album}));
    EXPECT_EQ(ReadBytes(list_), Lines({album + L"\\vue.jpg"}));
    EXPECT_TRUE(Confirmed());
    ASSERT_TRUE(e2e::WaitUntil([&] { return !boxes.Texts().empty(); }));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    const std::wstring text = boxes.Texts().front();
    EXPECT_EQ(text.rfind(Said(IDS_REFUSED_DEVICE) + L"\n", 0), 0u) << e2e::Utf8(text);
    for (const wchar_t* name : {L"CON.jpg", L"com1.gif", L"lpt9.bmp", L"conin$.jpg"})
        EXPECT_NE(text.find(L"\n" + album + L"\\" + name + L"\n"), std::wstring::npos)
            << e2e::Utf8(name) << " not in " << e2e::Utf8(text);
    EXPECT_NE(text.find(Said(IDS_REFUSED_DEVICE_WHY)), std::wstring::npos) << e2e::Utf8(text);
}

// Each dropped folder is checked on its own: one whose name ends in a dot is refused wherever it comes in the
// drop, and the sound ones around it are written whole.
TEST_F(OrvaneDrop, EachDroppedFolderIsCheckedOnItsOwn) {
    MakeOnUnix(
        L"mkdir sain photos photos. autre && touch sain/a.jpg photos/dedans.gif photos./point.gif "
        L"autre/c.gif");
    if (IsSkipped() || HasFatalFailure()) return;
    const std::wstring sain = folder_ / L"sain", dotted = folder_ / L"photos.", autre = folder_ / L"autre";
    BoxCloser boxes;

    // Alone, it adds nothing: the list file and the window stay as they were.
    ExpectCopyDrop(Drop({dotted}));
    ASSERT_TRUE(e2e::WaitUntil([&] { return !boxes.Texts().empty(); }));
    EXPECT_EQ(ReadBytes(list_), std::nullopt);
    EXPECT_FALSE(IsWindowVisible(Control(IDC_TEXT2)));
    ExpectCopyDrop(Drop({sain, dotted, autre}));
    EXPECT_EQ(ReadBytes(list_), Lines({sain + L"\\a.jpg", autre + L"\\c.gif"}));
    ASSERT_TRUE(e2e::WaitUntil([&] { return boxes.Texts().size() >= 2; }));
    // The folder ending in a dot first: the sound one after it is not refused for it.
    ExpectCopyDrop(Drop({dotted, sain}));
    EXPECT_EQ(ReadBytes(list_), Lines({sain + L"\\a.jpg", autre + L"\\c.gif", sain + L"\\a.jpg"}));
    ASSERT_TRUE(e2e::WaitUntil([&] { return boxes.Texts().size() >= 3; }));
    EXPECT_EQ(boxes.Texts().size(), 3u);
    // The folder itself is refused, unread: read, it would give its namesake's names.
    for (const std::wstring& text : boxes.Texts())
        EXPECT_EQ(text, Said(IDS_REFUSED_TRAILING_ONE) + L"\n" + dotted + L"\n\n" +
                            Said(IDS_FAILURE_CAUSE, {Said(IDS_REFUSED_TRAILING_WHY)}))
            << e2e::Utf8(text);
}

TEST_F(OrvaneDrop, NothingToAddLeavesTheListAndTheWindowAsTheyWere) {
    const std::wstring notes = Make(L"notes.txt");
    BoxCloser boxes;

    ExpectCopyDrop(Drop({notes}));
    EXPECT_EQ(ReadBytes(list_), std::nullopt);
    EXPECT_FALSE(IsWindowVisible(Control(IDC_TEXT2)));
    ASSERT_TRUE(e2e::WaitUntil([&] { return !boxes.Texts().empty(); }));
    EXPECT_EQ(boxes.Texts().front().rfind(Said(IDS_DROP_SKIPPED_ONE), 0), 0u)
        << e2e::Utf8(boxes.Texts().front());
}

TEST_F(OrvaneDrop, AFailedAppendLeavesTheListWholeAndSaysWhy) {
    const std::wstring a = Make(L"a.jpg");
    ASSERT_TRUE(WriteBytes(list_, "c:\\avant.jpg\r\n"));
    ASSERT_TRUE(SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_READONLY));
    BoxCloser boxes;

    ExpectCopyDrop(Drop({a}));
    SetFileAttributesW(list_.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(list_), "c:\\avant.jpg\r\n");
    EXPECT_FALSE(IsWindowVisible(Control(IDC_TEXT2)));
    ASSERT_TRUE(e2e::WaitUntil([&] { return !boxes.Texts().empty(); }));
    // One path was being appended: the box says so, on the list file, with the system's reason.
    EXPECT_EQ(
        boxes.Texts().front().rfind(Said(IDS_APPEND_ONE_FAILED) + L"\n\n" + Said(IDS_FAILURE_FILE, {list_}) +
                                        L"\n" + Said(IDS_FAILURE_CAUSE, {L""}),
                                    0),
        0u)
        << e2e::Utf8(boxes.Texts().front());
}

TEST_F(OrvaneDrop, ThousandsOfFilesAreOneAppendInExplorersOrder) {
    const std::wstring images = folder_ / L"milliers";
    ASSERT_TRUE(CreateDirectoryW(images.c_str(), nullptr));
    std::vector<std::wstring> dropped;
    for (int i = 3000; i >= 1; --i) {
        dropped.push_back(images + L"\\vue " + std::to_wstring(i) + (i % 2 == 0 ? L".jpg" : L".gif"));
        ASSERT_TRUE(WriteBytes(dropped.back(), ""));
    }
    BoxCloser boxes;

    ExpectCopyDrop(Drop(dropped));
    std::vector<std::wstring> expected(dropped.rbegin(), dropped.rend());
    EXPECT_EQ(ReadBytes(list_), Lines(expected));
    EXPECT_TRUE(Confirmed());
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(OrvaneDrop, ANameTheCodePageCannotHoldIsWrittenAsTheModesWriteIt) {
    const std::wstring greek = Make(L"Ωμέγα.jpg");
    BoxCloser boxes;

    ExpectCopyDrop(Drop({greek}));
    // The modes write such a path as its short name, when that names the same file.
    wchar_t short_path[MAX_PATH];
    const DWORD length = GetShortPathNameW(greek.c_str(), short_path, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(ReadBytes(list_), Lines({std::wstring(short_path, length)}));
    EXPECT_TRUE(boxes.Texts().empty());
}

// A program that drops files the older way, by WM_DROPFILES, gets the same.
TEST_F(OrvaneDrop, FilesDroppedTheOlderWayAreAddedTheSame) {
    const std::wstring b = Make(L"b.jpg"), a = Make(L"a.jpg"), notes = Make(L"notes.txt");
    BoxCloser boxes;
    PostMessageW(principale_->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(e2e::NewHdrop({b, notes, a})),
                 0);
    ASSERT_TRUE(e2e::WaitUntil([&] {
        Pump();
        return !boxes.Texts().empty();
    }));
    EXPECT_EQ(ReadBytes(list_), Lines({a, b}));
    EXPECT_TRUE(Confirmed());
    EXPECT_NE(boxes.Texts().front().find(notes), std::wstring::npos);
}

// Each text the status bar is given while it is watched, with the moment it was.
class StatusWatch {
public:
    explicit StatusWatch(HWND status) : status_(status) {
        watch_ = this;
        old_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(status, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    }
    ~StatusWatch() {
        SetWindowLongPtrW(status_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_));
        watch_ = nullptr;
    }
    StatusWatch(const StatusWatch&) = delete;
    StatusWatch& operator=(const StatusWatch&) = delete;
    struct Text {
        ULONGLONG at;
        std::wstring text;
    };
    std::vector<Text> texts;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_SETTEXT && lparam != 0)
            watch_->texts.push_back({GetTickCount64(), reinterpret_cast<const wchar_t*>(lparam)});
        return CallWindowProcW(watch_->old_, window, message, wparam, lparam);
    }
    static StatusWatch* watch_;
    HWND status_;
    WNDPROC old_ = nullptr;
};
StatusWatch* StatusWatch::watch_ = nullptr;

// A long batch says how far it has come in numbers that stay long enough to be read, however fast its lines
// go: each change repaints the status bar, and under Wine repainting it at every breath took most of a
// batch's time. Its end is said all the same.
TEST_F(OrvaneDrop, ALongBatchsProgressChangesNoFasterThanItCanBeRead) {
    // Numbered names the code page cannot hold, made from the Unix side: each is checked against its
    // folder's listing, and under Wine many share their aliases.
    MakeOnUnix(
        L"mkdir grec && seq -f '%05g' 1 5000 | while read n; do : > "
        L"'grec/\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 '$n.jpg; done");
    BoxCloser boxes;
    StatusWatch watch(Control(IDC_STATUS));
    // The folder several times over in one batch, so that it runs a good while.
    principale_->OfferPaths(std::vector<std::wstring>(6, folder_ / L"grec"));
    Pump();

    const std::wstring reading = Said(IDS_BATCH_READING, {L"\x01"});
    const std::wstring checking = Said(IDS_BATCH_CHECKING, {L"\x01", L"\x02"});
    const auto progress = [&](const std::wstring& text) {
        for (const std::wstring& of : {reading, checking}) {
            if (text.rfind(of.substr(0, of.find(L'\x01')), 0) == 0) return true;
        }
        return false;
    };
    std::vector<StatusWatch::Text> told;
    for (const StatusWatch::Text& text : watch.texts) {
        if (progress(text.text)) told.push_back(text);
    }
    ASSERT_GE(told.size(), 3u) << "the batch showed too little of its progress to judge: "
                               << watch.texts.size() << " texts in "
                               << (watch.texts.empty() ? 0 : watch.texts.back().at - watch.texts.front().at)
                               << " ms";
    // The stop's words would come at once; there is none here.
    std::size_t quick = 0;
    std::string first_quick;
    for (std::size_t k = 1; k < told.size(); ++k) {
        if (told[k].at - told[k - 1].at >= 200) continue;
        if (quick++ == 0)
            first_quick = e2e::Utf8(told[k - 1].text) + " then, " +
                          std::to_string(told[k].at - told[k - 1].at) + " ms later, " +
                          e2e::Utf8(told[k].text);
    }
    EXPECT_EQ(quick, 0u) << "of " << told.size() << " texts, the first so quick: " << first_quick;
    const std::optional<std::string> list = ReadBytes(list_);
    ASSERT_TRUE(list.has_value());
    const auto lines = static_cast<std::size_t>(std::count(list->begin(), list->end(), '\n'));
    ASSERT_GT(lines, 0u);
    EXPECT_EQ(watch.texts.back().text, Said(IDS_ADDED_MANY, {std::to_wstring(lines)}));
}

// The window answers a hand-over from another Orvane only when it is one: tagged, whole UTF-16, each path
// ended by a NUL.
TEST_F(OrvaneDrop, AHandOverIsTakenOnlyWhenItIsOne) {
    const std::wstring a = Make(L"a.jpg");
    const std::wstring good = JoinHandOver(std::vector<std::wstring>{a});
    struct Case {
        const char* name;
        ULONG_PTR tag;
        DWORD bytes;
        const void* data;
        LRESULT answer;
    };
    const std::wstring unended = a;
    const Case cases[] = {
        {"another tag", kHandOverTag + 1, static_cast<DWORD>(good.size() * 2), good.data(), FALSE},
        {"half a character", kHandOverTag, static_cast<DWORD>(good.size() * 2 - 1), good.data(), FALSE},
        // Whole characters, the last its NUL, and one byte more (of the string's own terminator).
        {"a byte past whole characters", kHandOverTag, static_cast<DWORD>(good.size() * 2 + 1), good.data(),
         FALSE},
        {"no ending NUL", kHandOverTag, static_cast<DWORD>(unended.size() * 2), unended.data(), FALSE},
        {"nothing", kHandOverTag, 0, nullptr, FALSE},
        {"a hand-over", kHandOverTag, static_cast<DWORD>(good.size() * 2), good.data(), TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COPYDATASTRUCT data{c.tag, c.bytes, const_cast<void*>(c.data)};
        EXPECT_EQ(SendMessageW(principale_->hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)),
                  c.answer);
        Pump();
        EXPECT_EQ(ReadBytes(list_), c.answer ? std::optional<std::string>(Lines({a})) : std::nullopt);
    }
    EXPECT_TRUE(Confirmed());
}

// Paths handed over while a box of the window is open wait until it closes: no other handler runs meanwhile.
TEST_F(OrvaneDrop, AHandOverDuringABoxIsAddedOnceTheBoxCloses) {
    const std::wstring a = Make(L"a.jpg");
    const std::wstring text = JoinHandOver(std::vector<std::wstring>{a});
    std::thread other([&] {
        HWND box = nullptr;
        ASSERT_TRUE(
            e2e::WaitUntil([&] { return (box = e2e::FindWindowOf(GetCurrentProcessId(), L"#32770")); }));
        COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>(text.size() * 2),
                            const_cast<wchar_t*>(text.data())};
        EXPECT_EQ(SendMessageW(principale_->hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), TRUE);
        // Posted after what the hand-over queued, so the box's own loop has seen that first.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    MessageBoxW(principale_->hwnd(), L"Une boîte d'Orvane", Said(IDS_TITLE).c_str(), MB_OK);
    other.join();
    EXPECT_EQ(ReadBytes(list_), std::nullopt) << "added while the box was open";
    ASSERT_TRUE(e2e::WaitUntil([&] {
        Pump();
        return ReadBytes(list_) == Lines({a});
    }));
    EXPECT_TRUE(Confirmed());
}

// Hands paths to the window as another Orvane does, and gives its answer.
LRESULT HandOverTo(HWND window, const std::vector<std::wstring>& paths) {
    const std::wstring text = JoinHandOver(paths);
    COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>(text.size() * 2), const_cast<wchar_t*>(text.data())};
    return SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

// A close already queued when a hand-over is taken (a posted WM_CLOSE, "Quitter" chosen a moment before) runs
// before the batch the hand-over queued: the window adds it before it goes.
TEST_F(OrvaneDrop, PathsTakenAfterACloseWasQueuedAreAddedBeforeTheWindowGoes) {
    const std::wstring a = Make(L"a.jpg");
    struct Case {
        const char* name;
        UINT message;
        WPARAM wparam;
    };
    for (const Case& c : {Case{"WM_CLOSE", WM_CLOSE, 0}, Case{"Quitter", WM_COMMAND, IDM_QUITTER}}) {
        SCOPED_TRACE(c.name);
        DeleteFileW(list_.c_str());
        if (principale_->hwnd() == nullptr) {
            ASSERT_NO_FATAL_FAILURE(Open());
        }
        HWND window = principale_->hwnd();
        ASSERT_TRUE(PostMessageW(window, c.message, c.wparam, 0));
        EXPECT_EQ(HandOverTo(window, {a}), kHandOverTaken);
        ASSERT_TRUE(e2e::WaitUntil([&] {
            Pump();
            return !IsWindow(window);
        }));
        EXPECT_EQ(ReadBytes(list_), Lines({a}));
    }
}

// A window asked to close while a box is open and a batch waits stays until the box closes, adds the batch,
// and goes; meanwhile it takes no more hand-overs, which their senders add themselves.
TEST_F(OrvaneDrop, AClosingWindowAddsWhatItTookOnceTheBoxClosesAndTakesNoMore) {
    const std::wstring a = Make(L"a.jpg"), b = Make(L"b.jpg");
    HWND window = principale_->hwnd();
    std::thread other([&] {
        HWND box = nullptr;
        ASSERT_TRUE(
            e2e::WaitUntil([&] { return (box = e2e::FindWindowOf(GetCurrentProcessId(), L"#32770")); }));
        EXPECT_EQ(HandOverTo(window, {a}), kHandOverTaken);
        SendMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindow(window)) << "closed with a batch it took still waiting";
        EXPECT_TRUE(IsWindow(box));
        EXPECT_NE(HandOverTo(window, {b}), kHandOverTaken);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    MessageBoxW(window, L"Une boîte d'Orvane", Said(IDS_TITLE).c_str(), MB_OK);
    other.join();
    ASSERT_TRUE(e2e::WaitUntil([&] {
        Pump();
        return !IsWindow(window);
    }));
    EXPECT_EQ(ReadBytes(list_), Lines({a}));
}

// Dropped files are copied into the list, never moved or linked: a source that allows neither a copy is
// answered with no effect over the window, and its drop adds nothing. A drop taken hands on the point the
// source let it go at, where the list window puts its rows.
TEST(OrvaneDropTarget, ASourceThatAllowsNoCopyIsAnsweredWithNoEffect) {
    struct Case {
        const char* name;
        DWORD allowed;
        DWORD answer;
    };
    const Case cases[] = {
        {"move only", DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {"link only", DROPEFFECT_LINK, DROPEFFECT_NONE},
        {"move or link", DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_NONE},
        {"copy only", DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"copy, move or link", DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_COPY},
    };
    IDataObject* data = e2e::NewFileData({L"c:\\images\\a.jpg"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::wstring>> dropped;
        POINT at{-1, -1};
        IDropTarget* target = NewDropTarget([] { return true; },
                                            [&](std::vector<std::wstring> paths, POINT point) {
                                                dropped.push_back(paths);
                                                at = point;
                                            });
        ASSERT_NE(target, nullptr);
        DWORD effect = c.allowed;
        EXPECT_EQ(target->DragEnter(data, MK_LBUTTON, POINTL{10, 10}, &effect), S_OK);
        EXPECT_EQ(effect, c.answer) << "on entering";
        for (LONG x : {11, 12}) {
            effect = c.allowed;
            EXPECT_EQ(target->DragOver(MK_LBUTTON, POINTL{x, 10}, &effect), S_OK);
            EXPECT_EQ(effect, c.answer) << "on a move";
        }
        effect = c.allowed;
        EXPECT_EQ(target->Drop(data, 0, POINTL{12, 10}, &effect), S_OK);
        EXPECT_EQ(effect, c.answer) << "on the drop";
        EXPECT_EQ(dropped.size(), c.answer == DROPEFFECT_NONE ? 0u : 1u);
        if (!dropped.empty()) {
            EXPECT_TRUE(at.x == 12 && at.y == 10) << "dropped at " << at.x << "," << at.y;
        }
        target->Release();
    }
    data->Release();
}

// The paths given at start ("Envoyer vers"), read as the system splits a command line; a line with nothing
// after the program's name, however that name is written, gives none.
TEST(OrvaneCommandLine, GivesThePathsAfterTheProgramsName) {
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> paths;
    };
    const Case cases[] = {
        {L"orvane.exe", {}},
        {L"\"c:\\program files\\orvane\\orvane.exe\"", {}},
        {L"\"c:\\program files\\orvane\\orvane.exe\"  \t ", {}},
        {L"orvane.exe \t", {}},
        {L"\"c:\\program files\\orvane\\orvane.exe\" c:\\a.jpg", {L"c:\\a.jpg"}},
        {L"orvane.exe\tc:\\a.jpg", {L"c:\\a.jpg"}},
        {L"orvane.exe \"d:\\été à Rhodes\\Ωμέγα b.gif\" e:\\x.png",
         {L"d:\\été à Rhodes\\Ωμέγα b.gif", L"e:\\x.png"}},
        {L"c:\\orvane\\orvane.exe \"\"", {L""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLinePaths(c.line), c.paths) << c.line;
    }
}

}  // namespace
}  // namespace orvane

// The list window's "Trier…" driven from another process with real keys and clicks: each sort of its menu on
// JPEGs whose Exif dates run against their names and their files' dates, taken back by Ctrl+Z and saved; the
// "Nom" and "Dossier" headers clicked, twice; a sort of a selection; the dates the decodes found taken while
// the files cannot be read; Esc during a long read of dates.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "list_test_files.hpp"
#include "orvane_liste_window.hpp"
#include "res/resource.h"

namespace orvane_e2e {
namespace {

using Bytes = std::string;

void Put(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// A little-endian TIFF of IFD0 (DateTime when given, and a pointer to an Exif IFD holding DateTimeOriginal
// when given), each date's 20 bytes after the IFDs.
Bytes ExifTiff(const char* date_time, const char* original) {
    Bytes tiff = {'I', 'I', 42, 0};
    Put(tiff, 8, 4);
    const std::uint32_t ifd0_entries = (date_time ? 1 : 0) + (original ? 1 : 0);
    const std::uint32_t exif = 8 + 2 + 12 * ifd0_entries + 4;
    const std::uint32_t data = exif + (original ? 2 + 12 + 4 : 0);
    Put(tiff, ifd0_entries, 2);
    if (date_time) Put(tiff, 0x0132, 2), Put(tiff, 2, 2), Put(tiff, 20, 4), Put(tiff, data, 4);
    if (original) Put(tiff, 0x8769, 2), Put(tiff, 4, 2), Put(tiff, 1, 4), Put(tiff, exif, 4);
    Put(tiff, 0, 4);
    if (original) {
        Put(tiff, 1, 2);
        Put(tiff, 0x9003, 2), Put(tiff, 2, 2), Put(tiff, 20, 4), Put(tiff, data + 20, 4);
        Put(tiff, 0, 4);
    }
    tiff += date_time ? Bytes(date_time) + '\0' : Bytes(20, '\0');
    if (original) tiff += Bytes(original) + '\0';
    return tiff;
}

// A JPEG's start, its Exif segment when it has dates, and its end: all a sort reads of it.
Bytes Jpeg(const char* date_time, const char* original) {
    Bytes jpeg = {'\xFF', '\xD8'};
    if (date_time || original) {
        const Bytes body = Bytes("Exif\0\0", 6) + ExifTiff(date_time, original);
        jpeg +=
            {'\xFF', '\xE1', static_cast<char>((body.size() + 2) >> 8), static_cast<char>(body.size() + 2)};
        jpeg += body;
    }
    return jpeg + Bytes{'\xFF', '\xD9'};
}

// Written with this last write time, a day of that year at noon UTC.
testing::AssertionResult WriteDated(const std::wstring& path, const Bytes& bytes, WORD year) {
    if (!orvane::test::WriteBytes(path, bytes)) return testing::AssertionFailure() << "could not write";
    HANDLE file =
        CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return testing::AssertionFailure() << "could not open";
    const SYSTEMTIME noon{year, 6, 0, 15, 12, 0, 0, 0};
    FILETIME written{};
    const bool set = SystemTimeToFileTime(&noon, &written) && SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    return set ? testing::AssertionSuccess() : testing::AssertionFailure() << "could not date";
}

struct Photo {
    const wchar_t* folder;
    const wchar_t* name;
    const char* date_time;  // IFD0's
    const char* original;   // DateTimeOriginal
    WORD written;           // the file's year; 0: no file
};
// Explorer's order of names: 2, 7, 10, 30, 100. Taken: 7 (no Exif: its file's date, 2015), 100, 30 (IFD0's
// date alone), 10, 2 (whose IFD0 date, earlier than all, is not its date taken). Files: 10, 100, 2, 30, 7.
// Folders: album's 7, 10, 30, then voyage's 2, 100. "perdue.jpg" is not there: last by either date.
const Photo kPhotos[] = {
    {L"album", L"photo 30.jpg", "2021:03:01 10:00:00", nullptr, 2013},
    {L"album", L"perdue.jpg", nullptr, nullptr, 0},
    {L"voyage", L"photo 2.jpg", "2000:01:01 08:00:00", "2023:08:20 17:45:00", 2012},
    {L"voyage", L"photo 100.jpg", nullptr, "2020:02:10 09:15:30", 2011},
    {L"album", L"photo 7.jpg", nullptr, nullptr, 2015},
    {L"album", L"photo 10.jpg", "2022:11:05 06:00:00", "2022:11:05 06:00:00", 2010},
};
const std::vector<std::wstring> kAsListed = {L"photo 30.jpg",  L"perdue.jpg",  L"photo 2.jpg",
                                             L"photo 100.jpg", L"photo 7.jpg", L"photo 10.jpg"};

std::vector<std::wstring> Reversed(std::vector<std::wstring> names) {
    return {names.rbegin(), names.rend()};
}
const std::vector<std::wstring> kByName = {L"perdue.jpg",   L"photo 2.jpg",  L"photo 7.jpg",
                                           L"photo 10.jpg", L"photo 30.jpg", L"photo 100.jpg"};
const std::vector<std::wstring> kByTaken = {L"photo 7.jpg",  L"photo 100.jpg", L"photo 30.jpg",
                                            L"photo 10.jpg", L"photo 2.jpg",   L"perdue.jpg"};
const std::vector<std::wstring> kByFileDate = {L"photo 10.jpg", L"photo 100.jpg", L"photo 2.jpg",
                                               L"photo 30.jpg", L"photo 7.jpg",   L"perdue.jpg"};
const std::vector<std::wstring> kByFolder = {L"perdue.jpg",   L"photo 7.jpg", L"photo 10.jpg",
                                             L"photo 30.jpg", L"photo 2.jpg", L"photo 100.jpg"};

// The menu's items in their order, a separator before the last.
const UINT kItems[] = {IDS_LISTE_SORT_NAME, IDS_LISTE_SORT_TAKEN, IDS_LISTE_SORT_FILE_DATE,
                       IDS_LISTE_SORT_FOLDER, IDS_LISTE_SORT_REVERSE};

struct Sorted {
    UINT item;
    std::vector<std::wstring> names;  // from the rows as listed
};
const Sorted kSorts[] = {
    {IDS_LISTE_SORT_NAME, kByName},
    {IDS_LISTE_SORT_TAKEN, kByTaken},
    {IDS_LISTE_SORT_FILE_DATE, kByFileDate},
    {IDS_LISTE_SORT_FOLDER, kByFolder},
    {IDS_LISTE_SORT_REVERSE, Reversed(kAsListed)},
};

BOOL CALLBACK FindMenu(HWND window, LPARAM found) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    if (std::wstring(name) != L"#32768" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

class OrvaneListeSort : public OrvaneListeWindow {
protected:
    void Prepare() override {
        std::string list;
        for (const wchar_t* sub : {L"album", L"voyage"}) CreateDirectoryW((folder_ / sub).c_str(), nullptr);
        for (const Photo& photo : kPhotos) {
            const std::wstring path = PathOf(photo);
            if (photo.written != 0) {
                ASSERT_TRUE(WriteDated(path, Jpeg(photo.date_time, photo.original), photo.written));
            }
            list += e2e::InCodePage(path, CP_ACP) + "\r\n";
        }
        WriteList(list);
    }
    std::wstring PathOf(const Photo& photo) const {
        return folder_ / (std::wstring(photo.folder) + L"\\" + photo.name);
    }
    // The lines the list file holds with its rows in this order of names.
    std::string LinesOf(const std::vector<std::wstring>& names) const {
        std::string bytes;
        for (const std::wstring& name : names) {
            for (const Photo& photo : kPhotos) {
                if (name == photo.name) bytes += e2e::InCodePage(PathOf(photo), CP_ACP) + "\r\n";
            }
        }
        return bytes;
    }
    testing::AssertionResult MenuShown() const {
        if (WaitUntil([&] { return VisibleMenuCount(process_->id()) > 0; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no menu opened: " << InputState(liste_);
    }
    testing::AssertionResult MenuGone() const {
        if (WaitUntil([&] { return VisibleMenuCount(process_->id()) == 0; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the menu stayed open: " << InputState(liste_);
    }
    // Alt+T, then the item's key in the menu it opens.
    testing::AssertionResult SortByKeys(UINT item) const {
        PressButton(IDS_LISTE_SORT);
        if (auto shown = MenuShown(); !shown) return shown;
        PressKey(AccessKeyOf(item));
        return MenuGone();
    }
    // A click on "Trier…", then one on the item in the menu under it: the items share the menu's height, the
    // separator half an item's.
    testing::AssertionResult SortByClicks(UINT item) const {
        Sleep(GetDoubleClickTime() + 100);
        if (!ClickAt(CentreOf(Control(liste_, IDC_LISTE_SORT))))
            return testing::AssertionFailure() << "the pointer did not reach the button";
        if (auto shown = MenuShown(); !shown) return shown;
        HWND menu = nullptr;
        EnumThreadWindows(GetWindowThreadProcessId(liste_, nullptr), FindMenu,
                          reinterpret_cast<LPARAM>(&menu));
        if (menu == nullptr) EnumWindows(FindMenu, reinterpret_cast<LPARAM>(&menu));
        if (menu == nullptr) return testing::AssertionFailure() << "no menu window";
        const RECT client = ClientOnScreen(menu);
        RECT button{};
        GetWindowRect(Control(liste_, IDC_LISTE_SORT), &button);
        if (client.top < button.bottom - 2)
            return testing::AssertionFailure()
                   << "the menu is not under the button: " << client.top << " < " << button.bottom;
        const double item_height = (client.bottom - client.top) / 5.5;
        size_t index = 0;
        while (kItems[index] != item) ++index;
        const double middle =
            index < 4 ? (index + 0.5) * item_height : client.bottom - client.top - item_height / 2;
        if (!ClickAt({(client.left + client.right) / 2, client.top + static_cast<LONG>(middle)}))
            return testing::AssertionFailure() << "the pointer did not reach the item";
        return MenuGone();
    }
    // The middle of a column's header.
    POINT HeaderOf(int column) const {
        const auto header = reinterpret_cast<HWND>(SendMessageW(view_, LVM_GETHEADER, 0, 0));
        RECT place{};
        GetWindowRect(header, &place);
        int left = place.left;
        for (int i = 0; i < column; ++i)
            left += static_cast<int>(SendMessageW(view_, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
        const int width =
            static_cast<int>(SendMessageW(view_, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
        return {left + width / 2, (place.top + place.bottom) / 2};
    }
    testing::AssertionResult ClickHeader(int column) const {
        // Apart from the last click: two would be a double click.
        Sleep(GetDoubleClickTime() + 100);
        if (!ClickAt(HeaderOf(column))) return testing::AssertionFailure() << "the pointer did not get there";
        return testing::AssertionSuccess();
    }
    // From the first row, Ctrl+Down to each of these (ascending) and Ctrl+Space to add it to the selection.
    testing::AssertionResult SelectRows(const std::vector<size_t>& rows) const {
        PressKey(VK_HOME, true);
        if (!WaitUntil([&] { return Focused() == 0; }))
            return testing::AssertionFailure() << "Home did nothing";
        PressWith(VK_CONTROL, VK_SPACE);
        if (!WaitUntil([&] { return SendMessageW(view_, LVM_GETSELECTEDCOUNT, 0, 0) == 0; }))
            return testing::AssertionFailure() << "Ctrl+Space did not take the first row out";
        size_t at = 0;
        for (size_t row : rows) {
            for (; at < row; ++at) PressWith(VK_CONTROL, VK_DOWN, true);
            PressWith(VK_CONTROL, VK_SPACE);
        }
        if (WaitUntil(
                [&] { return SendMessageW(view_, LVM_GETSELECTEDCOUNT, 0, 0) == LRESULT(rows.size()); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << SendMessageW(view_, LVM_GETSELECTEDCOUNT, 0, 0) << " rows selected";
    }
    void Close() {
        PressKey(VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(liste_); })) << "the list window stayed open";
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }));
    }
};

// Each by its keys, then by clicks: one Ctrl+Z takes it back, nothing is written until "Enregistrer", which
// writes the rows in their new order.
TEST_F(OrvaneListeSort, EachSortOfTheMenuByKeysOrClicksTakenBackThenSaved) {
    for (const bool clicks : {false, true}) {
        for (const Sorted& sorted : kSorts) {
            SCOPED_TRACE(Utf8(Said(sorted.item)) + (clicks ? " by clicks" : " by keys"));
            WriteList(LinesOf(kAsListed));
            Open();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(ShowsNames(kAsListed));
            const auto sort = [&] { return clicks ? SortByClicks(sorted.item) : SortByKeys(sorted.item); };
            ASSERT_TRUE(sort());
            ASSERT_TRUE(ShowsNames(sorted.names));
            // A click gives the button the focus; a key leaves it in the rows.
            if (!clicks) {
                EXPECT_EQ(FocusOf(liste_), view_) << InputState(liste_);
            }
            PressWith(VK_CONTROL, 'Z');
            ASSERT_TRUE(ShowsNames(kAsListed)) << "after Ctrl+Z";
            ASSERT_TRUE(sort());
            ASSERT_TRUE(ShowsNames(sorted.names));
            EXPECT_EQ(ListBytes(), LinesOf(kAsListed)) << "written before \"Enregistrer\"";
            PressButton(IDS_LISTE_SAVE);
            EXPECT_TRUE(WaitUntil([&] { return ListBytes() == LinesOf(sorted.names); })) << ListBytes();
            Close();
            if (HasFatalFailure()) return;
        }
    }
}

// "Nom" and "Dossier" sort as the menu does, the same header again reverses, the others do nothing; Esc
// leaves the menu with the rows as they were.
TEST_F(OrvaneListeSort, TheNameAndFolderHeadersSortAndReverseTheOthersDoNothing) {
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ShowsNames(kAsListed));
    PressButton(IDS_LISTE_SORT);
    ASSERT_TRUE(MenuShown());
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(MenuGone());
    Sleep(300);
    ASSERT_TRUE(IsWindow(liste_)) << "the Esc that closed the menu closed the window";
    EXPECT_EQ(Shown(), kAsListed);
    EXPECT_EQ(FocusOf(liste_), view_) << InputState(liste_);

    for (int column : {0, 3}) {
        ASSERT_TRUE(ClickHeader(column));
        Sleep(500);
        EXPECT_EQ(Shown(), kAsListed) << "column " << column;
    }
    ASSERT_TRUE(ClickHeader(1));
    ASSERT_TRUE(ShowsNames(kByName));
    ASSERT_TRUE(ClickHeader(1));
    ASSERT_TRUE(ShowsNames(Reversed(kByName))) << "the second click on \"Nom\"";
    ASSERT_TRUE(ClickHeader(2));
    ASSERT_TRUE(ShowsNames(kByFolder));
    ASSERT_TRUE(ClickHeader(2));
    ASSERT_TRUE(ShowsNames(Reversed(kByFolder))) << "the second click on \"Dossier\"";
    // A change between: the next click sorts again, not reverses.
    PressWith(VK_CONTROL, 'Z');
    ASSERT_TRUE(ShowsNames(kByFolder));
    ASSERT_TRUE(ClickHeader(2));
    Sleep(500);
    EXPECT_EQ(Shown(), kByFolder) << "a click after Ctrl+Z reversed";
    ASSERT_TRUE(ClickHeader(2));
    ASSERT_TRUE(ShowsNames(Reversed(kByFolder)));
    PressButton(IDS_LISTE_SAVE);
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == LinesOf(Reversed(kByFolder)); })) << ListBytes();
}

// Several rows selected: they are sorted, and reversed, among the places they hold; the others stay.
TEST_F(OrvaneListeSort, ASelectionIsSortedAmongThePlacesItHolds) {
    Open();
    if (HasFatalFailure()) return;
    // 30, 2, 100 and 10 selected.
    ASSERT_TRUE(SelectRows({0, 2, 3, 5}));
    ASSERT_TRUE(SortByKeys(IDS_LISTE_SORT_NAME));
    const std::vector<std::wstring> sorted = {L"photo 2.jpg",  L"perdue.jpg",  L"photo 10.jpg",
                                              L"photo 30.jpg", L"photo 7.jpg", L"photo 100.jpg"};
    ASSERT_TRUE(ShowsNames(sorted));
    EXPECT_EQ(SendMessageW(view_, LVM_GETSELECTEDCOUNT, 0, 0), 4);
    // By the date taken, the selection still: 100 (2020), 30 (2021), 10 (2022), 2 (2023); then reversed.
    ASSERT_TRUE(SortByKeys(IDS_LISTE_SORT_TAKEN));
    const std::vector<std::wstring> taken = {L"photo 100.jpg", L"perdue.jpg",  L"photo 30.jpg",
                                             L"photo 10.jpg",  L"photo 7.jpg", L"photo 2.jpg"};
    ASSERT_TRUE(ShowsNames(taken));
    ASSERT_TRUE(SortByKeys(IDS_LISTE_SORT_REVERSE));
    ASSERT_TRUE(ShowsNames(sorted));
    PressWith(VK_CONTROL, 'Z');
    ASSERT_TRUE(ShowsNames(taken));
    PressWith(VK_CONTROL, 'Z');
    ASSERT_TRUE(ShowsNames(sorted));
    PressButton(IDS_LISTE_SAVE);
    EXPECT_TRUE(WaitUntil([&] { return ListBytes() == LinesOf(sorted); })) << ListBytes();
}

// The dates taken that the rows' decodes found in the bytes they read are the sort's while the files keep
// their stamps: with every file held by another program, so that none can be read again, the rows decoded are
// sorted by their Exif, and only the one without Exif, whose date is its file's, goes after with the missing
// one.
TEST_F(OrvaneListeSort, TheDatesTheDecodesFoundAreTakenWithoutReadingTheFilesAgain) {
    Open();
    if (HasFatalFailure()) return;
    // Each picture decoded (none is one, so each says so), the missing one aside.
    const std::wstring unreadable = Said(IDS_PICTURE_UNREADABLE);
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::wstring> states = ListViewTexts(view_, 3);
        return states.size() == kAsListed.size() &&
               std::count(states.begin(), states.end(), unreadable) == LRESULT(kAsListed.size() - 1);
    })) << "the rows were not all decoded";
    std::vector<HANDLE> held;
    for (const Photo& photo : kPhotos) {
        if (photo.written == 0) continue;
        held.push_back(
            CreateFileW(PathOf(photo).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
    }
    ASSERT_TRUE(SortByKeys(IDS_LISTE_SORT_TAKEN));
    EXPECT_TRUE(ShowsNames(
        {L"photo 100.jpg", L"photo 30.jpg", L"photo 10.jpg", L"photo 2.jpg", L"perdue.jpg", L"photo 7.jpg"}));
    for (HANDLE file : held) CloseHandle(file);
}

// Enough files that their dates take a while to read, in folders of their own (Wine makes each file only
// after looking through its folder).
constexpr size_t kManyFolders = 20;
constexpr size_t kPerFolder = 200;

class OrvaneListeSortMany : public OrvaneListeWindow {
protected:
    void Prepare() override {
        std::string list;
        const Bytes jpeg = Jpeg(nullptr, "2020:01:01 00:00:00");
        for (size_t f = 0; f < kManyFolders; ++f) {
            const std::wstring sub = folder_ / (L"d" + std::to_wstring(f));
            CreateDirectoryW(sub.c_str(), nullptr);
            for (size_t i = 0; i < kPerFolder; ++i) {
                // Named against their order, so that a sort that ran would move them.
                const std::wstring path = sub + L"\\p" + std::to_wstring(kPerFolder - i) + L".jpg";
                ASSERT_TRUE(orvane::test::WriteBytes(path, jpeg));
                list += e2e::InCodePage(path, CP_ACP) + "\r\n";
            }
        }
        WriteList(list);
    }
};

// Esc while the dates are read stops the sort alone: the rows stay, nothing is to undo, the window stays.
TEST_F(OrvaneListeSortMany, EscDuringTheReadOfDatesStopsOnlyTheSort) {
    Open();
    if (HasFatalFailure()) return;
    const std::vector<std::wstring> before = Shown();
    ASSERT_EQ(before.size(), kManyFolders * kPerFolder);
    PressButton(IDS_LISTE_SORT);
    ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) > 0; })) << InputState(liste_);
    // The item's key and Esc at once: the Esc waits in the queue as the read begins.
    const WORD item = AccessKeyOf(IDS_LISTE_SORT_TAKEN);
    INPUT keys[] = {KeyInput(item, false), KeyInput(item, true), KeyInput(VK_ESCAPE, false),
                    KeyInput(VK_ESCAPE, true)};
    SendInput(static_cast<UINT>(std::size(keys)), keys, sizeof keys[0]);
    const HWND note = Control(liste_, IDC_LISTE_NOTE);
    ASSERT_TRUE(
        WaitUntil([&] { return IsWindow(liste_) && TextOf(note) == Said(IDS_LISTE_SORT_STOPPED); }, 20s))
        << "the note says " << Utf8(TextOf(note)) << "; the window "
        << (IsWindow(liste_) ? "is open" : "closed");
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(IsWindowEnabled(Control(liste_, IDC_LISTE_UNDO))) << "a stopped sort left something to undo";
    EXPECT_FALSE(IsWindowVisible(Control(liste_, IDC_LISTE_PROGRESS)));
    // The same sort let run moves the rows; the window is still the user's.
    ASSERT_TRUE(BackInFront());
    PressButton(IDS_LISTE_SORT);
    ASSERT_TRUE(WaitUntil([&] { return VisibleMenuCount(process_->id()) > 0; }));
    PressKey(AccessKeyOf(IDS_LISTE_SORT_NAME));
    ASSERT_TRUE(WaitUntil([&] { return Shown() != before; }, 20s));
    EXPECT_EQ(Shown().front(), L"p1.jpg");
}

}  // namespace
}  // namespace orvane_e2e

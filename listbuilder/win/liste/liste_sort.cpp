// The list window's "Trier…": its menu, the sorts of the rows among the places they hold, and the dates read
// for them off the window's thread. The orders are core/list/sort_order's; the dates, sort_dates'.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "res/resource.h"
#include "win/base/busy_loop.hpp"
#include "win/base/texts.hpp"
#include "win/liste/liste.hpp"
#include "win/liste/liste_pictures.hpp"
#include "win/liste/picture.hpp"
#include "win/liste/sort_dates.hpp"

namespace orvane {

// Shows the sort menu under the button and runs the chosen order before returning. A menu
// dismissed without a choice gives 0, which no case takes, so the rows stay as they are.
void Liste::Sort_Click() {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    const std::pair<UINT, UINT> items[] = {{IDM_LISTE_SORT_NAME, IDS_LISTE_SORT_NAME},
                                           {IDM_LISTE_SORT_TAKEN, IDS_LISTE_SORT_TAKEN},
                                           {IDM_LISTE_SORT_FILE_DATE, IDS_LISTE_SORT_FILE_DATE},
                                           {IDM_LISTE_SORT_FOLDER, IDS_LISTE_SORT_FOLDER},
                                           {0, 0},
                                           {IDM_LISTE_SORT_REVERSE, IDS_LISTE_SORT_REVERSE}};
    // The pair {0, 0} stands for the separator, so no command here may have the id 0.
    for (const auto& [id, text] : items) {
        if (id == 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING, id, ResourceString(text).c_str());
        }
    }
    RECT button{};
    GetWindowRect(GetDlgItem(hwnd(), IDC_LISTE_SORT), &button);
    // The choice returned, not posted: the sort runs before anything typed after it.
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                         button.left, button.bottom, 0, hwnd(), nullptr));
    DestroyMenu(menu);
    switch (chosen) {
        case IDM_LISTE_SORT_NAME:
            SortBy(SortKey::kName);
            break;
        case IDM_LISTE_SORT_TAKEN:
            SortBy(SortKey::kTaken);
            break;
        case IDM_LISTE_SORT_FILE_DATE:
            SortBy(SortKey::kFileDate);
            break;
        case IDM_LISTE_SORT_FOLDER:
            SortBy(SortKey::kFolder);
            break;
        case IDM_LISTE_SORT_REVERSE:
            ReverseRows();
            break;
    }
}

namespace {

// The rows to select after a sort: the places of a selection, or the one line that was selected, where it
// went.
Selection AfterSort(const Selection& selected, const Selection& places,
                    const std::vector<std::size_t>& order) {
    // An order lists, for each place in turn, the row whose line goes there. With places {0, 1,
    // 2}, order {2, 0, 1} and row 2 selected, 2 is found at index 0, so the selection becomes
    // places[0], row 0, where that line now is.
    if (selected.size() >= 2) return places;
    if (selected.empty()) return {};
    const auto went = std::find(order.begin(), order.end(), selected.front());
    // The selected line took no part in the sort, so it has not moved.
    if (went == order.end()) return selected;
    return {places[static_cast<std::size_t>(went - order.begin())]};
}

}  // namespace

// Sorts the lines among the places SortPlaces gives, leaving other rows alone. Names and folders
// are sorted at once; the two date orders first go through ReadDates, which keeps handling
// messages and can be stopped. The list is reordered only once every date is in.
void Liste::SortBy(SortKey key) {
    if (Checking()) return;
    const Selection selected = Selected();
    const Selection places = SortPlaces(selected, list_.size());
    if (places.size() < 2) return;
    const bool dated = key == SortKey::kTaken || key == SortKey::kFileDate;
    std::vector<std::wstring> paths;
    paths.reserve(places.size());
    for (std::size_t row : places) {
        // A row without a path still needs an entry, since items must match places index for
        // index. Its empty path marks it as not readable, and ReadDates then opens nothing for it.
        const bool named = PathOfRow(row).has_value();
        // By the names the rows show; the dates from the file the line opens.
        paths.push_back(!named ? std::wstring() : dated ? list_.Text(row) : ShownPath(row));
    }
    std::vector<SortItem> items;
    items.reserve(places.size());
    for (const std::wstring& path : paths) items.push_back({path, std::nullopt, !path.empty()});
    if (!dated) {
        const std::vector<std::size_t> order = SortedOrder(places, items, key);
        list_.Reorder(places, order);
        Refresh(AfterSort(selected, places, order));
        return;
    }
    // Declared here and filled by ReadDates, so that it outlives the reading and is still there
    // for EndWalk after the rows are refreshed.
    std::optional<BusyLoop> loop;
    const bool whole = ReadDates(key, items, loop);
    // Taken before check_ goes back to idle, which would wipe out a request to close that came
    // during the reading.
    const bool close = check_ == CheckState::kClosing;
    check_ = CheckState::kIdle;
    if (whole) {
        const std::vector<std::size_t> order = SortedOrder(places, items, key);
        list_.Reorder(places, order);
        Refresh(AfterSort(selected, places, order));
    } else {
        Refresh(Selected(), ResourceString(IDS_LISTE_SORT_STOPPED));
    }
    static_cast<void>(EndWalk(loop, close));
}

// Reverses the lines among the same places a sort would use. It needs no names or dates, so it has
// no reading to wait for.
void Liste::ReverseRows() {
    if (Checking()) return;
    const Selection selected = Selected();
    const Selection places = SortPlaces(selected, list_.size());
    if (places.size() < 2) return;
    const std::vector<std::size_t> order = ReversedOrder(places);
    list_.Reorder(places, order);
    Refresh(AfterSort(selected, places, order));
}

// A first click on a heading sorts by it; a further click reverses the rows, provided nothing
// changed in between. The column, the places and the lines' texts must all match what the last
// click left, so after an edit or another selection the click sorts afresh.
void Liste::ColumnClicked(int column) {
    // The columns: the number, "Nom", "Dossier", the state.
    if ((column != 1 && column != 2) || Checking()) return;
    const Selection places = SortPlaces(Selected(), list_.size());
    // Reads the list at the moment it is called: before the sort to compare, after it to remember.
    const auto texts = [&] {
        std::vector<std::wstring> now;
        now.reserve(places.size());
        for (std::size_t row : places) now.push_back(list_.Text(row));
        return now;
    };
    if (header_sort_ && header_sort_->column == column && header_sort_->places == places &&
        header_sort_->texts == texts()) {
        ReverseRows();
    } else {
        SortBy(column == 1 ? SortKey::kName : SortKey::kFolder);
    }
    // Remembered after the reordering, so that the next click compares with the rows as they now
    // stand and turns them round again.
    header_sort_ = HeaderSort{column, places, texts()};
}

// Fills in the items' dates from a worker thread while this one pumps messages and shows progress.
// Returns false, with items untouched, if check_ left kRunning meanwhile. The caller must set
// check_ back to idle in either case.
bool Liste::ReadDates(SortKey key, std::vector<SortItem>& items, std::optional<BusyLoop>& loop) {
    // Shared with the thread, which reads one file at a time and looks for a stop between them.
    struct Reading {
        std::vector<std::wstring> paths;
        std::vector<FileDate> dates;
        // What a decode already found of a file's date taken: good while the file keeps its stamp.
        std::vector<std::optional<ListePictures::TakenDate>> known;
        std::atomic<std::size_t> done{0};
        std::atomic<bool> stop{false};
        HANDLE finished = nullptr;
        ~Reading() {
            if (finished != nullptr) CloseHandle(finished);
        }
    };
    auto reading = std::make_shared<Reading>();
    for (const SortItem& item : items)
        reading->paths.emplace_back(item.readable ? item.path : std::wstring_view());
    reading->dates.resize(items.size());
    reading->known.resize(items.size());
    if (key == SortKey::kTaken && pictures_)
        for (std::size_t k = 0; k < items.size(); ++k)
            if (items[k].readable) reading->known[k] = pictures_->KnownTaken(reading->paths[k]);
    // Manual-reset, so it stays signalled once the reading ends. Without the event, the wait below
    // still wakes on messages and on its timeout.
    reading->finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Captures the shared state, the key and the window handle, but not the window object, whose
    // members stay with the window's thread.
    const auto read = [reading, key, window = hwnd()] {
        for (std::size_t i = 0; i < reading->paths.size() && !reading->stop; ++i) {
            const std::wstring& path = reading->paths[i];
            const std::optional<ListePictures::TakenDate>& known = reading->known[i];
            if (path.empty()) {
                // No file: unreadable.
            } else if (known && StampOf(path) == known->stamp) {
                reading->dates[i] = {known->taken, true};
            } else {
                reading->dates[i] = key == SortKey::kTaken ? TakenDateOf(path) : WrittenDateOf(path);
            }
            // Counted after the date is stored, and for skipped rows too, so that done reaches the
            // total and ends the waiting loop.
            reading->done = i + 1;
        }
        if (reading->finished != nullptr) SetEvent(reading->finished);
        PostMessageW(window, kDatesRead, 0, 0);
    };
    check_ = CheckState::kRunning;
    loop.emplace(BusyPolicy{
        0, 0, [this](const MSG& message) { return DuringListWork(message, hwnd(), kDropPending); }});
    std::thread worker;
    try {
        // If this throws, the catch reads everything on this thread: done then equals the total,
        // the loop below is skipped and there is nothing to join.
        worker = std::thread(read);
    } catch (const std::system_error&) {
        // No thread to be had: read here, the window waiting meanwhile.
        read();
    }
    const std::size_t total = items.size();
    const DWORD start = GetTickCount();
    bool shown = false;
    while (reading->done < total && check_ == CheckState::kRunning) {
        const HANDLE* waits = reading->finished != nullptr ? &reading->finished : nullptr;
        MsgWaitForMultipleObjectsEx(waits != nullptr ? 1 : 0, waits, kWalkBreathMs, QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        // Messages handled here can change check_, which the loop's condition tests again on the
        // next turn.
        Breathe(*loop);
        // A short read shows nothing: the rows are sorted at once.
        if (GetTickCount() - start < kSortProgressDelayMs) continue;
        if (!shown) {
            shown = true;
            ShowWindow(progress_, SW_SHOW);
            LayOut();
            SendMessageW(progress_, PBM_SETRANGE32, 0, 1000);
        }
        // Read once, so that the bar and the title agree while the worker goes on. The bar runs to
        // 1000: 3 files of 8 put it at 375.
        const std::size_t done = reading->done;
        SendMessageW(progress_, PBM_SETPOS,
                     static_cast<WPARAM>(done * 1000 / std::max<std::size_t>(total, 1)), 0);
        SetWindowTextW(
            hwnd(),
            ResourceString(IDS_LISTE_SORT_READING, {std::to_wstring(done), std::to_wstring(total)}).c_str());
    }
    reading->stop = true;
    // A stop is seen only between files, so this may wait for the file being read. The dates are
    // used only after the join, which is why they need no lock.
    if (worker.joinable()) worker.join();
    if (shown) {
        ShowWindow(progress_, SW_HIDE);
        LayOut();
    }
    if (check_ != CheckState::kRunning) return false;
    for (std::size_t k = 0; k < total; ++k) {
        items[k].date = reading->dates[k].date;
        items[k].readable = reading->dates[k].readable;
    }
    return true;
}

}  // namespace orvane

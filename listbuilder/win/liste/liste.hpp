// Liste, the window "Liste du diaporama": the slideshow list, one row a line in a virtual list-view, with its
// commands (move, remove, undo, check, save). Owned by Principale and modal to it: while it is open the main
// window takes no input; paths handed over meanwhile are appended to the file at once and come in at the end
// of the rows.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/list/slideshow_list.hpp"
#include "core/list/sort_order.hpp"
#include "core/list/state_questions.hpp"
#include "core/paths/dropped.hpp"
#include "core/pictures/stamped_cache.hpp"
#include "win/base/busy_loop.hpp"
#include "win/base/window.hpp"
#include "win/explorer/drop_target.hpp"

namespace orvane {

class CommonDialog;
class ListePictures;
struct ListeMeasures;
struct Question;

// What passes while the list window walks its list (a check, a drop read, a sort's dates):
// liste_commands.cpp.
WhileBusy DuringListWork(const MSG& message, HWND window, UINT drop_pending);

class Liste final : public Window {
public:
    // pictures: the open-file dialog "Ajouter des images…" shows (liste_open.hpp); the window's own if none.
    explicit Liste(std::wstring list_file, CommonDialog* pictures = nullptr);
    ~Liste() override;
    // Shows the window over owner, disabled meanwhile, and returns once it is closed.
    void RunModal(HWND owner);
    // Posted to the window when lines were handed over and appended to its file.
    static constexpr UINT kHandedOverMessage = WM_APP + 0x203;

private:
    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    [[nodiscard]] std::optional<Failure> CreateControls();
    void LayOut();
    ListeMeasures Measures() const;
    // The columns fill the rows' width; the state's is never narrower than the widest state drawn so far.
    void FitColumns();
    static constexpr UINT kColumnsWanted = WM_APP + 0x204;
    // Moved to a screen of another DPI: the font and the columns at the new one, the size Windows suggests.
    void OnDpiChanged(int dpi, const RECT& suggested);
    void GiveFont(bool redraw);
    LRESULT OnCommand(UINT id);
    // A letter alone that presses a button by its access key: its command, with the focus left where it is.
    [[nodiscard]] bool PressedByLetter(const MSG& message);
    LRESULT OnNotify(NMHDR& header);
    void OnGetDispInfo(NMLVDISPINFOW& info);
    // The number of a row, drawn by the window at the right of its cell: the list-view draws the text of its
    // first column at the left whatever the column's format.
    void DrawNumber(const NMLVCUSTOMDRAW& draw) const;
    // The tip over a row: its full path, as the row shows it. The window's own tooltip, told of the pointer
    // by the view's subclass, so that it follows the row under the pointer.
    void CreateTip();
    void PointerOverView(UINT message, WPARAM wparam, LPARAM lparam);
    void OnTipText(NMTTDISPINFOW& info);
    static LRESULT CALLBACK ViewSubclass(HWND view, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                         DWORD_PTR self);
    void OnClose();
    // A drag of rows in the view (liste_commands.cpp): from LVN_BEGINDRAG to the button's release, under the
    // window's capture.
    void BeginRowDrag();
    // released: where the button was let go, in the client area; none when the drag was cancelled.
    void EndRowDrag(std::optional<POINT> released);
    // The row before which rows dropped at this point of the client area go (size() past the last).
    size_t InsertionRow(POINT client) const;
    // Where the dragged rows would go, shown while the button is held: a line between two rows, or the
    // thumbnails' insertion mark; none to take it away.
    void ShowInsertion(std::optional<size_t> row);
    void DrawInsertionLine(HDC dc) const;
    // Held near the top or the bottom edge, the drag scrolls the rows a row at a time.
    static constexpr UINT_PTR kDragScrollTimer = 2;
    void DragScroll();
    // Paths from Explorer, put in where the pointer let them go, by the rules of a drop on the main window.
    // The drop itself only queues them: its source waits for it, and the insertion may show a box.
    static constexpr UINT kDropPending = WM_APP + 0x200;
    void QueueDrop(std::vector<std::wstring> paths, POINT client);
    void InsertDropped();
    // The selection changes by many notifications at once (a range, a click, a command): the preview follows
    // it once they are all in.
    static constexpr UINT kSelectionChanged = WM_APP + 0x201;
    void QueueSelectionChanged();
    void SelectionChanged();
    // The line's path for the pictures, or nothing for a row without one.
    std::optional<std::wstring> PathOfRow(size_t row);
    // A row's state is asked of the worker each time it is drawn, the asks of one paint gathered in one
    // message; what it finds is told to the list, and the rows drawn again when a state changed.
    static constexpr UINT kStatesWanted = WM_APP + 0x202;
    void WantState(size_t row);
    // Whether any of the row is on screen, where its state is drawn.
    bool RowShown(size_t row) const;
    void AskStates();
    [[nodiscard]] bool TakeStates();
    // On ListePictures::kReady (liste_states.cpp): what the worker found, the rows whose text it changed
    // drawn again, and only those.
    void TakeFound();
    // On kHandedOverMessage the file's new end comes in as rows, once no box of this window is open and no
    // check walks the list.
    void TakeHandedOver();
    // The list is walked: checked, or a drop's folders read before their rows go in.
    bool Checking() const { return check_ != CheckState::kIdle; }
    // Esc, "Fermer", a close (then_close): the walk stops at its next slice, and a close is then asked.
    void StopCheck(bool then_close);
    // How long a walk goes without taking the window's messages, and how long a drop's read goes before
    // it shows its progress.
    static constexpr DWORD kWalkBreathMs = 50;
    static constexpr DWORD kDropProgressDelayMs = 200;
    // Takes the messages a walk lets pass (win/base/busy_loop.hpp), and the stops they ask.
    void Breathe(BusyLoop& loop);
    // The walk is over (check_ idle again; close: a close was asked meanwhile): what it held is posted
    // again, the close asked; true when the window goes.
    bool EndWalk(std::optional<BusyLoop>& loop, bool close);
    // The progress bar of a drop's read, whose end no one knows: shown moving, or hidden.
    void ShowProgress(bool marquee);
    // The rows shown are drawn again now and then, so their states follow files made or deleted meanwhile.
    static constexpr UINT_PTR kLookAgainTimer = 1;

    // The commands, each named after its button.
    void Up_Click();
    void Down_Click();
    void Remove_Click();
    void Duplicates_Click();
    void Missing_Click();
    void Both_Click();
    void NotShown_Click();
    void Undo_Click();
    void Check_Click();
    // What became of "Enregistrer": only kSaved wrote the list.
    enum class SaveEnd {
        kSaved,
        kReadAgain,  // the list read again from disk, as the user chose: the edits are gone
        kKept,       // the user went on editing or gave up: the edits are kept
        kFailed,     // the save failed, as a box said: the edits are kept
    };
    [[nodiscard]] SaveEnd Save_Click();
    // Thumbnails in place of the rows' columns, or back: the same view and rows, so every command works
    // alike.
    void Thumbnails_Click();
    // Pictures picked in the open-file dialog, or a folder's (liste_add.cpp), put in after the last selected
    // row (at the end when none is) as a drop puts them in.
    void AddPictures_Click();
    void AddFolder_Click();
    size_t AddedAt() const;
    // The folder the user picks in the system's folder picker, opening where the last pick was; nothing for
    // a cancel or a picker that could not show (said in a box).
    std::optional<std::wstring> PickFolder();
    // Another list (liste_several.cpp): the rows written to a file the user names, as "Enregistrer" writes
    // them, the list left as it is; or another list file read into the rows in place of those shown, one
    // undo, unsaved.
    void SaveCopy_Click();
    void OpenOther_Click();
    // The file the save-as (save) or open dialog gives, starting in the folder of the last; none on a cancel.
    std::optional<std::wstring> AskListName(bool save);
    // Type-ahead: the row after the focused one whose name begins so (or is so), case aside, wrapping round.
    LRESULT OnFindItem(const NMLVFINDITEMW& find);
    void SelectAll();
    // The window's size, place and view, kept for its next opening while Orvane runs: the place it opens at
    // (place given the default, kept when on a screen still), whether it shows thumbnails, and whether it
    // opens maximised.
    static bool KeptPlace(RECT& place, bool& thumbnails);
    void KeepPlace() const;
    // "Trier…" (liste_sort.cpp): its menu under the button, each item a sort of the rows selected when
    // several are, else of all, in one undo record.
    void Sort_Click();
    void SortBy(SortKey key);
    void ReverseRows();
    // A click on a column's header: "Nom" and "Dossier" sort by it, the same again with nothing changed
    // between reverses.
    void ColumnClicked(int column);
    // The dates of the items' files, read on a thread of their own while the window takes its messages, with
    // progress once it is long and Esc to stop: false when stopped (or the window closed meanwhile).
    [[nodiscard]] bool ReadDates(SortKey key, std::vector<SortItem>& items, std::optional<BusyLoop>& loop);
    // Woken when the dates' thread is done.
    static constexpr UINT kDatesRead = WM_APP + 0x3C0;
    static constexpr DWORD kSortProgressDelayMs = 200;

    // opening: the first screen's long paths are looked up too, while the lines are counted.
    void Load(bool opening = false);
    // "Enregistrer" is off for a list read-only as read: the note says why.
    void EnableSave();
    // What the window says of the list as read: read-only, saved as Unicode, line ends to repair.
    std::wstring NoteText() const;
    // A question of liste_questions.hpp in the program's own box, its text with the inserts and after it
    // more; the answer chosen, or IDCANCEL.
    int Ask(const Question& question, std::initializer_list<std::wstring_view> inserts = {},
            const std::wstring& after = {});
    // After a change of the lines: the count, the caption, the selection, the states cached; `said`, what the
    // command found, in the note until the next change.
    void Refresh(const Selection& selection, std::wstring said = {});
    Selection Selected() const;
    std::wstring StateText(size_t line);
    // What a row shows of its line: the long path of the file it opens once known, else the line as written.
    // Never what is saved: a save writes each line as it was read.
    std::wstring ShownPath(size_t line) const;
    // The rows the window opens on show their long paths at once: looked up here, before it shows.
    void KnowFirstLongPaths();

    std::wstring list_file_;
    SlideshowList list_;
    bool read_only_ = false;
    std::wstring said_;
    bool done_ = false;
    // A close under way: its question, or the save it led to, is open.
    bool closing_ = false;
    bool dragging_ = false;
    std::optional<size_t> insertion_;
    int state_width_ = 0;
    // A walk's life (a check, a drop's read): idle, walking the list, asked to stop, or asked to stop and
    // then close.
    enum class CheckState { kIdle, kRunning, kStopping, kClosing };
    CheckState check_ = CheckState::kIdle;
    // Messages that would change the list, taken while a walk went on: posted again once it ends.
    std::vector<MSG> held_;
    bool handed_over_pending_ = false;
    // The bytes of the hand-overs not taken in yet: shown as rows even where the file changed in another way,
    // so that a save that writes over it keeps them.
    std::string handed_over_bytes_;
    bool thumbnails_ = false;
    bool selection_queued_ = false;
    int dpi_ = 96;
    int buttons_width_ = 0;      // at 96 DPI, from the longest caption: GiveFont
    std::vector<int> laid_out_;  // the places LayOut last gave, flat: the same again moves nothing
    HFONT font_ = nullptr;       // the system's message font at the window's DPI, the window's own
    HACCEL keys_ = nullptr;
    // The keys took a chord of the Alt held now: its release alone is no call for the window menu.
    bool alt_chord_taken_ = false;
    HWND view_ = nullptr;
    HWND tip_ = nullptr;
    std::optional<size_t> tip_row_;  // the row under the pointer, whose path the tip says
    std::wstring tip_text_;          // alive while the tip shows it
    // The control that had the focus when the window was last deactivated.
    HWND saved_focus_ = nullptr;
    HWND progress_ = nullptr;
    HWND note_ = nullptr;
    std::vector<HWND> buttons_;
    struct PendingDrop {
        size_t at;
        std::vector<std::wstring> paths;
        // Picked in a dialog: the files in the order given rather than grouped by folder.
        DropOrder order = DropOrder::kByFolder;
        // A folder added with every folder under it, walked as its read begins.
        bool subfolders = false;
    };
    std::vector<PendingDrop> drops_;
    bool states_queued_ = false;
    // The icon view asks for a row's label to say where the row is: no draw, and no question, while the
    // rows asked are looked at.
    bool asking_states_ = false;
    StateQuestions states_;
    // What the worker found while a walk had the list waits in it, and is taken as the walk ends, its stamps
    // kept where it agrees with what the walk found: the rows drawn after it are not looked at again.
    bool walk_ending_ = false;
    // The stamp each file had when its facts were last told to the list.
    std::unordered_map<std::wstring, FileStamp> state_stamps_;
    // The long path found for each line text that may hold a short name whose file is there (empty: the
    // same): kept by text, so a row keeps it when moved, and a line saved by its short name finds it again.
    std::unordered_map<std::wstring, std::wstring> long_paths_;
    DropTarget drop_target_;
    std::unique_ptr<ListePictures> pictures_;
    std::unique_ptr<CommonDialog> own_dialog_;
    CommonDialog* pictures_dialog_ = nullptr;
    // One blank image of a thumbnail's size: the room the icon view keeps for each.
    HIMAGELIST thumbnail_room_ = nullptr;
    std::wstring cell_;  // the text last given to the view, alive until it asks again
    // The last sort by a header: its column, and the lines of its places as it left them; a click on the same
    // header that finds them so reverses them.
    struct HeaderSort {
        int column = 0;
        Selection places;
        std::vector<std::wstring> texts;
    };
    std::optional<HeaderSort> header_sort_;
};

}  // namespace orvane

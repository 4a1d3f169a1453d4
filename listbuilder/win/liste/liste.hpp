// Liste, the window "Liste du diaporama": the slideshow list, one row a line in a virtual list-view, with its
// commands (move, remove, undo, check, save). Owned by Principale and modal to it: while it is open the main
// window takes no input, and paths handed over wait for it to close.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/slideshow_list.hpp"
#include "win/drop_target.hpp"
#include "win/window.hpp"

namespace orvane {

class ListePictures;
struct Question;

class Liste final : public Window {
public:
    explicit Liste(std::wstring list_file);
    ~Liste() override;
    // Shows the window over owner, disabled meanwhile, and returns once it is closed.
    void RunModal(HWND owner);

private:
    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    [[nodiscard]] std::optional<Failure> CreateControls();
    void LayOut();
    // Moved to a screen of another DPI: the font and the columns at the new one, the size Windows suggests.
    void OnDpiChanged(int dpi, const RECT& suggested);
    void GiveFont(bool redraw);
    LRESULT OnCommand(UINT id);
    LRESULT OnNotify(NMHDR& header);
    void OnGetDispInfo(NMLVDISPINFOW& info);
    void OnClose();
    // A drag of rows in the view (liste_commands.cpp): from LVN_BEGINDRAG to the button's release, under the
    // window's capture.
    void BeginRowDrag();
    // released: where the button was let go, in the client area; none when the drag was cancelled.
    void EndRowDrag(std::optional<POINT> released);
    // The row before which rows dropped at this point of the client area go (size() past the last).
    size_t InsertionRow(POINT client) const;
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

    // The commands, each named after its button.
    void Up_Click();
    void Down_Click();
    void Remove_Click();
    void Duplicates_Click();
    void Missing_Click();
    void Both_Click();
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

    void Load();
    // "Enregistrer" is off for a list read-only as read: the note says why.
    void EnableSave();
    // What the window says of the list as read: read-only, saved as Unicode, line ends to repair.
    std::wstring NoteText() const;
    // A question of liste_questions.hpp in the program's own box, its text with the inserts and after it
    // more; the answer chosen, or IDCANCEL.
    int Ask(const Question& question, std::initializer_list<std::wstring_view> inserts = {},
            const std::wstring& after = {});
    // After a change of the lines: the count, the caption, the selection, the states cached.
    void Refresh(const Selection& selection);
    Selection Selected() const;
    std::wstring StateText(size_t line);
    // Asks the file system about the rows on screen; the list keeps the answers.
    void CheckShown();

    std::wstring list_file_;
    SlideshowList list_;
    bool read_only_ = false;
    bool done_ = false;
    bool checking_ = false;
    bool dragging_ = false;
    bool stop_checking_ = false;
    bool thumbnails_ = false;
    bool selection_queued_ = false;
    int dpi_ = 96;
    HFONT font_ = nullptr;  // the system's message font at the window's DPI, the window's own
    HACCEL keys_ = nullptr;
    HWND view_ = nullptr;
    // The control that had the focus when the window was last deactivated.
    HWND saved_focus_ = nullptr;
    HWND progress_ = nullptr;
    HWND note_ = nullptr;
    std::vector<HWND> buttons_;
    struct PendingDrop {
        size_t at;
        std::vector<std::wstring> paths;
    };
    std::vector<PendingDrop> drops_;
    DropTarget drop_target_;
    std::unique_ptr<ListePictures> pictures_;
    // One blank image of a thumbnail's size: the room the icon view keeps for each.
    HIMAGELIST thumbnail_room_ = nullptr;
    std::wstring cell_;  // the text last given to the view, alive until it asks again
};

}  // namespace orvane

// Principale, Orvane's only window: its thirteen controls, the menu and its Clicks, the modes, the state
// record every handler shares, and the start sequence. Its members are defined in the principale*.cpp family:
// principale.cpp builds the window and dispatches, each other file is one room of its work.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/paths/folder_listing.hpp"
#include "core/paths/image_types.hpp"
#include "core/window/batches.hpp"
#include "core/window/layout.hpp"
#include "core/window/modes.hpp"
#include "win/base/failure.hpp"
#include "win/base/gdi.hpp"
#include "win/base/window.hpp"
#include "win/controls/common_dialog.hpp"
#include "win/controls/dir_list.hpp"
#include "win/controls/drive_list.hpp"
#include "win/controls/file_list.hpp"
#include "win/controls/menu.hpp"
#include "win/controls/picture_box.hpp"
#include "win/explorer/drop_target.hpp"

namespace orvane {

// What each name is on screen (the README's table in full):
//   Text2          the "Saisie confirmée" box of confirmed mode; a click on it ends the program
//   Command1       the "&Confirmer" button          Picture1-4  the listing's four columns, 25 names each
//   File1          hidden: the open folder's names that match filtre
//   Drive1, Dir1   the drive list and folder list   Label2      "Choix du dossier", their title
//   Label1         the sentence above the columns   Text1       the last file appended in file-by-file mode
//   CommonDialog1  the open-file dialog of "&Fichier par fichier"
//   status_        the status bar: a long batch's progress, then how many lines it wrote
//   nombre, liste  how many names the listing holds, and they; chemin its folder; nom its last path
//   filtre         the chosen type's pattern list (core/paths/image_types.hpp); h, w, hc, wc the screens, in
//                  twips
//   batches_       paths from Explorer, queued until no box or dialog of the window is open and no batch runs
class Principale final : public Window {
public:
    // The slideshow list file and Notepad; tests may point them elsewhere.
    struct Paths {
        std::wstring list_file;
        std::wstring notepad;
        // The same list file as file-by-file mode names it, with a capital D.
        std::wstring list_file_capital_d;
    };

    explicit Principale(Paths paths);
    // Creates the window hidden.
    [[nodiscard]] std::optional<Failure> Create();
    // The start sequence: ends with the window shown in blank mode. Its working controls follow, made hidden
    // once the window is idle, or sooner by the first handler that needs them.
    void Load();

    // The window state record. Sizes are 32-bit: a 16-bit twip count overflows past 2184 pixels.
    std::int32_t nombre = 0;
    std::wstring chemin;
    std::wstring nom;
    std::int32_t h = 0;
    std::int32_t w = 0;
    std::int32_t hc = 0;
    std::int32_t wc = 0;
    std::wstring filtre;

    // The open-file dialog component of file-by-file mode; tests may stand in for its dialog.
    CommonDialog& CommonDialog1() { return common_dialog1_; }

    // Paths from Explorer (principale_explorer.cpp): dropped on the window, given on the command line or
    // handed over by another Orvane. Each batch becomes one append, made once no box or dialog of the window
    // is open and the batch before it is done. promised: the giver was told they would be added, so a close
    // does not stop them (a drop is the user's own, which the close stops).
    void OfferPaths(std::vector<std::wstring> paths, bool promised = true);

private:
    struct Command {
        UINT id;
        void (Principale::*click)();
    };
    static const Command kMenuCommands[];
    static const Command kSubmenuClicks[];

    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    // Makes the working controls if they are not yet: false when they are not there (being made, or their
    // making failed, which has closed the window).
    [[nodiscard]] bool ControlsMade();
    LRESULT OnDestroy();
    LRESULT OnActivate(UINT state, bool minimized, WPARAM wparam, LPARAM lparam);
    void SaveFocus();
    [[nodiscard]] bool RestoreFocus();
    void OnSize(WPARAM kind);
    LRESULT OnEraseBackground(HDC dc);
    LRESULT OnInitMenuPopup(HMENU submenu, bool system_menu);
    LRESULT OnCommand(UINT id, UINT code, HWND control);
    LRESULT OnControlColour(UINT message, HDC dc, HWND control);
    LRESULT OnGetDefaultId();
    LRESULT OnMeasureItem(MEASUREITEMSTRUCT& item);
    LRESULT OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnEnterMenuLoop();
    void OnExitMenuLoop();
    static LRESULT CALLBACK MenuKeys(int code, WPARAM wparam, LPARAM lparam);

    [[nodiscard]] std::optional<Failure> CreateControls();
    [[nodiscard]] std::optional<Failure> CreateStatic(HWND& control, int id, UINT text, RECT place,
                                                      HFONT font);
    [[nodiscard]] std::optional<Failure> CreateEdit(HWND& control, int id, UINT text, DWORD style, RECT place,
                                                    HFONT font);
    [[nodiscard]] std::optional<Failure> CreateCommand1(RECT place);
    [[nodiscard]] std::optional<Failure> CreateStatusBar();
    RECT StoredPlace(int left, int top, int width, int height) const;
    void ArrangeTabOrder();
    HWND ControlWindow(Control control) const;
    // keep_status: the status bar is to say something new at once, and stays.
    void Apply(std::span<const VisibilityStep> steps, bool keep_status = false);
    void DrawCommand1(const DRAWITEMSTRUCT& item) const;
    // What screen readers read for each working control (principale_names.cpp).
    void NameControls();

    // The layout (principale_layout.cpp): blocks 1 and 2 at Load, block 3 once the controls exist; the fonts
    // and places again when the window moves to a screen of another DPI.
    void MakeFonts();
    void LayOutWindow();
    // Block 3 from the drive list made: the list moved to its place, the others' places set in layout_.
    void LayOutControls();
    // A control's place from block 3, in pixels.
    RECT LaidOut(Control control) const;
    // On the client area's bottom edge, below the lowest control, in a size of the default face that fits.
    void PlaceStatusBar();
    LRESULT OnDpiChanged(int dpi, const RECT& suggested);

    // Shared procedure and event handlers, named after the domain.
    void CacheTout();
    void Reamenagement_Click();
    void Dossier_Click();
    // The Click of every image-type entry (icocur, metaim, ... touim): one row of core/paths/image_types.hpp.
    void ImageType_Click(const ImageType& type);
    void Fichier_Click();  // principale_file_mode.cpp
    // The window "Liste du diaporama" (win/liste/), modal.
    void Voir_Click();
    void mod_Click();
    void supr_Click();
    void Quitter_Click();
    void Text2_Click();
    // Folder mode (principale_folder_mode.cpp).
    void EffaceListe();
    void Drive1_Change();
    void Dir1_DblClick();
    void Dir1_Change();
    void Command1_Click();

    // Explorer's paths (principale_explorer.cpp). Well above the messages principale.cpp numbers from WM_APP
    // + 1.
    static constexpr UINT kAddPending = WM_APP + 0x100;
    struct Batch;
    // Does what the batches' machine says.
    void Do(BatchAction action);
    // Runs the queued batches one after another while the window is free, then goes if a close waited.
    void RunQueue();
    // One batch from its paths to the lines written and what the window says of them.
    void AddBatch(PathBatch offered);
    // Runs the batch, painting between its steps, showing its progress and taking Esc to stop it.
    void RunBatch(Batch& batch);
    // While a batch runs: whether the message is one the window must not act on (a command could start
    // another append, or end the program under it).
    static bool BusyRefuses(UINT message, WPARAM wparam, LPARAM lparam);
    // Says in the status bar how many lines a batch wrote; any later mode change hides it again.
    void TellAdded(size_t written);
    // Every way the window closes: the batches already taken are added first.
    void AskClose();
    LRESULT OnCopyData(const COPYDATASTRUCT* data);
    LRESULT OnDropFiles(HDROP drop);

    static LRESULT CALLBACK Text2Subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR id, DWORD_PTR data);

    Paths paths_;
    int dpi_ = 96;
    int exit_code_ = 0;
    // The control that had the focus when the window was last deactivated or minimised.
    HWND saved_focus_ = nullptr;
    // Tells whether a key was pressed in the menu now open.
    HHOOK menu_hook_ = nullptr;
    // Entries 1 to 100 (the listing's capacity) are liste[0] to liste[99]; an empty entry holds nothing.
    std::array<std::wstring, kListingCapacity> liste;
    Layout layout_;

    std::vector<SubmenuEntry> submenus_;
    UniqueFont default_font_;
    UniqueFont status_font_;
    UniqueFont serif_975_bold_;
    UniqueFont serif_975_;
    UniqueFont serif_675_bold_;
    UniqueFont serif_12_bold_;
    UniqueBrush background_brush_;
    UniqueBrush text2_brush_;
    UniqueBrush command1_brush_;
    UniqueBrush label1_brush_;
    UniqueBrush label2_brush_;

    HWND text1_ = nullptr;
    HWND text2_ = nullptr;
    HWND command1_ = nullptr;
    HWND label1_ = nullptr;
    HWND label2_ = nullptr;
    HWND status_ = nullptr;
    FileList file1_;
    DriveList drive1_;
    DirList dir1_;
    PictureBox picture1_;
    PictureBox picture2_;
    PictureBox picture3_;
    PictureBox picture4_;
    CommonDialog common_dialog1_;
    // Idle, running a batch, or closing once what was promised is added; it takes no more hand-overs then.
    BatchMachine batches_;
    // The batch being read and written; meanwhile the window takes no input that appends.
    Batch* batch_ = nullptr;
    enum class Controls { kNone, kMaking, kMade } controls_ = Controls::kNone;
    DropTarget drop_target_;
};

}  // namespace orvane

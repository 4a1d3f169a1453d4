// The pictures of the window "Liste du diaporama": the preview pane beside the rows (the selected row's
// picture fitted in it, its pixel size and file size under it, or why there is none), the thumbnails drawn in
// the rows' icon view, and the decoding worker both ask. Only paths go in and out here, so the list's model
// and the decoder's GDI never meet in one file.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/pictures/exif.hpp"
#include "core/pictures/stamped_cache.hpp"
#include "win/base/failure.hpp"

namespace orvane {

struct FactsAsk;
struct FactsResult;

class ListePictures {
public:
    // The line's path at a row of the view, or nothing for a row without one (an empty line, past the end).
    using PathOfRow = std::function<std::optional<std::wstring>(std::size_t row)>;
    // window gets kReady when decoded pictures wait for TakeResults.
    ListePictures(HWND window, PathOfRow path_of_row);
    ~ListePictures();
    ListePictures(const ListePictures&) = delete;
    ListePictures& operator=(const ListePictures&) = delete;

    static const UINT kReady;

    // The pane, a child of the window with IDC_LISTE_PREVIEW, and the worker's thread.
    [[nodiscard]] std::optional<Failure> Create(HFONT font, int dpi);
    HWND pane() const;

    // The picture of this line is the one to show (nothing: no row selected), and under it shown_path, the
    // path as its row shows it. said: a row whose line names no file the player shows, what its row says of
    // it, shown in the picture's place with nothing decoded.
    void Preview(const std::optional<std::wstring>& path, const std::wstring& shown_path = {},
                 const std::wstring& said = {});
    // The pane has been moved or sized: the preview is decoded again at the new size.
    void PaneResized();
    // On kReady. Returns whether the rows show something new (a thumbnail, in icon view, or a line's picture
    // state), so that they are drawn again.
    [[nodiscard]] bool TakeResults(bool thumbnails);

    // The side of a thumbnail's square, in pixels at the window's DPI.
    int ThumbnailSide() const;
    // NM_CUSTOMDRAW of the rows: the rows drawn are those whose thumbnails are asked for, and in icon view
    // each gets its thumbnail drawn. In the rows' own view the thumbnails only tell the state column what
    // each picture is.
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw, bool thumbnails);
    // The files of rows drawn, asked on the worker for their states (PictureWorker::AskFacts), and what it
    // found of them.
    void AskFacts(std::vector<FactsAsk> asks);
    [[nodiscard]] std::vector<FactsResult> TakeFacts();

    // The date taken that a decode of the file found in its Exif, with the stamp the file had then: a sort by
    // date takes it while the file keeps that stamp, without reading the file again.
    struct TakenDate {
        FileStamp stamp;
        LocalStamp taken = 0;
    };
    std::optional<TakenDate> KnownTaken(const std::wstring& path) const;

    // The rows have changed (moved, removed, put in): the rows last shown are no longer known.
    void ForgetShown();

    // What the state column says of a line whose path is fine but whose picture is not (not the type its name
    // says, unreadable, cut short); empty when nothing of the kind is known.
    std::wstring StateText(const std::wstring& path) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace orvane

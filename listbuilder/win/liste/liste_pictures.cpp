// The list window's pictures: the preview pane, which paints what the worker decoded for the selected row,
// and the thumbnails of the rows' icon view, asked for the rows drawn only.
#include "win/liste/liste_pictures.hpp"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cwctype>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/pictures/preview_text.hpp"
#include "res/resource.h"
#include "win/base/gdi.hpp"
#include "win/base/window.hpp"
#include "win/controls/accessible.hpp"
#include "win/liste/picture.hpp"

namespace orvane {

const UINT ListePictures::kReady = kPicturesReady;

namespace {

constexpr wchar_t kPaneClass[] = L"OrvaneApercu";
constexpr int kThumbnailSide = 96;  // at 96 DPI

std::wstring FileNameIn(const std::wstring& path) {
    return path.substr(path.find_last_of(L"\\/") + 1);
}

// A state and the format found, as both a preview and a thumbnail learn them, true while the file's stamp is
// the same.
struct Known {
    PictureState state;
    PictureFormat found;
    FileStamp stamp;
};

std::wstring StateTextOf(const Known& known) {
    const unsigned id = PictureStateTextId(known.state);
    if (id == 0) return {};
    return ResourceString(id, {FormatName(known.found)});
}

// A state alone in the pane is a sentence: the rows show it in lower case among the others.
std::wstring Sentence(std::wstring text) {
    if (!text.empty()) text[0] = static_cast<wchar_t>(towupper(text[0]));
    return text;
}

bool HasPixels(PictureState state) {
    return state == PictureState::kShown || state == PictureState::kMisnamed;
}

// The pane: its picture, and under it its pixel size and file size, or in its place the reason for none. Its
// window text is what a screen reader hears of it.
class Pane final : public Window {
public:
    struct Shown {
        std::optional<std::wstring> path;        // none: no row selected
        std::shared_ptr<const Picture> picture;  // none yet: being decoded
        std::wstring name;                       // the path as its row shows it, said under all the rest
        std::wstring said;                       // a line with no picture to decode: its row's state
    };

    [[nodiscard]] std::optional<Failure> Create(HWND parent, HFONT font, int dpi) {
        font_ = font;
        dpi_ = dpi;
        WNDCLASSEXW window_class{};
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.lpszClassName = kPaneClass;
        if (auto failure = Register(window_class)) return failure;
        if (auto failure = Window::Create(
                WS_EX_CLIENTEDGE, kPaneClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS,
                RECT{}, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_LISTE_PREVIEW))))
            return failure;
        static_cast<void>(GiveAccessibleName(hwnd(), ROLE_SYSTEM_GRAPHIC, [this] { return Spoken(); }));
        return std::nullopt;
    }

    void Show(Shown shown) {
        shown_ = std::move(shown);
        InvalidateRect(hwnd(), nullptr, FALSE);
        // Screen readers follow the name as it changes.
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd(), OBJID_CLIENT, CHILDID_SELF);
    }
    const Shown& shown() const { return shown_; }

    // Where the picture goes: the client area less a margin and the lines of text under it.
    RECT PictureArea() const {
        RECT client{};
        GetClientRect(hwnd(), &client);
        const int pad = MulDiv(6, dpi_, 96);
        InflateRect(&client, -pad, -pad);
        client.bottom -= kLinesUnder * LineHeight() + pad;
        if (client.bottom < client.top) client.bottom = client.top;
        if (client.right < client.left) client.right = client.left;
        return client;
    }

    std::wstring Spoken() const {
        if (!shown_.path) return ResourceString(IDS_APERCU_NAME_NONE);
        const std::wstring name = FileNameIn(Name());
        if (!shown_.said.empty())
            return name.empty() ? Sentence(shown_.said)
                                : ResourceString(IDS_APERCU_NAME_WHY, {name, shown_.said});
        if (!shown_.picture)
            return ResourceString(IDS_APERCU_NAME_WHY, {name, ResourceString(IDS_APERCU_LOADING)});
        const Picture& picture = *shown_.picture;
        const std::wstring state = StateTextOf({picture.state, picture.found, {}});
        if (!HasPixels(picture.state)) return ResourceString(IDS_APERCU_NAME_WHY, {name, state});
        std::wstring spoken = ResourceString(IDS_APERCU_NAME, {name, std::to_wstring(picture.pixels.width),
                                                               std::to_wstring(picture.pixels.height)});
        if (!state.empty()) spoken += L", " + state;
        return spoken;
    }

private:
    // The size and the state under the picture, then its path.
    static constexpr int kLinesUnder = 3;

    const std::wstring& Name() const { return shown_.name.empty() ? *shown_.path : shown_.name; }

    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override {
        switch (message) {
            case WM_ERASEBKGND:
                return 1;  // Paint fills it all, off screen first
            case WM_PAINT: {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(hwnd(), &paint);
                if (dc != nullptr) PaintOn(dc);
                EndPaint(hwnd(), &paint);
                return 0;
            }
            case WM_PRINTCLIENT:
                PaintOn(reinterpret_cast<HDC>(wparam));
                return 0;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                InvalidateRect(hwnd(), nullptr, FALSE);
                return 0;
            case WM_GETTEXTLENGTH:
                return static_cast<LRESULT>(Spoken().size());
            case WM_GETTEXT: {
                const std::wstring text = Spoken();
                const auto room = static_cast<size_t>(wparam);
                auto* buffer = reinterpret_cast<wchar_t*>(lparam);
                if (room == 0 || buffer == nullptr) return 0;
                const size_t copied = std::min(room - 1, text.size());
                std::copy_n(text.data(), copied, buffer);
                buffer[copied] = L'\0';
                return static_cast<LRESULT>(copied);
            }
        }
        return Default(message, wparam, lparam);
    }

    int LineHeight() const {
        WindowDc screen(hwnd());
        SelectedObject font(screen.get(), font_);
        TEXTMETRICW metrics{};
        GetTextMetricsW(screen.get(), &metrics);
        return metrics.tmHeight + metrics.tmExternalLeading;
    }

    void PaintOn(HDC target) {
        RECT client{};
        GetClientRect(hwnd(), &client);
        // Drawn whole off screen, then copied: no flicker as the selection moves.
        HDC dc = CreateCompatibleDC(target);
        UniqueBitmap canvas(CreateCompatibleBitmap(target, std::max<LONG>(1, client.right),
                                                   std::max<LONG>(1, client.bottom)));
        if (dc == nullptr || !canvas) {
            if (dc != nullptr) DeleteDC(dc);
            Draw(target, client);
            return;
        }
        {
            SelectedObject into(dc, canvas.get());
            Draw(dc, client);
            BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        }
        DeleteDC(dc);
    }

    void Draw(HDC dc, const RECT& client) const {
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        SelectedObject font(dc, font_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        const RECT area = PictureArea();
        std::wstring middle;  // said in the picture's place
        std::wstring under[kLinesUnder - 1];
        LONG under_top = area.bottom;  // just under the picture, which is centred in its area
        if (!shown_.path) {
            middle = ResourceString(IDS_APERCU_NONE);
        } else if (!shown_.said.empty()) {
            middle = Sentence(shown_.said);
        } else if (!shown_.picture) {
            middle = ResourceString(IDS_APERCU_LOADING);
        } else {
            const Picture& picture = *shown_.picture;
            const std::wstring state = StateTextOf({picture.state, picture.found, {}});
            if (HasPixels(picture.state)) {
                DrawPicture(dc, area, picture);
                under_top = std::min<LONG>(
                    area.bottom,
                    area.top + (area.bottom - area.top + static_cast<LONG>(picture.drawn.height)) / 2);
                under[0] = ResourceString(IDS_APERCU_PIXELS, {std::to_wstring(picture.pixels.width),
                                                              std::to_wstring(picture.pixels.height)});
                const SizeText size = FileSizeText(picture.file_bytes);
                under[0] += L" \u2014 " + ResourceString(size.text_id, {size.number});
                under[1] = state;
            } else {
                middle = Sentence(state);
            }
        }
        if (!middle.empty()) {
            RECT box = area;
            DrawTextW(dc, middle.c_str(), -1, &box, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
            const int height = box.bottom - box.top;
            box = area;
            box.top += std::max<LONG>(0, (area.bottom - area.top - height) / 2);
            DrawTextW(dc, middle.c_str(), -1, &box, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        }
        RECT line{area.left, under_top + MulDiv(6, dpi_, 96), area.right, 0};
        for (const std::wstring& text : under) {
            if (text.empty()) continue;
            line.bottom = line.top + LineHeight();
            DrawTextW(dc, text.c_str(), -1, &line, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
            line.top = line.bottom;
        }
        if (shown_.path) {
            // Cut in its middle, so that the name and the drive stay.
            line.bottom = line.top + LineHeight();
            DrawTextW(dc, Name().c_str(), -1, &line,
                      DT_CENTER | DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_NOPREFIX);
        }
        if (GetFocus() == hwnd() && (SendMessageW(hwnd(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0) {
            RECT focus = client;
            InflateRect(&focus, -1, -1);
            DrawFocusRect(dc, &focus);
        }
    }

    HFONT font_ = nullptr;
    int dpi_ = 96;
    Shown shown_;
};

}  // namespace

struct ListePictures::Parts {
    Parts(HWND window, PathOfRow path_of_row)
        : window(window), path_of_row(std::move(path_of_row)), worker(window) {}

    PixelSize PreviewBox() const {
        const RECT area = pane.PictureArea();
        return {static_cast<std::uint32_t>(std::max<LONG>(0, area.right - area.left)),
                static_cast<std::uint32_t>(std::max<LONG>(0, area.bottom - area.top))};
    }
    PixelSize ThumbnailBox() const {
        const auto side = static_cast<std::uint32_t>(MulDiv(kThumbnailSide, dpi, 96));
        return {side, side};
    }
    void Want(std::size_t row, const std::wstring& path) {
        if (std::find(wanted.begin(), wanted.end(), std::make_pair(row, path)) == wanted.end())
            wanted.emplace_back(row, path);
    }
    // Whether a path was asked for as far as can be: its thumbnail is there, or its picture has none to give,
    // or (for the state column alone) its state is known. What is asked then is only whether its file
    // changed.
    bool Done(const std::wstring& path, bool thumbnails) {
        if (const auto found = known.find(path);
            found != known.end() && (!thumbnails || !HasPixels(found->second.state)))
            return true;
        return worker.Thumbnail(path, ThumbnailBox()) != nullptr;
    }
    void AskPreview() {
        if (!pane.shown().path || preview_box.width == 0 || preview_box.height == 0) {
            worker.DropPreview();
            return;
        }
        worker.WantPreview(*pane.shown().path, preview_box);
    }

    HWND window;
    PathOfRow path_of_row;
    PictureWorker worker;
    Pane pane;
    int dpi = 96;
    PixelSize preview_box;
    // What was found wrong with each path decoded, so the state column and the thumbnails of failures need no
    // decode again while their files keep their stamps.
    std::unordered_map<std::wstring, Known> known;
    // What decodes found of dates taken: a few dozen bytes a file decoded.
    std::unordered_map<std::wstring, ListePictures::TakenDate> taken;
    // The rows drawn whose thumbnails are not there yet, with their paths.
    std::vector<std::pair<std::size_t, std::wstring>> wanted;
};

ListePictures::ListePictures(HWND window, PathOfRow path_of_row)
    : parts_(std::make_unique<Parts>(window, std::move(path_of_row))) {}

ListePictures::~ListePictures() = default;

std::optional<Failure> ListePictures::Create(HFONT font, int dpi) {
    parts_->dpi = dpi;
    if (auto failure = parts_->pane.Create(parts_->window, font, dpi)) return failure;
    return parts_->worker.Start();
}

HWND ListePictures::pane() const {
    return parts_->pane.hwnd();
}

void ListePictures::Preview(const std::optional<std::wstring>& path, const std::wstring& shown_path,
                            const std::wstring& said) {
    if (!said.empty()) {
        parts_->pane.Show({path, nullptr, shown_path, said});
        parts_->worker.DropPreview();
        return;
    }
    if (path == parts_->pane.shown().path && parts_->pane.shown().said.empty()) {
        // Its long path may have come since.
        if (shown_path != parts_->pane.shown().name) {
            Pane::Shown again = parts_->pane.shown();
            again.name = shown_path;
            parts_->pane.Show(std::move(again));
        }
        // The same row again: its picture is decoded again only if its file has changed since.
        const Pane::Shown& shown = parts_->pane.shown();
        if (shown.path && shown.picture && parts_->preview_box.width != 0 && parts_->preview_box.height != 0)
            parts_->worker.WantPreview(*shown.path, parts_->preview_box, shown.picture->stamp);
        return;
    }
    parts_->pane.Show({path, nullptr, shown_path, {}});
    parts_->AskPreview();
}

void ListePictures::PaneResized() {
    const PixelSize box = parts_->PreviewBox();
    if (box == parts_->preview_box) return;
    parts_->preview_box = box;
    // The picture at the old size stays until the new one comes.
    parts_->AskPreview();
}

bool ListePictures::TakeResults(bool thumbnails) {
    bool changed = false;
    for (PictureResult& result : parts_->worker.TakeResults()) {
        if (!result.picture) continue;
        if (result.picture->taken && result.picture->stamp.found)
            parts_->taken.insert_or_assign(result.path,
                                           TakenDate{result.picture->stamp, *result.picture->taken});
        const std::wstring said = StateText(result.path);
        const Known known{result.picture->state, result.picture->found, result.picture->stamp};
        if (known.state == PictureState::kShown) {
            // Only what is wrong is kept, so what the window keeps grows with the faulty files, not the list;
            // a picture shown is known again from the thumbnails' cache, or by its next decode.
            parts_->known.erase(result.path);
        } else {
            parts_->known.insert_or_assign(result.path, known);
        }
        // The rows are drawn again only for what they show: a thumbnail, or a state column that says
        // otherwise.
        if (StateText(result.path) != said) changed = true;
        if (result.use == PictureUse::kThumbnail) {
            changed = changed || thumbnails;
            continue;
        }
        // The worker gives a preview only while it is still the one asked for the pane, at its box.
        const Pane::Shown& shown = parts_->pane.shown();
        parts_->pane.Show({shown.path, std::move(result.picture), shown.name, {}});
    }
    return changed;
}

std::optional<ListePictures::TakenDate> ListePictures::KnownTaken(const std::wstring& path) const {
    const auto found = parts_->taken.find(path);
    if (found == parts_->taken.end()) return std::nullopt;
    return found->second;
}

int ListePictures::ThumbnailSide() const {
    return static_cast<int>(parts_->ThumbnailBox().width);
}

LRESULT ListePictures::CustomDraw(NMLVCUSTOMDRAW& draw, bool thumbnails) {
    HWND view = draw.nmcd.hdr.hwndFrom;
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT:
            if (thumbnails) return CDRF_NOTIFYPOSTPAINT;
            // Even a row whose picture is known is asked for: its file may have changed since.
            if (const auto path = parts_->path_of_row(static_cast<std::size_t>(draw.nmcd.dwItemSpec)))
                parts_->Want(static_cast<std::size_t>(draw.nmcd.dwItemSpec), *path);
            return CDRF_DODEFAULT;
        case CDDS_ITEMPOSTPAINT: {
            const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
            const std::optional<std::wstring> path = parts_->path_of_row(row);
            if (!path) return CDRF_DODEFAULT;
            RECT icon{LVIR_ICON, 0, 0, 0};
            if (SendMessageW(view, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&icon)) == FALSE)
                return CDRF_DODEFAULT;
            // What is drawn may be of the file as it was: asked for, it is looked at again.
            parts_->Want(row, *path);
            std::optional<Known> failed;
            if (auto thumbnail = parts_->worker.Thumbnail(*path, parts_->ThumbnailBox())) {
                if (HasPixels(thumbnail->state)) {
                    DrawPicture(draw.nmcd.hdc, icon, *thumbnail);
                    return CDRF_DODEFAULT;
                }
                failed = Known{thumbnail->state, thumbnail->found, thumbnail->stamp};
            } else if (auto known = parts_->known.find(*path);
                       known != parts_->known.end() && !HasPixels(known->second.state)) {
                failed = known->second;
            }
            if (failed) {
                // Nothing to decode again: the reason in the thumbnail's place.
                const std::wstring text = StateTextOf(*failed);
                SetTextColor(draw.nmcd.hdc, GetSysColor(COLOR_GRAYTEXT));
                SetBkMode(draw.nmcd.hdc, TRANSPARENT);
                DrawTextW(draw.nmcd.hdc, text.c_str(), -1, &icon, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
            }
            return CDRF_DODEFAULT;
        }
        case CDDS_POSTPAINT: {
            // The rows drawn now and those drawn before that are still on screen: a paint of a few rows
            // drops none of the others.
            RECT client{};
            GetClientRect(view, &client);
            std::vector<ThumbnailAsk> asks;
            auto& wanted = parts_->wanted;
            std::erase_if(wanted, [&](const std::pair<std::size_t, std::wstring>& row) {
                RECT bounds{LVIR_BOUNDS, 0, 0, 0};
                RECT common{};
                return SendMessageW(view, LVM_GETITEMRECT, row.first, reinterpret_cast<LPARAM>(&bounds)) ==
                           FALSE ||
                       IntersectRect(&common, &bounds, &client) == FALSE;
            });
            for (const auto& row : wanted) {
                const auto known = parts_->known.find(row.second);
                asks.push_back({row.second, known != parts_->known.end()
                                                ? std::optional<FileStamp>(known->second.stamp)
                                                : std::nullopt});
            }
            parts_->worker.AskThumbnails(std::move(asks), parts_->ThumbnailBox());
            // Those done are asked no more until drawn again; the others are asked with every paint.
            std::erase_if(wanted, [&](const std::pair<std::size_t, std::wstring>& row) {
                return parts_->Done(row.second, thumbnails);
            });
            return CDRF_DODEFAULT;
        }
    }
    return CDRF_DODEFAULT;
}

void ListePictures::AskFacts(std::vector<FactsAsk> asks) {
    parts_->worker.AskFacts(std::move(asks));
}

std::vector<FactsResult> ListePictures::TakeFacts() {
    return parts_->worker.TakeFacts();
}

void ListePictures::ForgetShown() {
    parts_->wanted.clear();
}

std::wstring ListePictures::StateText(const std::wstring& path) const {
    const auto known = parts_->known.find(path);
    if (known == parts_->known.end()) return {};
    switch (known->second.state) {
        case PictureState::kMisnamed:
        case PictureState::kUnreadable:
        case PictureState::kIncomplete:
        case PictureState::kTooComplex:
        case PictureState::kTooLarge:
        case PictureState::kTooSlow:
            return StateTextOf(known->second);
        default:
            return {};
    }
}

}  // namespace orvane

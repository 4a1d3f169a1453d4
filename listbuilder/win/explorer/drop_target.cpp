// The IDropTarget of a window: it takes only CF_HDROP data, always as a copy, and reads the paths out of it.
#include "win/explorer/drop_target.hpp"

#include <shellapi.h>

#include <new>
#include <utility>

#include "win/base/com_object.hpp"
#include "win/base/late_bound.hpp"

namespace orvane {

namespace {

FORMATETC HdropFormat() {
    return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

class Target final : public ComObject<IDropTarget> {
public:
    Target(std::function<bool()> accepts, DroppedFiles dropped)
        : accepts_(std::move(accepts)), dropped_(std::move(dropped)) {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        FORMATETC format = HdropFormat();
        has_files_ = data != nullptr && data->QueryGetData(&format) == S_OK;
        return Answer(effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return Answer(effect); }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        has_files_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
        const HRESULT answer = Answer(effect);
        if (*effect != DROPEFFECT_NONE) {
            // No exception may cross into OLE: a drop that cannot be read is a drop of nothing.
            try {
                std::vector<std::wstring> paths = DroppedPaths(data);
                if (paths.empty()) {
                    *effect = DROPEFFECT_NONE;
                } else {
                    dropped_(std::move(paths), POINT{point.x, point.y});
                }
            } catch (...) {
                *effect = DROPEFFECT_NONE;
            }
        }
        has_files_ = false;
        return answer;
    }

private:
    // A copy when the source allows it; the files themselves are never moved.
    HRESULT Answer(DWORD* effect) const {
        if (effect == nullptr) return E_INVALIDARG;
        const bool take = has_files_ && (*effect & DROPEFFECT_COPY) != 0 && accepts_();
        *effect = take ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }

    bool has_files_ = false;
    std::function<bool()> accepts_;
    DroppedFiles dropped_;
};

}  // namespace

std::vector<std::wstring> DroppedPaths(HDROP drop) {
    std::vector<std::wstring> paths;
    // DragQueryFileW reads the DROPFILES whether the source wrote wide or ANSI names.
    static const auto query = LateBound<decltype(DragQueryFileW)>(L"shell32.dll", "DragQueryFileW");
    if (query == nullptr) return paths;
    const UINT count = query(drop, 0xFFFFFFFF, nullptr, 0);
    paths.reserve(count);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = query(drop, i, nullptr, 0);
        if (length == 0) continue;
        std::wstring path(length, L'\0');
        if (query(drop, i, path.data(), length + 1) == length) paths.push_back(std::move(path));
    }
    return paths;
}

POINT DroppedPoint(HDROP drop) {
    POINT point{};
    static const auto query = LateBound<decltype(DragQueryPoint)>(L"shell32.dll", "DragQueryPoint");
    if (query != nullptr) query(drop, &point);
    return point;
}

void FinishDrop(HDROP drop) {
    static const auto finish = LateBound<decltype(DragFinish)>(L"shell32.dll", "DragFinish");
    if (finish != nullptr) finish(drop);
}

std::vector<std::wstring> DroppedPaths(IDataObject* data) {
    std::vector<std::wstring> paths;
    FORMATETC format = HdropFormat();
    STGMEDIUM medium{};
    if (data == nullptr || FAILED(data->GetData(&format, &medium))) return paths;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr)
        paths = DroppedPaths(static_cast<HDROP>(medium.hGlobal));
    ReleaseStgMedium(&medium);
    return paths;
}

IDropTarget* NewDropTarget(std::function<bool()> accepts, DroppedFiles dropped) {
    return new (std::nothrow) Target(std::move(accepts), std::move(dropped));
}

bool DropTarget::Register(HWND window, std::function<bool()> accepts, DroppedFiles dropped) {
    Revoke();
    IDropTarget* target = NewDropTarget(std::move(accepts), std::move(dropped));
    if (target == nullptr) return false;
    ole_.emplace(Apartment::Kind::kOle);
    // The system holds its own reference while the window is registered.
    const HRESULT result = RegisterDragDrop(window, target);
    target->Release();
    if (FAILED(result)) {
        ole_.reset();
        return false;
    }
    window_ = window;
    return true;
}

void DropTarget::Revoke() {
    if (window_ != nullptr) RevokeDragDrop(window_);
    window_ = nullptr;
    ole_.reset();
}

}  // namespace orvane

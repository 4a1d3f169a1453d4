// What the list window's worker found, shown: a report of states draws again only the rows it changed, so
// that the rows on screen are not painted whole at each answer.
#include <algorithm>
#include <string>
#include <vector>

#include "win/liste/liste.hpp"
#include "win/liste/liste_pictures.hpp"

namespace orvane {

void Liste::TakeFound() {
    if (!pictures_) return;
    // Thumbnails are drawn by the window over the view's room for them: the icon view is drawn whole.
    if (thumbnails_) {
        const bool drawn = pictures_->TakeResults(thumbnails_);
        const bool told = TakeStates();
        if (drawn || told) InvalidateRect(view_, nullptr, FALSE);
        return;
    }
    // The rows on screen, the last maybe partly, as they read before and after: what a row shows of its line
    // may follow from another's answer (the later of two rows of one file says it is its duplicate).
    const auto top = static_cast<size_t>(std::max<LRESULT>(0, SendMessageW(view_, LVM_GETTOPINDEX, 0, 0)));
    const auto page =
        static_cast<size_t>(std::max<LRESULT>(0, SendMessageW(view_, LVM_GETCOUNTPERPAGE, 0, 0)));
    const auto shown = [&] {
        std::vector<std::wstring> texts;
        for (size_t row = top; row < std::min(list_.size(), top + page + 1); ++row)
            texts.push_back(StateText(row) + L'\n' + ShownPath(row));
        return texts;
    };
    const std::vector<std::wstring> before = shown();
    const bool drawn = pictures_->TakeResults(thumbnails_);
    const bool told = TakeStates();
    if (!drawn && !told) return;
    const std::vector<std::wstring> after = shown();
    for (size_t i = 0; i < after.size();) {
        if (i < before.size() && before[i] == after[i]) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < after.size() && !(end < before.size() && before[end] == after[end])) ++end;
        SendMessageW(view_, LVM_REDRAWITEMS, top + i, static_cast<LPARAM>(top + end - 1));
        i = end;
    }
}

}  // namespace orvane

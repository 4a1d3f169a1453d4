// The mark that keeps two Orvane writers of one list from writing at once.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "win/base/unique_handle.hpp"

namespace orvane {

// The mark every Orvane writer of one list holds for the whole of its write (the one append, the list
// window's save): a named mutex of the list's full path, folded as Windows compares names, so that no two
// write at once and a save knows that no other Orvane's files stand beside the list. Waited for as a held
// list is, the window painting; a mark whose holder was killed is taken as it is.
class ListMark {
public:
    // Nothing, with the error in error, when another writer kept it for wait_ms.
    [[nodiscard]] static std::optional<ListMark> Take(const std::wstring& list_path, DWORD wait_ms,
                                                      DWORD& error);
    ListMark(ListMark&& other) noexcept = default;
    ListMark& operator=(ListMark&& other) noexcept;
    ~ListMark();

private:
    explicit ListMark(UniqueHandle mutex) : mutex_(std::move(mutex)) {}
    UniqueHandle mutex_;
};

// The name of a list's mark: the same for every name of one list (a short alias, another case, a relative
// path), another for another list.
[[nodiscard]] std::wstring ListMarkName(const std::wstring& list_path);

}  // namespace orvane

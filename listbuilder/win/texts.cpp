// Loading the string table's texts and filling in their inserts.
#include "win/texts.hpp"

namespace orvane {

std::wstring ResourceString(UINT id) {
    const wchar_t* text = nullptr;
    // A length of 0 asks for a read-only pointer into the resource itself, which is not null-terminated.
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

std::wstring ResourceString(UINT id, std::initializer_list<std::wstring_view> inserts) {
    const std::wstring pattern = ResourceString(id);
    std::wstring text;
    text.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const size_t slot =
            i + 1 < pattern.size() && pattern[i] == L'%' ? pattern[i + 1] - L'1' : inserts.size();
        if (slot < inserts.size()) {
            text += inserts.begin()[slot];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace orvane

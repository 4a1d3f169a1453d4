// Loading the string table's texts and filling in their inserts.
#include "win/base/texts.hpp"

namespace orvane {

std::wstring ResourceString(HMODULE module, UINT id, std::initializer_list<std::wstring_view> inserts) {
    const wchar_t* pattern = nullptr;
    // A length of 0 asks for a read-only pointer into the resource itself, which is not null-terminated.
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&pattern), 0);
    if (length <= 0) return std::wstring();
    const std::wstring_view source(pattern, static_cast<size_t>(length));
    std::wstring text;
    text.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const size_t slot = source[i] == L'%' && i + 1 < source.size()
                                ? static_cast<size_t>(source[i + 1] - L'1')
                                : inserts.size();
        if (slot < inserts.size()) {
            text += inserts.begin()[slot];
            ++i;
        } else {
            text += source[i];
        }
    }
    return text;
}

}  // namespace orvane

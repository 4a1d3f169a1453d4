// The list's mark: a named mutex of its full path.
#include "win/files/list_mark.hpp"

#include <cstdint>

#include "win/files/file_access.hpp"

namespace orvane {
namespace {

// The long form of a path whose file may not exist yet: its folder's.
std::wstring LongPath(const std::wstring& path) {
    const auto long_of = [](const std::wstring& of) -> std::optional<std::wstring> {
        const DWORD size = GetLongPathNameW(of.c_str(), nullptr, 0);
        if (size == 0) return std::nullopt;
        std::wstring result(size, L'\0');
        const DWORD length = GetLongPathNameW(of.c_str(), result.data(), size);
        if (length == 0 || length >= size) return std::nullopt;
        result.resize(length);
        return result;
    };
    if (const std::optional<std::wstring> whole = long_of(path)) return *whole;
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) return path;
    if (const std::optional<std::wstring> folder = long_of(path.substr(0, slash + 1)))
        return *folder + (folder->ends_with(L'\\') ? L"" : L"\\") + path.substr(slash + 1);
    return path;
}

}  // namespace

std::wstring ListMarkName(const std::wstring& list_path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(list_path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(list_path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    full.resize(length > 0 && length < full.size() ? length : 0);
    if (full.empty()) full = list_path;
    // Only a short alias needs its long form, which Wine finds by listing each folder on the way.
    std::wstring folded = full.find(L'~') == std::wstring::npos ? full : LongPath(full);
    if (!folded.empty())
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, folded.data(), static_cast<int>(folded.size()),
                      folded.data(), static_cast<int>(folded.size()), nullptr, nullptr, 0);
    // A mutex's name holds no backslash: the path goes in as its hash (FNV-1a, 64 bits).
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : folded) {
        hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    }
    wchar_t hex[17];
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = L"0123456789abcdef"[hash & 0xF];
    hex[16] = L'\0';
    return L"Local\\orvane-liste-" + std::wstring(hex);
}

std::optional<ListMark> ListMark::Take(const std::wstring& list_path, DWORD wait_ms, DWORD& error) {
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, ListMarkName(list_path).c_str()));
    if (!mutex) {
        error = GetLastError();
        return std::nullopt;
    }
    const DWORD waited = WhileHeld([&] { return WaitForSingleObject(mutex.get(), 0); },
                                   [](DWORD result) { return result == WAIT_TIMEOUT; }, wait_ms);
    // Abandoned: its holder was killed mid-write, and what it left is the next writer's to mend.
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return ListMark(std::move(mutex));
    error = waited == WAIT_TIMEOUT ? static_cast<DWORD>(ERROR_SHARING_VIOLATION) : GetLastError();
    return std::nullopt;
}

ListMark& ListMark::operator=(ListMark&& other) noexcept {
    if (this != &other) {
        if (mutex_) ReleaseMutex(mutex_.get());
        mutex_ = std::move(other.mutex_);
    }
    return *this;
}

ListMark::~ListMark() {
    if (mutex_) ReleaseMutex(mutex_.get());
}

}  // namespace orvane

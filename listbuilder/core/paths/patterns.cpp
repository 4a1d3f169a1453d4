// Wildcard matching of file names against pattern lists.
#include "core/paths/patterns.hpp"

namespace orvane {

namespace {

// Folds ASCII letters only, so é and É stay different here, unlike in FoldedLetter. Both sides of
// a comparison must be folded.
wchar_t Folded(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

}  // namespace

bool MatchesPattern(std::wstring_view name, std::wstring_view pattern) {
    // Greedy matching with one backtrack point: the last '*' seen and where it started in name.
    size_t n = 0, p = 0;
    size_t star = std::wstring_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            // The star first stands for an empty run; resume keeps where its run would grow from.
            star = p++;
            resume = n;
        } else if (p < pattern.size() && Folded(pattern[p]) == Folded(name[n])) {
            ++p;
            ++n;
        } else if (star != std::wstring_view::npos) {
            // A mismatch gives the last star one more character and retries what follows it.
            // "*.gif" on "a.b.gif" fails at "b" after the first dot, then matches from the second.
            // Earlier stars need no retry, since the last can take up any extra characters.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

PatternList::PatternList(std::wstring_view list) {
    while (!list.empty()) {
        const size_t end = list.find(L';');
        const std::wstring_view pattern = list.substr(0, end);
        // "*.gif" is kept as ".gif"; a lone "*" or a pattern with a second star needs the full
        // matcher.
        if (pattern.size() > 1 && pattern[0] == L'*' && pattern.find(L'*', 1) == std::wstring_view::npos) {
            std::wstring ending;
            for (wchar_t c : pattern.substr(1)) ending += Folded(c);
            endings_.push_back(std::move(ending));
        } else if (!pattern.empty()) {
            others_.emplace_back(pattern);
        }
        // Without this stop, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // never end.
        if (end == std::wstring_view::npos) break;
        list.remove_prefix(end + 1);
    }
}

bool PatternList::Matches(std::wstring_view name) const {
    for (const std::wstring& ending : endings_) {
        // Keeps the subtraction below from wrapping. A name equal to the ending still matches, its
        // star being empty.
        if (ending.size() > name.size()) continue;
        const wchar_t* tail = name.data() + (name.size() - ending.size());
        size_t i = 0;
        while (i < ending.size() && Folded(tail[i]) == ending[i]) ++i;
        if (i == ending.size()) return true;
    }
    for (const std::wstring& pattern : others_) {
        if (MatchesPattern(name, pattern)) return true;
    }
    return false;
}

bool MatchesPatternList(std::wstring_view name, std::wstring_view list) {
    while (!list.empty()) {
        const size_t end = list.find(L';');
        const std::wstring_view pattern = list.substr(0, end);
        // An empty pattern, as between two semicolons, is skipped because MatchesPattern would let
        // it match an empty name.
        if (!pattern.empty() && MatchesPattern(name, pattern)) return true;
        if (end == std::wstring_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace orvane

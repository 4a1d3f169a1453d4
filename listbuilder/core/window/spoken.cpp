// Spoken texts: lines trimmed and joined, access-key marks taken out.
#include "core/window/spoken.hpp"

namespace orvane {

namespace {

// The no-break space counts as a blank too, so a line holding only that is left out.
constexpr std::wstring_view kBlanks = L" \t\u00A0";

std::wstring_view Trimmed(std::wstring_view line) {
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::wstring_view::npos) return {};
    // The last non-blank exists once a first was found. The result is a view into the caller's
    // text, not a copy.
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::wstring SpokenLines(const std::vector<std::wstring_view>& lines) {
    std::wstring spoken;
    for (std::wstring_view line : lines) {
        const std::wstring_view shown = Trimmed(line);
        if (shown.empty()) continue;
        // The separator goes in only ahead of a later line, so skipped lines leave no CR LF at
        // either end.
        if (!spoken.empty()) spoken += L"\r\n";
        spoken += shown;
    }
    return spoken;
}

std::wstring SpokenText(std::wstring_view text) {
    std::vector<std::wstring_view> lines;
    size_t start = 0;
    // start may equal the size, after a final line end or for an empty text; the search then finds
    // nothing, and the empty last line is dropped by SpokenLines.
    while (start <= text.size()) {
        const size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF is passed as one line end: in "a\r\nb" end is 1 and start becomes 3.
        start = end + (text.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
    }
    return SpokenLines(lines);
}

std::wstring WithoutAccessKeys(std::wstring_view caption) {
    std::wstring shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&') {
            // The character after the mark is copied unexamined, so "&&" gives one "&"; a lone "&"
            // at the end is dropped.
            ++i;
            if (i == caption.size()) break;
        }
        shown += caption[i];
    }
    return shown;
}

wchar_t AccessKeyOf(std::wstring_view caption) {
    // Stopping one short of the end keeps caption[i + 1] within the text; a final "&" marks
    // nothing.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&') continue;
        if (caption[i + 1] != L'&') return caption[i + 1];
        // Steps over the pair's second "&", so that "&&Q" gives 0 while "&&&Q" gives Q.
        ++i;
    }
    return 0;
}

}  // namespace orvane

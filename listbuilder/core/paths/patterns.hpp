// Pattern lists: the list of all images, and matching a file name against a list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Patterns joined by ';' with no spaces. The all-images list, which file-by-file mode stores too and a drop
// takes: the patterns of every type of "Choix d'images" (core/paths/image_types.hpp), in its own stored
// order.
inline constexpr std::wstring_view kTouimPatterns =
    L"*.gif;*.tga;*.pcx;*.bmp;*.dib;*.wmf;*.pic;*.ras;*.rle;*.mac;*.lbm;*.iff;*.jpg;*.jif;*.tif;*.pcd;*.fbm;*"
    L".pbm;"
    L"*.pgm;*.gem;*.ico;*.cur;*.cpt;*.hrz";

// Whether name matches one pattern: '*' is any run of characters, every other character stands for itself,
// ASCII letters match regardless of case (as file names do).
bool MatchesPattern(std::wstring_view name, std::wstring_view pattern);

// Whether name matches at least one pattern of a ';'-joined list. An empty list matches nothing.
bool MatchesPatternList(std::wstring_view name, std::wstring_view list);

// A pattern list read once, to match every name of a big folder fast: a pattern that is '*' and then a fixed
// ending ("*.gif") is an ending compared from the back. Matches exactly what MatchesPatternList does.
class PatternList {
public:
    explicit PatternList(std::wstring_view list);
    bool Matches(std::wstring_view name) const;

private:
    std::vector<std::wstring> endings_;  // folded
    std::vector<std::wstring> others_;
};

}  // namespace orvane

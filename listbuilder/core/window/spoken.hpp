// What a screen reader reads for a control: the text it shows, without the blanks around it and without the
// marks of access keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The lines that show something, each without the blanks around it, joined by CR LF. Lines that hold only
// blanks show nothing and are left out, so a box that shows nothing reads as the empty text.
std::wstring SpokenLines(const std::vector<std::wstring_view>& lines);
// The same for a text whose lines end in CR LF, CR or LF.
std::wstring SpokenText(std::wstring_view text);
// A caption as it shows: "&" before a letter underlines it and is not shown, "&&" shows one "&".
std::wstring WithoutAccessKeys(std::wstring_view caption);
// The letter a caption's "&" underlines, which Alt (or in a box the letter alone) presses; 0 when it has
// none.
wchar_t AccessKeyOf(std::wstring_view caption);

}  // namespace orvane

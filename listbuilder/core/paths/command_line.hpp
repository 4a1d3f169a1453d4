// A path given to another program on its command line.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// argument quoted so that a program parsing its command line the usual way (CommandLineToArgvW) gets it back
// as one argument: unchanged when it holds no blank or quote, else in quotes with backslashes doubled where
// they precede a quote.
std::wstring QuoteArgument(std::wstring_view argument);

}  // namespace orvane

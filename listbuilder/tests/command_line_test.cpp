// The quoting of the list path on Notepad's command line.
#include "core/paths/command_line.hpp"

#include <gtest/gtest.h>

#include "tests/text_case.hpp"

namespace orvane {
namespace {

using test::TextCase;
using QuoteCase = TextCase;

// Each case gives its name, the argument as it stands and the text expected on the command line;
// the fixture itself holds no state.
class Quote : public testing::TestWithParam<QuoteCase> {};

TEST_P(Quote, AsOneArgument) {
    EXPECT_EQ(QuoteArgument(GetParam().given), GetParam().expected);
}

// Backslashes are doubled only where a quote follows. In a\"b the backslash becomes two and the
// quote gets one of its own, so three stand before it. A final backslash is doubled too, or it
// would escape the closing quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, Quote,
    testing::Values(QuoteCase{"PlainPathUnchanged", L"c:\\windows\\temp\\diaporama.ima",
                              L"c:\\windows\\temp\\diaporama.ima"},
                    QuoteCase{"BlankQuoted", L"c:\\mes images\\liste.ima", L"\"c:\\mes images\\liste.ima\""},
                    QuoteCase{"TabQuoted", L"c:\\a\tb.ima", L"\"c:\\a\tb.ima\""},
                    QuoteCase{"EmptyQuoted", L"", L"\"\""},
                    QuoteCase{"TrailingBackslashesDoubled", L"c:\\mes images\\", L"\"c:\\mes images\\\\\""},
                    QuoteCase{"InnerBackslashesKept", L"c:\\a b\\c", L"\"c:\\a b\\c\""},
                    QuoteCase{"QuoteEscaped", L"a\"b", L"\"a\\\"b\""},
                    QuoteCase{"BackslashBeforeQuoteDoubled", L"a\\\"b", L"\"a\\\\\\\"b\""}),
    test::TextCaseName);

}  // namespace
}  // namespace orvane

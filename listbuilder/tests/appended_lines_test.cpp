// The bytes of an append, after whatever the file's last line is.
#include "core/list/appended_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// The expected bytes are only those to write after the tail, not the whole file.
struct AppendCase {
    const char* name;
    std::string tail;  // the existing file's last bytes
    std::vector<std::string> lines;
    std::string bytes;
};

class AppendBytes : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendBytes, Built) {
    const AppendCase& c = GetParam();
    AppendedLines built;
    for (const std::string& line : c.lines) {
        // Each line in two pieces, as a folder and a name are given.
        built.Add(std::string_view(line).substr(0, line.size() / 2));
        // With "c:\a.jpg" the pieces are "c:\a" and ".jpg". An empty line adds two empty pieces
        // and still counts, because EndLine is what closes a line.
        built.Add(std::string_view(line).substr(line.size() / 2));
        built.EndLine();
    }
    EXPECT_EQ(built.Lines(), c.lines.size());
    EXPECT_EQ(built.Completed(c.tail), c.bytes);
}

// The tail decides what comes first. After "\n" or in an empty file nothing is added; after "g" a
// whole "\r\n" ends the old line; after "g\r" only the missing "\n" does, since a full "\r\n"
// would leave a stray "\r". With no lines to add the result is empty, so an unended last line
// stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppendBytes,
    testing::Values(
        AppendCase{"NewFileOneLine", "", {"c:\\a.jpg"}, "c:\\a.jpg\r\n"},
        AppendCase{"AfterWholeLine", "\r\n", {"c:\\b.jpg"}, "c:\\b.jpg\r\n"},
        AppendCase{"AfterUnixLineEnd", "x\n", {"c:\\b.jpg"}, "c:\\b.jpg\r\n"},
        AppendCase{"LastLineWithoutEnd", "g", {"c:\\b.jpg"}, "\r\nc:\\b.jpg\r\n"},
        AppendCase{"LastLineEndsInLoneCr", "g\r", {"c:\\b.jpg"}, "\nc:\\b.jpg\r\n"},
        AppendCase{"ZeroLinesLeaveUnendedLine", "g", {}, ""}, AppendCase{"ZeroLinesOnEmptyFile", "", {}, ""},
        AppendCase{"OrderKeptAndDuplicatesKept",
                   "\n",
                   {"c:\\a.jpg", "c:\\b.jpg", "c:\\a.jpg"},
                   "c:\\a.jpg\r\nc:\\b.jpg\r\nc:\\a.jpg\r\n"},
        AppendCase{"BlanksUnquoted", "", {"c:\\mes images\\a b.jpg"}, "c:\\mes images\\a b.jpg\r\n"},
        AppendCase{"AnsiBytesUnchanged", "", {"c:\\\xE9t\xE9\\\x80.jpg"}, "c:\\\xE9t\xE9\\\x80.jpg\r\n"},
        AppendCase{"EmptyLine", "", {""}, "\r\n"}),
    [](const testing::TestParamInfo<AppendCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane

// One case of a table for a pure function from a text to a text: its name, what it is given, what it gives.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace orvane::test {

struct TextCase {
    const char* name;
    std::wstring given;
    std::wstring expected;
};

inline std::string TextCaseName(const testing::TestParamInfo<TextCase>& info) {
    return info.param.name;
}

}  // namespace orvane::test

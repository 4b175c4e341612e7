/*
 * Checks the two steps that get a sound choice from raw bytes: choiceLineLength finds where the
 * first line ends, and soundChoice reads the digit at index 1 within that length. Anything else
 * there, or a line too short, gives 0.
 */
#include "soundcfg/core/choice_line.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LineCase {
    std::string bytes;
    int length;
    short choice;
};

class ChoiceLine : public testing::TestWithParam<LineCase> {};

TEST_P(ChoiceLine, LengthAndChoice) {
    const LineCase& c = GetParam();
    // An exact-size copy, so reading past the given bytes is caught by the sanitizer build.
    const std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
    const int length = soundcfg::choiceLineLength(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(length, c.length);
    // Gets the measured length, not the full size: in "x", 0x1A, "3" the line ends after one byte,
    // so the 3 does not count.
    EXPECT_EQ(soundcfg::soundChoice(bytes.data(), length), c.choice);
}

// 300 bytes without a line end, to show the cut at 255; the 5 at index 1 is still read.
std::string longLine() {
    std::string line(300, 'x');
    line[1] = '5';
    return line;
}

// "/" and ":" are the ASCII neighbours of "0" and "9". A carriage return or 0x1A ends the line,
// but a lone line feed counts as part of it, so "x2\n" has length 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, ChoiceLine,
    testing::Values(LineCase{"x3", 2, 3}, LineCase{"23\r\n", 2, 3}, LineCase{"x0\r\n", 2, 0},
                    LineCase{"x9", 2, 9}, LineCase{"x7", 2, 7}, LineCase{"3", 1, 0},
                    LineCase{"xA", 2, 0}, LineCase{"x ", 2, 0}, LineCase{"x/", 2, 0},
                    LineCase{"x:", 2, 0}, LineCase{"2\n", 2, 0}, LineCase{"x2\n", 3, 2},
                    LineCase{"x\x1A"
                             "3",
                             1, 0},
                    LineCase{"\x1A"
                             "23",
                             0, 0},
                    LineCase{"\r23", 0, 0}, LineCase{"", 0, 0}, LineCase{"x2\r\nx3\r\n", 2, 2},
                    LineCase{std::string("\0"
                                         "1",
                                         2),
                             2, 1},
                    LineCase{longLine(), 255, 5}),
    [](const testing::TestParamInfo<LineCase>& info) {
        return test_support::bytesName(info.param.bytes);
    });

} // namespace

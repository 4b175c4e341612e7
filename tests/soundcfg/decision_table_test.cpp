/*
 * Pins which text the program writes for given configuration bytes and a sound choice, and when it
 * writes nothing. bufferOf turns a string into a ConfigBuffer, and rewrite sends that through
 * portToWrite and then outputText, so a table row covers the whole decision. The later tests check
 * the port formula, the text and the buffer's capacity separately, which shows the failing step
 * when a row breaks.
 */
#include "soundcfg/core/sound_config.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using soundcfg::ConfigBuffer;

// Does not ask hasRoom, so `file` must fit the 201 bytes a buffer takes.
ConfigBuffer bufferOf(const std::string& file) {
    ConfigBuffer buffer{};
    for (const char c : file)
        buffer.bytes[buffer.count++] = static_cast<unsigned char>(c);
    return buffer;
}

// What the program writes for `file` and `choice`, or nothing when it leaves the file alone.
std::optional<std::string> rewrite(const std::string& file, short choice) {
    const ConfigBuffer buffer = bufferOf(file);
    const short port = soundcfg::portToWrite(buffer, choice);
    // noChange is a marker and not a port, so it must be caught before outputText.
    if (port == soundcfg::noChange)
        return std::nullopt;
    soundcfg::Text text{};
    soundcfg::outputText(text, choice, port);
    return std::string(text.chars, static_cast<std::size_t>(text.length));
}

const std::optional<std::string> same;
const std::optional<std::string> none = "NULL ";
const std::optional<std::string> fm220 = "FM 220";
const std::optional<std::string> fm388 = "FM 388";
const std::optional<std::string> roland = "ROLAND 330";

struct Row {
    std::string file;
    std::optional<std::string> choice[4]; // choices 0 to 3; 4 to 9 never change anything
};

class DecisionTable : public testing::TestWithParam<Row> {};

TEST_P(DecisionTable, EveryChoice) {
    const Row& row = GetParam();
    for (short choice = 0; choice <= 9; ++choice) {
        // The test on choice also keeps the index inside the four entries of row.choice.
        const std::optional<std::string> expected = choice <= 3 ? row.choice[choice] : same;
        EXPECT_EQ(rewrite(row.file, choice), expected) << "choice " << choice;
    }
}

// The first byte picks the kind of file, so "N" and "R" act like the full texts. For F the port
// decides: below 300 counts as 220, above it as 388, and 300 itself satisfies both choices, as the
// rows 299, 300 and 301 show. "FM !!!" gives -15*111 = -1665 and so counts as 220.
INSTANTIATE_TEST_SUITE_P(
    Rows, DecisionTable,
    testing::Values(
        Row{"NULL ", {same, fm220, fm388, roland}}, Row{"N", {same, fm220, fm388, roland}},
        Row{"FM 220", {none, same, fm388, roland}}, Row{"FM 388", {none, fm220, same, roland}},
        Row{"FM 299", {none, same, fm388, roland}}, Row{"FM 300", {none, same, same, roland}},
        Row{"FM 301", {none, fm220, same, roland}},
        // A missing byte reads as 0: 2*100 + 2*10 - 48 = 172.
        Row{"FM 22", {none, same, fm388, roland}}, Row{"F", {none, same, fm388, roland}},
        // Non-digits go through the formula: 17*100 + 18*10 + 19 = 1899.
        Row{"FM ABC", {none, fm220, same, roland}}, Row{"FM !!!", {none, same, fm388, roland}},
        Row{"ROLAND 330", {none, fm220, fm388, same}}, Row{"R", {none, fm220, fm388, same}},
        Row{"fm 220", {same, same, same, same}}, Row{"null ", {same, same, same, same}},
        Row{"XYZ", {same, same, same, same}}, Row{"", {same, same, same, same}},
        Row{std::string("\0FM 220", 7), {same, same, same, same}}),
    [](const testing::TestParamInfo<Row>& info) {
        return test_support::bytesName(info.param.file);
    });

struct PortCase {
    std::string file;
    short port;
};

class PortFormula : public testing::TestWithParam<PortCase> {};

TEST_P(PortFormula, Bytes3To5) {
    EXPECT_EQ(soundcfg::configuredPort(bufferOf(GetParam().file)), GetParam().port);
}

// "FM" lacks all three digits, so each counts as 0 - 48: -48*111 = -5328. Bytes of FF must be read
// as unsigned: (255 - 48)*111 = 22977. In "FM 2200" the fourth digit is ignored.
INSTANTIATE_TEST_SUITE_P(Ports, PortFormula,
                         testing::Values(PortCase{"FM 220", 220}, PortCase{"FM 388", 388},
                                         PortCase{"FM 000", 0}, PortCase{"FM 999", 999},
                                         PortCase{"FM 22", 172}, PortCase{"FM", -5328},
                                         PortCase{"FM ABC", 1899},
                                         PortCase{"FM \xFF\xFF\xFF", 22977},
                                         PortCase{"FM 2200", 220}),
                         [](const testing::TestParamInfo<PortCase>& info) {
                             return test_support::bytesName(info.param.file);
                         });

// Port 0 adds no digit, so choice 3 with port 0 ends after the space.
TEST(OutputText, DriverWordAndPortDigits) {
    const struct {
        short choice;
        short port;
        const char* text;
    } cases[] = {{0, 0, "NULL "},        {1, 220, "FM 220"}, {2, 388, "FM 388"},
                 {3, 330, "ROLAND 330"}, {1, 5, "FM 5"},     {3, 0, "ROLAND "}};
    for (const auto& c : cases) {
        soundcfg::Text text{};
        soundcfg::outputText(text, c.choice, c.port);
        EXPECT_STREQ(text.chars, c.text);
        // rewrite builds its string from the length, so that must agree with the terminator.
        EXPECT_EQ(text.length, static_cast<int>(std::string(c.text).size()));
    }
}

TEST(ConfigBuffer, RoomForExactly201Bytes) {
    ConfigBuffer buffer{};
    int stored = 0;
    while (soundcfg::hasRoom(buffer)) {
        buffer.bytes[buffer.count++] = 'N';
        ++stored;
    }
    EXPECT_EQ(stored, 201);
    // A completely full buffer is still recognised by its first byte.
    EXPECT_EQ(rewrite(std::string(201, 'N'), 1), fm220);
}

} // namespace

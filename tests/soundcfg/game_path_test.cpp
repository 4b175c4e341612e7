/*
 * Checks how a game file's path is put together, and the Text buffer it is built in. pathOf joins
 * the pieces as gameDirectory followed by append, so the separator must already stand at the end
 * of the directory.
 */
#include "soundcfg/core/game_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string pathOf(char drive, const char* directory, const char* name) {
    soundcfg::Text text{};
    soundcfg::gameDirectory(text, drive, directory);
    soundcfg::append(text, name);
    return std::string(text.chars, static_cast<std::size_t>(text.length));
}

TEST(GameDirectory, OneBackslashBetweenDirectoryAndName) {
    EXPECT_EQ(pathOf('C', "", "config.dat"), "C:\\config.dat");
    EXPECT_EQ(pathOf('C', "", "LASTOR.CFG"), "C:\\LASTOR.CFG");
    EXPECT_EQ(pathOf('D', "LASTOR", "LASTOR.CFG"), "D:\\LASTOR\\LASTOR.CFG");
    EXPECT_EQ(pathOf('C', "GAMES\\LASTOR", "config.dat"), "C:\\GAMES\\LASTOR\\config.dat");
    // A directory that already ends in a backslash gets no second one.
    EXPECT_EQ(pathOf('C', "GAME\\", "config.dat"), "C:\\GAME\\config.dat");
}

TEST(Text, StopsAt255CharactersAndStaysTerminated) {
    soundcfg::Text text{};
    const std::string longName(300, 'A');
    soundcfg::append(text, longName.c_str());
    EXPECT_EQ(text.length, 255);
    EXPECT_EQ(text.chars[255], 0);
    // chars[255] holds the terminator, so a single character must be dropped as well once 255 are
    // stored.
    soundcfg::append(text, 'B');
    EXPECT_EQ(text.length, 255);
    EXPECT_EQ(text.chars[254], 'A');
}

TEST(Text, DecimalDigits) {
    // Zero still needs one digit; 65535 is the largest 16-bit value.
    for (const auto& [value, digits] :
         {std::pair{0u, "0"}, {7u, "7"}, {220u, "220"}, {201u, "201"}, {65535u, "65535"}}) {
        soundcfg::Text text{};
        soundcfg::appendDecimal(text, value);
        EXPECT_STREQ(text.chars, digits);
    }
}

} // namespace

// SOUNDCFG.EXE as built: a tiny-model MZ executable that DOS loads with CS at the PSP.
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdio>

namespace {

unsigned word(const QByteArray& file, int offset) {
    return static_cast<unsigned char>(file[offset]) |
           static_cast<unsigned>(static_cast<unsigned char>(file[offset + 1])) << 8;
}

TEST(SoundcfgExe, IsATinyModelMzExecutable) {
    const QByteArray file = test_support::readFile(QStringLiteral(SOUNDCFG_EXE));
    ASSERT_GE(file.size(), 32);
    std::printf("SOUNDCFG.EXE: %lld bytes\n", static_cast<long long>(file.size()));
    EXPECT_LE(file.size(), 1536);
    EXPECT_EQ(file.left(2), QByteArray("MZ"));
    const unsigned lastPage = word(file, 2);
    const unsigned pages = word(file, 4);
    EXPECT_EQ((pages - 1) * 512 + (lastPage == 0 ? 512 : lastPage), unsigned(file.size()));
    EXPECT_EQ(word(file, 6), 0u) << "relocations";
    EXPECT_EQ(word(file, 8), 2u) << "header paragraphs";
    EXPECT_EQ(word(file, 10), word(file, 12)) << "min alloc = max alloc";
    EXPECT_EQ(word(file, 14), 0xFFF0u) << "SS";
    EXPECT_EQ(word(file, 20), 0x100u) << "IP";
    EXPECT_EQ(word(file, 22), 0xFFF0u) << "CS";
    EXPECT_EQ(word(file, 24), 0x1Cu) << "relocation table offset";
    // Image, data and stack fit in the one segment: PSP + load module + extra paragraphs.
    const unsigned image = unsigned(file.size()) - 32;
    const unsigned stackTop = word(file, 16);
    EXPECT_LE(0x100 + image + word(file, 10) * 16, 0x10000u);
    EXPECT_GT(stackTop, 0x100 + image);
    EXPECT_LE(stackTop, 0x100 + image + word(file, 10) * 16);
}

} // namespace

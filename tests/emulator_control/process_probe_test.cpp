/*
 * Starts real processes under names the test chooses and asks the process probe whether it finds
 * them in the listing of ps. The order matters: listedAs starts a process, waitListed polls the
 * raw listing until the name stands there, and then the probe is asked, since a "not found" before
 * that would prove nothing. Two tests hand listingContains ready-made listings instead, to pin
 * down the byte rules without a process. The last test sets the search by text beside
 * isOwnEmulatorRunning, with a pid file in the data folder.
 */
#include "emulator_control/process_probe.h"
#include "platform/system_info.h"
#include "tests/support/files.h"
#include "tests/support/foreign_user.h"
#include "tests/support/temp_home.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

using emulator_control::isProcessRunning;

namespace {

// Twelve hex digits of a fresh UUID keep one test's processes apart from all other lines. The
// capital M makes the lower-cased marker differ even if the digits hold no letter.
QString uniqueMarker() {
    return "Marker" + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
}

// A sleeping bash whose argv[0] (what ps shows) is `shownAs`, raw bytes and all.
std::unique_ptr<QProcess> listedAs(const QByteArray& shownAs) {
    // The raw name goes through the environment: QString arguments would re-encode it.
    qputenv("PROBE_NAME", shownAs);
    auto process = std::make_unique<QProcess>();
    // exec puts sleep in the place of bash under the same pid, so kill() and processId() reach the
    // very process that ps lists. The quotes keep a name with blanks in one argv[0].
    process->start("/bin/bash", {"-c", "exec -a \"$PROBE_NAME\" sleep 600"});
    process->waitForStarted();
    qunsetenv("PROBE_NAME");
    return process;
}

QByteArray rawListing() {
    QProcess ps;
    ps.start("/bin/ps", {"-ax"});
    ps.waitForFinished();
    return ps.readAllStandardOutput();
}

// exec -a only takes effect once bash has replaced itself; wait for the listing to show it.
bool waitListed(const QByteArray& text) {
    return test_support::waitUntil([&] { return rawListing().contains(text); });
}

} // namespace

TEST(ProcessProbe, FindsTextInAnyLineCaseSensitively) {
    const QString marker = uniqueMarker();
    auto process = listedAs(("some-tool --conf " + marker).toUtf8());
    ASSERT_TRUE(waitListed(marker.toUtf8()));

    EXPECT_TRUE(isProcessRunning(marker));
    EXPECT_TRUE(isProcessRunning("--conf " + marker));
    EXPECT_FALSE(isProcessRunning(marker.toLower()));
    EXPECT_FALSE(isProcessRunning(uniqueMarker()));
    process->kill();
    // kill() only sends the signal; the wait makes sure the process has ended before the probe is
    // asked again.
    process->waitForFinished();
    EXPECT_FALSE(isProcessRunning(marker));
}

TEST(ProcessProbe, ANonUtf8ProcessNameDoesNotHideTheOthers) {
    const QString marker = uniqueMarker();
    auto bad = listedAs(QByteArray("ung\xfc\xff\xfeltig-") + marker.toLatin1());
    auto good = listedAs(("dosbox-x --conf " + marker).toUtf8());
    // Waits for the ASCII tail alone, as ps may show the three bytes before it changed.
    ASSERT_TRUE(waitListed("ltig-" + marker.toUtf8()));
    ASSERT_TRUE(waitListed("dosbox-x --conf " + marker.toUtf8()));

    EXPECT_TRUE(isProcessRunning("dosbox-x --conf " + marker));
    for (auto* p : {bad.get(), good.get()}) {
        p->kill();
        p->waitForFinished();
    }
}

// Linux's ps shows such bytes as '?', other systems' ps pass them through raw: the search
// must not depend on the listing being valid UTF-8.
TEST(ProcessProbe, SearchesTheRawBytesOfTheListing) {
    const QByteArray listing = "  PID TTY STAT TIME COMMAND\n"
                               "  101 ?   S    0:00 spiel-\xff\xfe\xc3\n"
                               "  102 ?   S    0:00 dosbox-x --conf /tmp/x.conf\n";
    // Decoding must yield replacement characters, or the listing would not test broken UTF-8:
    // \xc3, for one, opens a two-byte character that the line end cuts off.
    ASSERT_TRUE(QString::fromUtf8(listing).contains(QChar::ReplacementCharacter));
    EXPECT_TRUE(emulator_control::listingContains(listing, "dosbox-x --conf"));
    EXPECT_FALSE(emulator_control::listingContains(listing, "DOSBox-X --conf"));
    EXPECT_TRUE(emulator_control::listingContains("Auflösung", QStringLiteral("lösung")));
}

TEST(ProcessProbe, ColumnsInTheEnvironmentCannotCutTheListing) {
    const QString marker = uniqueMarker();
    // The marker starts after 301 characters, far past the 40 columns set below, so a cut line
    // would lose it.
    auto process = listedAs(QByteArray(300, 'x') + " " + marker.toUtf8());
    ASSERT_TRUE(waitListed(marker.toUtf8()));
    qputenv("COLUMNS", "40");
    qputenv("COLS", "40");
    const bool found = isProcessRunning(marker);
    qunsetenv("COLUMNS");
    qunsetenv("COLS");
    EXPECT_TRUE(found);
    process->kill();
    process->waitForFinished();
}

// Only a line naming our own data folder holds the session: not another user's or another
// game's emulator, not a process that merely carries the words.
TEST(ProcessProbe, OnlyOurOwnEmulatorCounts) {
    const QString data = platform::applicationDataFolder();
    auto foreignWords = listedAs("x dosbox-x --conf y");
    auto foreignData = listedAs("dosbox-x --conf /home/someone/.local/share/DerLastor/x.conf");
    // This folder name goes on with a "2", so the search must include the slash behind our folder
    // to tell the two apart.
    auto prefixOnly = listedAs(("dosbox-x --conf " + data + "2/dosbox-x.conf").toUtf8());
    ASSERT_TRUE(waitListed("x dosbox-x --conf y"));
    ASSERT_TRUE(waitListed("/home/someone/"));
    ASSERT_TRUE(waitListed((data + "2/").toUtf8()));
    EXPECT_FALSE(isProcessRunning(emulator_control::ownEmulatorListing()));

    // The config need not be dosbox-x.conf: the searched text ends with the folder.
    auto ours = listedAs(("dosbox-x --conf " + data + "/dosbox.conf").toUtf8());
    ASSERT_TRUE(waitListed((data + "/dosbox.conf").toUtf8()));
    EXPECT_TRUE(isProcessRunning(emulator_control::ownEmulatorListing()));
    for (auto* p : {foreignWords.get(), foreignData.get(), prefixOnly.get(), ours.get()}) {
        p->kill();
        p->waitForFinished();
    }
}

// ps prints the bytes of "ü" raw in a UTF-8 locale and as "??" in the C locale.
class ProbeInLocale : public testing::TestWithParam<const char*> {};

// Results are gathered first and checked once the environment is restored: a failing ASSERT
// returns at once and would leave the changed locale and data folder to later tests.
TEST_P(ProbeInLocale, FindsOurEmulatorUnderAHomeWithSpacesAndUmlauts) {
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QByteArray savedLocale = qgetenv("LC_ALL");
    qputenv("XDG_DATA_HOME", (test_support::homePath() + "/Jürgen Müller/.local/share").toUtf8());
    qputenv("LC_ALL", GetParam());
    const QString listing = emulator_control::ownEmulatorListing();
    auto ours = listedAs((listing + "dosbox-x.conf").toUtf8());
    // The same path with a plain "u" runs on after our process has ended, so foundAfterEnd would
    // be true if any letter could stand for "ü".
    auto similar = listedAs((QString(listing).replace(QStringLiteral("ü"), "u") + "x").toUtf8());
    // Both texts are plain ASCII, which the listing shows alike in either locale.
    const bool listed = waitListed("DerLastor/dosbox-x.conf") && waitListed("Muller/");
    const bool found = isProcessRunning(listing);
    ours->kill();
    ours->waitForFinished();
    const bool foundAfterEnd = isProcessRunning(listing);
    similar->kill();
    similar->waitForFinished();
    qputenv("XDG_DATA_HOME", savedData);
    savedLocale.isNull() ? qunsetenv("LC_ALL") : qputenv("LC_ALL", savedLocale);

    ASSERT_TRUE(listing.contains(QStringLiteral("Jürgen Müller/.local/share/DerLastor/")));
    ASSERT_TRUE(listed);
    EXPECT_TRUE(found);
    EXPECT_FALSE(foundAfterEnd);
}

INSTANTIATE_TEST_SUITE_P(Locales, ProbeInLocale, testing::Values("C", "C.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // gtest takes just letters, digits and underscores in these names, so
                             // "C.UTF-8" cannot serve as it is.
                             return std::string(info.param) == "C" ? "C" : "CUtf8";
                         });

TEST(ProcessProbe, UnprintableBytesMatchTheWayPsShowsThem) {
    const QString needle = QStringLiteral("--conf /home/Jürgen Müller/DerLastor/");
    // In UTF-8 "ü" has two bytes: a listing may hold one "?" for each byte, one for the character,
    // or the bytes themselves.
    EXPECT_TRUE(
        emulator_control::listingContains("x --conf /home/J??rgen M??ller/DerLastor/a", needle));
    EXPECT_TRUE(
        emulator_control::listingContains("x --conf /home/J?rgen M?ller/DerLastor/a", needle));
    EXPECT_TRUE(emulator_control::listingContains(needle.toUtf8() + "a", needle));
    EXPECT_FALSE(
        emulator_control::listingContains("x --conf /home/Jurgen Muller/DerLastor/a", needle));
    // Without the slash that ends the needle, the same folder does not match.
    EXPECT_FALSE(
        emulator_control::listingContains("x --conf /home/J??rgen M??ller/DerLastor", needle));
}

// Another user may name a process like our emulator, with our own data folder, and a pid
// file may come to name it: neither is our game.
TEST(ProcessProbe, AnotherUsersProcessIsNeverOurEmulator) {
    if (const QString why = test_support::ForeignProcess::unavailableBecause(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString data = platform::applicationDataFolder();
    const QByteArray shown = (emulator_control::ownEmulatorListing() + "dosbox-x.conf").toUtf8();
    test_support::ForeignProcess foreign(shown);
    ASSERT_GT(foreign.pid(), 0);
    ASSERT_TRUE(waitListed(shown));
    test_support::writeFile(data + "/dosbox-x.pid", QByteArray::number(foreign.pid()) + '\n');
    // The text and the pid file both fit here; the owner alone makes the difference.
    EXPECT_FALSE(isProcessRunning(emulator_control::ownEmulatorListing()));
    EXPECT_FALSE(emulator_control::isOwnEmulatorRunning());

    // The same, as this user's own process, is.
    auto ours = listedAs(shown);
    // The foreign process already shows this text, so a single find proves nothing; a count of 2
    // means that ours is listed too.
    ASSERT_TRUE(test_support::waitUntil([&] { return rawListing().count(shown) == 2; }));
    test_support::writeFile(data + "/dosbox-x.pid", QByteArray::number(ours->processId()) + '\n');
    EXPECT_TRUE(isProcessRunning(emulator_control::ownEmulatorListing()));
    EXPECT_TRUE(emulator_control::isOwnEmulatorRunning());
    ours->kill();
    ours->waitForFinished();
    QFile::remove(data + "/dosbox-x.pid");
}

#include "emulator_control/script_runner.h"
#include "emulator_control/settings_store.h"
#include "tests/support/temp_home.h"

#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

using emulator_control::SettingsStore;
using test_support::homePath;
using test_support::readFile;

namespace {

SettingsStore& store() {
    return SettingsStore::standard();
}

// Writes a value of any kind the way another program using the same file would.
void storeRaw(const QString& key, const QVariant& value) {
    QSettings raw(store().fileName(), QSettings::IniFormat);
    raw.setValue(key, value);
    raw.sync();
}

QString readInNewProcess(const QString& key) {
    QProcess reader;
    reader.start(test_support::buildDir() + "/tests/bin/settings_reader", {key});
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

TEST(SettingsStore, ReadsEachKindOfValue) {
    store().setObject("2", "TextKey");
    storeRaw("NumberKey", 2);
    storeRaw("ListKey", QStringList{"a", "b"});
    store().setBool(true, "TrueKey");
    store().setBool(false, "FalseKey");

    EXPECT_EQ(store().stringForKey("TextKey"), "2");
    EXPECT_EQ(store().stringForKey("NumberKey"), "2");
    EXPECT_EQ(store().stringForKey("TrueKey"), "1");
    EXPECT_EQ(store().stringForKey("FalseKey"), "0");
    EXPECT_EQ(store().stringForKey("ListKey"), std::nullopt);
    EXPECT_EQ(store().stringForKey("MissingKey"), std::nullopt);
    EXPECT_EQ(store().stringForKey("textkey"), std::nullopt) << "keys are case-sensitive";

    EXPECT_TRUE(store().boolForKey("TrueKey"));
    EXPECT_FALSE(store().boolForKey("FalseKey"));
    EXPECT_FALSE(store().boolForKey("MissingKey"));
}

TEST(SettingsStore, LivesInTheUsersConfigFolder) {
    EXPECT_EQ(store().fileName(), homePath() + "/.config/DerLastor/DerLastor.ini");
}

TEST(SettingsStore, ValuesPersistIntoANewProcess) {
    store().setObject("3", QStringLiteral("Auflösung"));
    store().setBool(false, "ShouldShowAlert");
    EXPECT_EQ(readInNewProcess(QStringLiteral("Auflösung")), "3");
    EXPECT_EQ(readInNewProcess("ShouldShowAlert"), "0");
    EXPECT_EQ(readInNewProcess("NeverWritten"), "<missing>");
}

// What the control script does: read the INI file with bash right after the write.
TEST(SettingsStore, AScriptStartedRightAfterAWriteSeesIt) {
    const QString reader = homePath() + "/reader.sh";
    test_support::writeFile(reader, "sed -n 's/^Aufl%F6sung=//p' \"$1\" > \"$2\"\n");
    const QString out = homePath() + "/read.out";
    for (const QString value : {"0", "2", "1"}) {
        store().setObject(value, QStringLiteral("Auflösung"));
        emulator_control::syncShellExec(reader, {store().fileName(), out});
        EXPECT_EQ(readFile(out), value.toUtf8() + "\n");
    }
}

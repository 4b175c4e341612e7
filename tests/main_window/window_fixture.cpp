#include "tests/main_window/window_fixture.h"

#include "emulator_control/process_probe.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "platform/bundle.h"
#include "tests/support/files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>

namespace window_test {

namespace {

QByteArray recordingScript(const QString& root) {
    const QByteArray base = root.toUtf8();
    const QByteArray listed = emulator_control::ownEmulatorListing().toUtf8();
    // Asked once, so the settings store has to have its final path before a RecordingResources is
    // made.
    const QByteArray ini = emulator_control::SettingsStore::standard().fileName().toUtf8();
    // The window's ROM check runs whenever it likes; it is not one of the words recorded, only
    // marked as run, and held while asked to.
    return "#!/bin/bash\n"
           "log='" +
           base +
           "/words.log'\n"
           "if [ \"$1\" = mt32_pruefen ]; then\n"
           "    : > \"$log.mt32_pruefen\"\n"
           "    while [ -e \"$log.mt32_pruefen.hold\" ]; do sleep 0.02; done\n"
           "    exit 0\n"
           "fi\n"
           "flag='" +
           base +
           "/emulator.flag'\n"
           "cp '" +
           ini +
           "' \"$log.$1.ini\" 2>/dev/null\n"
           "env | grep '^DERLASTOR_' | sort > \"$log.$1.env\"\n"
           "printf '%s\\n' \"$1\" >> \"$log\"\n"
           "case \"$1\" in\n"
           "starten)\n"
           "    if [ -e \"$flag\" ]; then\n"
           "        (exec -a '" +
           listed +
           "dosbox-x.conf' bash -c "
           "'while [ -e \"$0\" ]; do sleep 0.05; done' \"$flag\" &)\n"
           "        while ! /bin/ps -ax | grep -qF '" +
           listed +
           "'; do sleep 0.02; done\n"
           "    fi ;;\n"
           "stoppen) sleep 0.3; rm -f \"$flag\"; : > \"$log.stoppen.done\" ;;\n"
           "esac\n";
}

} // namespace

RecordingResources::RecordingResources() : dir_(QDir::tempPath() + "/derlastor-res-XXXXXX") {
    test_support::writeFile(root() + "/script/script.command", recordingScript(root()));
    platform::Bundle::main().setResourcePath(root());
}

RecordingResources::~RecordingResources() {
    endEmulator();
    waitUntil([] { return !emulatorListed(); });
    platform::Bundle::main().setResourcePath({});
}

QStringList RecordingResources::words() const {
    return QString::fromUtf8(test_support::readFile(root() + "/words.log"))
        .split('\n', Qt::SkipEmptyParts);
}

QByteArray RecordingResources::settingsSeenBy(const QString& word) const {
    return test_support::readFile(root() + "/words.log." + word + ".ini");
}

QByteArray RecordingResources::environmentSeenBy(const QString& word) const {
    return test_support::readFile(root() + "/words.log." + word + ".env");
}

bool RecordingResources::romsChecked() const {
    return QFile::exists(root() + "/words.log.mt32_pruefen");
}

// The hold file is written before the old marker is removed, so a run that sets the marker anew is
// sure to find the hold. After release the script notices within about 0.02 seconds.
void RecordingResources::holdRomCheck(bool held) {
    if (held) {
        test_support::writeFile(root() + "/words.log.mt32_pruefen.hold", "");
        QFile::remove(root() + "/words.log.mt32_pruefen");
    } else {
        QFile::remove(root() + "/words.log.mt32_pruefen.hold");
    }
}

bool RecordingResources::stoppenFinished() const {
    return QFile::exists(root() + "/words.log.stoppen.done");
}

bool RecordingResources::emulatorListed() {
    return emulator_control::isProcessRunning(emulator_control::ownEmulatorListing());
}

// The script looks for the flag once, when "starten" comes, so this has to be called before the
// start.
void RecordingResources::letEmulatorRun() {
    test_support::writeFile(root() + "/emulator.flag", "");
}

void RecordingResources::endEmulator() {
    QFile::remove(root() + "/emulator.flag");
}

void RecordingResources::addManual(const QString& fileName) {
    test_support::writeFile(root() + "/lastor/" + fileName, "manual");
}

AlertAnswerer::AlertAnswerer(const RecordingResources* resources) : resources_(resources) {
    timer_.setInterval(10);
    // A modal box runs an event loop of its own, in which this timer still fires. That is how the
    // box gets answered while the code that opened it waits.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Everything is copied before the click, since the box may be gone after it.
        Seen s{box->text(), box->informativeText(),
               box->checkBox() ? box->checkBox()->text() : QString(),
               static_cast<int>(box->buttons().size()),
               resources_ ? resources_->words() : QStringList()};
        seen.push_back(s);
        if (box->checkBox())
            box->checkBox()->setChecked(tickCheckBox);
        // A box without buttons is rejected, or it would stay open for good.
        if (!box->buttons().isEmpty())
            box->buttons().first()->click();
        else
            box->reject();
    });
    timer_.start();
}

StandInOpener::StandInOpener(const QByteArray& body) : path_(qgetenv("PATH")) {
    const QString script = dir_.path() + "/xdg-open";
    test_support::writeFile(script, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + path_);
}

// PATH is put back before dir_ deletes the folder it points to.
StandInOpener::~StandInOpener() {
    qputenv("PATH", path_);
}

OpenRecorder::OpenRecorder() : opener_("printf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened\"") {
    // Qt calls the slot by this name, so open has to remain a slot that takes a QUrl.
    QDesktopServices::setUrlHandler("file", this, "open");
}

OpenRecorder::~OpenRecorder() {
    QDesktopServices::unsetUrlHandler("file");
}

// The handled URLs come first and the noted files after them, so the list does not tell the order
// in time between the two.
QList<QUrl> OpenRecorder::opened() const {
    QList<QUrl> all = handled_;
    const QString noted = QString::fromUtf8(test_support::readFile(opener_.folder() + "/opened"));
    for (const QString& line : noted.split('\n', Qt::SkipEmptyParts))
        all << QUrl::fromLocalFile(line);
    return all;
}

void OpenRecorder::clear() {
    handled_.clear();
    QFile::remove(opener_.folder() + "/opened");
}

void waitPastDoubleClick() {
    // The condition never holds, so the whole time passes: an interval of 400 ms gives 450.
    waitUntil([] { return false; }, QApplication::doubleClickInterval() + 50);
}

void store(const QString& key, const QVariant& value) {
    // A QSettings object apart from the store's. sync puts the value into the file at once, where
    // the window and the script find it.
    QSettings settings(emulator_control::SettingsStore::standard().fileName(),
                       QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

void startUp(ViewController& controller) {
    controller.viewDidLoad();
    EXPECT_TRUE(waitUntil([&controller] {
        return controller.button_starten->isEnabled() && controller.scriptIdle() &&
               controller.romFolderLooked();
    }));
}

void waitForScript(const ViewController& controller) {
    EXPECT_TRUE(waitUntil([&controller] { return controller.scriptIdle(); }));
}

} // namespace window_test

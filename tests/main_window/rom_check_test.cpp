/*
 * Checks how the window judges the MT-32 ROM folder: which of the three indicators it shows, what
 * it prints or opens, and how it follows later changes. Made-up ROMs go into the folder, the
 * copied control script recognises them by a table written for them, and the window shows the
 * outcome. Listing, checking and opening end after the call that began them, so the tests wait
 * with waitUntil. ScriptResources has to stand before the window, as it sets the resource path of
 * the one shared bundle.
 */
#include "main_window/roms/rom_check.h"
#include "main_window/roms/rom_folder.h"
#include "main_window/view_controller.h"
#include "platform/bundle.h"
#include "platform/system_info.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <optional>

#include <unistd.h>

using window_test::OpenRecorder;
using window_test::waitUntil;

namespace {

const QString errorLine = "Fehler beim Überprüfen des Ordners: ";

// What is printed from `act` on until `done` holds for it: the folder is listed off the GUI
// thread, and what follows from it comes in a later turn of the event loop.
std::string printedUntil(const std::function<void()>& act,
                         const std::function<bool(const std::string&)>& done) {
    // Takes the place of standard output at the level of the descriptor; the file is removed when
    // this object goes, after the last reading.
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    const auto printed = [&] { return test_support::readFile(file.fileName()).toStdString(); };
    // Sends out what was buffered earlier, which would otherwise land in the file and count as
    // output of `act`.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(file.handle(), STDOUT_FILENO);
    act();
    // Each poll reads the file, so only text that has left stdio's buffer can satisfy `done`.
    EXPECT_TRUE(waitUntil([&] { return done(printed()); }));
    // Has to come before the descriptor is put back, or text still buffered would go to the real
    // output and be missing from the result.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return printed();
}

// True once a whole line is there, so that a wait does not end on half a message.
bool aLine(const std::string& printed) {
    return printed.find('\n') != std::string::npos;
}

// Fake ROMs of the sizes the real ones have, and a table of their own beside the real script:
// the indicator shows what the script recognises.
QByteArray fakeRom(const char* seed, int size) {
    // The seed overwrites the first bytes and leaves the size as it is. It gives ROMs of one size
    // different checksums: both control ROMs have 65536 bytes.
    QByteArray rom(size, '\0');
    rom.replace(0, int(qstrlen(seed)), seed);
    return rom;
}
const QByteArray mt32Control = fakeRom("MT-32 control 1.07", 65536);
const QByteArray mt32Pcm = fakeRom("MT-32 PCM", 524288);
const QByteArray cm32lControl = fakeRom("CM-32L control 1.02", 65536);
const QByteArray cm32lPcm = fakeRom("CM-32L PCM", 1048576);

// One line of the table: family, role, version, size in bytes and SHA-1 in hexadecimal, separated
// by tabs. The MT-32 control ROM gives "mt32", "control", "1.07", "65536" and its 40 digits.
QByteArray row(const char* family, const char* role, const char* version, const QByteArray& rom) {
    return QByteArray(family) + '\t' + role + '\t' + version + '\t' +
           QByteArray::number(rom.size()) + '\t' +
           QCryptographicHash::hash(rom, QCryptographicHash::Sha1).toHex() + '\n';
}

// Makes a temporary copy the bundle's resource folder for as long as the object lives. Declared
// before the window, it is destroyed after it, so the window never outlives its resources.
class ScriptResources {
public:
    ScriptResources() : dir_(QDir::tempPath() + "/derlastor-res-XXXXXX") {
        // Copied, so that the table can be replaced without touching the build's own resources.
        for (const QString sub : {"script", "images"})
            QProcess::execute("cp", {"-R", QStringLiteral(DERLASTOR_RESOURCE_DIR "/") + sub,
                                     dir_.path() + "/" + sub});
        // Written after the copying, so it takes the place of a table that came along with the
        // script folder.
        test_support::writeFile(dir_.path() + "/script/mt32-roms.tsv",
                                row("cm32l", "control", "1.02", cm32lControl) +
                                    row("cm32l", "pcm", "CM-32L", cm32lPcm) +
                                    row("mt32", "control", "1.07", mt32Control) +
                                    row("mt32", "pcm", "MT-32", mt32Pcm));
        platform::Bundle::main().setResourcePath(dir_.path());
    }
    // The body runs before dir_ is destroyed, so the bundle has let go of the path when the folder
    // is deleted.
    ~ScriptResources() { platform::Bundle::main().setResourcePath({}); }

private:
    QTemporaryDir dir_;
};

// Gives the indicator only if exactly one is shown; none or several give nullptr, which no test
// accepts as a state. It asks isHidden because a label in a window that was never shown is not
// visible, even if it was not hidden itself.
QLabel* shownIndicator(const ViewController& controller) {
    QLabel* shown = nullptr;
    for (QLabel* indicator : {controller.roms_yes, controller.roms_partial, controller.roms_no}) {
        if (!indicator->isHidden()) {
            if (shown)
                return nullptr;
            shown = indicator;
        }
    }
    return shown;
}

struct FolderCase {
    const char* name;
    // Gets the path of the ROM folder, which need not exist yet, and runs before the window is
    // made.
    std::function<void(const QString&)> prepare;
    // Whether the folder can be listed: then it is opened and nothing is printed, otherwise an
    // error line is printed and nothing is opened.
    bool listed;
    // The indicator then shown, its accessible name, its tooltip.
    const char* indicator; // its object name
    QString accessibleName;
    QString toolTip;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

const QString notRecognised =
    "Die Dateien im ROM-Ordner wurden nicht als MT-32- oder CM-32L-ROMs erkannt.";
const QString noRoms = "Der ROM-Ordner enthält keine ROM-Dateien.";

class RomCheck : public testing::TestWithParam<FolderCase> {};

TEST_P(RomCheck, ShowsWhatTheScriptRecognisesOpensFolderOrPrintsTheError) {
    ScriptResources resources;
    const QString folder = main_window::romFolderPath();
    GetParam().prepare(folder);
    OpenRecorder recorder;
    ViewController controller;

    const std::string printed =
        printedUntil([&] { controller.mt32_oeffnen_(nullptr); },
                     [&](const std::string& text) {
                         // A listed folder prints nothing that could be waited for, so there the
                         // opening marks the end; otherwise it is the first whole line.
                         return GetParam().listed ? !recorder.opened().isEmpty() : aLine(text);
                     });

    QLabel* expected = controller.findChild<QLabel*>(GetParam().indicator);
    EXPECT_TRUE(waitUntil([&] {
        // The accessible name is awaited together with the label, since the right label alone does
        // not show that its text is up to date.
        return shownIndicator(controller) == expected &&
               expected->accessibleName() == GetParam().accessibleName;
    }));
    // Compared once more so that a failure shows the two texts and not just a wait that ran out.
    EXPECT_EQ(expected->accessibleName(), GetParam().accessibleName);
    EXPECT_EQ(expected->toolTip(), GetParam().toolTip);
    EXPECT_FALSE(expected->pixmap().isNull());
    if (GetParam().listed) {
        EXPECT_EQ(printed, "");
        // The desktop's opener runs on its own.
        EXPECT_TRUE(waitUntil([&] { return !recorder.opened().isEmpty(); }));
        EXPECT_EQ(recorder.opened(), QList<QUrl>{QUrl::fromLocalFile(folder)});
    } else {
        EXPECT_EQ(printed, (errorLine + "Der Ordner „mt32“ existiert nicht.\n").toStdString());
        EXPECT_TRUE(recorder.opened().isEmpty());
    }
}

// Some cases name folders that nothing has made before, so writeFile has to create them.
void put(const QString& path, const QByteArray& rom) {
    test_support::writeFile(path, rom);
}

// No ROM files give roms_no, files without a matching pair roms_partial, a pair roms_yes. Names
// such as "a", "1" or "pcm.bin" show that the content decides and not the file name.
INSTANTIATE_TEST_SUITE_P(
    Folders, RomCheck,
    testing::Values(
        FolderCase{"Empty", [](const QString& f) { QDir().mkpath(f); }, true, "roms_no",
                   "MT-32-ROMs: fehlen", noRoms},
        // Hidden files that are no ROMs (a Finder's .DS_Store) are not the user's ROMs.
        FolderCase{"OnlyHiddenFile", [](const QString& f) { put(f + "/.hidden", ""); }, true,
                   "roms_no", "MT-32-ROMs: fehlen", noRoms},
        FolderCase{"OnlyEmptySubfolder", [](const QString& f) { QDir().mkpath(f + "/sub"); }, true,
                   "roms_no", "MT-32-ROMs: fehlen", noRoms},
        FolderCase{"RandomFileOfAControlRomsSize",
                   [](const QString& f) { put(f + "/MT32_CONTROL.ROM", fakeRom("?", 65536)); },
                   true, "roms_partial", "MT-32-ROMs: unvollständig", notRecognised},
        FolderCase{"ControlRomAlone", [](const QString& f) { put(f + "/ctrl.rom", mt32Control); },
                   true, "roms_partial", "MT-32-ROMs: unvollständig",
                   "Das PCM-ROM fehlt (zum Steuer-ROM MT-32 1.07)."},
        FolderCase{"PairOfDifferentFamilies",
                   [](const QString& f) {
                       // Both files are recognised, one as a control ROM and one as a PCM ROM, but
                       // their families differ, so they make no pair.
                       put(f + "/a", mt32Control);
                       put(f + "/b", cm32lPcm);
                   },
                   true, "roms_partial", "MT-32-ROMs: unvollständig",
                   "Steuer-ROM (MT-32 1.07) und PCM-ROM (CM-32L) gehören nicht zusammen."},
        FolderCase{"Mt32Pair",
                   [](const QString& f) {
                       // One half lies in a subfolder and one in the folder itself; they still
                       // count as a pair.
                       put(f + "/sub/ctrl.rom", mt32Control);
                       put(f + "/pcm.bin", mt32Pcm);
                   },
                   true, "roms_yes", "MT-32-ROMs: vorhanden (MT-32 1.07)",
                   "Vollständiges ROM-Paar erkannt: MT-32 1.07"},
        FolderCase{"BothPairs",
                   [](const QString& f) {
                       // With two complete pairs the CM-32L is the one named, although the MT-32
                       // files come first by name.
                       put(f + "/1", mt32Control);
                       put(f + "/2", mt32Pcm);
                       put(f + "/3", cm32lControl);
                       put(f + "/4", cm32lPcm);
                   },
                   true, "roms_yes", "MT-32-ROMs: vorhanden (CM-32L 1.02)",
                   "Vollständiges ROM-Paar erkannt: CM-32L 1.02"},
        FolderCase{"Missing", [](const QString&) {}, false, "roms_no", "MT-32-ROMs: fehlen",
                   noRoms}),
    [](const testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

// While the window is open: files put into the folder or a subfolder, or taken away.
TEST(RomCheckLater, TheIndicatorFollowsTheFolder) {
    ScriptResources resources;
    const QString folder = main_window::romFolderPath();
    QDir().mkpath(folder + "/sub");
    OpenRecorder recorder;
    ViewController controller;
    controller.mt32_oeffnen_(nullptr);
    // A known state to begin with. From here on mt32_oeffnen_ is not called again, so each change
    // of the indicator comes from watching the folder.
    ASSERT_TRUE(waitUntil([&] { return shownIndicator(controller) == controller.roms_no; }));

    // Each change is awaited before the next one is made, so none can hide behind a later one: the
    // control ROM alone is incomplete, the PCM ROM completes the pair, and taking the control ROM
    // away breaks it again.
    put(folder + "/sub/ctrl.rom", mt32Control);
    EXPECT_TRUE(waitUntil([&] { return shownIndicator(controller) == controller.roms_partial; }));
    put(folder + "/pcm.rom", mt32Pcm);
    EXPECT_TRUE(waitUntil([&] { return shownIndicator(controller) == controller.roms_yes; }));
    QFile::remove(folder + "/sub/ctrl.rom");
    EXPECT_TRUE(waitUntil([&] { return shownIndicator(controller) == controller.roms_partial; }));
    EXPECT_EQ(controller.roms_partial->toolTip(), "Das Steuer-ROM fehlt (zum PCM-ROM MT-32).");
    // A subfolder made while the window is open, a ROM in it at once: before it is watched.
    put(folder + "/new/ctrl.rom", mt32Control);
    // The control ROM in "new" forms a pair with the PCM ROM still in the folder above.
    EXPECT_TRUE(waitUntil([&] { return shownIndicator(controller) == controller.roms_yes; }));
    QFile::remove(folder + "/new/ctrl.rom");
    EXPECT_TRUE(waitUntil([&] { return shownIndicator(controller) == controller.roms_partial; }))
        << "a change in the new subfolder";
}

// A start would find no ROMs there: the indicator says so once the check is done.
TEST(RomCheckLater, FolderRemovedAfterACheckTurnsTheIndicatorRed) {
    ScriptResources resources;
    const QString folder = main_window::romFolderPath();
    put(folder + "/ctrl.rom", mt32Control);
    put(folder + "/pcm.rom", mt32Pcm);
    OpenRecorder recorder;
    ViewController controller;
    controller.mt32_oeffnen_(nullptr);
    ASSERT_TRUE(waitUntil([&] { return shownIndicator(controller) == controller.roms_yes; }));
    // Forgets the opening from the first call, so that the list further down speaks only of the
    // second.
    recorder.clear();
    // The ROMs still exist under the new name, but nothing is left at the path the window looks
    // at.
    QDir(folder).rename(folder, folder + ".away");

    EXPECT_EQ(printedUntil([&] { controller.mt32_oeffnen_(nullptr); }, aLine),
              (errorLine + "Der Ordner „mt32“ existiert nicht.\n").toStdString());
    EXPECT_TRUE(recorder.opened().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return shownIndicator(controller) == controller.roms_no; }));
    EXPECT_EQ(controller.roms_no->toolTip(), noRoms);
}

// A check held up (as by a disk that stands still) does not hold up the quit: the window's
// end ends it. The stand-in check would take two minutes.
TEST(RomCheckLater, TheQuitEndsACheckThatHangs) {
    const QTemporaryDir dir;
    const QString script = dir.path() + "/script.command";
    const QString started = dir.path() + "/started";
    // Creating "started" shows that the check is running. With "exec" the sleep replaces the
    // shell, so ending that one process ends the sleep too.
    test_support::writeFile(script, "touch '" + started.toUtf8() + "'\nexec sleep 120\n");
    // Declared outside the block, so the receiver outlives the check that was given it.
    QObject receiver;
    QElapsedTimer ending;
    {
        main_window::RomCheck check(&receiver, emulator_control::ScriptState(dir.path()),
                                    [](const main_window::RomState&) {});
        check.request(script);
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(started); }));
        // Started as the last step of the block, so it measures what the destructor of the check
        // takes.
        ending.start();
    }
    // Half of the 120 seconds the script sleeps: a destructor that waited for the script to finish
    // would go over the limit, while a slow machine still has room.
    EXPECT_LT(ending.elapsed(), 60000);
}

// The state the script leaves, as the window reads it: anything else means nothing known.
TEST(RomState, ReadsTheScriptsThreeStatesAndNothingElse) {
    using Kind = main_window::RomState::Kind;
    const QString data = platform::applicationDataFolder();
    const QString state = data + "/mt32.state";
    // A valid note is one line: a known word, a tab, a detail and a line feed. A missing tab, a
    // missing line feed, a second line, another word or an empty file each give Unknown with no
    // detail.
    const struct {
        QByteArray text;
        Kind kind;
        QString detail;
    } cases[] = {
        {"vorhanden\tCM-32L 1.02\n", Kind::Complete, "CM-32L 1.02"},
        {"unvollständig\tDas PCM-ROM fehlt.\n", Kind::Incomplete, "Das PCM-ROM fehlt."},
        {"fehlen\tDer ROM-Ordner ist leer.\n", Kind::Missing, "Der ROM-Ordner ist leer."},
        {"fehlen\n", Kind::Unknown, {}},
        {"fehlen\tx", Kind::Unknown, {}},
        {"vorhanden\n", Kind::Unknown, {}},
        {"vorhanden\tx\nfehlen\n", Kind::Unknown, {}},
        {"grün\tx\n", Kind::Unknown, {}},
        {"", Kind::Unknown, {}},
    };
    for (const auto& c : cases) {
        test_support::writeFile(state, c.text);
        const main_window::RomState read = emulator_control::ScriptState(data).readRomState();
        EXPECT_EQ(read.kind, c.kind) << c.text.constData();
        EXPECT_EQ(read.detail, c.detail) << c.text.constData();
    }
    QFile::remove(state);
    EXPECT_EQ(emulator_control::ScriptState(data).readRomState().kind, Kind::Unknown);
    // Opening a FIFO to read normally blocks until somebody writes, and nobody does here.
    ASSERT_EQ(QProcess::execute("mkfifo", {state}), 0);
    EXPECT_EQ(emulator_control::ScriptState(data).readRomState().kind, Kind::Unknown)
        << "a FIFO is not waited on";
}

TEST(RomFolder, IsTheMt32FolderInTheDataFolder) {
    EXPECT_EQ(main_window::romFolderPath(), platform::applicationDataFolder() + "/mt32");
}

TEST(RomFolder, AFileInPlaceOfTheFolderIsReported) {
    // The path is handed over directly, so this does not depend on where the window expects its
    // ROM folder.
    const QString path = test_support::homePath() + "/mt32";
    test_support::writeFile(path, "");
    const main_window::RomFolderLook look = main_window::lookAtRomFolder(path);
    EXPECT_FALSE(look.listed);
    // The message names only the last part of the path.
    EXPECT_EQ(look.errorDescription, "„mt32“ ist kein Ordner.");
}

struct NotOpenedCase {
    const char* name;
    // The stand-in xdg-open's body; nullptr: no xdg-open anywhere on PATH.
    const char* opener;
};

void PrintTo(const NotOpenedCase& c, std::ostream* os) {
    *os << c.name;
}

class RomFolderNotOpened : public testing::TestWithParam<NotOpenedCase> {};

// Without a program for folders, the window names the folder and what to install, as it does
// for the manual.
TEST_P(RomFolderNotOpened, NamesTheFolderAndWhatToInstall) {
    ScriptResources resources;
    const QString folder = main_window::romFolderPath();
    QDir().mkpath(folder);
    std::optional<window_test::StandInOpener> opener;
    // Put back once the window and its threads have gone: a thread may be starting a
    // program from the environment until then.
    const auto pathBack = qScopeGuard([path = qgetenv("PATH")] { qputenv("PATH", path); });
    // PATH was saved above, before either branch can change it. The folder "nowhere" is never
    // made, so no opener can be found there.
    if (GetParam().opener)
        opener.emplace(GetParam().opener);
    else
        qputenv("PATH", QFile::encodeName(folder + "/nowhere"));
    // Both this and the window are declared after the guard and so are destroyed before PATH is
    // put back.
    window_test::AlertAnswerer answerer;
    ViewController controller;

    controller.mt32_oeffnen_(nullptr);
    ASSERT_TRUE(waitUntil([&] { return answerer.seen.size() == 1u; }));
    EXPECT_EQ(answerer.seen[0].text, "Der ROM-Ordner „" + folder + "“ ließ sich nicht öffnen.");
    EXPECT_TRUE(answerer.seen[0].informativeText.contains("Dateimanager"));
}

// An opener that reports failure and one that cannot be found at all must lead to the same alert.
INSTANTIATE_TEST_SUITE_P(Openers, RomFolderNotOpened,
                         testing::Values(NotOpenedCase{"NoProgram", "exit 3"},
                                         NotOpenedCase{"NoOpener", nullptr}),
                         [](const testing::TestParamInfo<NotOpenedCase>& info) {
                             return info.param.name;
                         });

} // namespace

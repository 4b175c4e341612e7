#include "main_window/view_controller.h"

#include "emulator_control/command_words.h"
#include "emulator_control/process_probe.h"
#include "emulator_control/script_runner.h"
#include "emulator_control/settings_store.h"
#include "main_window/found_emulator.h"
#include "main_window/manual.h"
#include "main_window/printed_line.h"
#include "main_window/resource_image.h"
#include "main_window/rom_folder.h"
#include "main_window/rounded_style.h"
#include "main_window/settings_binder.h"
#include "main_window/settings_catalog.h"
#include "platform/bundle.h"
#include "platform/system_info.h"
#include "ui_view_controller.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QUrl>

using emulator_control::SettingsStore;
namespace word = emulator_control::word;

namespace {

const QString shouldShowAlert = QStringLiteral("ShouldShowAlert");

SettingsStore& store() {
    return SettingsStore::standard();
}

QFont withWeight(QFont font, QFont::Weight weight) {
    font.setWeight(weight);
    return font;
}

// A coloured action button: white bold text, `hover` under the pointer.
void colourButton(QPushButton* button, const QColor& colour, const QColor& hover) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::Light, hover);
    palette.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(palette);
    button->setFont(withWeight(button->font(), QFont::DemiBold));
}

} // namespace

ViewController::ViewController(QWidget* parent)
    : QWidget(parent), scriptPath(emulator_control::scriptPath()),
      ui_(std::make_unique<Ui::ViewController>()),
      romCheck_(this, platform::applicationDataFolder(),
                [this](const main_window::RomState& state) { showRomState(state); }) {
    ui_->setupUi(this);
    dressUp();
    button_starten = ui_->button_starten;
    button_stoppen = ui_->button_stoppen;
    roms_yes = ui_->roms_yes;
    roms_no = ui_->roms_no;
    roms_partial = ui_->roms_partial;
    aufloesung = ui_->aufloesung;
    darstellung = ui_->darstellung;
    soundausgabe = ui_->soundausgabe;
    soundausgabe_zenit = ui_->soundausgabe_zenit;

    using namespace main_window;
    const auto action = [this](void (ViewController::*slot)(QObject*)) {
        return [this, slot](QObject* sender) { (this->*slot)(sender); };
    };
    bindSetting(ui_->variante, setting::variante(), action(&ViewController::variante_));
    bindSetting(aufloesung, setting::aufloesung(), action(&ViewController::aufloesung_));
    bindSetting(darstellung, setting::darstellung(), action(&ViewController::darstellung_));
    bindSetting(ui_->shader, setting::shader(), action(&ViewController::shader_));
    bindSetting(soundausgabe, setting::soundausgabe(), action(&ViewController::soundausabe_));
    bindSetting(soundausgabe_zenit, setting::soundausgabeZenit(),
                action(&ViewController::soundausgabe_zenit_));
    connect(button_starten, &QPushButton::clicked, this, [this] {
        sinceStartClicked_.start();
        starten_(button_starten);
    });
    connect(button_stoppen, &QPushButton::clicked, this, [this] {
        if (sinceStartClicked_.isValid() &&
            sinceStartClicked_.elapsed() < QApplication::doubleClickInterval())
            return;
        stoppen_(button_stoppen);
    });
    connect(ui_->handbuch, &QPushButton::clicked, this, [this] { handbuch_(ui_->handbuch); });
    connect(ui_->mt32_oeffnen, &QPushButton::clicked, this,
            [this] { mt32_oeffnen_(ui_->mt32_oeffnen); });
    // A quit may begin while the Zenit hint holds back a session's "starten". Connected
    // before the application delegate's quit handler, so its "stoppen" never overtakes that
    // "starten" and no game starts after the quit.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { watcher_.cancel(); });

    store().setProblemHandler([self = QPointer<ViewController>(this)](const QString& problem) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, problem] {
                if (self)
                    self->tellSettingsNotKept(problem);
            },
            Qt::QueuedConnection);
    });

    connect(&romFolderWatcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        watchRomFolder();
        recheckRoms();
    });

    // The ROM indicators are drawn once the check has shown one of them.
    ui_->logo->setPixmap(resourcePixmap(QStringLiteral("derlastor"), devicePixelRatioF()));
}

ViewController::~ViewController() = default;

// The window's look without a style sheet, which would make every combo box build its pop-up
// at start. Made after the widgets, the styles as children are deleted after them too.
void ViewController::dressUp() {
    using main_window::RoundedStyle;
    auto* framed = new RoundedStyle({14, 6, 14, 6}, true);
    auto* accent = new RoundedStyle({26, 9, 26, 9}, false);
    framed->setParent(this);
    accent->setParent(this);

    QFont title = ui_->title->font();
    title.setPointSize(20);
    ui_->title->setFont(withWeight(title, QFont::DemiBold));
    QPalette subtitle = ui_->subtitle->palette();
    subtitle.setColor(QPalette::WindowText, subtitle.color(QPalette::Dark));
    ui_->subtitle->setPalette(subtitle);

    // Not a font on the groups: it would reach the combo boxes, whose pop-ups a font change
    // builds. The style draws their titles bold.
    for (QGroupBox* group : {ui_->spiel, ui_->grafik, ui_->sound})
        group->setStyle(framed);
    for (QPushButton* button : {ui_->handbuch, ui_->mt32_oeffnen})
        button->setStyle(framed);
    ui_->button_starten->setStyle(accent);
    ui_->button_stoppen->setStyle(accent);
    colourButton(ui_->button_starten, QColor(0x2e, 0x7d, 0x32), QColor(0x38, 0x8e, 0x3c));
    colourButton(ui_->button_stoppen, QColor(0xc6, 0x28, 0x28), QColor(0xd3, 0x2f, 0x2f));
}

void ViewController::viewDidLoad() {
    using namespace main_window;
    if (store().boolForKey(shouldShowAlert))
        showAlert();
    if (startedInitial_)
        startedInitial_.reset();
    else
        syncShellExec(scriptPath, {word::initial});
    showFoundEmulator();
    checkRoms(romFolderPath());

    // Each key is read once; a default written here counts as read back.
    StoredChoices stored;
    for (const Setting* s : allSettings())
        stored.insert(s->key, store().stringForKey(s->key));
    const auto missing = [&stored](const Setting& s) { return !stored.value(s.key); };
    // Written together at the end: nothing in between reads them or runs the script.
    QList<std::pair<QString, QString>> defaults;
    const auto writeDefault = [&defaults, &stored](const Setting& s) {
        defaults.append({s.key, s.defaultValue});
        stored.insert(s.key, s.defaultValue);
    };

    const std::optional<QString> mode = stored.value(setting::darstellung().key);
    if (mode == QLatin1String("0"))
        aufloesung->setEnabled(true);
    else if (mode == QLatin1String("1"))
        aufloesung->setEnabled(false);

    if (missing(setting::aufloesung()))
        writeDefault(setting::aufloesung());

    const std::optional<QString> edition = stored.value(setting::variante().key);
    if (!edition)
        writeDefault(setting::variante());

    if (missing(setting::darstellung()))
        writeDefault(setting::darstellung());
    for (const Setting* sound : {&setting::soundausgabe(), &setting::soundausgabeZenit()}) {
        if (missing(*sound))
            writeDefault(*sound);
    }
    // Once both sound choices are stored, the pop-up shown is the one the game plays by.
    showSoundPopUpOf(edition == QLatin1String("2"));
    if (missing(setting::shader()))
        writeDefault(setting::shader());
    if (!defaults.isEmpty())
        store().setObjects(defaults);

    restoreStoredChoices(stored);
}

void ViewController::takeStartedInitial(std::unique_ptr<emulator_control::StartedShellExec> run) {
    startedInitial_ = std::move(run);
}

// The layout's subtitle names DOSBox-X; it stays when nothing is known.
void ViewController::showFoundEmulator() {
    using main_window::FoundEmulator;
    switch (main_window::readFoundEmulator(platform::applicationDataFolder())) {
    case FoundEmulator::ClassicDosbox:
        ui_->subtitle->setText(
            tr("DOSBox-X fehlt: Das Spiel startet im klassischen DOSBox, ohne Shader; die "
               "MT-32-Musik geht an das MIDI-Gerät des Systems."));
        break;
    case FoundEmulator::None:
        ui_->subtitle->setText(
            tr("DOSBox-X fehlt: Bitte installieren Sie DOSBox-X, um Der Lastor zu spielen."));
        break;
    case FoundEmulator::DosboxX:
    case FoundEmulator::Unknown:
        break;
    }
}

void ViewController::viewDidAppear() {
    preferredContentSize_ = size();
    window()->setWindowTitle(tr("\"Der Lastor\" macOS GUI"));
}

void ViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    viewDidAppear();
}

void ViewController::showAlert() {
    // These texts are fixed German and deliberately not translated.
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Wichtiger Hinweis"),
                      QStringLiteral("Wichtiger Hinweis"), QMessageBox::NoButton, this);
    alert.setInformativeText(QStringLiteral(
        "Um schnell zum Einstiegsbildschirm von Lastor Zenit zu gelangen, mit F12 + ´ die Cycles "
        "signifikant erhöhen. Ist das Spiel dann geladen, können die Cycles mit F12 + ß wieder "
        "auf den Normalwert (6000) gesetzt zu werden."));
    auto* checkBox = new QCheckBox(QStringLiteral("Diese Warnung nicht mehr anzeigen"));
    alert.setCheckBox(checkBox);
    alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    alert.exec();
    if (checkBox->isChecked())
        store().setBool(false, shouldShowAlert);
}

void ViewController::tellSettingsNotKept(const QString& problem) {
    main_window::printLine(problem);
    // German like the problem sentence the store gives, and like the control script's words.
    auto* box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Der Lastor"),
                        QStringLiteral("Ihre Einstellungen können nicht gespeichert werden."),
                        QMessageBox::Ok, this);
    box->setInformativeText(problem + QStringLiteral("\n\nDie Auswahl gilt nur, solange Der "
                                                     "Lastor geöffnet ist, und erreicht das "
                                                     "Spiel nicht."));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool ViewController::isProcessRunning(const QString& processName) const {
    return emulator_control::isProcessRunning(processName);
}

void ViewController::syncShellExec(const QString& path, const QStringList& args) const {
    emulator_control::syncShellExec(path, args);
}

void ViewController::variante_(QObject*) {
    const main_window::Setting& edition = main_window::setting::variante();
    const std::optional<QString> stored = store().stringForKey(edition.key);
    if (!stored) {
        store().setObject(edition.defaultValue, edition.key);
        return;
    }
    showSoundPopUpOf(stored == QLatin1String("2"));
}

void ViewController::aufloesung_(QObject*) {
    syncShellExec(scriptPath, {word::aufloesung});
}

void ViewController::darstellung_(QObject* sender) {
    if (const auto* popUp = qobject_cast<QComboBox*>(sender)) {
        const QVariant tag = popUp->currentData(main_window::tagRole);
        if (tag == 0)
            aufloesung->setEnabled(true);
        else if (tag == 1)
            aufloesung->setEnabled(false);
    }
    syncShellExec(scriptPath, {word::darstellung});
}

void ViewController::shader_(QObject*) {
    syncShellExec(scriptPath, {word::shader});
}

void ViewController::soundausabe_(QObject*) {
    syncShellExec(scriptPath, {word::soundausgabe});
}

void ViewController::soundausgabe_zenit_(QObject*) {
    syncShellExec(scriptPath, {word::soundausgabeZenit});
}

void ViewController::handbuch_(QObject*) {
    const auto manual =
        main_window::manualFor(store().stringForKey(main_window::setting::variante().key));
    if (!manual) {
        main_window::printLine(QStringLiteral("Ungültige Variante oder Variante nicht gesetzt"));
        return;
    }
    openFile(manual->resource, manual->type, manual->directory);
}

void ViewController::openFile(const QString& resource, const QString& type,
                              const QString& directory) {
    const QString path = platform::Bundle::main().pathForResource(resource, type, directory);
    if (path.isEmpty()) {
        main_window::printLine("Datei " + resource + '.' + type + " nicht gefunden");
        tellFileNotOpened(
            tr("Die Datei „%1“ fehlt in der Installation.").arg(resource + '.' + type),
            tr("Installieren Sie Der Lastor neu, um sie wiederzubekommen."));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        tellFileNotOpened(tr("Die Datei „%1“ ließ sich nicht öffnen.").arg(path),
                          tr("Installieren Sie ein Programm, das diese Art Datei anzeigt, zum "
                             "Beispiel einen PDF-Betrachter."));
}

void ViewController::tellFileNotOpened(const QString& what, const QString& todo) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Der Lastor"), what, QMessageBox::Ok,
                    this);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(todo);
    box.exec();
}

void ViewController::starten_(QObject*) {
    button_starten->hide();
    button_stoppen->show();
    if (store().stringForKey(main_window::setting::variante().key) == QLatin1String("2") &&
        !store().stringForKey(shouldShowAlert))
        showAlert();
    noteAvailableScreen();
    tellSilentMt32();
    watcher_.start([path = scriptPath] { emulator_control::syncShellExec(path, {word::starten}); },
                   [listed = emulator_control::ownEmulatorListing()] {
                       return emulator_control::isProcessRunning(listed);
                   },
                   [this] {
                       button_starten->show();
                       button_stoppen->hide();
                   });
}

// Said before the game starts, in this window: a box that came after the start would open
// behind the game's window (and on Wayland, nothing may raise it). The script is told what was
// said, and says it only when its own look at the folder found something else.
void ViewController::tellSilentMt32() {
    using namespace main_window;
    const bool zenit = store().stringForKey(setting::variante().key) == QLatin1String("2");
    const Setting& sound = zenit ? setting::soundausgabeZenit() : setting::soundausgabe();
    const FoundEmulator found = readFoundEmulator(platform::applicationDataFolder());
    const RomState state = readRomState(platform::applicationDataFolder());
    qunsetenv("DERLASTOR_MT32_GEMELDET");
    if (store().stringForKey(sound.key) != QLatin1String("3") ||
        found == FoundEmulator::ClassicDosbox || found == FoundEmulator::None ||
        (state.kind != RomState::Kind::Incomplete && state.kind != RomState::Kind::Missing))
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Der Lastor"),
                    tr("Die MT-32-Musik bleibt stumm: %1").arg(state.detail), QMessageBox::Ok,
                    this);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(tr("Das Spiel startet trotzdem. Legen Sie ein Steuer-ROM und das "
                              "passende PCM-ROM in den ROM-Ordner."));
    box.exec();
    qputenv("DERLASTOR_MT32_GEMELDET", state.detail.toUtf8());
}

// The script fits the game window into the screen this window is on. Set here, before the
// session's thread starts, so that no other thread starts a program while it changes.
void ViewController::noteAvailableScreen() {
    const QScreen* shown = screen();
    if (!shown)
        return;
    const QSize room = shown->availableGeometry().size() * shown->devicePixelRatio();
    qputenv("DERLASTOR_SCREEN",
            QByteArray::number(room.width()) + 'x' + QByteArray::number(room.height()));
}

void ViewController::stoppen_(QObject*) {
    syncShellExec(scriptPath, {word::stoppen});
}

void ViewController::mt32_oeffnen_(QObject*) {
    const QString folder = main_window::romFolderPath();
    if (checkRoms(folder))
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool ViewController::checkRoms(const QString& folder) {
    const main_window::RomFolderListing listing = main_window::listRomFolder(folder);
    if (!listing.listed)
        main_window::printLine("Fehler beim Überprüfen des Ordners: " + listing.errorDescription);
    // What the last check found stands until this one is done.
    showRomState(main_window::readRomState(platform::applicationDataFolder()));
    watchRomFolder();
    recheckRoms();
    return listing.listed;
}

void ViewController::recheckRoms() {
    if (!scriptPath.isEmpty())
        romCheck_.request(scriptPath);
}

// The folder and its subfolders one level down, where the script looks for ROMs.
void ViewController::watchRomFolder() {
    const QString folder = main_window::romFolderPath();
    QStringList wanted{folder};
    const QDir dir(folder);
    for (const QString& sub :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
        wanted.append(dir.filePath(sub));
    const QStringList watched = romFolderWatcher_.directories();
    for (const QString& path : watched) {
        if (!wanted.contains(path))
            romFolderWatcher_.removePath(path);
    }
    for (const QString& path : wanted) {
        if (!watched.contains(path))
            romFolderWatcher_.addPath(path);
    }
}

void ViewController::showRomState(const main_window::RomState& state) {
    using Kind = main_window::RomState::Kind;
    // Nothing known yet: the indicator shown stays.
    QLabel* shown = !roms_yes->isHidden()       ? roms_yes
                    : !roms_partial->isHidden() ? roms_partial
                                                : roms_no;
    if (state.kind == Kind::Complete)
        shown = roms_yes;
    else if (state.kind == Kind::Incomplete)
        shown = roms_partial;
    else if (state.kind == Kind::Missing)
        shown = roms_no;
    switch (state.kind) {
    case Kind::Complete:
        roms_yes->setToolTip(tr("Vollständiges ROM-Paar erkannt: %1").arg(state.detail));
        roms_yes->setAccessibleName(tr("MT-32-ROMs: vorhanden (%1)").arg(state.detail));
        break;
    case Kind::Incomplete:
        roms_partial->setToolTip(state.detail);
        roms_partial->setAccessibleName(tr("MT-32-ROMs: unvollständig"));
        roms_partial->setAccessibleDescription(state.detail);
        break;
    case Kind::Unknown:
        break;
    case Kind::Missing:
        roms_no->setToolTip(state.detail);
        roms_no->setAccessibleName(tr("MT-32-ROMs: fehlen"));
        break;
    }
    for (auto [indicator, image] :
         {std::pair{roms_yes, "roms_yes"}, std::pair{roms_partial, "roms_partial"},
          std::pair{roms_no, "roms_no"}}) {
        indicator->setHidden(indicator != shown);
        if (indicator == shown && indicator->pixmap().isNull())
            indicator->setPixmap(
                main_window::resourcePixmap(QString::fromLatin1(image), devicePixelRatioF()));
    }
}

void ViewController::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !scriptPath.isEmpty())
        recheckRoms();
}

void ViewController::showSoundPopUpOf(bool zenit) {
    // Hidden before shown: for a moment both would claim room and widen the window.
    QComboBox* shown = zenit ? soundausgabe_zenit : soundausgabe;
    QComboBox* hidden = zenit ? soundausgabe : soundausgabe_zenit;
    hidden->setHidden(true);
    shown->setHidden(false);
}

void ViewController::restoreStoredChoices(const StoredChoices& stored) {
    using namespace main_window;
    showStoredChoice(ui_->variante, setting::variante(), stored.value(setting::variante().key));
    showStoredChoice(aufloesung, setting::aufloesung(), stored.value(setting::aufloesung().key));
    showStoredChoice(darstellung, setting::darstellung(), stored.value(setting::darstellung().key));
    showStoredChoice(ui_->shader, setting::shader(), stored.value(setting::shader().key));
    showStoredChoice(soundausgabe, setting::soundausgabe(),
                     stored.value(setting::soundausgabe().key));
    showStoredChoice(soundausgabe_zenit, setting::soundausgabeZenit(),
                     stored.value(setting::soundausgabeZenit().key));
}

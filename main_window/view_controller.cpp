#include "main_window/view_controller.h"

#include "emulator_control/command_words.h"
#include "emulator_control/process_probe.h"
#include "emulator_control/script_runner.h"
#include "emulator_control/script_state.h"
#include "emulator_control/settings/settings_catalog.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/drawing/window_look.h"
#include "main_window/keyboard/return_key.h"
#include "main_window/manual.h"
#include "main_window/messages/manual_file.h"
#include "main_window/messages/printed_line.h"
#include "main_window/messages/window_boxes.h"
#include "main_window/roms/rom_folder.h"
#include "main_window/session/second_click.h"
#include "main_window/settings/settings_binder.h"
#include "main_window/settings/window_fit.h"
#include "platform/system_info.h"
#include "ui_view_controller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QThread>

using emulator_control::ScriptQueue;
using emulator_control::SettingsStore;
namespace word = emulator_control::word;

namespace {

const QString shouldShowAlert = QStringLiteral("ShouldShowAlert");

SettingsStore& store() {
    return SettingsStore::standard();
}

} // namespace

ViewController::ViewController(QWidget* parent)
    : AppearingView(parent), scriptPath(emulator_control::scriptPath()),
      ui_(std::make_unique<Ui::ViewController>()), scriptState_(platform::applicationDataFolder()),
      sessionEnd_(this, platform::applicationDataFolder()) {
    ui_->setupUi(this);
    notice_ = new main_window::ScriptNotice(script_, this);
    ui_->main_layout->insertWidget(ui_->main_layout->count() - 1, notice_);
    main_window::dressUp(*ui_, this);
    button_starten = ui_->button_starten;
    button_stoppen = ui_->button_stoppen;
    roms_yes = ui_->roms_yes;
    roms_no = ui_->roms_no;
    roms_partial = ui_->roms_partial;
    aufloesung = ui_->aufloesung;
    darstellung = ui_->darstellung;
    soundausgabe = ui_->soundausgabe;
    soundausgabe_zenit = ui_->soundausgabe_zenit;
    roms_ = std::make_unique<main_window::RomIndicator>(roms_yes, roms_partial, roms_no, scriptPath,
                                                        scriptState_);

    for (const emulator_control::Setting* setting : emulator_control::allSettings()) {
        const QByteArray signature = QByteArray(setting->action) + "(QObject*)";
        const QMetaMethod action =
            metaObject()->method(metaObject()->indexOfSlot(signature.constData()));
        QComboBox* popUp = popUpOf(*setting);
        if (!popUp || !action.isValid())
            qFatal("the layout lacks the pop-up or the action of setting %s",
                   qUtf8Printable(setting->key));
        main_window::bindSetting(popUp, *setting, [this, action](QObject* sender) {
            action.invoke(this, Qt::DirectConnection, Q_ARG(QObject*, sender));
        });
    }
    main_window::markUnfitSizes(aufloesung);
    connect(button_starten, &QPushButton::clicked, this, [this] {
        sinceStartClicked_.start();
        starten_(button_starten);
    });
    new main_window::SecondClickOfStart(button_stoppen, sinceStartClicked_);
    connect(button_stoppen, &QPushButton::clicked, this, [this] { stoppen_(button_stoppen); });
    // Return starts or ends the game, whichever button shows, where no control uses it.
    main_window::sendUnusedReturnTo(
        this, [this] { (button_starten->isHidden() ? button_stoppen : button_starten)->click(); });
    connect(ui_->handbuch, &QPushButton::clicked, this, [this] { handbuch_(ui_->handbuch); });
    connect(ui_->mt32_oeffnen, &QPushButton::clicked, this,
            [this] { mt32_oeffnen_(ui_->mt32_oeffnen); });
    // A quit may begin while the Zenit hint holds back a session's "starten". Connected
    // before the application delegate's quit handler, so its "stoppen" never overtakes that
    // "starten" and no game starts after the quit.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        watcher_.cancel();
        script_.quitBegins();
        startPending_ = false;
        quitting_ = true;
    });

    // The window never waits for the disk; the script still finds each value stored before
    // the word that follows it.
    store().writeThrough([this](std::function<void()> write) {
        script_.post(ScriptQueue::Kind::Settings, std::move(write));
        if (QThread::currentThread() == thread())
            notice_->follow();
    });

    store().setProblemHandler(main_window::WindowBoxes::settingsNotKeptLater(this));
}

ViewController::~ViewController() {
    store().writeThrough({});
}

void ViewController::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        main_window::followPalette(*ui_, palette());
    else if (event->type() == QEvent::FontChange)
        main_window::lineUpPopUps(*ui_);
    else if (event->type() == QEvent::ActivationChange && isActiveWindow())
        roms_->recheck();
}

// The shown one of the two takes over the focus and the default of the hidden one, so a
// player at the keyboard stays on the button that answers.
void ViewController::showSessionButton(bool running) {
    QPushButton* shown = running ? button_stoppen : button_starten;
    QPushButton* hidden = running ? button_starten : button_stoppen;
    const bool hadFocus = hidden->hasFocus();
    // Hidden first: the shown one takes the hidden one's place at once, under the pointer.
    hidden->hide();
    hidden->setDefault(false);
    shown->show();
    shown->setDefault(true);
    if (hadFocus)
        shown->setFocus(Qt::OtherFocusReason);
}

void ViewController::viewDidLoad() {
    using namespace main_window;
    using namespace emulator_control;
    if (store().boolForKey(shouldShowAlert))
        showAlert();
    // What acts on the data folder waits for "initial"; the rest of the window does not.
    button_starten->setEnabled(false);
    ui_->mt32_oeffnen->setEnabled(false);
    if (startedInitial_)
        script_.adopt(ScriptQueue::Kind::Initial, std::move(startedInitial_));
    else
        script_.runWord(ScriptQueue::Kind::Initial, scriptPath, word::initial, runEnvironment());
    // A game of ours may have outlived the launcher that started it.
    auto emulatorRunning = std::make_shared<bool>(false);
    script_.post(
        ScriptQueue::Kind::Check,
        [emulatorRunning, state = scriptState_] {
            *emulatorRunning = emulator_control::isOwnEmulatorRunning();
            state.refresh();
        },
        [this, emulatorRunning] { finishStartUp(*emulatorRunning); });
    notice_->follow();

    // Each key is read once.
    StoredChoices stored;
    for (const Setting* s : allSettings())
        stored.insert(s->key, store().stringForKey(s->key));
    const std::optional<QString> mode = stored.value(setting::darstellung().key);
    if (mode == QLatin1String("0"))
        aufloesung->setEnabled(true);
    else if (mode == QLatin1String("1"))
        aufloesung->setEnabled(false);
    // The sound pop-up shown is the one the game plays by; without an edition, the classic one.
    showSoundPopUpOf(stored.value(setting::variante().key));
    restoreStoredChoices(stored);
}

void ViewController::finishStartUp(bool emulatorRunning) {
    using namespace emulator_control;
    // The missing keys get their defaults in one write, after "initial" as ever: the script
    // takes a settings file newer than its last "initial" for a change. A choice made
    // meanwhile is stored already and keeps its value.
    QList<std::pair<QString, QString>> defaults;
    for (const Setting* s : allSettings()) {
        if (!store().stringForKey(s->key))
            defaults.append({s->key, s->defaultValue});
    }
    if (!defaults.isEmpty())
        store().setObjects(defaults);
    showFoundEmulator();
    roms_->check(main_window::romFolderPath());
    button_starten->setEnabled(true);
    ui_->mt32_oeffnen->setEnabled(true);
    if (emulatorRunning && !quitting_) {
        showSessionButton(true);
        watchSession({});
    }
}

void ViewController::takeStartedInitial(std::unique_ptr<emulator_control::ScriptRun> run) {
    startedInitial_ = std::move(run);
}

// The layout's subtitle names DOSBox-X; it stays when nothing is known.
void ViewController::showFoundEmulator() {
    using emulator_control::FoundEmulator;
    switch (scriptState_.emulatorNote()) {
    case FoundEmulator::ClassicDosbox:
        ui_->subtitle->setText(
            tr("DOSBox-X fehlt: Das Spiel startet im klassischen DOSBox, ohne Shader.\nDie "
               "MT-32-Musik geht an das MIDI-Gerät des Systems.\nDOSBox-X gibt es ab Debian 13 "
               "als Paket dosbox-x, sonst als Flatpak von Flathub."));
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
    window()->setWindowTitle(tr("\"Der Lastor\" macOS GUI"));
}

void ViewController::showAlert() {
    if (main_window::WindowBoxes::zenitHintTicked(this))
        store().setBool(false, shouldShowAlert);
}

bool ViewController::scriptIdle() const {
    return script_.idle();
}

bool ViewController::romFolderLooked() const {
    return roms_->folderLooked();
}

bool ViewController::isProcessRunning(const QString& processName) const {
    return emulator_control::isProcessRunning(processName);
}

void ViewController::syncShellExec(const QString& path, const QStringList& args) const {
    emulator_control::syncShellExec(path, args);
}

void ViewController::variante_(QObject*) {
    const emulator_control::Setting& edition = emulator_control::setting::variante();
    const std::optional<QString> stored = store().stringForKey(edition.key);
    if (!stored) {
        store().setObject(edition.defaultValue, edition.key);
        return;
    }
    showSoundPopUpOf(stored);
}

void ViewController::tellScriptOf(const emulator_control::Setting& setting) {
    script_.runWord(ScriptQueue::Kind::Settings, scriptPath,
                    QString::fromLatin1(setting.commandWord), runEnvironment());
    notice_->follow();
}

// With the window gone, the script's messages go to its log only.
QStringList ViewController::runEnvironment() const {
    if (quitting_)
        return {QStringLiteral("DERLASTOR_MESSAGES=log")};
    return {};
}

void ViewController::aufloesung_(QObject*) {
    tellScriptOf(emulator_control::setting::aufloesung());
}

void ViewController::darstellung_(QObject* sender) {
    if (const auto* popUp = qobject_cast<QComboBox*>(sender)) {
        const QVariant tag = popUp->currentData(main_window::tagRole);
        if (tag == 0)
            aufloesung->setEnabled(true);
        else if (tag == 1)
            aufloesung->setEnabled(false);
    }
    tellScriptOf(emulator_control::setting::darstellung());
}

void ViewController::shader_(QObject*) {
    tellScriptOf(emulator_control::setting::shader());
}

void ViewController::soundausabe_(QObject*) {
    tellScriptOf(emulator_control::setting::soundausgabe());
}

void ViewController::soundausgabe_zenit_(QObject*) {
    tellScriptOf(emulator_control::setting::soundausgabeZenit());
}

void ViewController::handbuch_(QObject*) {
    const auto manual =
        main_window::manualFor(store().stringForKey(emulator_control::setting::variante().key));
    if (!manual) {
        main_window::printLine(QStringLiteral("Ungültige Variante oder Variante nicht gesetzt"));
        return;
    }
    openFile(manual->resource, manual->type, manual->directory);
}

void ViewController::openFile(const QString& resource, const QString& type,
                              const QString& directory) {
    main_window::ManualFile::open(resource, type, directory, this);
}

// After the words asked for before it: "starten" must find what they wrote, and the notes
// said before it are those they left.
void ViewController::starten_(QObject*) {
    showSessionButton(true);
    if (store().stringForKey(emulator_control::setting::variante().key) == QLatin1String("2") &&
        !store().stringForKey(shouldShowAlert))
        showAlert();
    // A quit that came while the hint was open.
    if (quitting_)
        return;
    startPending_ = true;
    auto notes = std::make_shared<QList<emulator_control::StartNote>>();
    script_.post(
        ScriptQueue::Kind::Check,
        [notes, folder = platform::applicationDataFolder()] {
            *notes = emulator_control::readStartNotes(folder);
        },
        [this, notes] {
            if (startPending_)
                startSession(*notes);
        });
    notice_->follow();
}

// The notes are said in this window before the game starts: a box that came after the start
// would open behind the game's window (and on Wayland, nothing may raise it).
void ViewController::startSession(const QList<emulator_control::StartNote>& notes) {
    startPending_ = false;
    const std::optional<QString> variante =
        store().stringForKey(emulator_control::setting::variante().key);
    const emulator_control::Setting& sound = emulator_control::soundSettingFor(variante);
    const QStringList environment = runEnvironment() + startNotes_.tell(notes, sound.key);
    watchSession([path = scriptPath, environment](emulator_control::ScriptRun& run) {
        if (run.start(path, {word::starten}, environment))
            run.wait(-1);
    });
}

void ViewController::watchSession(std::function<void(emulator_control::ScriptRun&)> runStart) {
    watcher_.start(std::move(runStart),
                   sessionEnd_.probe([this, listed = emulator_control::ownEmulatorListing()] {
                       return isProcessRunning(listed);
                   }),
                   [this] {
                       showSessionButton(false);
                       sessionEnd_.sessionEnded();
                   });
}

// In the background, after the words asked for before it: the script may wait for a
// "starten" under way, and the window must go on answering meanwhile. A second click while it
// runs asks for nothing new; a click before the session's "starten" was sent keeps it from
// being sent.
void ViewController::stoppen_(QObject*) {
    if (startPending_) {
        startPending_ = false;
        showSessionButton(false);
        return;
    }
    if (stopAsked_)
        return;
    stopAsked_ = true;
    sessionEnd_.stopAsked();
    script_.runWord(ScriptQueue::Kind::Stop, scriptPath, word::stoppen, runEnvironment(),
                    [this] { stopAsked_ = false; });
    notice_->follow();
}

void ViewController::mt32_oeffnen_(QObject*) {
    roms_->openFolder(this);
}

// Hidden before shown: for a moment both would claim room and widen the window.
void ViewController::showSoundPopUpOf(const std::optional<QString>& variante) {
    QComboBox* shown = popUpOf(emulator_control::soundSettingFor(variante));
    QComboBox* hidden = shown == soundausgabe ? soundausgabe_zenit : soundausgabe;
    hidden->setHidden(true);
    shown->setHidden(false);
    ui_->soundausgabe_label->setBuddy(shown);
}

QComboBox* ViewController::popUpOf(const emulator_control::Setting& setting) const {
    return findChild<QComboBox*>(QLatin1String(setting.popUp));
}

void ViewController::restoreStoredChoices(const StoredChoices& stored) {
    for (const emulator_control::Setting* setting : emulator_control::allSettings())
        main_window::showStoredChoice(popUpOf(*setting), *setting, stored.value(setting->key));
}

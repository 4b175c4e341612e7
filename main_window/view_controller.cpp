#include "main_window/view_controller.h"

#include "emulator_control/command_words.h"
#include "emulator_control/process_probe.h"
#include "emulator_control/script_runner.h"
#include "emulator_control/settings/settings_catalog.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/drawing/palette_colours.h"
#include "main_window/drawing/resource_image.h"
#include "main_window/drawing/rom_badges.h"
#include "main_window/drawing/rounded_style.h"
#include "main_window/keyboard/return_key.h"
#include "main_window/keyboard/speed_keys.h"
#include "main_window/manual.h"
#include "main_window/messages/plain_text.h"
#include "main_window/messages/printed_line.h"
#include "main_window/roms/rom_folder.h"
#include "main_window/session/found_emulator.h"
#include "main_window/settings/settings_binder.h"
#include "main_window/settings/window_fit.h"
#include "platform/bundle.h"
#include "platform/desktop_open.h"
#include "platform/system_info.h"
#include "ui_view_controller.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>

using emulator_control::ScriptQueue;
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

// A coloured action button: white bold text, `hover` under the pointer. Disabled (Start
// until "initial" has ended) it keeps the style's grey, so it does not look usable.
void colourButton(QPushButton* button, const QColor& colour, const QColor& hover) {
    QPalette palette = button->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Button, colour);
        palette.setColor(group, QPalette::Light, hover);
        palette.setColor(group, QPalette::ButtonText, Qt::white);
    }
    button->setPalette(palette);
    button->setFont(withWeight(button->font(), QFont::DemiBold));
}

// Stop appears where Start was, so the second press of a double-click on Start lands on it:
// that press is no Stop. Any other press of Stop is one, however soon after Start.
class SecondClickOfStart : public QObject {
public:
    SecondClickOfStart(QPushButton* stop, const QElapsedTimer& sinceStartClicked)
        : QObject(stop), sinceStartClicked_(sinceStartClicked) {
        stop->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::MouseButtonDblClick && sinceStartClicked_.isValid() &&
               sinceStartClicked_.elapsed() < QApplication::doubleClickInterval();
    }

private:
    const QElapsedTimer& sinceStartClicked_;
};

} // namespace

ViewController::ViewController(QWidget* parent)
    : AppearingView(parent), scriptPath(emulator_control::scriptPath()),
      ui_(std::make_unique<Ui::ViewController>()),
      romCheck_(this, platform::applicationDataFolder(),
                [this](const main_window::RomState& state) { showRomState(state); }) {
    ui_->setupUi(this);
    notice_ = new main_window::ScriptNotice(script_, this);
    ui_->main_layout->insertWidget(ui_->main_layout->count() - 1, notice_);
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
    new SecondClickOfStart(button_stoppen, sinceStartClicked_);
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

    store().setProblemHandler([self = QPointer<ViewController>(this)](const QString& problem) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, problem] {
                if (self)
                    self->tellSettingsNotKept(problem);
            },
            Qt::QueuedConnection);
    });

    constexpr int romFolderSettleMs = 1000;
    romFolderSettle_.setSingleShot(true);
    romFolderSettle_.setInterval(romFolderSettleMs);
    connect(&romFolderSettle_, &QTimer::timeout, this, [this] {
        if (!romFolderChanged_)
            return;
        romFolderChanged_ = false;
        watchRomFolder();
        recheckRoms();
        romFolderSettle_.start();
    });
    connect(&romFolderWatcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (romFolderSettle_.isActive()) {
            romFolderChanged_ = true;
            return;
        }
        watchRomFolder();
        recheckRoms();
        romFolderSettle_.start();
    });

    main_window::drawRomBadges(roms_yes, roms_partial, roms_no);
    ui_->logo->setPixmap(
        main_window::resourcePixmap(QStringLiteral("derlastor"), devicePixelRatioF()));
    ui_->logo->setAccessibleName(tr("Logo von Der Lastor"));
    // A pop-up's own name would be its current item; a screen reader names it by its label.
    for (auto [popUp, label] : {std::pair{ui_->variante, ui_->variante_label},
                                {aufloesung, ui_->aufloesung_label},
                                {darstellung, ui_->darstellung_label},
                                {ui_->shader, ui_->shader_label},
                                {soundausgabe, ui_->soundausgabe_label},
                                {soundausgabe_zenit, ui_->soundausgabe_label}})
        popUp->setAccessibleName(QString(label->text()).remove(QLatin1Char('&')));
}

ViewController::~ViewController() {
    store().writeThrough({});
}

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
    followPalette();

    // Not a font on the groups: it would reach the combo boxes, whose pop-ups a font change
    // builds. The style draws their titles bold.
    for (QGroupBox* group : {ui_->spiel, ui_->grafik, ui_->sound})
        group->setStyle(framed);
    for (QPushButton* button : {ui_->handbuch, ui_->mt32_oeffnen})
        button->setStyle(framed);
    ui_->button_starten->setStyle(accent);
    ui_->button_stoppen->setStyle(accent);
    // Darker under the pointer: white keeps well above 4.5:1 on both.
    colourButton(ui_->button_starten, QColor(0x2e, 0x7d, 0x32), QColor(0x1b, 0x5e, 0x20));
    colourButton(ui_->button_stoppen, QColor(0xc6, 0x28, 0x28), QColor(0xa3, 0x1b, 0x1b));
    lineUpPopUps();
}

// Secondary text from the window's own text colour, so that it stays readable in dark themes.
void ViewController::followPalette() {
    QPalette subtitle = ui_->subtitle->palette();
    subtitle.setColor(QPalette::WindowText, main_window::secondaryText(palette()));
    ui_->subtitle->setPalette(subtitle);
}

// The labels of all three groups get the widest one's width, so that the pop-ups of all
// groups start in one column at any font size.
void ViewController::lineUpPopUps() {
    const QList<QLabel*> labels{ui_->variante_label,     ui_->aufloesung_label,
                                ui_->darstellung_label,  ui_->shader_label,
                                ui_->soundausgabe_label, ui_->roms_label};
    int widest = 0;
    for (QLabel* label : labels) {
        label->setMinimumWidth(0);
        widest = std::max(widest, label->sizeHint().width());
    }
    for (QLabel* label : labels)
        label->setMinimumWidth(widest);
}

void ViewController::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        followPalette();
    else if (event->type() == QEvent::FontChange)
        lineUpPopUps();
    else if (event->type() == QEvent::ActivationChange && isActiveWindow())
        recheckRoms();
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
        [emulatorRunning] { *emulatorRunning = emulator_control::isOwnEmulatorRunning(); },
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
    showSoundPopUpOf(stored.value(setting::variante().key) == QLatin1String("2"));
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
    checkRoms(main_window::romFolderPath());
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
    using main_window::FoundEmulator;
    switch (main_window::readFoundEmulator(platform::applicationDataFolder())) {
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
    QMessageBox alert(QMessageBox::Warning, tr("Wichtiger Hinweis"), tr("Wichtiger Hinweis"),
                      QMessageBox::NoButton, this);
    // The keys as the player's layout names them: ´ and ß on a German keyboard.
    const main_window::SpeedKeys keys =
        main_window::speedKeysOfLayout().value_or(main_window::SpeedKeys{
            tr("die Taste links neben der Rücktaste"), tr("die Taste links davon")});
    alert.setInformativeText(
        tr("Um schnell zum Einstiegsbildschirm von Lastor Zenit zu gelangen, mit F12 + %1 die "
           "Cycles signifikant erhöhen. Ist das Spiel dann geladen, können die Cycles mit F12 + "
           "%2 wieder auf den Normalwert (6000) gesetzt zu werden.")
            .arg(keys.faster, keys.normal));
    auto* checkBox = new QCheckBox(tr("Diese Warnung nicht mehr anzeigen"));
    alert.setCheckBox(checkBox);
    alert.addButton(tr("OK"), QMessageBox::AcceptRole);
    alert.exec();
    if (checkBox->isChecked())
        store().setBool(false, shouldShowAlert);
}

void ViewController::tellSettingsNotKept(const QString& problem) {
    main_window::printLine(problem);
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Der Lastor"),
                                tr("Ihre Einstellungen können nicht gespeichert werden."),
                                QMessageBox::Ok, this);
    box->setInformativeText(problem + QStringLiteral("\n\n") +
                            tr("Die Auswahl gilt nur, solange Der Lastor geöffnet ist, und "
                               "erreicht das Spiel nicht."));
    main_window::plainTextOnly(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool ViewController::scriptIdle() const {
    return script_.idle();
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
    showSoundPopUpOf(stored == QLatin1String("2"));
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
    const QString path = platform::Bundle::main().pathForResource(resource, type, directory);
    if (path.isEmpty()) {
        main_window::printLine("Datei " + resource + '.' + type + " nicht gefunden");
        tellFileNotOpened(
            tr("Die Datei „%1“ fehlt in der Installation.").arg(resource + '.' + type),
            tr("Installieren Sie Der Lastor neu, um sie wiederzubekommen."));
        return;
    }
    // The classic manual is a PDF, the Zenit one plain text.
    const QString todo =
        type == QLatin1String("pdf")
            ? tr("Installieren Sie ein Programm, das diese Art Datei anzeigt, zum Beispiel "
                 "einen PDF-Betrachter.")
            : tr("Installieren Sie ein Programm, das diese Art Datei anzeigt, zum Beispiel "
                 "einen Texteditor.");
    platform::openWithDesktop(path, this, [this, path, todo] {
        tellFileNotOpened(tr("Die Datei „%1“ ließ sich nicht öffnen.").arg(path), todo);
    });
}

void ViewController::tellFileNotOpened(const QString& what, const QString& todo) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Der Lastor"), what, QMessageBox::Ok,
                    this);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(todo);
    box.exec();
}

void ViewController::starten_(QObject*) {
    showSessionButton(true);
    if (store().stringForKey(emulator_control::setting::variante().key) == QLatin1String("2") &&
        !store().stringForKey(shouldShowAlert))
        showAlert();
    // After the words asked for before it: "starten" must find what they wrote.
    startPending_ = true;
    script_.then([this] {
        if (startPending_)
            startSession();
    });
    notice_->follow();
}

void ViewController::startSession() {
    startPending_ = false;
    QStringList environment = runEnvironment();
    for (const QString& told : {availableScreen(), tellFallback(), tellSilentMt32()}) {
        if (!told.isEmpty())
            environment.append(told);
    }
    watchSession([path = scriptPath, environment](emulator_control::ScriptRun& run) {
        if (run.start(path, {word::starten}, environment))
            run.wait(-1);
    });
}

void ViewController::watchSession(std::function<void(emulator_control::ScriptRun&)> runStart) {
    watcher_.start(
        std::move(runStart),
        [this, listed = emulator_control::ownEmulatorListing()] {
            return isProcessRunning(listed);
        },
        [this] { showSessionButton(false); });
}

// Said before the game starts, in this window: a box that came after the start would open
// behind the game's window (and on Wayland, nothing may raise it). The script is told what was
// said, and says it only when its own look at the folder found something else.
QString ViewController::tellSilentMt32() {
    using namespace main_window;
    using namespace emulator_control;
    const std::optional<QString> variante = store().stringForKey(setting::variante().key);
    const Setting& sound = soundSettingFor(variante);
    const FoundEmulator found = readFoundEmulator(platform::applicationDataFolder());
    const RomState state = readRomState(platform::applicationDataFolder());
    if (store().stringForKey(sound.key) != QLatin1String("3") ||
        found == FoundEmulator::ClassicDosbox || found == FoundEmulator::None ||
        (state.kind != RomState::Kind::Incomplete && state.kind != RomState::Kind::Missing))
        return {};
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Der Lastor"),
                    tr("Die MT-32-Musik bleibt stumm: %1").arg(state.detail), QMessageBox::Ok,
                    this);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(tr("Das Spiel startet trotzdem. Legen Sie ein Steuer-ROM und das "
                              "passende PCM-ROM in den ROM-Ordner."));
    box.exec();
    return QStringLiteral("DERLASTOR_MT32_GEMELDET=") + state.detail;
}

// Classic DOSBox in place of DOSBox-X, said before the start for the same reason. The script
// is told what was found lacking, and says it only when its own look found something else.
QString ViewController::tellFallback() {
    using namespace main_window;
    using namespace emulator_control;
    if (readFoundEmulator(platform::applicationDataFolder()) != FoundEmulator::ClassicDosbox)
        return {};
    const std::optional<QString> variante = store().stringForKey(setting::variante().key);
    const Setting& sound = soundSettingFor(variante);
    const bool shader = store().stringForKey(setting::shader().key) == QLatin1String("1");
    const bool mt32 = store().stringForKey(sound.key) == QLatin1String("3");
    if (!shader && !mt32)
        return {};
    // The script's names for what classic DOSBox lacks.
    const char* lacking = shader && mt32 ? "lacks_both" : shader ? "lacks_shader" : "lacks_mt32";
    const QString lacks =
        shader && mt32 ? tr("keinen Shader und keine MT-32-Emulation, die Musik geht an das "
                            "MIDI-Gerät des Systems")
        : shader       ? tr("keinen Shader")
                       : tr("keine MT-32-Emulation, die Musik geht an das MIDI-Gerät des Systems");
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Der Lastor"),
                    tr("DOSBox-X wurde nicht gefunden, das Spiel startet im klassischen DOSBox. "
                       "Dort gibt es %1. Installieren Sie DOSBox-X für alle gewählten "
                       "Einstellungen: ab Debian 13 das Paket dosbox-x, sonst das Flatpak "
                       "com.dosbox_x.DOSBox-X von Flathub.")
                        .arg(lacks),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return QStringLiteral("DERLASTOR_FALLBACK_GEMELDET=") + QLatin1String(lacking);
}

// The script fits the game window into the screen this window is on.
QString ViewController::availableScreen() const {
    const QScreen* shown = screen();
    if (!shown)
        return {};
    const QSize room = shown->availableGeometry().size() * shown->devicePixelRatio();
    return QStringLiteral("DERLASTOR_SCREEN=%1x%2").arg(room.width()).arg(room.height());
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
    script_.runWord(ScriptQueue::Kind::Stop, scriptPath, word::stoppen, runEnvironment(),
                    [this] { stopAsked_ = false; });
    notice_->follow();
}

void ViewController::mt32_oeffnen_(QObject*) {
    const QString folder = main_window::romFolderPath();
    if (!checkRoms(folder))
        return;
    platform::openWithDesktop(folder, this, [this, folder] {
        tellFileNotOpened(tr("Der ROM-Ordner „%1“ ließ sich nicht öffnen.").arg(folder),
                          tr("Installieren Sie einen Dateimanager, zum Beispiel Nautilus oder "
                             "Dolphin, oder legen Sie die ROM-Dateien von Hand in diesen Ordner."));
    });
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

// The folder and its subfolders one level down, where the script looks for ROMs; listed off
// the GUI thread, which takes a moment in a folder of thousands.
void ViewController::watchRomFolder() {
    romFolderLook_.request(main_window::romFolderPath());
}

// Linear in the number of subfolders, and only what changed is handed to the watcher. A
// subfolder that came before its watch may have changed unseen: the check looks again.
void ViewController::watchRomFolders(const QSet<QString>& listed) {
    QSet<QString> wanted = listed;
    QStringList gone;
    for (const QString& path : std::as_const(watchedRomFolders_)) {
        if (!wanted.contains(path))
            gone.append(path);
    }
    QStringList added;
    for (const QString& path : std::as_const(wanted)) {
        if (!watchedRomFolders_.contains(path))
            added.append(path);
    }
    if (!gone.isEmpty())
        romFolderWatcher_.removePaths(gone);
    // One that could not be watched is tried again at the next look.
    if (!added.isEmpty()) {
        for (const QString& failed : romFolderWatcher_.addPaths(added))
            wanted.remove(failed);
        if (!watchedRomFolders_.isEmpty())
            recheckRoms();
    }
    watchedRomFolders_ = std::move(wanted);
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
    for (QLabel* indicator : {roms_yes, roms_partial, roms_no})
        indicator->setHidden(indicator != shown);
}

void ViewController::showSoundPopUpOf(bool zenit) {
    // Hidden before shown: for a moment both would claim room and widen the window.
    QComboBox* shown = zenit ? soundausgabe_zenit : soundausgabe;
    QComboBox* hidden = zenit ? soundausgabe : soundausgabe_zenit;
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

#pragma once

#include "emulator_control/script_queue.h"
#include "emulator_control/script_runner.h"
#include "emulator_control/script_state.h"
#include "main_window/appearing_view.h"
#include "main_window/roms/rom_indicator.h"
#include "main_window/session/script_notice.h"
#include "main_window/session/session_end.h"
#include "main_window/session/session_watcher.h"
#include "main_window/session/start_notes.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>

#include <memory>
#include <optional>

namespace Ui {
class ViewController;
}

namespace emulator_control {
struct Setting;
}

// The main window's content: the settings pop-ups, start and stop, the MT-32 ROM indicator
// with its folder button, and the manual button.
//
// In a test (the resource tree may be a temporary one):
//     platform::Bundle::main().setResourcePath(dir);   // holds script/script.command
//     ViewController controller;                       // sets scriptPath, builds the layout
//     controller.viewDidLoad();                        // the start-up sequence
//     controller.show();                               // viewDidAppear runs on every show
//     controller.button_starten->click();
// The actions are the layout's selectors with the colon written as a trailing underscore
// (`aufloesung:` is `aufloesung_`), which keeps them apart from the outlets of the same name.
class ViewController : public AppearingView {
    Q_OBJECT

public:
    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    QPushButton* button_starten = nullptr;
    QPushButton* button_stoppen = nullptr;
    QLabel* roms_yes = nullptr;
    QLabel* roms_no = nullptr;
    QLabel* roms_partial = nullptr;
    QComboBox* aufloesung = nullptr;
    QComboBox* darstellung = nullptr;
    QComboBox* soundausgabe = nullptr;
    QComboBox* soundausgabe_zenit = nullptr;

    // The control script; empty when the installation lacks it (the shell refuses to start
    // then, see app_shell/startup/missing_script.h).
    const QString scriptPath;

    // The window is usable at once; Start and the ROM folder's button wait for "initial".
    void viewDidLoad();
    // An "initial" already under way, for viewDidLoad to wait for instead of running it.
    void takeStartedInitial(std::unique_ptr<emulator_control::ScriptRun> run);
    void viewDidAppear() override;

    // The Zenit-edition hint, modal; ticking its check box stores false under
    // "ShouldShowAlert".
    void showAlert();
    bool isProcessRunning(const QString& processName) const;
    // Nothing the window asked of the control script (or of the settings file) is under way
    // or waiting.
    bool scriptIdle() const;
    // The ROM folder has been looked at for the last check: its line is printed, its opening
    // asked for.
    bool romFolderLooked() const;
    void syncShellExec(const QString& path, const QStringList& args = {}) const;

public slots:
    void variante_(QObject* sender);
    void aufloesung_(QObject* sender);
    void darstellung_(QObject* sender);
    void shader_(QObject* sender);
    void handbuch_(QObject* sender);
    void starten_(QObject* sender);
    void stoppen_(QObject* sender);
    void soundausabe_(QObject* sender);
    void soundausgabe_zenit_(QObject* sender);
    void mt32_oeffnen_(QObject* sender);

protected:
    void changeEvent(QEvent* event) override;

private:
    QComboBox* popUpOf(const emulator_control::Setting& setting) const;
    // Runs the control script with the word that tells it of a change of `setting`.
    void tellScriptOf(const emulator_control::Setting& setting);
    // What comes once "initial" has ended.
    void finishStartUp(bool emulatorRunning);
    void startSession(const QList<emulator_control::StartNote>& notes);
    // What every run of the script gets beyond the launcher's environment.
    QStringList runEnvironment() const;
    void showFoundEmulator();
    void openFile(const QString& resource, const QString& type, const QString& directory);
    void showSoundPopUpOf(const std::optional<QString>& variante);
    // Each setting's key and its stored value, nullopt for a missing one.
    using StoredChoices = QHash<QString, std::optional<QString>>;
    void restoreStoredChoices(const StoredChoices& stored);
    void showSessionButton(bool running);
    void watchSession(std::function<void(emulator_control::ScriptRun&)> runStart);

    std::unique_ptr<Ui::ViewController> ui_;
    // Since the last click on Start: the second click of a double-click lands on Stop, which
    // took Start's place, and must not end the game just begun.
    QElapsedTimer sinceStartClicked_;
    std::unique_ptr<emulator_control::ScriptRun> startedInitial_;
    // A "stoppen" asked for and not yet ended.
    bool stopAsked_ = false;
    // Start was pressed, and the session waits for the words asked for before it.
    bool startPending_ = false;
    bool quitting_ = false;
    // What the script's files said when last read, off the GUI thread.
    emulator_control::ScriptState scriptState_;
    std::unique_ptr<main_window::RomIndicator> roms_;
    const main_window::StartNotes startNotes_{this};
    // Settings writes and the script's words, in the order asked for, off the GUI thread.
    emulator_control::ScriptQueue script_{this};
    main_window::ScriptNotice* notice_ = nullptr;
    main_window::SessionEndNotice sessionEnd_;
    // Last member: destroyed first, so its thread is joined while everything else lives.
    main_window::SessionWatcher watcher_{this};
};

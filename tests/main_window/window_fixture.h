#pragma once

#include "tests/support/wait.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <gtest/gtest.h>

class ViewController;

namespace window_test {

// A resource tree of its own whose control script records every word it gets (one per
// line in a log) and, per word, a copy of the settings file as it was when the word came.
// "starten" launches a stand-in emulator, listed as the real one in the data folder, while the
// emulator flag file exists; "stoppen" removes the flag after a short pause.
class RecordingResources {
public:
    RecordingResources();
    ~RecordingResources();

    QString root() const { return dir_.path(); }
    QStringList words() const;
    // The settings file as the script saw it when `word` arrived last.
    QByteArray settingsSeenBy(const QString& word) const;
    // The DERLASTOR_ variables ("NAME=value" lines, sorted) the script had when `word` arrived
    // last.
    QByteArray environmentSeenBy(const QString& word) const;

    // Whether the ROM check has run the script since it was last held; while held, that run
    // does not end.
    bool romsChecked() const;
    void holdRomCheck(bool held);
    // Whether a "stoppen" run has got to its end.
    bool stoppenFinished() const;

    // Whether the stand-in is listed, as the window's probe sees it.
    static bool emulatorListed();
    void letEmulatorRun();
    void endEmulator();
    // Puts a manual into the tree's lastor/ folder.
    void addManual(const QString& fileName);

private:
    QTemporaryDir dir_;
};

// Answers every modal message box while it lives: records what it showed, ticks its check
// box when asked to, and presses its one button.
class AlertAnswerer {
public:
    struct Seen {
        QString text;
        QString informativeText;
        QString checkBoxText;
        int buttons = 0;
        QStringList wordsBefore;
    };

    explicit AlertAnswerer(const RecordingResources* resources = nullptr);
    bool tickCheckBox = false;
    std::vector<Seen> seen;

private:
    const RecordingResources* resources_;
    QTimer timer_;
};

// A stand-in for the desktop's xdg-open, first on PATH while it lives, running `body` (sh) with
// the file as $1.
class StandInOpener {
public:
    explicit StandInOpener(const QByteArray& body);
    ~StandInOpener();
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray path_;
};

// Receives what the window hands to the desktop for opening, through the real open calls: the
// desktop's URL handlers and a stand-in xdg-open that notes its file and succeeds.
class OpenRecorder : public QObject {
    Q_OBJECT
public:
    OpenRecorder();
    ~OpenRecorder() override;
    // What was opened so far; a stand-in xdg-open may still be on its way.
    QList<QUrl> opened() const;
    void clear();
public slots:
    void open(const QUrl& url) { handled_ << url; }

private:
    StandInOpener opener_;
    QList<QUrl> handled_;
};

using test_support::waitUntil;

// The window's start-up, until Start is usable ("initial" has ended and what follows it, the
// ROM folder's look too).
void startUp(ViewController& controller);
// Until nothing the window asked of the script or the settings file is left.
void waitForScript(const ViewController& controller);

// Lets the double-click interval since the last click pass, so that a click on Stop counts.
void waitPastDoubleClick();

// Stores `value` as text (or as the given variant) straight into the settings file.
void store(const QString& key, const QVariant& value);

} // namespace window_test

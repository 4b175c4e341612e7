#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QApplication;

// The application's delegate: the move offer and the architecture record once launching has
// finished, "stoppen" to the control script at quit.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    AppDelegate();

    const QString scriptPath;

    // The program entry's body: builds the application and its main window, runs the event
    // loop and returns its exit status.
    static int main(int argc, char** argv);

    // Hooks the callbacks into a running application: launching finishes once the event
    // loop has started, the quit runs applicationWillTerminate, closing the last window quits.
    void attach(QApplication& app);

    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }

    static bool isAppleSilicon();
    // The rule behind it: "arm" at the start, or "Apple" anywhere, both case-sensitive.
    static bool isAppleSiliconMachine(const QString& machineName);

    void syncShellExec(const QString& path, const QStringList& args = {}) const;

public slots:
    void applicationDidFinishLaunching();
    void applicationWillTerminate();
};

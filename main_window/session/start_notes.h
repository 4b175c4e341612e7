#pragma once

#include "emulator_control/script_state.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace main_window {

// Before a start: says each note for the sound setting played by, modally on `window`, and
// gives what the start's run is told beyond the launcher's environment.
class StartNotes {
public:
    explicit StartNotes(QWidget* window) : window_(window) {}

    QStringList tell(const QList<emulator_control::StartNote>& notes,
                     const QString& soundKey) const;

private:
    QString availableScreen() const;

    QWidget* window_;
};

} // namespace main_window

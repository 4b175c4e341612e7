#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace main_window {

// A manual among the app's resources handed to the desktop; one missing from the
// installation, or one no program opens, told in a box on `window`.
class ManualFile {
    Q_DECLARE_TR_FUNCTIONS(ManualFile)

public:
    static void open(const QString& resource, const QString& type, const QString& directory,
                     QWidget* window);
};

} // namespace main_window

/*
 * Redirects the process's home and XDG folders to a temporary directory that lives until exit, and
 * gives tests the paths they need.
 */
#include "tests/support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace test_support {

namespace {
std::unique_ptr<QTemporaryDir>& home() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

void isolateHome() {
    home() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/derlastor-test-XXXXXX");
    const QByteArray root = home()->path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_RUNTIME_DIR", root + "/.runtime");
    QDir().mkpath(QString::fromUtf8(root + "/.runtime"));
    // The XDG runtime folder must be accessible to its owner alone.
    QFile::setPermissions(QString::fromUtf8(root + "/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Registered after home() built its static, so this runs before that static is destroyed.
    std::atexit([] { home().reset(); });
}

QString homePath() {
    // Without isolateHome this is the home folder Qt reports.
    return home() ? home()->path() : QDir::homePath();
}

QString buildDir() {
    return QStringLiteral(DERLASTOR_BUILD_DIR);
}
QString sourceDir() {
    return QStringLiteral(DERLASTOR_SOURCE_DIR);
}

} // namespace test_support

#pragma once

#include "app_shell/lets_move_it/move_system_environment.h"

#include <QString>
#include <QStringList>

#include <map>

namespace lets_move_it_test {

// The real system, except for what only a Mac has or what would end the test: the
// Applications folder and the bundle path are folders of the test's tree, the alert is
// answered at once, and relaunch and exit are recorded in `events`.
class TreeEnvironment : public lets_move_it::SystemEnvironment {
public:
    QString applications;
    QString bundle;
    lets_move_it::Answer answer = lets_move_it::Answer::Quit;
    QString user = SystemEnvironment::userName();
    // Removing this path fails, as on a read-only disk image.
    QString unremovable;
    QStringList events;

    std::optional<QString> applicationsFolder() const override { return applications; }
    QString bundlePath() const override { return bundle; }
    QString userName() const override { return user; }
    lets_move_it::Answer askToMove() override;
    bool removeItem(const QString& path) override;
    void relaunch(const QString& path) override;
    void exitProcess() override;
};

// A small app bundle: an executable, a resource, a framework with version links. `marker`
// tells copies apart.
void makeBundle(const QString& path, const QByteArray& marker);

// Every item below `root` by relative path: its kind, mode, and content or link target.
// `root`'s own .cache and .runtime are left out; Qt may write there.
using Listing = std::map<QString, QString>;
Listing listing(const QString& root);

// `before` with whatever lay at `to` replaced by what lay at `from` (paths relative to the
// listing's root).
Listing moved(const Listing& before, const QString& from, const QString& to);
// The same with the original left where it was: a copy whose removal step failed.
Listing copied(const Listing& before, const QString& from, const QString& to);

// Puts `folder` first on PATH for the rest of the test process.
void prependToPath(const QString& folder);

// Writes an executable shell script.
void writeScript(const QString& path, const QByteArray& body);

} // namespace lets_move_it_test

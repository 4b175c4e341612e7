#pragma once

#include <QString>

#include <memory>

namespace lets_move_it {
class Environment;
}

// Offers, when the app runs from outside an Applications folder, to move it into
// /Applications and relaunch it from there.
class LetsMoveIt {
public:
    // Works on the running app and the real system.
    LetsMoveIt();
    // Works through `environment`, which must outlive this object.
    explicit LetsMoveIt(lets_move_it::Environment& environment);
    ~LetsMoveIt();

    // Returns when the launch is to go on; otherwise ends the process with status 0.
    void ToApps();

private:
    bool movePlainly(const QString& bundlePath, const QString& destinationPath);
    bool movePrivileged(const QString& bundlePath, const QString& destinationPath);

    std::unique_ptr<lets_move_it::Environment> ownEnvironment_;
    lets_move_it::Environment& environment_;
};

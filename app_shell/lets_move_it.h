#pragma once

// Offers, when the app runs from outside an Applications folder, to move it into
// /Applications and relaunch it from there.
class LetsMoveIt {
public:
    void ToApps();
};

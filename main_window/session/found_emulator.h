#pragma once

#include <QString>

namespace main_window {

// The emulator that the control script's "initial" found, as it notes it in the data folder
// (file "emulator": dosbox-x, dosbox for the classic fallback, or none), so that the window's
// subtitle names the emulator the game will really start in.
enum class FoundEmulator { DosboxX, ClassicDosbox, None, Unknown };

// Unknown when there is no note, or it is not a plain file holding one of the three words.
FoundEmulator readFoundEmulator(const QString& dataFolder);

} // namespace main_window

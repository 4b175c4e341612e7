#pragma once

#include <QString>

namespace emulator_control {

// The words the control script understands; each call passes exactly one.
namespace word {
inline constexpr char initial[] = "initial";
inline constexpr char starten[] = "starten";
inline constexpr char stoppen[] = "stoppen";
// Recognises the MT-32 ROMs for the window's indicator (the data folder's mt32.state).
inline constexpr char mt32Pruefen[] = "mt32_pruefen";
inline constexpr char aufloesung[] = "_aufloesung";
inline constexpr char darstellung[] = "_darstellung";
inline constexpr char shader[] = "_shader";
inline constexpr char soundausgabe[] = "_soundausgabe";
inline constexpr char soundausgabeZenit[] = "_soundausgabe_zenit";
} // namespace word

// The text the emulator's line in the process listing carries while it runs.
inline constexpr char emulatorProcessName[] = "dosbox-x --conf";

// Full path of the control script among the app's resources; empty when it is missing.
QString scriptPath();

// Where the script is expected, for messages when it is missing.
QString expectedScriptPath();

} // namespace emulator_control

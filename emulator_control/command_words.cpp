/*
 * Finds the control script in the main bundle; the expected path is plain string joining, so it
 * comes out even without the file.
 */
#include "emulator_control/command_words.h"

#include "platform/bundle.h"

namespace emulator_control {

QString scriptPath() {
    return platform::Bundle::main().pathForResource(QStringLiteral("/script/script"),
                                                    QStringLiteral("command"));
}

QString expectedScriptPath() {
    return platform::Bundle::main().resourcePath() + QStringLiteral("/script/script.command");
}

} // namespace emulator_control

#include "emulator_control/settings/settings_catalog.h"

#include <cstdio>

// Writes docs/settings.md from the settings catalog: print_settings_docs > docs/settings.md
int main() {
    const QByteArray text = emulator_control::settingsMarkdown().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    return 0;
}

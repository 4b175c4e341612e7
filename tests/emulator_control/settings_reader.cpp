// settings_reader KEY: prints the store's text for KEY, or "<missing>".
#include "emulator_control/settings_store.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const auto value =
        emulator_control::SettingsStore::standard().stringForKey(QString::fromUtf8(argv[1]));
    std::fputs(value ? value->toUtf8().constData() : "<missing>", stdout);
    return 0;
}

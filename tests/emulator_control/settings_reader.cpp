// settings_reader KEY [VALUE]: stores VALUE under KEY first when given, then prints the
// store's text for KEY, or "<missing>". A problem the store reports comes first, on a line
// of its own after "told: ". With several values, stores each in turn and prints what the
// store reads right after it, each followed by a blank.
#include "emulator_control/settings/settings_store.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    auto& store = emulator_control::SettingsStore::standard();
    store.setProblemHandler(
        [](const QString& problem) { std::printf("told: %s\n", problem.toUtf8().constData()); });
    const QString key = QString::fromUtf8(argv[1]);
    if (argc > 3) {
        for (int i = 2; i < argc; ++i) {
            store.setObject(QString::fromUtf8(argv[i]), key);
            std::printf("%s ", store.stringForKey(key).value_or("<missing>").toUtf8().constData());
        }
        return 0;
    }
    if (argc == 3) {
        store.setObject(QString::fromUtf8(argv[2]), key);
        store.setObject(QString::fromUtf8(argv[2]), key);
    }
    const auto value = store.stringForKey(key);
    std::fputs(value ? value->toUtf8().constData() : "<missing>", stdout);
    return 0;
}

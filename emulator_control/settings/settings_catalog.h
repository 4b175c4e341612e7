#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace emulator_control {

// One item of a settings pop-up: the decimal text it stores, its caption (translated at
// display time, context "Einstellungen"), and stored values that also select it.
struct Choice {
    QString value;
    const char* caption;
    QStringList alsoSelectedBy;
};

// A setting the window offers and the control script reads: its key in the settings store,
// the default written at start-up when the key is missing, the items offered, the pop-up of
// the window's layout that offers them with the action it sends, and the word that action
// passes to the control script (none when the script learns of the change at its next run).
// The control script's own list (resources/script/lib/settings.sh) follows this one.
struct Setting {
    QString key;
    QString defaultValue;
    std::vector<Choice> choices;
    const char* popUp;
    const char* action;
    const char* commandWord;
};

namespace setting {
const Setting& variante();
const Setting& aufloesung();
const Setting& darstellung();
const Setting& shader();
const Setting& soundausgabe();
const Setting& soundausgabeZenit();
} // namespace setting

// The sound setting of the edition a stored "Variante" picks: Zenit's for "2", the classic
// one's for any other value or none, as the control script chooses.
const Setting& soundSettingFor(const std::optional<QString>& variante);

// All six, in the order the window offers them.
const std::vector<const Setting*>& allSettings();

// The catalog as a Markdown table, for docs/settings.md.
QString settingsMarkdown();

} // namespace emulator_control

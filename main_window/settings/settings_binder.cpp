/*
 * Links a pop-up and a stored setting in both directions. bindSetting() fills in the items in the
 * order of the setting's choices and writes the user's pick to the store. showStoredChoice()
 * selects the item for a stored value and pairs items with choices by index, so it needs a pop-up
 * filled by bindSetting() from the same setting.
 */
#include "main_window/settings/settings_binder.h"

#include "emulator_control/settings/settings_store.h"

#include <QCoreApplication>

namespace main_window {

namespace {
// addItem() keeps its data under this role, so currentData() finds the value there.
constexpr int valueRole = Qt::UserRole;
constexpr char context[] = "Einstellungen";
} // namespace

void bindSetting(QComboBox* popUp, const emulator_control::Setting& setting,
                 const std::function<void(QObject*)>& action) {
    popUp->clear();
    for (const emulator_control::Choice& choice : setting.choices) {
        popUp->addItem(QCoreApplication::translate(context, choice.caption), choice.value);
        popUp->setItemData(popUp->count() - 1, choice.value.toInt(), tagRole);
    }
    // `activated` fires only for the user's choices, never for showStoredChoice.
    QObject::connect(popUp, &QComboBox::activated, popUp, [popUp, key = setting.key, action] {
        const QString value = popUp->currentData(valueRole).toString();
        emulator_control::SettingsStore::standard().setObject(value, key);
        action(popUp);
    });
}

void showStoredChoice(QComboBox* popUp, const emulator_control::Setting& setting,
                      const std::optional<QString>& storedValue) {
    const QString stored = storedValue.value_or(setting.defaultValue);
    int defaultIndex = -1;
    for (int i = 0; i < popUp->count(); ++i) {
        const emulator_control::Choice& choice = setting.choices[static_cast<size_t>(i)];
        // A choice also answers to the other values it lists; the first match wins.
        if (choice.value == stored || choice.alsoSelectedBy.contains(stored)) {
            popUp->setCurrentIndex(i);
            return;
        }
        // Noted on the way, for a stored value that matches nothing; if no choice holds the
        // default, -1 leaves the pop-up without a selection.
        if (choice.value == setting.defaultValue)
            defaultIndex = i;
    }
    // The control script plays the default for such a value, so the window shows it.
    popUp->setCurrentIndex(defaultIndex);
}

} // namespace main_window

#pragma once

#include "emulator_control/settings/settings_catalog.h"

#include <QComboBox>

#include <functional>
#include <optional>

namespace main_window {

// The item data role that holds an item's tag (its value as a number).
inline constexpr int tagRole = Qt::UserRole + 1;

// Ties a pop-up to its setting: fills in the setting's items and, on every choice the user
// makes, stores the chosen value under the key before `action` runs with the pop-up as sender.
void bindSetting(QComboBox* popUp, const emulator_control::Setting& setting,
                 const std::function<void(QObject*)>& action);

// Selects the item of `stored`, the setting's stored value; a missing value, and one the
// pop-up does not offer, show the default.
void showStoredChoice(QComboBox* popUp, const emulator_control::Setting& setting,
                      const std::optional<QString>& stored);

} // namespace main_window

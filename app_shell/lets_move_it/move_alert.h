#pragma once

#include "app_shell/lets_move_it/move_environment.h"

#include <memory>

class QMessageBox;

namespace lets_move_it {

// The offer as the user sees it, ready to be run modally.
std::unique_ptr<QMessageBox> makeMoveAlert();

// The choice the alert was closed with. Closing it any other way than with "Tue dies"
// declines, as "Nein, beenden" does.
Answer answerOf(const QMessageBox& alert);

} // namespace lets_move_it

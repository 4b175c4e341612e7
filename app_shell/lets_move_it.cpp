/*
 * ToApps has an empty body: calling it changes nothing.
 */
#include "app_shell/lets_move_it.h"

void LetsMoveIt::ToApps() {}

#pragma once

// Without its control script the launcher cannot do anything. When the script is missing
// this explains so in an alert (naming the file) and answers false; the caller then quits.
bool ensureControlScript();

#pragma once

#include <QString>

class QWidget;

// `derlastor --meldung TEXT`: how the control script tells the user something. The text goes
// to the running launcher's window, or, with none running, into a message box of its own.
// Never runs the control script and never takes the launcher's place. Answers the exit
// status: 0 once the text was handed over or its box closed, 1 without a display.
bool isMessageRequest(int argc, char** argv);
int runMessageRequest(int argc, char** argv);

// Shows `text` from the control script without holding up the caller.
void showScriptMessage(const QString& text, QWidget* parent);

#pragma once

// A reader of standard output that goes away (a terminal pipe closed, a restarted journal)
// must not end the launcher at its next printed line; the write then fails quietly instead.
void surviveClosedOutput();

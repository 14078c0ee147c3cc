#pragma once

#include "core/stop_request.h"

namespace zondar {

// Ctrl-C, a kill or a closed terminal (SIGINT, SIGTERM, SIGHUP) stop the translation: the first
// signal asks every worker to stop at its next record, and each discards its unfinished drawing;
// a second one removes the unfinished drawings at once and ends the process.
// On Windows Ctrl-C and Ctrl-Break do the same, through the console (interruption_windows.cpp);
// closing the console removes the unfinished drawings at once.
void CatchInterruptions(StopRequest& stop);

// Once the workers have ended after an interruption, ends the process by that same signal, so
// the shell sees 130, 143 or 129 and a loop over tiles stops too. Returns if there was none.
// On Windows the process ends as Ctrl-C ends a program, with STATUS_CONTROL_C_EXIT.
void EndByInterruption();

}  // namespace zondar

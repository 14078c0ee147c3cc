#pragma once

#include <thread>
#include <vector>

#include "core/stop_request.h"

namespace zondar {

// Ctrl-C, a kill or a closed terminal (SIGINT, SIGTERM, SIGHUP) stop the translation: the first
// signal asks every worker to stop at its next record, or at once where it waits to open or read
// a pipe or a terminal, or for another program's copy over the same drawing, and each discards
// its unfinished drawing; a second one removes the unfinished drawings at once and ends the
// process, after any copy over an earlier drawing that is under way. Every other signal that
// would end the process (SIGQUIT, SIGUSR1, SIGALRM, a fault, an abort, ...) acts as that second
// one. SIGPIPE and SIGXFSZ are ignored, so that a closed standard error or a file-size limit
// fails a write, never cuts one: a message that cannot be written to a closed pipe stops the
// job as the first SIGTERM would (see StandardErrorClosed), and a drawing beyond the limit
// fails as any other write does. A signal that was ignored when the program started stays
// ignored, and one that another part of the process already handles (a sanitizer's) is left
// to it.
// On Windows Ctrl-C and Ctrl-Break do the same, through the console (interruption_windows.cpp);
// closing the console removes the unfinished drawings at once.
void CatchInterruptions(StopRequest& stop);

// Once a stop has been asked, interrupts whatever the workers wait for in the system (the open
// or the read of a pipe that nothing feeds), so that they see the stop. Called now and then by
// the thread that waits for them, which closes the gap between a worker's last look at the
// stop and the start of its wait.
void WakeWorkers(std::vector<std::thread>& workers);

// A message could not be written because standard error is a pipe that nobody reads any more:
// the job stops as after the first SIGTERM, and EndByInterruption ends the process by SIGPIPE,
// as a program writing into a closed pipe ends.
void StandardErrorClosed();

// True once a signal has started to end the process at once: the unfinished drawings are being
// removed, and a failure of one of them is no failure to report.
bool EndingAtOnce();

// Once the workers have ended after an interruption, ends the process by that same signal, so
// the shell sees 130, 143 or 129 and a loop over tiles stops too. Returns if there was none.
// On Windows the process ends as Ctrl-C ends a program, with STATUS_CONTROL_C_EXIT.
void EndByInterruption();

}  // namespace zondar

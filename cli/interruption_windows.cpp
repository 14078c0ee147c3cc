// Windows: Ctrl-C, Ctrl-Break and the closing of the console through SetConsoleCtrlHandler,
// with the clean-up of interruption.cpp. The system calls the handler on a thread of its own.
#ifdef _WIN32

#include <atomic>
#include <cstdio>

#include "cli/interruption.h"
#include "cli/windows_console.h"
#include "dxf/output_file.h"
#include "platform/windows_system.h"

namespace zondar {

namespace {

StopRequest* gStop = nullptr;
std::atomic<bool> gInterrupted{false};
std::atomic<bool> gStandardErrorClosed{false};

// Ends the process as an unhandled Ctrl-C would, with STATUS_CONTROL_C_EXIT, so a batch file
// or a script sees the interruption; the unfinished drawings are removed first.
[[noreturn]] void EndProcess() {
    std::fflush(stderr);
    RestoreConsole();
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

void EndAfterCopy() { EndProcess(); }

// A copy over an earlier drawing that is under way ends first, and then ends the process; this
// thread of the system waits for it meanwhile.
[[noreturn]] void EndNow() {
    if (EndUnfinishedOutputs(EndAfterCopy)) EndProcess();
    for (;;) Sleep(INFINITE);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            // Asked twice: no waiting for the workers.
            if (gInterrupted.exchange(true)) EndNow();
            if (gStop != nullptr) gStop->Request();
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // The system ends the process when the handler returns, or a few seconds later.
            gInterrupted = true;
            if (gStop != nullptr) gStop->Request();
            EndNow();
        default:
            return FALSE;
    }
}

}  // namespace

// A process started with Ctrl-C ignored (CREATE_NEW_PROCESS_GROUP) is not told of it: it
// stays ignored, as an ignored signal does on POSIX.
void CatchInterruptions(StopRequest& stop) {
    gStop = &stop;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

// A worker's wait for a pipe or the console ends when the stop is seen by the reading, which
// on Windows asks for no more than a piece at a time.
void WakeWorkers(std::vector<std::thread>&) {}

// A pipe that nobody reads any more: the job stops, and ends with exit status 1, as Windows
// has no signal for it.
void StandardErrorClosed() {
    gStandardErrorClosed = true;
    if (gStop != nullptr) gStop->Request();
}

bool EndingAtOnce() { return UnfinishedOutputsEnding(); }

void EndByInterruption() {
    if (!gInterrupted) {
        if (!gStandardErrorClosed) return;
        RestoreConsole();
        ExitProcess(1);
    }
    EndNow();
}

}  // namespace zondar

#endif  // _WIN32

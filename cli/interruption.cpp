#include "cli/interruption.h"

// Windows: interruption_windows.cpp.
#ifndef _WIN32
#include <signal.h>

#include <csignal>

#include "dxf/output_file.h"

namespace zondar {

namespace {

// A signal handler can reach nothing but what is global: the stop request of the run and the
// signal that came.
StopRequest* gStop = nullptr;
volatile std::sig_atomic_t gSignal = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void RaiseAgain(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
}

extern "C" void OnInterruption(int signal) {
    if (gSignal != 0) {
        // Asked twice: no waiting for the workers.
        RemoveUnfinishedOutputs();
        RaiseAgain(signal);
        return;
    }
    gSignal = signal;
    if (gStop != nullptr) gStop->Request();
}

}  // namespace

void CatchInterruptions(StopRequest& stop) {
    gStop = &stop;
    struct sigaction action {};
    action.sa_handler = OnInterruption;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) {
        // A signal ignored when the program started (nohup) stays ignored.
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void EndByInterruption() {
    const int signal = gSignal;
    if (signal == 0) return;
    RemoveUnfinishedOutputs();
    RaiseAgain(signal);
}

}  // namespace zondar

#endif  // _WIN32

#include "cli/interruption.h"

// Windows: interruption_windows.cpp.
#ifndef _WIN32
#include <pthread.h>
#include <signal.h>

#include <csignal>

#include "dxf/output_file.h"

namespace zondar {

namespace {

// A signal handler can reach nothing but what is global: the stop request of the run and the
// signals that came.
StopRequest* gStop = nullptr;
volatile std::sig_atomic_t gSignal = 0;
volatile std::sig_atomic_t gEndSignal = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Sent to a worker to end its wait in a system call; ignored by default, so that one sent from
// outside before the handler is in place does nothing.
constexpr int kWake = SIGURG;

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

void EndBySecondSignal() {
    RemoveUnfinishedOutputs();
    RaiseAgain(gEndSignal);
}

extern "C" void OnInterruption(int signal) {
    if (gSignal != 0) {
        // Asked twice: no waiting for the workers, only for a copy over a drawing, which would
        // otherwise be left cut short; its end ends the process then.
        gEndSignal = signal;
        if (EndUnfinishedOutputs(EndBySecondSignal)) EndBySecondSignal();
        return;
    }
    gSignal = signal;
    if (gStop != nullptr) gStop->Request();
}

// Its only work is to be there: a system call it interrupts returns EINTR.
extern "C" void OnWake(int) {}

}  // namespace

void CatchInterruptions(StopRequest& stop) {
    gStop = &stop;
    // Without SA_RESTART, so that an open or a read that waits returns and the stop is seen.
    struct sigaction action {};
    action.sa_handler = OnInterruption;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) {
        // A signal ignored when the program started (nohup) stays ignored.
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
    struct sigaction wake {};
    wake.sa_handler = OnWake;
    sigemptyset(&wake.sa_mask);
    sigaction(kWake, &wake, nullptr);
}

void WakeWorkers(std::vector<std::thread>& workers) {
    if (gStop == nullptr || !gStop->Requested()) return;
    // A worker that has ended but is not yet joined still has its thread: the signal is lost.
    for (std::thread& worker : workers) pthread_kill(worker.native_handle(), kWake);
}

void EndByInterruption() {
    const int signal = gSignal;
    if (signal == 0) return;
    RemoveUnfinishedOutputs();
    RaiseAgain(signal);
}

}  // namespace zondar

#endif  // _WIN32

#include "cli/interruption.h"

// Windows: interruption_windows.cpp.
#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "dxf/output_file.h"

namespace zondar {

namespace {

// A signal handler can reach nothing but what is global: the stop request of the run and the
// signals that came.
StopRequest* gStop = nullptr;
std::atomic<int> gSignal{0};
std::atomic<int> gEndSignal{0};
std::atomic<bool> gStandardErrorClosed{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// The first of these asks for a stop, the second ends the process.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Every other signal whose default action ends the process ends it at once, as a second stop
// signal would; the real-time signals are added to these.
constexpr int kEndSignals[] = {SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                               SIGIO,
#ifdef SIGSTKFLT
                               SIGSTKFLT,
#endif
#ifdef SIGPWR
                               SIGPWR,
#endif
                               SIGABRT,   SIGBUS,  SIGFPE,  SIGILL,  SIGSEGV,   SIGSYS,  SIGTRAP};
// Sent to a worker to end its wait in a system call; ignored by default, so that one sent from
// outside before the handler is in place does nothing.
constexpr int kWake = SIGURG;

// The signals a thread raises at itself by what it does (a fault, an abort): its handler may
// not return while a copy over a drawing runs on another thread, since the thread would fault
// again or abort at once.
bool RaisedByThisThread(int signal, const siginfo_t* info) {
    switch (signal) {
        case SIGABRT:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
        case SIGSEGV:
        case SIGSYS:
        case SIGTRAP:
            // One sent by another program (kill, sigqueue) is acted on like any other.
            return info == nullptr || (info->si_code != SI_USER && info->si_code != SI_QUEUE);
        default:
            return false;
    }
}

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

void EndBySignal() {
    RemoveUnfinishedOutputs();
    RaiseAgain(gEndSignal.load());
}

// Ends the process by signal once no copy over a drawing is under way; if one is, the end of
// the copy ends the process, and this returns, unless the signal came from the thread's own
// doing, which then waits here for the copy (or ends now if the copy is its own).
void EndAfterAnyCopy(int signal, const siginfo_t* info) {
    gEndSignal.store(signal);
    if (gStop != nullptr) gStop->Request();  // the workers need not try another tile
    if (EndUnfinishedOutputs(EndBySignal)) EndBySignal();
    if (!RaisedByThisThread(signal, info)) return;
    if (CopyingOnThisThread()) EndBySignal();
    for (;;) ::pause();
}

extern "C" void OnStopSignal(int signal, siginfo_t* info, void*) {
    int none = 0;
    if (!gSignal.compare_exchange_strong(none, signal)) {
        // Asked twice: no waiting for the workers, only for a copy over a drawing, which would
        // otherwise be left cut short; its end ends the process then.
        EndAfterAnyCopy(signal, info);
        return;
    }
    if (gStop != nullptr) gStop->Request();
}

extern "C" void OnEndSignal(int signal, siginfo_t* info, void*) { EndAfterAnyCopy(signal, info); }

// Its only work is to be there: a system call it interrupts returns EINTR.
extern "C" void OnWake(int) {}

// Installs handler for signal unless the signal was ignored when the program started (nohup)
// or something else already handles it.
void Catch(int signal, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0) return;
    if (previous.sa_handler != SIG_DFL || (previous.sa_flags & SA_SIGINFO) != 0) return;
    struct sigaction action {};
    // Without SA_RESTART, so that an open or a read that waits returns and the stop is seen.
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void Ignore(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchInterruptions(StopRequest& stop) {
    gStop = &stop;
    for (int signal : kStopSignals) Catch(signal, OnStopSignal);
    for (int signal : kEndSignals) Catch(signal, OnEndSignal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Catch(signal, OnEndSignal);
    Ignore(SIGPIPE);
    Ignore(SIGXFSZ);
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

void StandardErrorClosed() {
    gStandardErrorClosed.store(true);
    if (gStop != nullptr) gStop->Request();
}

bool EndingAtOnce() { return UnfinishedOutputsEnding(); }

void EndByInterruption() {
    int signal = gSignal.load();
    if (signal == 0 && gStandardErrorClosed.load()) signal = SIGPIPE;
    if (signal == 0) return;
    RemoveUnfinishedOutputs();
    RaiseAgain(signal);
}

}  // namespace zondar

#endif  // _WIN32

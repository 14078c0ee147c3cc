#pragma once

#include <cstdint>

namespace zondar::window {

// How often a window catches up with its messages during a job. The job asks after every
// record; handling the messages costs far more than a record, so the window catches up at
// most every 20 ms, as often as a screen shows a change anyway. Reading the clock costs about
// as much as a small record itself, so it is read on every 16th call only.
class MessagePacing {
public:
    static constexpr std::int64_t kIntervalMilliseconds = 20;
    static constexpr unsigned kClockCalls = 16;
    // Milliseconds of a steady clock.
    using Clock = std::int64_t (*)();
    static std::int64_t SteadyMilliseconds();

    explicit MessagePacing(Clock clock = &SteadyMilliseconds) : clock_(clock) {}

    // Whether the window is to catch up now; the first call of all always is.
    bool Due();
    // The window has caught up: the next interval starts now.
    void CaughtUp();

private:
    Clock clock_;
    bool started_ = false;
    unsigned calls_ = 0;
    std::int64_t last_ = 0;
};

}  // namespace zondar::window

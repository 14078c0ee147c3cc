/*
 * Paces a window's message handling during a job with a call counter and an injectable steady
 * clock.
 */
#include "window/message_pacing.h"

#include <chrono>

namespace zondar::window {

std::int64_t MessagePacing::SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool MessagePacing::Due() {
    if (!started_) return true;
    // Calls between clock reads return false even when the interval has already passed.
    if (++calls_ % kClockCalls != 0) return false;
    return clock_() - last_ >= kIntervalMilliseconds;
}

void MessagePacing::CaughtUp() {
    started_ = true;
    last_ = clock_();
}

}  // namespace zondar::window

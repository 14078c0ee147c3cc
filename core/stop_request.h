#pragma once

#include <atomic>

namespace zondar {

// A request to end the running job, made from the window's Stop, another thread or a signal
// handler; the translation checks it once per record. The flag is lock-free, so a signal
// handler may set it.
class StopRequest {
public:
    void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
    void Clear() noexcept { requested_.store(false, std::memory_order_relaxed); }
    bool Requested() const noexcept { return requested_.load(std::memory_order_relaxed); }

private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> requested_{false};
};

}  // namespace zondar

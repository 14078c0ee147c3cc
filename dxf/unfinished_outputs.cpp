#include "dxf/unfinished_outputs.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace zondar::unfinished_outputs {

namespace {

constexpr int kEntries = 64;
constexpr std::size_t kPathSize = 4096;

// The states of an entry; a handler marks the ones it removes so that Drop waits for it
// rather than letting a new path be copied over one the handler is reading.
enum State : int { kFree, kFilling, kOpen, kRemoving, kRemoved };

struct Entry {
    std::atomic<int> state{kFree};
    char path[kPathSize];
};

static_assert(std::atomic<int>::is_always_lock_free);

// The one process-wide variable of the writer: a signal handler has no other way to find the
// temporary files of the outputs open when it runs.
Entry entries[kEntries];

}  // namespace

int Add(const char* path) noexcept {
    const std::size_t length = std::strlen(path);
    if (length >= kPathSize) return -1;
    for (int i = 0; i < kEntries; ++i) {
        int expected = kFree;
        if (entries[i].state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(entries[i].path, path, length + 1);
            entries[i].state.store(kOpen, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void Drop(int entry) noexcept {
    if (entry < 0 || entry >= kEntries) return;
    std::atomic<int>& state = entries[entry].state;
    for (;;) {
        int expected = kOpen;
        if (state.compare_exchange_strong(expected, kFree)) return;
        expected = kRemoved;
        if (state.compare_exchange_strong(expected, kFree)) return;
        // A handler on another thread is removing the file right now: a single unlink.
        std::this_thread::yield();
    }
}

void RemoveAll(void (*remove)(const char* path)) noexcept {
    for (Entry& entry : entries) {
        int expected = kOpen;
        if (entry.state.compare_exchange_strong(expected, kRemoving, std::memory_order_acquire)) {
            remove(entry.path);
            entry.state.store(kRemoved, std::memory_order_release);
        }
    }
}

}  // namespace zondar::unfinished_outputs

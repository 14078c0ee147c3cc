#include "dxf/unfinished_outputs.h"

#include <atomic>
#include <thread>

namespace zondar::unfinished_outputs {

namespace {

// More than the workers of any usual run; a run of more waits for a free entry rather than
// leaving a temporary file that no handler knows of.
constexpr int kEntries = 256;

// The states of an entry. A handler waits while a file is being created and marks the ones it
// removes, so that Drop waits for it rather than letting a new name be recorded over one the
// handler is reading.
enum State : int { kFree, kFilling, kCreating, kOpen, kRemoving, kRemoved };

// The name is the caller's own text, which it keeps as it is until Drop: no copy, so no limit
// to its length.
struct Entry {
    std::atomic<int> state{kFree};
    int folder = -1;
    const char* name = nullptr;
};

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<void (*)()>::is_always_lock_free);

// The process-wide variables of the writer: a signal handler has no other way to find the
// temporary files of the outputs open when it runs, nor the copies it must wait for. The
// registration and the ending are sequentially consistent, so that of an entry added while a
// handler sweeps, either the handler sees it or its creator sees the ending.
Entry entries[kEntries];
std::atomic<bool> ending{false};
std::atomic<int> copies{0};
std::atomic<void (*)()> endAfterCopies{nullptr};
// Whether this thread is between BeginCopy and EndCopy; a handler reads its own thread's.
thread_local volatile bool copyingHere = false;

}  // namespace

int Add(int folder, const char* name, bool created) noexcept {
    for (;;) {
        for (int i = 0; i < kEntries; ++i) {
            int expected = kFree;
            if (entries[i].state.compare_exchange_strong(expected, kFilling)) {
                entries[i].folder = folder;
                entries[i].name = name;
                entries[i].state.store(created ? kOpen : kCreating);
                if (ending.load()) {
                    entries[i].state.store(kFree);
                    return -1;
                }
                return i;
            }
        }
        if (ending.load()) return -1;
        std::this_thread::yield();
    }
}

void Created(int entry) noexcept {
    if (entry < 0 || entry >= kEntries) return;
    int expected = kCreating;
    entries[entry].state.compare_exchange_strong(expected, kOpen);
}

void Drop(int entry) noexcept {
    if (entry < 0 || entry >= kEntries) return;
    std::atomic<int>& state = entries[entry].state;
    for (;;) {
        for (int done : {kOpen, kCreating, kRemoved}) {
            int expected = done;
            if (state.compare_exchange_strong(expected, kFree)) return;
        }
        // A handler on another thread is removing the file right now: a single unlink.
        std::this_thread::yield();
    }
}

void StopAdding() noexcept { ending.store(true); }

bool Ending() noexcept { return ending.load(); }

void RemoveAll(void (*remove)(int folder, const char* name)) noexcept {
    for (Entry& entry : entries) {
        // A creation under way is a single system call on a thread that holds off signals.
        while (entry.state.load() == kCreating || entry.state.load() == kFilling) {
        }
        int expected = kOpen;
        if (entry.state.compare_exchange_strong(expected, kRemoving)) {
            remove(entry.folder, entry.name);
            entry.state.store(kRemoved);
        }
    }
}

bool BeginCopy() noexcept {
    copies.fetch_add(1);
    if (!ending.load()) {
        copyingHere = true;
        return true;
    }
    EndCopy();
    return false;
}

void EndCopy() noexcept {
    copyingHere = false;
    if (copies.fetch_sub(1) == 1 && ending.load()) {
        if (void (*end)() = endAfterCopies.load()) end();
    }
}

bool CopyingOnThisThread() noexcept { return copyingHere; }

bool EndAfterCopies(void (*end)()) noexcept {
    endAfterCopies.store(end);
    return copies.load() == 0;
}

}  // namespace zondar::unfinished_outputs

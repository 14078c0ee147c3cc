#pragma once

namespace zondar::unfinished_outputs {

// The temporary files of the outputs that are open, kept where a signal handler can read
// them without allocating or locking, and the copies over drawings that must not be cut.

// Records the path and returns its entry, or -1 when the path is too long or the process is
// ending, when no file may be created any more. With created false the file is about to be
// made: a removal waits until Created or Drop says how that went, so it never misses a file
// that exists but is not yet recorded. Waits while every entry is taken.
int Add(const char* path, bool created = true) noexcept;
// The file of an entry added with created false exists now.
void Created(int entry) noexcept;
// Forgets the entry from Add; -1 is ignored.
void Drop(int entry) noexcept;
// For the end of the process: from now on no entry is added and no copy begins.
void StopAdding() noexcept;
// Calls remove with every recorded path, once each, after any creation under way.
// Async-signal-safe when remove is.
void RemoveAll(void (*remove)(const char* path)) noexcept;

// A copy over a drawing that a signal must not cut short. False when the process is ending,
// and the copy must not start.
bool BeginCopy() noexcept;
// After the copy of BeginCopy; calls the ending of EndAfterCopies if it waited for this one.
void EndCopy() noexcept;
// For a handler that ends the process after StopAdding and RemoveAll: true when no copy runs and it
// may end now; otherwise the last copy to finish calls end.
bool EndAfterCopies(void (*end)()) noexcept;

}  // namespace zondar::unfinished_outputs

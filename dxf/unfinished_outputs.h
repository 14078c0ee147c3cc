#pragma once

namespace zondar::unfinished_outputs {

// The temporary files of the outputs that are open, kept where a signal handler can read
// them without allocating or locking, and the copies over drawings that must not be cut.

// Records the temporary file `name` in the folder open as `folder` (a descriptor, so that a
// path of any length, or one reached from another working folder, is found again; -1 when name
// is a whole path) and returns its entry, or -1 when the process is ending, when no file may be
// created any more. The text of name is not copied: it must stay as it is until Drop. With
// created false the file is about to be made: a removal waits until Created or Drop says how
// that went, so it never misses a file that exists but is not yet recorded. Waits while every
// entry is taken.
int Add(int folder, const char* name, bool created = true) noexcept;
// The file of an entry added with created false exists now.
void Created(int entry) noexcept;
// Forgets the entry from Add; -1 is ignored.
void Drop(int entry) noexcept;
// For the end of the process: from now on no entry is added and no copy begins.
void StopAdding() noexcept;
// True once StopAdding was called: the process is ending, and an output whose file vanished
// meanwhile was removed by it.
bool Ending() noexcept;
// Calls remove with every recorded folder and name, once each, after any creation under way.
// Async-signal-safe when remove is.
void RemoveAll(void (*remove)(int folder, const char* name)) noexcept;

// A copy over a drawing that a signal must not cut short. False when the process is ending,
// and the copy must not start.
bool BeginCopy() noexcept;
// After the copy of BeginCopy; calls the ending of EndAfterCopies if it waited for this one.
void EndCopy() noexcept;
// True on a thread between its BeginCopy and EndCopy: a handler that runs on it must not wait
// for the copy it interrupted.
bool CopyingOnThisThread() noexcept;
// For a handler that ends the process after StopAdding and RemoveAll: true when no copy runs
// and it may end now; otherwise the last copy to finish calls end.
bool EndAfterCopies(void (*end)()) noexcept;

}  // namespace zondar::unfinished_outputs

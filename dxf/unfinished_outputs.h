#pragma once

namespace zondar::unfinished_outputs {

// The temporary files of the outputs that are open, kept where a signal handler can read
// them without allocating or locking.

// Records the path and returns its entry, or -1 when every entry is taken or the path is too
// long; such a file is then not removed by a signal handler.
int Add(const char* path) noexcept;
// Forgets the entry from Add; -1 is ignored.
void Drop(int entry) noexcept;
// Calls remove with every recorded path, once each; async-signal-safe when remove is.
void RemoveAll(void (*remove)(const char* path)) noexcept;

}  // namespace zondar::unfinished_outputs

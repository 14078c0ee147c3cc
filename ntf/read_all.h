#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "ntf/ntf_file.h"

namespace zondar {

// Fills bytes from readSome(buffer, room), which returns how many bytes it read and 0 at the
// end, starting with room for `capacity` (a file's size plus one shows its end without a second
// read) and doubling as a pipe or device delivers more. A NUL byte ends the text: nothing
// behind it is needed, so an endless device stops. The buffer is not cleared first, as the
// reads overwrite what is kept of it. Shared by the reading of every platform, so the rules
// are the same everywhere.
template <typename ReadSome>
void ReadAll(std::size_t capacity, ReadSome readSome, FileBytes& bytes) {
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
    for (;;) {
        if (used == capacity) {
            std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), used);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const std::size_t n = readSome(buffer.get() + used, capacity - used);
        if (n == 0) break;
        const void* nul = std::memchr(buffer.get() + used, '\0', n);
        if (nul != nullptr) {
            used = static_cast<std::size_t>(static_cast<const char*>(nul) - buffer.get());
            break;
        }
        used += n;
    }
    bytes.data = std::move(buffer);
    bytes.size = used;
}

}  // namespace zondar

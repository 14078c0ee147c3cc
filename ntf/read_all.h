#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "compat/std_compat.h"
#include "ntf/ntf_errors.h"
#include "ntf/ntf_file.h"
#include "ntf/ntf_lines.h"

namespace zondar {

// Fills bytes from readSome(buffer, room), which returns how many bytes it read and 0 at the
// end, starting with room for `capacity` (a file's size plus one shows its end without a second
// read) and doubling as a pipe or device delivers more. A NUL byte ends the text: nothing
// behind it is needed, so an endless device stops. The buffer is not cleared first, as the
// reads overwrite what is kept of it. Shared by the reading of every platform, so the rules
// are the same everywhere. check is asked before every piece, so that endless input stops when
// the translation is stopped; running out of memory is told in words.
//
// The text is read in pieces small enough to stay in the processor's cache, where the lines
// are counted and the NUL looked for straight after the read, instead of in passes of their
// own over the whole tile once it has left the cache.
template <typename ReadSome>
void ReadAll(const std::string& path, std::size_t capacity, ReadSome readSome,
             const ReadingCheck& check, FileBytes& bytes) {
    constexpr std::size_t kPiece = std::size_t{512} * 1024;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    LineCounter lines;
    const auto room = [&](std::size_t size) {
        try {
            return compat::make_unique_for_overwrite<char[]>(size);
        } catch (const std::bad_alloc&) {
            throw NtfReadError("not enough memory to read " + path + " after " +
                               std::to_string(used >> 20) + " MB");
        }
    };
    buffer = room(capacity);
    for (;;) {
        if (check) check();
        if (used == capacity) {
            std::unique_ptr<char[]> larger = room(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), used);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const std::size_t n = readSome(buffer.get() + used, std::min(capacity - used, kPiece));
        if (n == 0) break;
        const std::size_t beforeNul = lines.Scan(buffer.get() + used, n);
        used += beforeNul;
        if (beforeNul < n) break;
    }
    bytes.data = std::move(buffer);
    bytes.size = used;
    bytes.lines = lines.Lines();
}

}  // namespace zondar

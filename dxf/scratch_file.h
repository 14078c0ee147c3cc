#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zondar {

class DxfWriter;

// Bytes set aside while a drawing is put together, in a file that no name holds, so that
// nothing of it outlives the process however it ends. A DxfWriter attached to its descriptor
// fills it; CopyTo hands the bytes on to the drawing.
class ScratchFile {
public:
    ScratchFile() = default;
    ~ScratchFile() { Close(); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Opens an empty scratch file in the folder of the drawing `beside`, where a drawing's
    // temporary file goes, or in the system's temporary folder when `beside` is a device or a
    // pipe or nothing can be made beside it. Raises DxfCreateError naming `beside`.
    void Open(const std::string& beside);
    int Descriptor() const { return fd_; }
    // The bytes written so far; the next ones follow them.
    std::uint64_t Size() const;
    // Forgets everything after the first `size` bytes, which the next write follows. Raises
    // DxfWriteError.
    void Truncate(std::uint64_t size);
    // Hands every byte to `out`, piece by piece, calling `between` after each piece (which may
    // raise to end the copy). Raises DxfWriteError.
    void CopyTo(DxfWriter& out, const std::function<void()>& between);
    void Close() noexcept;

private:
    [[noreturn]] void Fail(int err) const;

    int fd_ = -1;
    std::string name_;  // the drawing it serves, for messages
};

#ifndef _WIN32
// An unnamed file in folder, readable and writable, that vanishes with its last descriptor;
// -1 with errno set when none can be made.
int OpenUnnamedFile(const std::string& folder);
#endif

}  // namespace zondar

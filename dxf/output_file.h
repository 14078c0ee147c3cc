#pragma once

#include <cstddef>
#include <string>

#include "dxf/dxf_errors.h"

namespace zondar {

// One drawing being written, so that the file under its name is either the whole new drawing
// or the one that was there before. The bytes go to a temporary "<name>.<random>.part" beside
// the drawing, which Commit renames over the name; a failure, Discard or destruction without
// Commit removes it. Devices, pipes and existing drawings in folders where nothing can be
// created are written in place instead, as a plain create would.
class OutputFile {
public:
    OutputFile() = default;
    // Discards an output that was neither committed nor discarded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the drawing at path, discarding any output still open. Raises DxfCreateError
    // with "Cannot create DXF file <path>: <reason>".
    void Open(const std::string& path);
    // Hands the bytes to the system. Raises DxfWriteError with
    // "Error writing DXF file <path>: <reason>"; the output is then discarded.
    void Write(const char* data, std::size_t size);
    // Closes the output and puts it under the drawing's name. Raises DxfWriteError, after
    // which the temporary file is gone and an earlier drawing is untouched.
    void Commit();
    // Closes the output and removes the temporary file; never raises.
    void Discard() noexcept;

    bool IsOpen() const { return fd_ >= 0; }
    // True when the bytes go straight to the named file (a device, a pipe, or a drawing in a
    // folder where no file can be created).
    bool InPlace() const { return inPlace_; }
    // The drawing's path as given to Open.
    const std::string& Path() const { return path_; }
    // The temporary file being written, empty when writing in place.
    const std::string& TemporaryPath() const { return temporary_; }

private:
    [[noreturn]] void Fail(int err);  // err: errno; on Windows, GetLastError()

    int fd_ = -1;
    bool inPlace_ = false;
    int slot_ = -1;          // the registry entry of the temporary file, -1 when none
    std::string path_;       // as given, for messages
    std::string target_;     // the file the rename replaces: path_ with symbolic links followed
    std::string temporary_;  // empty when in place
};

// Removes the temporary file of every output that is open, for a signal handler that ends the
// process; async-signal-safe. Outputs cut short this way fail on Commit.
void RemoveUnfinishedOutputs() noexcept;

}  // namespace zondar

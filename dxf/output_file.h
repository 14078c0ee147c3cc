#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "dxf/dxf_errors.h"

namespace zondar {

// One drawing being written, so that the file under its name is either the whole new drawing
// or the one that was there before. The bytes go to a temporary "<name>.<random>.part" beside
// the drawing, which Commit renames over the name; a failure, Discard or destruction without
// Commit removes it. Where a replacement cannot be made beside the drawing, or could not keep
// its owner, or the rename is refused (a folder the user may not write, a shared folder, a
// share that refuses a change of owner), the drawing is written whole to an unnamed file in
// the system's temporary folder and copied over the earlier one by Commit, under a lock that
// keeps other writers out. A drawing that the user may not write is not replaced. Devices and
// pipes are written in place, as a plain create would.
//
// The same holds on POSIX systems and on Windows, with these differences. The temporary file
// beside the drawing is replaced by a rename on both (rename, MoveFileExW). Where it cannot be
// made, or the rename is refused (on Windows: the drawing is open in another program that lets
// others write it but not rename it), the new drawing is copied over the earlier one on both.
// The lock of that copy is flock on POSIX, which a program that does not ask for it does not
// see; on Windows it is a share mode that refuses every other writer of the drawing, so a
// program that holds the drawing open for writing (or without letting others write it) is
// waited for. Either wait calls the wait check now and then, which may raise to end it.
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
    // Called every 50 ms while Commit waits for another writer of the drawing (on
    // POSIX its lock, on Windows its share mode), for a stop request: it may raise to end the
    // wait, after which the output is discarded and the earlier drawing is as it was. Kept for
    // every later Open.
    void SetWaitCheck(std::function<void()> check) { waitCheck_ = std::move(check); }

    bool IsOpen() const { return fd_ >= 0; }
    // True when the bytes go straight to the named file (a device or a pipe).
    bool InPlace() const { return inPlace_; }
    // True when the drawing is written aside and copied over the earlier one on Commit.
    bool CopiedOver() const { return aside_; }
    // The drawing's path as given to Open.
    const std::string& Path() const { return path_; }
    // The temporary file being written, empty when writing in place.
    const std::string& TemporaryPath() const { return temporary_; }

private:
    [[noreturn]] void Fail(int err);  // err: errno; on Windows, GetLastError()
    [[noreturn]] void FailCopy(int err);
    void OpenAside(int earlier);
    void CopyOver(int from);
    // Between two looks at another writer: calls the wait check, then sleeps for 50 ms.
    void WaitAWhile() {
        if (waitCheck_) {
            try {
                waitCheck_();
            } catch (...) {
                Discard();
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    int fd_ = -1;
    bool inPlace_ = false;
    int earlier_ = -1;       // the drawing being replaced, open for writing; -1 when none
    bool aside_ = false;     // the bytes go to an unnamed file, copied over earlier_ on Commit
    int slot_ = -1;          // the registry entry of the temporary file, -1 when none
    int folder_ = -1;        // POSIX: the temporary file's folder, open while it exists
    std::string path_;       // as given, for messages
    std::string target_;     // the file the rename replaces: path_ with symbolic links followed
    std::string temporary_;  // empty when in place
    std::function<void()> waitCheck_;
};

// Removes the temporary file of every output that is open, for a signal handler that ends the
// process; async-signal-safe. Outputs cut short this way fail on Commit.
void RemoveUnfinishedOutputs() noexcept;

// For a signal handler that ends the process: from now on no temporary file is made and no
// copy over a drawing starts, and the temporary files are removed. True when the process may
// end at once; false when a copy over a drawing is under way, whose end then calls end, so
// that no drawing is cut short. Async-signal-safe.
bool EndUnfinishedOutputs(void (*end)()) noexcept;

// True once EndUnfinishedOutputs was called: an output that fails from now on may have failed
// because its temporary file was removed, and is no failure to report. Async-signal-safe.
bool UnfinishedOutputsEnding() noexcept;

// True on a thread that is copying a drawing over an earlier one: a handler running on it must
// not wait for that copy. Async-signal-safe.
bool CopyingOnThisThread() noexcept;

}  // namespace zondar

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "ntf/byte_source.h"

namespace zondar {

// Asked while a file is read: before it is opened, between its pieces and whenever a wait for
// a pipe or a terminal is interrupted. It raises to end the reading, as a stop of the
// translation does; the reading lets the exception through.
using ReadingCheck = std::function<void()>;

// What names a file whatever path reached it: its device and inode; on Windows, its volume's
// serial number and file index.
using FileIdentityPair = std::pair<unsigned long long, unsigned long long>;

// A file, standard input (/dev/stdin) or a pipe, read a piece at a time; its size need not be
// known. Failures raise NtfReadError naming the file and the reason.
class FileSource : public ByteSource {
public:
    // Opens the file; opening a pipe waits for its writer, and check is asked before and
    // whenever that wait or a later read is interrupted.
    explicit FileSource(const std::string& path, ReadingCheck check = {});
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::size_t Read(char* buffer, std::size_t size) override;
    // Only a file on a disk goes back to its start.
    bool Rewind() override;
    FileIdentityPair Identity() const { return identity_; }

private:
    std::string path_;
    ReadingCheck check_;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    FileIdentityPair identity_;
    bool onDisk_ = false;  // a file on a disk, whose reads come short only at its end
    bool ended_ = false;   // a read of a file on a disk came short: the next one would be empty
};

}  // namespace zondar

// POSIX: reading a tile whole. The Windows reading is in ntf_file_windows.cpp.
#ifndef _WIN32

#include "ntf/ntf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "ntf/ntf_errors.h"
#include "ntf/read_all.h"

namespace zondar {

namespace {

[[noreturn]] void CannotRead(const std::string& path, int err) {
    throw NtfReadError("Cannot read NTF file " + path + ": " + std::strerror(err));
}

class InputFile {
public:
    // Opening a pipe waits for its writer: an interruption of the wait asks check whether to
    // go on waiting.
    InputFile(const std::string& path, const ReadingCheck& check) {
        while ((fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
            if (check) check();
        }
    }
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

void ReadWholeFile(const std::string& path, FileBytes& bytes, const ReadingCheck& check) {
    bytes = {};
    if (check) check();
    InputFile file(path, check);
    if (file.fd() < 0) CannotRead(path, errno);
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) CannotRead(path, errno);
    if (S_ISDIR(info.st_mode)) CannotRead(path, EISDIR);
    // Regular files are read in one piece; pipes and devices grow the buffer as they deliver.
    const std::size_t capacity =
        S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 65536;
    ReadAll(
        path, capacity,
        [&](char* room, std::size_t size) -> std::size_t {
            for (;;) {
                const ssize_t n = ::read(file.fd(), room, size);
                if (n >= 0) return static_cast<std::size_t>(n);
                if (errno != EINTR) CannotRead(path, errno);
                if (check) check();
            }
        },
        check, bytes);
}

FileStart ReadFileStart(const std::string& path, std::span<char> buffer) {
    InputFile file(path, {});
    if (file.fd() < 0) CannotRead(path, errno);
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) CannotRead(path, errno);
    FileStart start;
    start.identity = {info.st_dev, info.st_ino};
    // A small file is read in one call, without a second one to find its end: the size says it.
    const std::size_t wanted =
        S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) < buffer.size()
            ? static_cast<std::size_t>(info.st_size)
            : buffer.size();
    while (start.size < wanted) {
        const ssize_t n = ::read(file.fd(), buffer.data() + start.size, wanted - start.size);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            CannotRead(path, errno);
        }
        start.size += static_cast<std::size_t>(n);
    }
    return start;
}

}  // namespace zondar

#endif  // _WIN32

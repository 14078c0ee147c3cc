// POSIX: reading a tile whole. The Windows reading is in ntf_file_windows.cpp.
#ifndef _WIN32

#include "ntf/ntf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "ntf/ntf_errors.h"

namespace zondar {

namespace {

[[noreturn]] void CannotRead(const std::string& path, int err) {
    throw NtfReadError("Cannot read NTF file " + path + ": " + std::strerror(err));
}

class InputFile {
public:
    explicit InputFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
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

void ReadWholeFile(const std::string& path, FileBytes& bytes) {
    bytes = {};
    InputFile file(path);
    if (file.fd() < 0) CannotRead(path, errno);
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) CannotRead(path, errno);
    if (S_ISDIR(info.st_mode)) CannotRead(path, EISDIR);
    // Regular files are read in one piece, the extra byte showing the end without a second
    // read; pipes and devices grow the buffer as they deliver. The buffer is not cleared first,
    // as the read overwrites what is kept of it.
    std::size_t capacity =
        S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 65536;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
    for (;;) {
        if (used == capacity) {
            std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), used);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const ssize_t n = ::read(file.fd(), buffer.get() + used, capacity - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            CannotRead(path, errno);
        }
        if (n == 0) break;
        // A NUL byte ends the text: nothing behind it is needed, so an endless device stops.
        const void* nul = std::memchr(buffer.get() + used, '\0', static_cast<std::size_t>(n));
        if (nul != nullptr) {
            used = static_cast<std::size_t>(static_cast<const char*>(nul) - buffer.get());
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    bytes.data = std::move(buffer);
    bytes.size = used;
}

}  // namespace zondar

#endif  // _WIN32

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
#include "ntf/read_all.h"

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
    // Regular files are read in one piece; pipes and devices grow the buffer as they deliver.
    const std::size_t capacity =
        S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 65536;
    ReadAll(
        capacity,
        [&](char* room, std::size_t size) -> std::size_t {
            for (;;) {
                const ssize_t n = ::read(file.fd(), room, size);
                if (n >= 0) return static_cast<std::size_t>(n);
                if (errno != EINTR) CannotRead(path, errno);
            }
        },
        bytes);
}

std::string ReadFileStart(const std::string& path, std::size_t most) {
    InputFile file(path);
    if (file.fd() < 0) CannotRead(path, errno);
    std::string bytes(most, '\0');
    std::size_t used = 0;
    while (used < most) {
        const ssize_t n = ::read(file.fd(), bytes.data() + used, most - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            CannotRead(path, errno);
        }
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace zondar

#endif  // _WIN32

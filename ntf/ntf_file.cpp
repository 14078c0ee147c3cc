// POSIX: a tile's file as a source of pieces. The Windows reading is in ntf_file_windows.cpp.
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

}  // namespace

FileSource::FileSource(const std::string& path, ReadingCheck check)
    : path_(path), check_(std::move(check)) {
    if (check_) check_();
    while ((fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
        if (check_) check_();
    }
    if (fd_ < 0) CannotRead(path, errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int err = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd_);
        CannotRead(path, err);
    }
    identity_ = {info.st_dev, info.st_ino};
    onDisk_ = S_ISREG(info.st_mode);
}

FileSource::~FileSource() { ::close(fd_); }

std::size_t FileSource::Read(char* buffer, std::size_t size) {
    if (ended_ || size == 0) return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) {
            // A file on a disk that gives less than asked has no more: a small tile takes one
            // call, not a second one to find its end.
            ended_ = onDisk_ && static_cast<std::size_t>(n) < size;
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) CannotRead(path_, errno);
        if (check_) check_();
    }
}

bool FileSource::Rewind() {
    if (!onDisk_) return false;
    if (::lseek(fd_, 0, SEEK_SET) != 0) CannotRead(path_, errno);
    ended_ = false;
    return true;
}

}  // namespace zondar

#endif  // _WIN32

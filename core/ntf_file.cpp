/*
 * Reads an NTF file whole into a string, splits that string into line views, and compares two
 * paths by device and inode. ReadWholeFile fills the caller's buffer that SplitLines then views,
 * so that buffer must outlive the lines and stay unchanged while they are used. Both stop at the
 * first NUL byte; read failures throw FileAccessError with the path and the system's reason.
 */
#include "core/ntf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/errors.h"

namespace zondar {

namespace {

[[noreturn]] void CannotRead(const std::string& path, int err) {
    throw FileAccessError("Cannot read NTF file " + path + ": " + std::strerror(err));
}

// Owns the descriptor so that it is closed on every way out of ReadWholeFile, the throws of
// CannotRead included; copying is deleted so that no second owner closes it again.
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

void ReadWholeFile(const std::string& path, std::string& text) {
    text.clear();
    InputFile file(path);
    if (file.fd() < 0) CannotRead(path, errno);
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) CannotRead(path, errno);
    // Opening a folder for reading can succeed on POSIX, so it is refused here with the message of
    // EISDIR.
    if (S_ISDIR(info.st_mode)) CannotRead(path, EISDIR);
    // Regular files are read in one piece; pipes and devices grow the text as they deliver.
    std::size_t capacity =
        S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 65536;
    // The spare byte leaves room after a regular file's last byte, so the read that returns 0
    // needs no doubling: a 100-byte file gets 101 bytes and two reads.
    text.resize(capacity);
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) text.resize(text.size() * 2);
        ssize_t n = ::read(file.fd(), text.data() + used, text.size() - used);
        if (n < 0) {
            // A read cut short by a signal is tried again.
            if (errno == EINTR) continue;
            CannotRead(path, errno);
        }
        if (n == 0) break;
        // A NUL byte ends the text: nothing behind it is needed, so an endless device stops.
        const void* nul = std::memchr(text.data() + used, '\0', static_cast<std::size_t>(n));
        if (nul != nullptr) {
            used = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    // The text ends at the bytes read or at the NUL, without the spare room.
    text.resize(used);
}

void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
    lines.clear();
    const char* data = text.data();
    const char* end = data + text.size();
    if (const void* nul = std::memchr(data, '\0', text.size())) end = static_cast<const char*>(nul);
    // Two short searches a line: the next line feed, then a carriage return before it.
    for (const char* start = data; start < end;) {
        const char* lineFeed = static_cast<const char*>(std::memchr(start, '\n', end - start));
        const char* limit = lineFeed ? lineFeed : end;
        const char* ret = static_cast<const char*>(std::memchr(start, '\r', limit - start));
        // A CR LF ends one line and a lone CR another: "A\r\nB\rC" gives A, B and C.
        if (ret) {
            lines.emplace_back(start, ret - start);
            start = ret + ((ret + 1 < end && ret[1] == '\n') ? 2 : 1);
        } else {
            lines.emplace_back(start, limit - start);
            start = lineFeed ? lineFeed + 1 : end;
        }
    }
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // A path that cannot be stat'ed, such as a missing file, matches no path.
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace zondar
